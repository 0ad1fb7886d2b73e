/*
 * Stores each object's pose relative to its parent and derives the world pose lazily. Setters
 * change the local values and mark the whole subtree dirty; world getters recompute through the
 * parent chain on the next read. World-space setters convert into the parent's space first and
 * then take the same path. Parent links, child lists and the scene's root list describe one tree
 * and must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

// Copies the local pose only; the parent and child links are not taken from the source.
Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

// Goes down the whole subtree even where it is already dirty, so the cost grows with the number of
// descendants and each change raises every version. A clean transform therefore never sits below a
// dirty ancestor, which lets UpdateWorld stop at its own flag.
void Transform::MarkDirty() {
    // Every descendant's world pose changes too; readers of hasChanged and
    // version (physics, renderers) need to see that.
    ++version_;
    hasChanged = true;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        // The parent's cached matrix, rotation and scale are read directly below, so they must be
        // current first.
        parent_->UpdateWorld();
        world_ = parent_->world_ * Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        // A per-axis product: parent scale 2 and local scale 3 give 6. It ignores rotation, so the
        // skew from a rotated child under an uneven scale shows only in the matrix.
        lossyScale_ = Vector3::Scale(parent_->lossyScale_, localScale_);
    } else {
        world_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    // The matrix is column-major, so its fourth column, the translation, starts at index 12.
    worldPosition_ = {world_.m[12], world_.m[13], world_.m[14]};
    dirty_ = false;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = p;
    localRotation_ = q.normalized();
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return lossyScale_;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left to solve for
    // local.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

// Writes both parts before a single MarkDirty, so the subtree is walked once and its versions rise
// by one instead of two.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = (Quaternion::Inverse(parent_->rotation()) * q).normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.normalized();
    }
    MarkDirty();
}

void Transform::Translate(Vector3 d, bool worldSpace) {
    SetPosition(position() + (worldSpace ? d : TransformDirection(d)));
}

void Transform::Rotate(Vector3 euler, bool worldSpace) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    Vector3 d = worldPoint - position();
    // With the target at this very position there is no direction to face, so the rotation stays
    // as it is.
    if (d.sqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(d, up));
}

// A transform counts as a child of itself; SetParent relies on this to refuse self-parenting as
// well as cycles.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent refused: " + name() + " cannot become a child of itself or of its own descendant " +
                       newParent->name(),
                   gameObject());
        return false;
    }
    // The world pose is read before any link changes, since these getters compute it through the
    // old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    GameObject* go = gameObject();
    Scene* oldScene = go->scene();

    // Leaves the old list, either the parent's children or the scene's roots, before joining the
    // new one, so the object is never listed twice.
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (oldScene) {
        auto& roots = oldScene->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
    } else {
        go->scene_ = oldScene;
        if (oldScene) oldScene->roots_.push_back(go);
    }
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = (Quaternion::Inverse(parent_->rotation()) * wr).normalized();
            Vector3 ps = parent_->lossyScale();
            // Divides out the parent's scale: world 6 under parent 2 gives local 3. An axis where
            // the parent's scale is 0 cannot be recovered and becomes 0 rather than infinity.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    MarkDirty();
    go->RefreshActiveInHierarchy();
    return true;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("GetChild(" + std::to_string(index) + ") is out of range: " + name() + " has " +
                       std::to_string(childCount()) + " children",
                   gameObject());
        return nullptr;
    }
    return children_[index];
}

// Walks one name per level, so "a/b" finds child a, then b among a's children. Only the first live
// match at each level is followed: with two children named a, a b under the second is not found.
// An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->name() == part && !c->gameObject()->destroyPending()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
    } else {
        Scene* s = gameObject()->scene();
        // A root is indexed among its scene's roots; without a scene the answer is 0.
        if (!s) return 0;
        for (size_t i = 0; i < s->roots_.size(); ++i)
            if (s->roots_[i] == gameObject()) return static_cast<int>(i);
        return 0;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    // Roots are left where they are; only children of a parent can be reordered here.
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C. Clamping
    // to the shortened list lets SetAsLastSibling pass a huge index to mean the end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
    // SetParent erases each child from children_, so iterating over the member itself would
    // invalidate the loop.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace eng
