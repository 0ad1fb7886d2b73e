/*
 * Keeps a mutex-guarded list of finders sorted by priority and asks them in turn for an object's
 * screen point.
 */
#include "engine/input/ScriptTargets.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace eng {
namespace {

struct Entry {
    int priority;
    std::string name;
    ScriptTargets::Finder finder;
};

// Function-local statics exist from first use, so Register may run during another file's static
// initialization.
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}

std::vector<Entry>& Entries() {
    static std::vector<Entry> list;
    return list;
}

}  // namespace

void ScriptTargets::Register(int priority, std::string name, Finder finder) {
    std::lock_guard lock(Mutex());
    auto& list = Entries();
    std::erase_if(list, [&](const Entry& e) { return e.name == name; });
    // Equal priorities keep registration order: adding a 10 to 10, 20 gives 10, new 10, 20.
    auto at = std::upper_bound(list.begin(), list.end(), priority, [](int p, const Entry& e) { return p < e.priority; });
    list.insert(at, {priority, std::move(name), std::move(finder)});
}

bool ScriptTargets::Find(GameObject* object, Vector2& screenPoint, std::string& why) {
    std::vector<Entry> list;
    {
        // Finders run on a copy with the lock released, so one may call Register without deadlock.
        std::lock_guard lock(Mutex());
        list = Entries();
    }
    for (const Entry& e : list) {
        std::string reason;
        if (e.finder(object, screenPoint, reason)) return true;
        if (!reason.empty()) {
            why = reason;
            return false;
        }
    }
    why = "it has no UI rectangle, renderer or collider to aim at";
    return false;
}

}  // namespace eng
