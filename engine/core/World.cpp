/*
 * Drives the frame loop over scenes, objects, components, sequences and systems. A component
 * enters through EnableComponent, waits in pendingStart_ until RunPendingStarts, and then sits in
 * up to three per-frame lists that Tick walks. Callbacks may change the world while it is being
 * walked, so removal from those lists leaves a null hole and a stopped sequence leaves an empty
 * entry; both are swept later, when indices no longer matter. Destroy only marks and queues, and
 * the objects are freed near the end of Tick.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// The innermost living world. Each world keeps the one before it in previous_ and restores it on
// destruction, so nested worlds must end in reverse order of creation.
World* g_current = nullptr;

}  // namespace

World::World() {
    previous_ = g_current;
    g_current = this;
    Time::Reset();
    activeScene_ = CreateScene("Untitled");
    persistent_ = CreateScene("DontDestroyOnLoad");
}

World::~World() {
    // Must be set first: UnloadScene would otherwise replace the last ordinary scene with a new
    // "Untitled" one, and the unload loop below would never end.
    shuttingDown_ = true;
    NotifyQuit();
    for (WorldSystem* s : orderedSystems_) s->Shutdown();
    // Objects go first: their OnDisable and OnDestroy may still use the systems.
    while (!scenes_.empty()) UnloadScene(scenes_.back().get());
    // KillEntry leaves a handle alive while its step is on runningStack_, so any frame still held
    // is freed here.
    for (auto& r : sequences_)
        if (r.handle) r.handle.destroy();
    sequences_.clear();
    objects_.clear();
    // Systems are freed in reverse of their run order. Clearing the unordered map alone would free
    // them in an unspecified order.
    for (auto it = orderedSystems_.rbegin(); it != orderedSystems_.rend(); ++it) {
        for (auto sit = systems_.begin(); sit != systems_.end(); ++sit)
            if (sit->second.get() == *it) {
                systems_.erase(sit);
                break;
            }
    }
    systems_.clear();
    g_current = previous_;
}

World& World::Current() {
    if (!g_current) {
        std::fprintf(stderr, "No engine world exists: create an eng::World before using scene objects\n");
        std::abort();
    }
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

// ---------------------------------------------------------------- scenes

Scene* World::CreateScene(std::string name, int buildIndex) {
    // Scenes are held by pointer, so a Scene* handed out stays valid when the vector grows.
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    return scenes_.back().get();
}

void World::SetActiveScene(Scene* scene) {
    // The persistent scene is refused, so objects created without a scene do not land in it by
    // default.
    if (scene && scene != persistent_) activeScene_ = scene;
}

// The persistent scene is made second, by the constructor, but is listed last here. The result is
// a snapshot that later scene changes do not alter.
std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s.get() != persistent_) out.push_back(s.get());
    if (persistent_) out.push_back(persistent_);
    return out;
}

// Empties the scene from its last root backwards. DestroyNow takes each root out of roots_, which
// ends the loop, and roots that an OnDestroy adds to this scene are destroyed as well.
void World::UnloadScene(Scene* scene) {
    if (!scene) return;
    while (!scene->roots_.empty()) DestroyNow(scene->roots_.back());
    scene->loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return;
    // Worked out before the erase below, which frees the scene.
    bool wasActive = scene == activeScene_;
    if (scene == persistent_) persistent_ = nullptr;
    scenes_.erase(it);
    if (wasActive) {
        activeScene_ = nullptr;
        // There is no break, so the last ordinary scene wins: with Menu, the persistent scene,
        // Level and Shop loaded, unloading an active Level makes Shop active.
        for (auto& s : scenes_)
            if (s.get() != persistent_) activeScene_ = s.get();
        if (!activeScene_ && !shuttingDown_) activeScene_ = CreateScene("Untitled");
    }
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateGameObject(std::string name, Scene* scene) {
    if (!scene) scene = activeScene_;
    // Reached when a callback creates an object during shutdown after the active scene has gone.
    // The destructor's loop then unloads this new scene too.
    if (!scene) scene = activeScene_ = CreateScene("Untitled");
    std::unique_ptr<GameObject> go(new GameObject(std::move(name), scene));
    GameObject* raw = go.get();
    // Remembers the slot in objects_, so ReleaseObject can remove the object without a search.
    raw->worldIndex_ = objects_.size();
    raw->activeInHierarchy_ = true;
    objects_.push_back(std::move(go));
    scene->roots_.push_back(raw);
    return raw;
}

void World::MoveToScene(GameObject* root, Scene* scene) {
    // A child is refused because roots_ is for parentless objects; DestroyNow looks there only
    // when the object has no parent.
    if (!root || !scene || root->transform()->parent()) return;
    Scene* old = root->scene_;
    if (old == scene) return;
    if (old) std::erase(old->roots_, root);
    root->scene_ = scene;
    scene->roots_.push_back(root);
}

// Sizes are read again on each turn, so children or roots that fn appends are visited too. Without
// includeInactive, an inactive object hides its whole subtree.
void World::ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive) const {
    std::function<void(GameObject*)> visit = [&](GameObject* go) {
        if (!includeInactive && !go->activeInHierarchy_) return;
        fn(go);
        for (size_t i = 0; i < go->transform()->children().size(); ++i) visit(go->transform()->children()[i]->gameObject());
    };
    for (Scene* s : loadedScenes())
        for (size_t i = 0; i < s->roots_.size(); ++i) visit(s->roots_[i]);
}

// The object stays alive until ProcessDestroyQueue runs, but the flag already stops
// EnableComponent from waking it and a second call from queueing it twice.
void World::Destroy(Object* object) {
    if (!object || object->destroyPending_) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("A Transform cannot be destroyed on its own; destroy its GameObject instead");
        return;
    }
    object->destroyPending_ = true;
    destroyQueue_.push_back(object);
}

void World::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay <= 0) {
        Destroy(object);
        return;
    }
    // A handle is stored instead of a pointer because the object may be gone by then. With a time
    // of 10 and a delay of 2.5, it is queued by the first pass at 12.5 or later.
    delayedDestroy_.push_back({object->handle(), Time::time() + delay});
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("A Transform cannot be destroyed on its own; destroy its GameObject instead");
            return;
        }
        DestroyComponentNow(c);
    }
}

void World::ProcessDestroyQueue() {
    // The index stays put after an erase, since the next entry has moved into that slot. Entries
    // that are due join destroyQueue_ and are handled in this same call.
    for (size_t i = 0; i < delayedDestroy_.size();) {
        if (Time::time() >= delayedDestroy_[i].at) {
            Destroy(Object::Resolve(delayedDestroy_[i].target));
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        // Freeing one object can free others in the batch, such as a queued child of a queued
        // parent. Handles taken up front resolve to null for those, where a raw pointer would
        // dangle.
        std::vector<Handle> batch;
        for (Object* o : destroyQueue_) batch.push_back(o->handle());
        destroyQueue_.clear();
        for (Handle h : batch) {
            Object* o = Object::Resolve(h);
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

void World::DestroyNow(GameObject* go) {
    // Set before any callback runs, so an OnDisable cannot switch the object on again.
    go->destroyPending_ = true;
    if (go->activeInHierarchy_) DeactivateTree(go);
    // OnDestroy, parent before children.
    std::vector<GameObject*> tree;
    // Collected after the OnDisable calls, so the list reflects any change they made to the tree.
    // Parents come before their children.
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        tree.push_back(g);
        for (Transform* c : g->transform()->children()) collect(c->gameObject());
    };
    collect(go);
    for (GameObject* g : tree) {
        g->destroyPending_ = true;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            StopAllSequences(c);
            // A component that never had Awake gets no OnDestroy. Clearing awoken_ before the call
            // keeps OnDestroy from running twice.
            if (c->awoken_ && c != g->transform_) {
                c->awoken_ = false;
                SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
            }
        }
    }
    // Detach the tree, then free it.
    Transform* t = go->transform();
    if (t->parent_) {
        std::erase(t->parent_->children_, t);
        t->parent_ = nullptr;
    } else if (go->scene_) {
        std::erase(go->scene_->roots_, go);
    }
    // Runs backwards so that children are freed before their parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) ReleaseObject(*it);
}

// Drops the pointers the world keeps to the object's components, then frees the object. Callbacks
// must already have run, as none are made here.
void World::ReleaseObject(GameObject* go) {
    for (auto& c : go->components_) {
        Unregister(c.get());
        if (c->startQueued_) std::erase(pendingStart_, c.get());
        // Nulled instead of erased, because RunPendingStarts may be walking this batch by index.
        std::replace(startBatch_.begin(), startBatch_.end(), c.get(), static_cast<Component*>(nullptr));
    }
    size_t i = go->worldIndex_;
    if (i >= objects_.size() || objects_[i].get() != go) return;
    // Holding the object here keeps it alive until the function returns, when objects_ is
    // consistent again.
    std::unique_ptr<GameObject> owned = std::move(objects_[i]);
    // The last object fills the gap: releasing slot 1 of 4 moves slot 3 into slot 1 and updates
    // its worldIndex_. So objects_ does not keep creation order.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->worldIndex_ = i;
    }
    objects_.pop_back();
    owned->transform_->children_.clear();
}

// Callbacks come first, while the component is still whole; then the world's pointers to it are
// dropped, and the final erase frees it.
void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    DisableComponent(c);
    StopAllSequences(c);
    if (c->awoken_) {
        c->awoken_ = false;
        SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    Unregister(c);
    if (c->startQueued_) std::erase(pendingStart_, c);
    std::replace(startBatch_.begin(), startBatch_.end(), c, static_cast<Component*>(nullptr));
    auto& list = go->components_;
    // Searched for only now, since the callbacks above may have added or removed components.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

// ---------------------------------------------------------------- lifecycle

void World::ActivateTree(GameObject* go) {
    // The whole subtree counts as active before the first Awake runs, so a
    // parent's Awake can find the components of its (active) children.
    std::vector<GameObject*> woken;
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        // Stopping here skips the whole subtree, so objects below one that is switched off stay
        // inactive. The parent is not checked, unlike in ActivateTogether.
        if (g->activeInHierarchy_ || !g->activeSelf_ || g->destroyPending_) return;
        g->activeInHierarchy_ = true;
        woken.push_back(g);
        for (Transform* c : g->transform()->children()) mark(c->gameObject());
    };
    mark(go);
    // An Awake may switch a later object off again; the check per component sees that.
    for (GameObject* g : woken)
        for (size_t i = 0; i < g->components_.size() && g->activeInHierarchy_; ++i) EnableComponent(g->components_[i].get());
}

void World::DeactivateTree(GameObject* go) {
    // Cleared before the OnDisable calls, so that EnableComponent refuses this object's components
    // if one of them tries to come back.
    go->activeInHierarchy_ = false;
    for (size_t i = 0; i < go->components_.size(); ++i) DisableComponent(go->components_[i].get());
    // A copy, because callbacks set off below may reparent or remove children.
    std::vector<Transform*> children = go->transform()->children();
    for (Transform* c : children) c->gameObject()->RefreshActiveInHierarchy();
}

void World::ActivateTogether(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> woken;
    // The order of roots does not matter. If a parent and its child are both listed, parent first
    // marks the child on its own turn; child first only sets its activeSelf_, and the parent's
    // walk then reaches it. Either way it enters woken once.
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        if (!g->activeSelf_ || g->activeInHierarchy_ || g->destroyPending_) return;
        Transform* p = g->transform()->parent();
        if (p && !p->gameObject()->activeInHierarchy_) return;
        g->activeInHierarchy_ = true;
        woken.push_back(g);
        for (Transform* c : g->transform()->children()) mark(c->gameObject());
    };
    for (GameObject* r : roots) {
        if (!r || r->activeSelf_) continue;
        r->activeSelf_ = true;
        mark(r);
    }
    // An Awake may switch a later object off again; the check per component sees that.
    for (GameObject* g : woken)
        for (size_t i = 0; i < g->components_.size() && g->activeInHierarchy_; ++i) EnableComponent(g->components_[i].get());
}

// Safe to call repeatedly: flags are set before each callback, so a nested call from Awake or
// OnEnable does not repeat it.
void World::EnableComponent(Component* c) {
    GameObject* go = c->gameObject_;
    if (c->destroyPending_ || go->destroyPending_ || !go->activeInHierarchy_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        SafeCall(c, "Awake", [&] { c->Awake(); });
        // Awake may have destroyed the component or switched its object off.
        if (c->destroyPending_ || go->destroyPending_ || !go->activeInHierarchy_) return;
    }
    // A disabled component on an active object still gets Awake, but no OnEnable. A nested call
    // may also have done the enabling already.
    if (!c->enabled_ || c->onEnableCalled_) return;
    c->onEnableCalled_ = true;
    // Until Start has run a component is not in the frame lists, so the
    // per-frame walk needs no started check.
    if (c->started_) Register(c);
    SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
    // OnEnable may have disabled the component again. If it is disabled and re-enabled before
    // Start, the first queue entry still stands, and startQueued_ prevents a second.
    if (c->onEnableCalled_ && !c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(c);
    }
}

// onEnableCalled_ pairs each OnDisable with an earlier OnEnable. The component leaves the lists at
// once, so a pass in progress skips it if its turn has not come.
void World::DisableComponent(Component* c) {
    if (!c->onEnableCalled_) return;
    c->onEnableCalled_ = false;
    Unregister(c);
    StopAllSequences(c);
    SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
}

void World::Register(Component* c) {
    // A slot is the component's index in that list, or negative when it is not listed. The skip
    // bits are those RunList checks after a call.
    if (!(c->skip_ & Component::kSkipUpdate) && c->updateSlot_ < 0) {
        c->updateSlot_ = static_cast<int>(lists_[kUpdate].size());
        lists_[kUpdate].push_back(c);
    }
    if (!(c->skip_ & Component::kSkipFixed) && c->fixedSlot_ < 0) {
        c->fixedSlot_ = static_cast<int>(lists_[kFixed].size());
        lists_[kFixed].push_back(c);
    }
    if (!(c->skip_ & Component::kSkipLate) && c->lateSlot_ < 0) {
        c->lateSlot_ = static_cast<int>(lists_[kLate].size());
        lists_[kLate].push_back(c);
    }
}

void World::Unregister(Component* c) {
    // The order must match ListKind, as k indexes both this array and lists_.
    int* slots[3] = {&c->updateSlot_, &c->fixedSlot_, &c->lateSlot_};
    for (int k = 0; k < 3; ++k) {
        if (*slots[k] < 0) continue;
        // Erasing would shift later entries, breaking their stored slots and any walk in progress.
        lists_[k][*slots[k]] = nullptr;
        *slots[k] = -1;
        listHoles_ = true;
    }
}

// Closes the holes and keeps the order: a list of first, null, third becomes first, third, and the
// third's slot goes from 2 to 1. It must not run during RunList, which walks by index.
void World::CompactLists() {
    if (!listHoles_) return;
    listHoles_ = false;
    for (int k = 0; k < 3; ++k) {
        auto& list = lists_[k];
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (!c) continue;
            list[out] = c;
            int slot = static_cast<int>(out);
            if (k == kUpdate) c->updateSlot_ = slot;
            if (k == kFixed) c->fixedSlot_ = slot;
            if (k == kLate) c->lateSlot_ = slot;
            ++out;
        }
        list.resize(out);
    }
}

void World::RunList(ListKind kind) {
    auto& list = lists_[kind];
    const unsigned bit = kind == kUpdate ? Component::kSkipUpdate : kind == kFixed ? Component::kSkipFixed : Component::kSkipLate;
    const size_t n = list.size();  // components registered during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        // Caught per component, so one failing update does not keep the rest from running.
        try {
            if (kind == kUpdate)
                c->Update();
            else if (kind == kFixed)
                c->FixedUpdate();
            else
                c->LateUpdate();
        } catch (const std::exception& e) {
            Log::Error(std::string(c->typeName()) + " update failed: " + e.what(), c);
        }
        if (c->skip_ & bit) {
            // The type does not override this step: stop calling it.
            int& slot = kind == kUpdate ? c->updateSlot_ : kind == kFixed ? c->fixedSlot_ : c->lateSlot_;
            // The slot is already negative if the call disabled its own component.
            if (slot >= 0) {
                list[slot] = nullptr;
                slot = -1;
                listHoles_ = true;
            }
        }
    }
}

void World::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    startBatch_.clear();
    // Components enabled by a Start go into the now empty pendingStart_ and wait for the next
    // call.
    startBatch_.swap(pendingStart_);
    for (Component* c : startBatch_) c->startQueued_ = false;
    for (size_t i = 0; i < startBatch_.size(); ++i) {
        Component* c = startBatch_[i];
        // Null means freed since queueing. One that is merely disabled is dropped, and
        // EnableComponent queues it again later.
        if (!c || !c->onEnableCalled_ || c->started_) continue;
        c->started_ = true;
        SafeCall(c, "Start", [&] { c->Start(); });
        // The batch entry is tested before c is read, because a Start that destroys its own
        // component leaves null there.
        if (startBatch_[i] && c->onEnableCalled_) Register(c);
    }
    startBatch_.clear();
}

void World::NotifyQuit() {
    if (quitNotified_) return;
    // Set first, so a call from inside a handler, or the destructor's later one, does nothing.
    quitNotified_ = true;
    for (size_t i = 0; i < objects_.size(); ++i)
        for (size_t k = 0; k < objects_[i]->components_.size(); ++k) {
            Component* c = objects_[i]->components_[k].get();
            if (c->awoken_) SafeCall(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
        }
}

// ---------------------------------------------------------------- sequences

bool World::IsRunning(Sequence::Handle h) const {
    // This is a stack because a step may start another sequence, whose first step runs inside it.
    return std::find(runningStack_.begin(), runningStack_.end(), h) != runningStack_.end();
}

void World::KillEntry(Running& r) {
    // An entry already killed or emptied is left alone, so the owner's count drops just once.
    if (!r.handle || r.killed) return;
    if (r.owner) --r.owner->sequenceCount_;
    // A coroutine frame cannot be destroyed while it is executing.
    if (IsRunning(r.handle)) {
        r.killed = true;  // destroyed once its current step returns
    } else {
        r.handle.destroy();
        r.handle = {};
    }
}

SequenceId World::StartSequence(Component* owner, Sequence sequence) {
    if (!sequence.valid()) return {};
    if (!owner || !owner->isActiveAndEnabled()) {
        Log::Warning(std::string("Sequence not started: ") + (owner ? owner->typeName() : "nothing") +
                         " is disabled or its object is inactive",
                     owner);
        return {};
    }
    Sequence::Handle h = sequence.Release();
    uint64_t id = nextSequenceId_++;
    // An index survives the vector growing when the step starts further sequences; a reference
    // would not. Entries are erased only when no step is running.
    size_t index = sequences_.size();
    sequences_.push_back({owner, id, h, false});
    ++owner->sequenceCount_;
    runningStack_.push_back(h);
    bool finished = Sequence::Step(h, owner->typeName());
    runningStack_.pop_back();
    Running& r = sequences_[index];
    // KillEntry has already lowered the count, and the owner may be gone, so it is not touched
    // here.
    if (r.killed) {
        h.destroy();
        r.handle = {};
        return {};
    }
    if (finished) {
        h.destroy();
        r.handle = {};
        --owner->sequenceCount_;
        return {};
    }
    return {id};
}

void World::StopSequence(Component* owner, SequenceId id) {
    for (auto& r : sequences_)
        if (r.id == id.value && r.owner == owner) KillEntry(r);
}

void World::StopAllSequences(Component* owner) {
    if (!owner || owner->sequenceCount_ <= 0) return;
    for (size_t i = 0; i < sequences_.size(); ++i)
        if (sequences_[i].owner == owner) KillEntry(sequences_[i]);
}

int World::runningSequenceCount() const {
    int n = 0;
    for (auto& r : sequences_) n += (r.handle && !r.killed) ? 1 : 0;
    return n;
}

void World::StepSequences() {
    // Sequences started during this pass have already had their first step, so they wait for the
    // next frame.
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!sequences_[i].handle || sequences_[i].killed) continue;
        Sequence::Handle h = sequences_[i].handle;
        Component* owner = sequences_[i].owner;
        runningStack_.push_back(h);
        bool finished = Sequence::Step(h, owner->typeName());
        runningStack_.pop_back();
        Running& r = sequences_[i];
        if (r.killed) {
            h.destroy();
            r.handle = {};
        } else if (finished) {
            h.destroy();
            r.handle = {};
            --owner->sequenceCount_;
        }
    }
    // An outer StartSequence or StepSequences still relies on its index while a step is on the
    // stack.
    if (runningStack_.empty()) std::erase_if(sequences_, [](const Running& r) { return !r.handle; });
}

// ---------------------------------------------------------------- frame

void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> sys) {
    WorldSystem* raw = sys.get();
    systems_.emplace(type, std::move(sys));
    // Equal orders keep their order of arrival: adding 0 to systems ordered 0 and 10 puts it
    // between them. The type must not be present yet, which GetSystem checks.
    auto at = std::upper_bound(orderedSystems_.begin(), orderedSystems_.end(), raw,
                               [](WorldSystem* a, WorldSystem* b) { return a->order() < b->order(); });
    orderedSystems_.insert(at, raw);
}

void World::Tick(float unscaledDt) {
    Time::BeginFrame(unscaledDt);
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->BeginFrame();
    RunPendingStarts();

    // Leftover time carries over: with a step of 0.02, a frame of 0.05 runs two steps and leaves
    // 0.01. The step must be positive for the loop to end.
    fixedAccumulator_ += Time::deltaTime();
    const float step = Time::fixedDeltaTime();
    while (fixedAccumulator_ + 1e-6f >= step) {
        fixedAccumulator_ -= step;
        Time::AdvanceFixedTime();
        Time::SetInFixedStep(true);
        RunList(kFixed);
        for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->FixedStep();
        Time::SetInFixedStep(false);
    }
    // The small tolerance in the loop can take the remainder just below zero.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    // Components enabled during the fixed steps get Start here, in time for this frame's Update.
    RunPendingStarts();
    RunList(kUpdate);
    StepSequences();
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->AfterSequences();
    RunList(kLate);
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->AfterLateUpdate();
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->Render();
    // Comes after Render, so objects destroyed during Update still take part in this frame. It
    // precedes CompactLists because destruction leaves holes.
    ProcessDestroyQueue();
    CompactLists();
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->EndFrame();
}

}  // namespace eng
