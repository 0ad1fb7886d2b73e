/*
 * Implements scene objects: their built-in Transform, activation, component attachment, lookup by
 * name, path or tag, and deep copying. The object keeps its own flags and components, while the
 * current World creates objects, carries out activation and destruction, and lists objects for
 * searches. Copying runs in a fixed order: CloneTree builds an inactive tree and records each
 * original beside its copy, the hook sees those pairs, and only then is the copy given the
 * original's active flag.
 */
#include "engine/core/GameObject.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

// Every object gets its Transform here as its first component, so transform_ is set from the
// start. It has no cloner because CloneTree copies position, rotation and scale by hand. It is
// marked as awoken, with all three per-frame skip bits set in advance.
GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->SetTypeInfo("Transform", nullptr);
    t->gameObject_ = this;
    t->awoken_ = true;
    t->skip_ = Component::kSkipUpdate | Component::kSkipFixed | Component::kSkipLate;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Scene* scene) { return World::Current().CreateGameObject(std::move(name), scene); }

std::string GameObject::Demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free. If it fails,
    // the mangled name is used instead.
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : mangled;
    std::free(d);
    // Drop namespaces: data files name components by their class name.
    if (auto p = out.rfind("::"); p != std::string::npos) out = out.substr(p + 2);
    return out;
}

void GameObject::SetLayer(int layer) {
    // A refused value leaves the previous layer in place.
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " refused: layers are 0 to 31", this);
        return;
    }
    layer_ = layer;
}

// Asks the root, because scene_ on a child is not kept up to date when the object moves with its
// tree.
Scene* GameObject::scene() const { return transform_->root()->gameObject()->scene_; }

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* p = transform_->parent();
    // An object is active only if its own flag is set, its parent is active and it is not waiting
    // for destruction. Switching on a child of an inactive parent therefore changes activeSelf_
    // but leaves this false, and no tree call follows.
    bool now = activeSelf_ && (p == nullptr || p->gameObject()->activeInHierarchy_) && !destroyPending_;
    if (now == activeInHierarchy_) {
        return;
    }
    if (now)
        World::Current().ActivateTree(this);
    else
        World::Current().DeactivateTree(this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner must be set before EnableComponent, since code run from there may ask the
    // component for its object. On an inactive object the component is just stored.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (activeInHierarchy_) World::Current().EnableComponent(raw);
    return raw;
}

namespace {
// Splits off the first part as the root's name: "a/b/c" looks for a root "a" and then "b/c" below
// it. Roots may share a name, so when one has no active match the search goes on to the next.
GameObject* FindByPath(std::string_view path) {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Scene* s : World::Current().loadedScenes())
        for (GameObject* root : s->GetRootGameObjects()) {
            if (root->name() != first || root->destroyPending()) continue;
            Transform* t = rest.empty() ? root->transform() : root->transform()->Find(rest);
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // The leading slash limits the search to roots: "/door" matches only a root object, while
        // "door" may match at any depth.
        if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
        return FindByPath(nameOrPath);
    }
    GameObject* found = nullptr;
    World::Current().ForEachObject(
        [&](GameObject* go) {
            // The callback cannot end the walk, so later matches are ignored once one has been
            // found.
            if (!found && go->name() == nameOrPath && !go->destroyPending()) found = go;
        },
        false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::Current().ForEachObject(
        [&](GameObject* go) {
            if (go->CompareTag(tag) && !go->destroyPending()) out.push_back(go);
        },
        false);
    return out;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    // Collects every match to return the first, so it costs as much as the full search.
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

void Destroy(Object* object) { World::Current().Destroy(object); }
void Destroy(Object* object, float delay) { World::Current().Destroy(object, delay); }

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves with its root, so for a child the root above it is kept, along with
    // everything else under that root.
    GameObject* root = object->transform()->root()->gameObject();
    if (root != object) Log::Warning("DontDestroyOnLoad works on root objects; keeping the root above it", object);
    World::Current().MoveToScene(root, World::Current().persistentScene());
}

namespace {

// A single slot: setting a hook replaces the one before, and null turns the step off.
InstantiateHook instantiateHook = nullptr;
using ClonePairs = std::vector<std::pair<Object*, Object*>>;

// Copies one object and then its children, adding to pairs as it goes: the object, its Transform,
// its copied components, then each child's tree. The root copy alone gets "(Clone)" added to its
// name and is left inactive for the caller to switch on.
GameObject* CloneTree(GameObject* src, Transform* parent, bool isRoot, ClonePairs& pairs) {
    World& w = World::Current();
    // With a parent the copy belongs to the parent's scene; without one it goes to the active
    // scene.
    Scene* scene = parent ? parent->gameObject()->scene() : w.activeScene();
    GameObject* copy = w.CreateGameObject(isRoot ? src->name() + "(Clone)" : src->name(), scene);
    // Build the whole tree inactive so that every Awake sees a complete copy.
    copy->SetActive(false);
    copy->SetTag(src->tag());
    copy->SetLayer(src->layer());
    if (parent) copy->transform()->SetParent(parent, false);
    Transform* st = src->transform();
    // Local values are written after parenting, so the copy keeps the same offset, now measured
    // from its new parent.
    copy->transform()->SetLocalPositionAndRotation(st->localPosition(), st->localRotation());
    copy->transform()->SetLocalScale(st->localScale());
    pairs.emplace_back(src, copy);
    pairs.emplace_back(st, copy->transform());
    for (auto& c : src->components()) {
        // The copy already has its own Transform, and components about to be destroyed are not
        // carried over.
        if (c.get() == st || c->destroyPending()) continue;
        std::unique_ptr<Component> clone = c->Clone();
        // A component that cannot be copied is left out of pairs too, so the hook gets no entry
        // for it.
        if (!clone) {
            Log::Warning(std::string("Instantiate skipped a component that cannot be copied: ") + c->typeName(), src);
            continue;
        }
        // Keep the cloner so that copies can be copied again.
        clone->SetTypeInfo(c->typeName(), c->cloner());
        pairs.emplace_back(c.get(), copy->AttachComponent(std::move(clone)));
    }
    for (Transform* child : st->children()) {
        GameObject* cc = CloneTree(child->gameObject(), copy->transform(), false, pairs);
        // The child's own flag can be restored now because its parent copy is still inactive;
        // nothing wakes until the root is switched on.
        cc->SetActive(child->gameObject()->activeSelf());
    }
    return copy;
}

}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate was given no object");
        return nullptr;
    }
    ClonePairs pairs;
    GameObject* copy = CloneTree(original, parent, true, pairs);
    // References between copied components may still point into the original tree here, so the
    // hook must run before activation lets any Awake use them.
    if (instantiateHook) instantiateHook(pairs);
    // A copy of an inactive original stays inactive.
    copy->SetActive(original->activeSelf());
    return copy;
}

void SetInstantiateHook(InstantiateHook hook) { instantiateHook = hook; }

// Works like the other overload, but replaces the root's copied placement with the given position
// and rotation.
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate was given no object");
        return nullptr;
    }
    ClonePairs pairs;
    GameObject* copy = CloneTree(original, parent, true, pairs);
    if (instantiateHook) instantiateHook(pairs);
    // Placed before activation, so that Awake and OnEnable already see the final position.
    copy->transform()->SetPositionAndRotation(position, rotation);
    copy->SetActive(original->activeSelf());
    return copy;
}

}  // namespace eng
