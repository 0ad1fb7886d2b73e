#pragma once
#include <atomic>
#include <future>
#include <memory>
#include <string>

namespace eng {

class Scene;
struct SceneDesc;

/// A scene load in progress, shared between the caller and the loader. The
/// file is read and parsed on a worker thread; the scene is switched in on
/// the main thread at the start of a frame once allowSceneActivation is set.
class AsyncOperation {
public:
    AsyncOperation(int buildIndex, std::string file);
    ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    /// 0 to 0.9 while reading; stays at 0.9 while activation is held back; 1 when done.
    float progress() const { return progress_.load(); }
    /// True once the new scene is active (or the load failed).
    bool isDone() const { return done_.load(); }
    /// True when the load could not start or the file could not be read; the old scene stays.
    bool failed() const { return failed_.load(); }
    /// While false, the loaded scene waits (at progress 0.9) and the old one stays. Main thread.
    bool allowSceneActivation = true;

    int buildIndex() const { return buildIndex_; }
    const std::string& file() const { return file_; }
    /// The new scene once done; null before, or when the load failed.
    Scene* scene() const { return scene_; }

private:
    friend class SceneLoadSystem;
    friend class SceneManager;
    /// Done, failed, and the old scene stays.
    void MarkFailed() {
        failed_ = true;
        progress_ = 1.0f;
        done_ = true;
    }
    int buildIndex_;
    std::string file_;
    std::atomic<float> progress_{0};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::future<std::unique_ptr<SceneDesc>> parsing_;
    std::unique_ptr<SceneDesc> desc_;
    Scene* scene_ = nullptr;
};

}  // namespace eng
