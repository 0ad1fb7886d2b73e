/*
 * Keeps parsed and expanded prefabs in two process-wide maps under one mutex, keyed by the file
 * name exactly as passed. Lookups and inserts hold the lock, but building does not, so two threads
 * may build the same prefab; the first insert wins and both get that result. Failed results are
 * kept as well, until Clear.
 */
#include "engine/data/PrefabCache.h"

#include <map>
#include <mutex>

#include "engine/data/SceneExpander.h"
#include "engine/data/SceneParser.h"

namespace eng {
namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const PrefabCache::Entry>> entries;
    std::map<std::string, std::shared_ptr<const PrefabCache::Expanded>> expanded;
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

std::shared_ptr<const PrefabCache::Entry> PrefabCache::Get(const std::string& file) {
    Cache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.entries.find(file); it != c.entries.end()) return it->second;
    }
    // Parse outside the lock: nested prefabs come back here.
    auto e = std::make_shared<Entry>();
    e->ok = SceneParser::ParsePrefab(file, e->root, e->problems);
    std::lock_guard lock(c.mutex);
    return c.entries.emplace(file, std::move(e)).first->second;
}

std::shared_ptr<const PrefabCache::Expanded> PrefabCache::GetExpanded(const std::string& file, bool& firstUse) {
    Cache& c = cache();
    firstUse = false;
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.expanded.find(file); it != c.expanded.end()) return it->second;
    }
    // Also built unlocked: std::mutex is not recursive, so calling back into the cache while
    // holding it would hang.
    auto e = std::make_shared<Expanded>();
    e->root = SceneExpander::ExpandPrefab(file, e->problems);
    std::lock_guard lock(c.mutex);
    auto [it, inserted] = c.expanded.emplace(file, std::move(e));
    // False for a thread that built a copy but lost the race to insert it.
    firstUse = inserted;
    return it->second;
}

void PrefabCache::Clear() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    // Entries already handed out live on through their shared_ptr.
    c.entries.clear();
    c.expanded.clear();
}

}  // namespace eng
