#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/core/WorldSystem.h"

namespace eng {

/// Owns the loaded scenes and their objects and runs the frame loop.
/// One world is current at a time; making one makes it current, and
/// destroying it shuts its objects down (OnApplicationQuit, OnDisable, OnDestroy).
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world; aborts with a message when there is none.
    static World& Current();
    static World* CurrentOrNull();

    // Scenes.
    Scene* CreateScene(std::string name, int buildIndex = -1);
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene);
    /// The scene that holds objects marked to survive scene loads.
    Scene* persistentScene() const { return persistent_; }
    /// Loaded scenes, the persistent one included, in load order.
    std::vector<Scene*> loadedScenes() const;
    /// Destroys every object of the scene now (OnDisable, OnDestroy) and forgets it.
    void UnloadScene(Scene* scene);

    // Objects.
    GameObject* CreateGameObject(std::string name, Scene* scene = nullptr);
    void Destroy(Object* object);
    void Destroy(Object* object, float delay);
    /// Destroys at once; for loaders and shutdown, not for game code in callbacks.
    void DestroyImmediate(Object* object);
    void MoveToScene(GameObject* root, Scene* scene);
    int objectCount() const { return static_cast<int>(objects_.size()); }
    /// Calls fn on every object of the loaded scenes, depth first, roots in order.
    void ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive) const;

    // Frame loop.
    /// Runs one frame of `unscaledDt` seconds.
    void Tick(float unscaledDt);
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// Runs OnApplicationQuit on every component (once).
    void NotifyQuit();

    // Systems, created on first use and owned by the world.
    template <class T>
    T& GetSystem() {
        auto it = systems_.find(typeid(T));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto sys = std::make_unique<T>();
        T& ref = *sys;
        AddSystem(typeid(T), std::move(sys));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Sequences (Component::StartSequence uses these).
    SequenceId StartSequence(Component* owner, Sequence sequence);
    void StopSequence(Component* owner, SequenceId id);
    void StopAllSequences(Component* owner);
    int runningSequenceCount() const;

    // Component lifecycle, called by GameObject and Behaviour.
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    /// Switches several inactive roots on as one set (scene loads): every object
    /// that becomes active is marked so first, then each gets Awake and OnEnable
    /// in tree order, so that lookups from Awake see the whole set.
    void ActivateTogether(const std::vector<GameObject*>& roots);

private:
    struct Running {
        Component* owner;
        uint64_t id;
        Sequence::Handle handle;
        bool killed;
    };
    struct DelayedDestroy {
        Handle target;
        float at;
    };
    enum ListKind { kUpdate, kFixed, kLate };

    void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> sys);
    void Register(Component* c);
    void Unregister(Component* c);
    void RunList(ListKind kind);
    void RunPendingStarts();
    void StepSequences();
    void ProcessDestroyQueue();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ReleaseObject(GameObject* go);
    void CompactLists();
    bool IsRunning(Sequence::Handle h) const;
    void KillEntry(Running& r);

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;

    std::vector<Component*> lists_[3];
    bool listHoles_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;
    std::vector<Object*> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroy_;

    std::vector<Running> sequences_;
    std::vector<Sequence::Handle> runningStack_;
    uint64_t nextSequenceId_ = 1;

    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> orderedSystems_;

    float fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool quitNotified_ = false;
    bool shuttingDown_ = false;
    World* previous_ = nullptr;
};

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World::Current().ForEachObject(
        [&](GameObject* go) {
            if (found) return;
            for (auto& c : go->components()) {
                auto* t = dynamic_cast<T*>(c.get());
                if (!t || c->destroyPending()) continue;
                auto* b = dynamic_cast<Behaviour*>(c.get());
                if (!includeInactive && b && !b->enabled()) continue;
                found = t;
                return;
            }
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World::Current().ForEachObject(
        [&](GameObject* go) {
            for (auto& c : go->components()) {
                auto* t = dynamic_cast<T*>(c.get());
                if (!t || c->destroyPending()) continue;
                auto* b = dynamic_cast<Behaviour*>(c.get());
                if (!includeInactive && b && !b->enabled()) continue;
                out.push_back(t);
            }
        },
        includeInactive);
    return out;
}

}  // namespace eng
