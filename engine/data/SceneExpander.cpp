/*
 * Turns parsed object entries into a tree of NodeDesc, for a whole scene through ExpandScene or
 * for one prefab file through ExpandPrefab. Both run one Expander for the length of the call; it
 * carries the object count, the prefabs now open and the problem list. NewNode makes a node, then
 * Apply lays changes over it, from the innermost prefab's values out to those of the entry that
 * uses it. A field keeps the node its file's paths start at, and references are looked up once
 * that file's part of the tree is complete. FinishPaths must come last, because names can change
 * until then.
 */
#include "engine/data/SceneExpander.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "engine/core/Limits.h"
#include "engine/data/ComponentInfo.h"
#include "engine/data/PrefabCache.h"
#include "engine/data/SceneParser.h"

namespace eng {
namespace {

// Nested grids multiply; past this a file is more likely wrong than big.
constexpr int kMaxObjects = limits::kMaxSceneObjects;

/// A small seeded generator of its own, so that a scatter places the same
/// copies whatever else used the global random source before.
class ScatterRandom {
public:
    // The seed changes just the low bits of a non-zero start, so seed 0 works like any other.
    explicit ScatterRandom(unsigned seed) : state_(0x9E3779B97F4A7C15ull ^ seed) {}
    // Gives a value from 0 up to but not including 1. The shift by 40 leaves the top 24 of 64
    // bits, which a float holds exactly, so the largest result is (2^24 - 1) / 2^24 and cannot
    // round up to 1.
    float Next01() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }

private:
    uint64_t state_;
};

// State of one expansion. It must not be reused for another scene, since the counters and the
// "already reported" flags are not reset.
struct Expander {
    DataProblems& problems;
    // Prefabs being expanded right now, outermost first. MakeInstance pushes and pops; the list
    // serves to find loops and to limit nesting.
    std::vector<std::string> prefabStack;
    // Prefabs whose own file problems are already in `problems`, so that a hundred instances list
    // them once.
    std::set<std::string> reportedPrefabs;
    // Counts the refused object too, so it ends one above the limit when `tooMany` is set.
    int objects = 0;
    bool tooMany = false;
    bool tooDeep = false;

    // For problems of an object as a whole: component and field stay empty. ResolvePath fills
    // those two itself.
    void Problem(const std::string& file, const std::string& where, const std::string& message) {
        problems.push_back({file, where, "", "", message});
    }

    // Builds the path by walking up, because NodeDesc::path is not set until FinishPaths. With
    // parent B below A and name "C", p becomes "B", then "A/B", and the result is "A/B/C".
    static std::string Where(const NodeDesc* parent, const std::string& name) {
        std::string p;
        for (const NodeDesc* n = parent; n; n = n->parent) p = n->name + (p.empty() ? "" : "/" + p);
        return p.empty() ? name : p + "/" + name;
    }

    // The number of ancestors a node made below `parent` will have; 0 for a root.
    static int DepthOf(const NodeDesc* parent) {
        int depth = 0;
        for (const NodeDesc* n = parent; n; n = n->parent) ++depth;
        return depth;
    }

    // Both MakeOne and MakeInstance get their nodes here, so the two limits hold across prefab
    // borders. On null the caller leaves the object out; the problem is already reported.
    std::unique_ptr<NodeDesc> NewNode(NodeDesc* parent, const std::string& file) {
        // Prefabs inside prefabs add their own depth to the file's; the tree is walked recursively later.
        if (DepthOf(parent) >= limits::kMaxObjectDepth) {
            if (!tooDeep)
                Problem(file, Where(parent, "..."), "objects nest deeper than " + std::to_string(limits::kMaxObjectDepth) +
                                                        " levels; the deeper ones are left out");
            tooDeep = true;
            return nullptr;
        }
        // Tested after the depth, so objects that nest too deep do not use up the count.
        if (++objects > kMaxObjects) {
            if (!tooMany) Problem(file, "", "more than " + std::to_string(kMaxObjects) + " objects; the rest are left out");
            tooMany = true;
            return nullptr;
        }
        auto n = std::make_unique<NodeDesc>();
        n->parent = parent;
        n->file = file;
        return n;
    }

    // Makes the copies of one entry and appends them to `out`. A plain entry gives one, a count of
    // 0 gives none, and a grid wins when an entry has both placements. `context` is the node that
    // paths in the entry's file start at, or null for a scene file.
    void Expand(const ObjectEntry& e, NodeDesc* parent, const NodeDesc* context, std::vector<std::unique_ptr<NodeDesc>>& out) {
        int copies = 1;
        if (e.grid)
            copies = e.grid->count[0] * e.grid->count[1] * e.grid->count[2];
        else if (e.scatter)
            copies = e.scatter->count;
        // One generator serves all copies, so each continues the sequence where the one before
        // stopped.
        ScatterRandom random(e.scatter ? e.scatter->seed : 0);
        for (int i = 0; i < copies && !tooMany; ++i) {
            std::unique_ptr<NodeDesc> n = MakeOne(e, parent, context);
            if (!n) continue;
            if (e.grid) {
                const auto& c = e.grid->count;
                // x runs fastest, then y, then z. With counts 2, 3, 2, copy 9 gets x = 9 % 2 = 1,
                // y = 4 % 3 = 1 and z = 9 / 6 = 1. A zero count makes no copies, so these
                // divisions do not meet it.
                int x = i % c[0], y = (i / c[0]) % c[1], z = i / (c[0] * c[1]);
                // Added to the position the node already has, so copy 0 stands exactly there and
                // the grid grows from it.
                n->position = n->position + Vector3(x * e.grid->spacing.x, y * e.grid->spacing.y, z * e.grid->spacing.z);
            } else if (e.scatter) {
                const Vector3& s = e.scatter->size;
                // Drawn in a declaration, which runs left to right. As arguments of one call the
                // order would be unspecified and the same seed could place copies differently.
                float rx = random.Next01(), ry = random.Next01(), rz = random.Next01();
                // Centres the box on the entry's position: with a size of 10, a draw of 0.75 moves
                // the copy by 2.5.
                n->position = n->position + Vector3((rx - 0.5f) * s.x, (ry - 0.5f) * s.y, (rz - 0.5f) * s.z);
                // This fourth draw happens just with randomYaw on, so switching it also moves the
                // copies after the first.
                if (e.scatter->randomYaw) n->rotation.y += random.Next01() * 360.0f;
            }
            // Copies are told apart the usual way: "Lump", "Lump (1)", "Lump (2)".
            if (i > 0) n->name += " (" + std::to_string(i) + ")";
            out.push_back(std::move(n));
        }
    }

    // A plain object passes `context` on unchanged: it belongs to the same file as its
    // surroundings.
    std::unique_ptr<NodeDesc> MakeOne(const ObjectEntry& e, NodeDesc* parent, const NodeDesc* context) {
        if (e.prefab.empty()) {
            std::unique_ptr<NodeDesc> n = NewNode(parent, e.file);
            if (!n) return nullptr;
            Apply(*n, e.self, context, e.file);
            return n;
        }
        return MakeInstance(e, parent, context);
    }

    /// `selfContext`: the entry is a prefab file's root built on another prefab, so
    /// its own paths start at the node it makes.
    std::unique_ptr<NodeDesc> MakeInstance(const ObjectEntry& e, NodeDesc* parent, const NodeDesc* context, bool selfContext = false) {
        // An unnamed instance is shown by its prefab in brackets, the same label SceneParser gives
        // it.
        std::string where = Where(parent, e.self.name.value_or("(" + e.prefab + ")"));
        // Looks at open prefabs alone, so the same prefab may stand twice side by side. If A holds
        // B and B holds A, the stack is A, B and the message reads "A -> B -> A".
        if (std::find(prefabStack.begin(), prefabStack.end(), e.prefab) != prefabStack.end()) {
            std::string chain;
            for (auto& p : prefabStack) chain += p + " -> ";
            Problem(e.file, where, "prefab includes itself: " + chain + e.prefab + "; this instance is left out");
            return nullptr;
        }
        if (static_cast<int>(prefabStack.size()) >= limits::kMaxPrefabNesting) {
            Problem(e.file, where, "prefabs nest more than " + std::to_string(limits::kMaxPrefabNesting) + " deep; this instance is left out");
            return nullptr;
        }
        auto prefab = PrefabCache::Get(e.prefab);
        // Copied before the `ok` test, because the message for an unusable prefab points at these
        // problems.
        if (reportedPrefabs.insert(e.prefab).second) problems.insert(problems.end(), prefab->problems.begin(), prefab->problems.end());
        if (!prefab->ok) {
            Problem(e.file, where, "prefab '" + e.prefab + "' cannot be used (see its own problems); this instance is left out");
            return nullptr;
        }
        // Must stay pushed while the root is expanded, since its children may be instances too. No
        // return may come between this and the pop.
        prefabStack.push_back(e.prefab);
        std::unique_ptr<NodeDesc> n;
        // The root goes through NewNode or MakeInstance, not Expand, so one instance is one node
        // whatever placement the root carries.
        const ObjectEntry& root = prefab->root;
        if (root.grid || root.scatter) Problem(root.file, "", "'grid' and 'scatter' on a prefab's root are ignored; place copies where it is used");
        if (root.prefab.empty()) {
            n = NewNode(parent, root.file);
            // Paths written inside the prefab start at the instance's root.
            if (n) {
                Apply(*n, root.self, n.get(), root.file);
                // Has to run before the user's changes below. The prefab's paths are written with
                // its own names, and an instance may rename those objects; targets are kept as
                // node pointers, so a later rename does no harm.
                ResolveRefs(*n, n.get());
            }
        } else {
            n = MakeInstance(root, parent, nullptr, true);  // a prefab built on another prefab: same root
        }
        // Popped before the instance's own changes: children added to an instance are not part of
        // the prefab and may use that prefab again.
        prefabStack.pop_back();
        if (!n) return nullptr;
        // The node counts as belonging to the file that places it, not to the prefab's file.
        n->file = e.file;
        if (selfContext) context = n.get();
        Apply(*n, e.self, context, e.file);
        // Applied in file order, after the entry's own changes, so an override can reach children
        // the entry added. One that renames "Arm" to "Hand" makes later paths use "Hand".
        for (auto& [path, patch] : e.overrides) {
            // The cast is sound because the nodes are owned by `n`, which is not const here;
            // FindNode merely hands out a const view.
            NodeDesc* target = const_cast<NodeDesc*>(SceneExpander::FindNode(*n, path));
            if (!target) {
                Problem(e.file, where, "override path '" + path + "' is not an object of prefab '" + e.prefab + "'");
                continue;
            }
            Apply(*target, patch, context, e.file);
        }
        // The inner prefab's fields have this same node as context but are already marked
        // resolved, so this pass takes just those this file wrote. Other instances leave theirs to
        // the enclosing file's pass.
        if (selfContext) ResolveRefs(*n, n.get());
        return n;
    }

    const NodeDesc* FindTarget(const std::string& path, const NodeDesc* context, const std::vector<std::unique_ptr<NodeDesc>>* sceneRoots) {
        // Inside a prefab a path is relative to the context node and cannot reach outside it.
        if (context) return SceneExpander::FindNode(*context, path);
        if (!sceneRoots) return nullptr;
        // Scene paths start at a root object's name.
        std::string first = path.substr(0, path.find('/'));
        // "Room/Lamp" gives "Room" and "Lamp"; plain "Room" leaves an empty rest, which FindNode
        // takes as the root itself.
        std::string rest = path.size() > first.size() ? path.substr(first.size() + 1) : std::string();
        // Roots may share a name, so a namesake without the rest of the path does not end the
        // search.
        for (auto& r : *sceneRoots)
            if (r->name == first)
                if (const NodeDesc* found = SceneExpander::FindNode(*r, rest)) return found;
        return nullptr;
    }

    void ResolvePath(const DataValue& v, const NodeDesc& owner, const NodeComponent& c, FieldSetting& s, const std::string& fieldName,
                     const std::vector<std::unique_ptr<NodeDesc>>* sceneRoots) {
        // Adds exactly one target per call, null included. The builder takes targets by position,
        // so a skipped one would shift those after it.
        if (v.type != DataValue::Type::String || v.text.empty()) {
            s.targets.push_back(nullptr);
            return;
        }
        const NodeDesc* target = FindTarget(v.text, s.context, sceneRoots);
        if (!target) {
            std::string relative = s.context ? " (paths in " + s.file + " start at its root)" : " (scene paths start at a root object)";
            problems.push_back({s.file, Where(owner.parent, owner.name), c.type, fieldName, "no object at path '" + v.text + "'" + relative});
        }
        s.targets.push_back(target);
    }

    /// Every path inside one value, in the order the builder meets them (shapes it refuses hold none).
    void ResolveValue(const FieldType& t, const DataValue& v, const NodeDesc& owner, const NodeComponent& c, FieldSetting& s,
                      const std::string& fieldName, const std::vector<std::unique_ptr<NodeDesc>>* sceneRoots) {
        if (t.isRef()) {
            ResolvePath(v, owner, c, s, fieldName, sceneRoots);
        } else if (t.kind == FieldKind::List && v.type == DataValue::Type::Array) {
            // Lists of plain values hold no paths, and a list directly inside a list is not
            // followed.
            if (!t.element->isRef() && t.element->kind != FieldKind::Record) return;
            for (size_t i = 0; i < v.items.size(); ++i)
                ResolveValue(*t.element, v.items[i], owner, c, s, fieldName + "[" + std::to_string(i) + "]", sceneRoots);
        } else if (t.kind == FieldKind::Record && t.record->registered() && v.type == DataValue::Type::Object) {
            // Goes in the order the file wrote the members, and extends the name on the way down,
            // as in "waves[1].spawn". Names the record does not have are passed over.
            for (auto& [name, item] : v.members)
                if (const RecordField* f = t.record->FindField(name)) ResolveValue(*f->type, item, owner, c, s, fieldName + "." + name, sceneRoots);
        }
    }

    /// Looks up the reference paths that `context`'s file wrote below `n`, now that the file's view is complete.
    void ResolveRefs(NodeDesc& n, const NodeDesc* context, const std::vector<std::unique_ptr<NodeDesc>>* sceneRoots = nullptr) {
        for (auto& c : n.components) {
            const ComponentInfo* info = nullptr;
            for (auto& s : c.fields) {
                // Leaves fields written by other files to their own pass, and does not add targets
                // twice.
                if (s.resolved || s.context != context) continue;
                s.resolved = true;
                if (!info) info = ComponentInfo::Find(c.type);
                const Field* f = info ? info->FindField(s.name) : nullptr;
                if (!f) continue;  // the builder reports it
                ResolveValue(*f->type, s.value, n, c, s, s.name, sceneRoots);
            }
        }
        // Goes into nested prefabs as well, since this file's overrides may have set fields there.
        for (auto& child : n.children) ResolveRefs(*child, context, sceneRoots);
    }

    // Finds a component by "Type" (the first) or "Type[1]" (the second of that type, not the
    // second overall). On null `error` is set. The result points into n.components, so adding a
    // component invalidates it.
    NodeComponent* FindComponent(NodeDesc& n, const std::string& key, std::string& error) {
        std::string type = key;
        size_t index = 0;
        if (auto b = key.find('['); b != std::string::npos && key.back() == ']') {
            type = key.substr(0, b);
            // For "Light[1]" the bracket is at 5 and the size is 8, so one character is taken,
            // "1".
            std::string num = key.substr(b + 1, key.size() - b - 2);
            // Digits alone and at most six of them, so std::stoul below cannot throw.
            if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos || num.size() > 6) {
                error = "'" + key + "' is not a component key (use \"Type\" or \"Type[1]\")";
                return nullptr;
            }
            index = std::stoul(num);
        }
        size_t seen = 0;
        // `seen` rises just on a type match, so after a failed search it holds how many there are,
        // for the message.
        for (auto& c : n.components)
            if (c.type == type && seen++ == index) return &c;
        error = seen == 0 ? "has no component " + type + " to change" : "has only " + std::to_string(seen) + " " + type + " components";
        return nullptr;
    }

    // Replaces the whole setting, not just the value. The new context and the cleared targets make
    // a path from the outer file be looked up from that file's start.
    static void SetField(NodeComponent& c, const std::string& name, const DataValue& value, const NodeDesc* context, const std::string& file) {
        for (auto& f : c.fields)
            if (f.name == name) {
                f = FieldSetting{name, value, context, file, false, {}};
                return;
            }
        c.fields.push_back(FieldSetting{name, value, context, file, false, {}});
    }

    // Lays one patch over a node. Values the patch does not hold stay as the layer below left
    // them.
    void Apply(NodeDesc& n, const ObjectPatch& p, const NodeDesc* context, const std::string& file) {
        if (p.name) n.name = *p.name;
        if (p.tag) n.tag = *p.tag;
        if (p.layer) n.layer = *p.layer;
        if (p.active) n.active = *p.active;
        if (p.position) n.position = *p.position;
        if (p.rotation) n.rotation = *p.rotation;
        if (p.scale) n.scale = *p.scale;
        // Runs before the new components are added, so "Type[1]" counts those of the layers below
        // and not the ones this same patch brings.
        for (auto& patch : p.fields) {
            std::string error;
            NodeComponent* c = FindComponent(n, patch.typeKey, error);
            if (!c) {
                Problem(file, Where(n.parent, n.name), error);
                continue;
            }
            if (patch.enabled) c->enabled = *patch.enabled;
            for (auto& [name, value] : patch.fields) SetField(*c, name, value, context, file);
        }
        for (auto& add : p.addComponents) {
            NodeComponent c;
            c.type = add.type;
            c.enabled = add.enabled.value_or(true);
            c.file = file;
            for (auto& [name, value] : add.fields) c.fields.push_back(FieldSetting{name, value, context, file, false, {}});
            n.components.push_back(std::move(c));
        }
        // `n` lives on the heap, so the parent pointers the children take stay valid while vectors
        // grow.
        for (auto& child : p.addChildren) Expand(child, &n, context, n.children);
    }
};

// Sets the final paths top down, since a child's path is built on its parent's: "Room", then
// "Room/Lamp".
void FinishPaths(NodeDesc& n, const std::string& parentPath) {
    n.path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
    for (auto& c : n.children) {
        c->parent = &n;
        FinishPaths(*c, n.path);
    }
}

}  // namespace

// Gives a result even for an unreadable file: `readable` is then false, there are no roots, and
// the problems say why.
std::unique_ptr<SceneDesc> SceneExpander::ReadScene(const std::string& file) {
    auto desc = std::make_unique<SceneDesc>();
    desc->file = file;
    std::vector<ObjectEntry> entries;
    desc->readable = SceneParser::ParseScene(file, desc->name, entries, desc->problems);
    if (desc->readable) ExpandScene(entries, *desc);
    if (desc->name.empty()) {
        auto slash = file.rfind('/');
        std::string stem = file.substr(slash == std::string::npos ? 0 : slash + 1);
        // Cuts at the first dot: "scenes/Cave.dark.json" becomes "Cave".
        desc->name = stem.substr(0, stem.find('.'));
    }
    return desc;
}

void SceneExpander::ExpandScene(const std::vector<ObjectEntry>& entries, SceneDesc& out) {
    Expander x{out.problems, {}, {}};
    for (auto& e : entries) x.Expand(e, nullptr, nullptr, out.roots);
    // Waits until all roots exist, since a path may name a root that stands later in the file.
    for (auto& r : out.roots) x.ResolveRefs(*r, nullptr, &out.roots);
    for (auto& r : out.roots) FinishPaths(*r, "");
    out.objectCount = std::min(x.objects, kMaxObjects);
}

// Expands the file as an instance without changes, so loops, limits and problems are handled as in
// a scene. The count is written even when the result is null.
std::unique_ptr<NodeDesc> SceneExpander::ExpandPrefab(const std::string& file, DataProblems& problems, int* objectCount) {
    Expander x{problems, {}, {}};
    ObjectEntry instance;
    instance.file = file;
    instance.prefab = file;
    std::unique_ptr<NodeDesc> root = x.MakeInstance(instance, nullptr, nullptr);
    if (root) FinishPaths(*root, "");
    if (objectCount) *objectCount = x.objects;
    return root;
}

// Takes the first child of the wanted name on each level and does not go back to try a namesake.
// It compares names, not stored paths, so it works during expansion.
const NodeDesc* SceneExpander::FindNode(const NodeDesc& root, const std::string& path) {
    if (path.empty() || path == ".") return &root;
    const NodeDesc* n = &root;
    size_t start = 0;
    // "a/b" takes "a", then starts again at 2 and ends with "b". With `<=` a trailing slash still
    // gives one last, empty part, which matches just a child with an empty name.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const NodeDesc* next = nullptr;
        for (auto& c : n->children)
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        n = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return n;
}

}  // namespace eng
