/*
 * Reads scene and prefab files into ObjectEntry trees that hold just what was written; a prefab is
 * still a name here and SceneExpander does the rest. ParseScene and ParsePrefab load the text,
 * then ReadEntry reads one entry through a Reader, whose Children calls ReadEntry again one level
 * deeper. A wrong value is reported, left unset and reading goes on, so false means the file as a
 * whole is unusable. Unset optionals matter later: they leave a prefab's own value alone.
 */
#include "engine/data/SceneParser.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/core/Limits.h"
#include "engine/data/Content.h"
#include "engine/data/JsonText.h"

namespace eng {
namespace {

using Type = DataValue::Type;

// Tools for reading one entry. The methods take the result of Find, where null means the key is
// absent and is no problem. It holds references, so `file` and `problems` must outlive it; as
// `problems` is one, const methods can add to it.
struct Reader {
    const std::string& file;
    DataProblems& problems;
    int depth = 0;  ///< of the entry being read, below the file's top

    void Problem(const std::string& where, const std::string& message) const { problems.push_back({file, where, "", "", message}); }

    // Catches misspelt keys, which would otherwise have no effect and no message. The object is
    // still read.
    void CheckKeys(const DataValue& v, const std::string& where, std::initializer_list<const char*> known, const char* what) const {
        for (auto& member : v.members) {
            const std::string& k = member.first;  // a plain name: lambdas of older compilers cannot take a structured binding
            if (std::none_of(known.begin(), known.end(), [&](const char* n) { return k == n; }))
                Problem(where, std::string("unknown key '") + k + "' in " + what);
        }
    }

    // False means absent or of the wrong type, and just the latter is reported. Callers that
    // require the key look it up again to tell the two apart.
    bool String(const DataValue* v, const std::string& where, const char* key, std::optional<std::string>& out) const {
        if (!v) return false;
        if (v->type != Type::String) {
            Problem(where, std::string("'") + key + "' must be a string, not a " + v->TypeName());
            return false;
        }
        out = v->text;
        return true;
    }

    // Takes nothing but a JSON boolean: 1 or "true" is reported and `out` stays unset.
    void Bool(const DataValue* v, const std::string& where, const char* key, std::optional<bool>& out) const {
        if (!v) return;
        if (v->type != Type::Bool)
            Problem(where, std::string("'") + key + "' must be true or false, not a " + v->TypeName());
        else
            out = v->boolean;
    }

    // All or nothing: one bad number drops the whole vector, so a half-read position cannot be
    // applied.
    void Vector(const DataValue* v, const std::string& where, const char* key, std::optional<Vector3>& out) const {
        if (!v) return;
        float f[3];
        std::string error;
        // ReadFloats comes first because it also refuses NaN, on which the std::max comparison
        // below could not be relied.
        if (!ReadFloats(*v, 3, f, error))
            Problem(where, std::string("'") + key + "': " + error);
        else if (std::max({std::fabs(f[0]), std::fabs(f[1]), std::fabs(f[2])}) > limits::kMaxCoordinate)
            Problem(where, std::string("'") + key + "': each number must lie within +-" + std::to_string(static_cast<int>(limits::kMaxCoordinate)));
        else
            out = Vector3(f[0], f[1], f[2]);
    }

    void Fields(const DataValue* v, const std::string& where, std::vector<std::pair<std::string, DataValue>>& out) const {
        if (!v) return;
        if (v->type != Type::Object) {
            Problem(where, std::string("'fields' must be an object of field names and values, not a ") + v->TypeName());
            return;
        }
        // Values are kept raw. Whether the component has such fields is looked up after expansion,
        // when its type is used.
        out = v->members;
    }

    // A bad component is reported and skipped; the others in the array still count.
    void Components(const DataValue* v, const std::string& where, std::vector<ComponentEntry>& out) const {
        if (!v) return;
        if (v->type != Type::Array) {
            Problem(where, std::string("'components' must be an array, not a ") + v->TypeName());
            return;
        }
        for (auto& c : v->items) {
            if (c.type != Type::Object) {
                Problem(where, std::string("a component must be an object with a \"type\", not a ") + c.TypeName());
                continue;
            }
            CheckKeys(c, where, {"type", "enabled", "fields"}, "a component");
            std::optional<std::string> type;
            if (!String(c.Find("type"), where, "type", type) || type->empty()) {
                // String has already reported a type that is no string, so just the missing key
                // needs a message.
                if (!c.Find("type")) Problem(where, "a component has no \"type\"");
                continue;
            }
            ComponentEntry e;
            e.type = *type;
            Bool(c.Find("enabled"), where, "enabled", e.enabled);
            // Names the component in problems, as in "Room/Lamp: Light", or "Light" alone when
            // there is no object path.
            Fields(c.Find("fields"), where + (where.empty() ? "" : ": ") + e.type, e.fields);
            out.push_back(std::move(e));
        }
    }

    // On an instance or override, 'fields' is one level deeper than in a component: component key
    // first, then field names. The key is kept as written, so "Light[1]" reaches FindComponent
    // whole.
    void FieldPatches(const DataValue* v, const std::string& where, std::vector<ComponentPatch>& out) const {
        if (!v) return;
        if (v->type != Type::Object) {
            Problem(where, std::string("'fields' of a prefab instance must be an object of component types, not a ") + v->TypeName());
            return;
        }
        for (auto& [type, fields] : v->members) {
            if (fields.type != Type::Object) {
                Problem(where, "'fields' of " + type + " must be an object of field names and values, not a " + fields.TypeName());
                continue;
            }
            ComponentPatch p;
            p.typeKey = type;
            for (auto& [name, value] : fields.members) {
                // A boolean "enabled" switches the component itself. With any other type it is
                // taken as a field of that name.
                if (name == "enabled" && value.type == Type::Bool)
                    p.enabled = value.boolean;
                else
                    p.fields.emplace_back(name, value);
            }
            out.push_back(std::move(p));
        }
    }

    void Children(const DataValue* v, const std::string& where, std::vector<ObjectEntry>& out) const {
        if (!v) return;
        if (v->type != Type::Array) {
            Problem(where, std::string("'children' must be an array, not a ") + v->TypeName());
            return;
        }
        // Stops before the recursion, which bounds the stack for deeply nested files. Depth starts
        // at 0, so with a limit of 3 the entries at depth 2 are the last and may not have
        // children. An empty array is no problem.
        if (v->items.size() && depth + 1 >= limits::kMaxObjectDepth) {
            Problem(where, "children nest deeper than " + std::to_string(limits::kMaxObjectDepth) + " levels; the deeper ones are left out");
            return;
        }
        for (auto& c : v->items) {
            ObjectEntry e;
            // Passing `where` as the parent's path makes problems in a child read like
            // "Room/Lamp".
            SceneParser::ReadEntry(c, file, where, e, problems, depth + 1);
            out.push_back(std::move(e));
        }
    }

    // Reads what objects, instances and overrides have in common. `isInstance` tells whether there
    // are prefab components that 'fields' could change.
    void Patch(const DataValue& v, const std::string& where, ObjectPatch& p, bool isInstance) const {
        String(v.Find("name"), where, "name", p.name);
        String(v.Find("tag"), where, "tag", p.tag);
        String(v.Find("layer"), where, "layer", p.layer);
        Bool(v.Find("active"), where, "active", p.active);
        Vector(v.Find("position"), where, "position", p.position);
        Vector(v.Find("rotation"), where, "rotation", p.rotation);
        Vector(v.Find("scale"), where, "scale", p.scale);
        Components(v.Find("components"), where, p.addComponents);
        Children(v.Find("children"), where, p.addChildren);
        if (isInstance)
            FieldPatches(v.Find("fields"), where, p.fields);
        else if (v.Find("fields"))
            Problem(where, "'fields' belongs inside a component (or on a prefab instance)");
    }

    // `out` is set just at the end, so after an error the entry has no grid and is placed once. A
    // missing count or spacing keeps the default of GridPlacement.
    void Grid(const DataValue* v, const std::string& where, std::optional<GridPlacement>& out) const {
        if (!v) return;
        if (v->type != Type::Object) {
            Problem(where, "'grid' must be an object with \"count\" and \"spacing\"");
            return;
        }
        CheckKeys(*v, where, {"count", "spacing"}, "'grid'");
        GridPlacement g;
        if (auto* c = v->Find("count")) {
            float f[3];
            std::string error;
            if (!ReadFloats(*c, 3, f, error)) {
                Problem(where, "'grid.count': " + error);
                return;
            }
            for (int i = 0; i < 3; ++i) {
                // ReadFloats gives floats, so whole numbers are checked by hand: 2.5 differs from
                // its floor 2 and is refused. The upper bound is tested before the cast to int.
                if (!(f[i] >= 0) || f[i] != std::floor(f[i]) || f[i] > limits::kMaxCopiesPerEntry) {
                    Problem(where, "'grid.count' must hold three whole numbers from 0 to " + std::to_string(limits::kMaxCopiesPerEntry));
                    return;
                }
                g.count[static_cast<size_t>(i)] = static_cast<int>(f[i]);
            }
        }
        std::optional<Vector3> spacing;
        Vector(v->Find("spacing"), where, "grid.spacing", spacing);
        if (spacing) g.spacing = *spacing;
        // Each count may be within the limit while the product is not. It is computed as long long
        // because, for example, 2000 * 2000 * 2000 is 8,000,000,000, more than a 32-bit int holds.
        if (static_cast<long long>(g.count[0]) * g.count[1] * g.count[2] > limits::kMaxCopiesPerEntry) {
            Problem(where, "'grid' places more than " + std::to_string(limits::kMaxCopiesPerEntry) + " copies");
            return;
        }
        out = g;
    }

    // As with the grid, a wrong count or seed drops the whole placement. A wrong size or randomYaw
    // is reported and the default used.
    void Scatter(const DataValue* v, const std::string& where, std::optional<ScatterPlacement>& out) const {
        if (!v) return;
        if (v->type != Type::Object) {
            Problem(where, "'scatter' must be an object with \"count\", \"size\" and \"seed\"");
            return;
        }
        CheckKeys(*v, where, {"count", "size", "seed", "randomYaw"}, "'scatter'");
        ScatterPlacement s;
        if (auto* c = v->Find("count")) {
            // Unlike grid counts, this asks for the Int type, so a number the JSON reader holds in
            // another type is refused even if it is whole.
            if (c->type != Type::Int || c->integer < 0 || c->integer > limits::kMaxCopiesPerEntry) {
                Problem(where, "'scatter.count' must be a whole number from 0 to " + std::to_string(limits::kMaxCopiesPerEntry));
                return;
            }
            s.count = static_cast<int>(c->integer);
        }
        if (auto* c = v->Find("seed")) {
            // This is the range of a 32-bit unsigned, so the cast below keeps the seed exactly and
            // two written seeds cannot become the same one.
            if (c->type != Type::Int || c->integer < 0 || c->integer > 0xFFFFFFFFLL) {
                Problem(where, "'scatter.seed' must be a whole number from 0 to 4294967295");
                return;
            }
            s.seed = static_cast<unsigned>(c->integer);
        }
        std::optional<Vector3> size;
        // Read into an optional first, so that a missing or bad size leaves the default untouched.
        Vector(v->Find("size"), where, "scatter.size", size);
        if (size) s.size = *size;
        std::optional<bool> yaw;
        Bool(v->Find("randomYaw"), where, "scatter.randomYaw", yaw);
        s.randomYaw = yaw.value_or(false);
        out = s;
    }
};

}  // namespace

// Needs room for `n` floats in `out`. Numbers are written as they are checked, so after false
// `out` may be partly filled and must not be used.
bool ReadFloats(const DataValue& v, int n, float* out, std::string& error) {
    if (v.type != Type::Array || static_cast<int>(v.items.size()) != n) {
        error = "expected an array of " + std::to_string(n) + " numbers, not " +
                (v.type == Type::Array ? "an array of " + std::to_string(v.items.size()) : std::string("a ") + v.TypeName());
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const DataValue& e = v.items[static_cast<size_t>(i)];
        if (!e.isNumber()) {
            error = "expected an array of " + std::to_string(n) + " numbers; item " + std::to_string(i) + " is a " + e.TypeName();
            return false;
        }
        // Written as a negated `<=` so that NaN, which fails any comparison, is refused along with
        // infinity and numbers too large for a float.
        if (!(std::fabs(e.number) <= std::numeric_limits<float>::max())) {
            error = "item " + std::to_string(i) + " is beyond the range of a float";
            return false;
        }
        out[i] = static_cast<float>(e.number);
    }
    return true;
}

void SceneParser::ReadEntry(const DataValue& v, const std::string& file, const std::string& parentWhere, ObjectEntry& out,
                            DataProblems& problems, int depth) {
    Reader r{file, problems, depth};
    // Set before the type check, so that even a refused entry knows its file.
    out.file = file;
    if (v.type != Type::Object) {
        r.Problem(parentWhere, std::string("an object entry must be a JSON object, not a ") + v.TypeName());
        return;
    }
    std::optional<std::string> prefab, name;
    // Read ahead of the rest because the label for problems needs them. Until it exists, problems
    // carry the parent's path.
    r.String(v.Find("prefab"), parentWhere, "prefab", prefab);
    r.String(v.Find("name"), parentWhere, "name", name);
    // The name wins, then the prefab in brackets, then "GameObject". An unnamed instance of
    // "lamp.json" below "Room" is reported as "Room/(lamp.json)".
    std::string label = name ? *name : prefab ? "(" + *prefab + ")" : "GameObject";
    std::string where = parentWhere.empty() ? label : parentWhere + "/" + label;
    if (prefab) {
        out.prefab = *prefab;
        r.CheckKeys(v, where,
                    {"prefab", "name", "tag", "layer", "active", "position", "rotation", "scale", "fields", "components", "children",
                     "overrides", "grid", "scatter"},
                    "a prefab instance");
    } else {
        r.CheckKeys(v, where, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "grid", "scatter"},
                    "an object");
    }
    r.Patch(v, where, out.self, prefab.has_value());
    // On a plain object the key was already reported as unknown above, so it is passed over here.
    if (auto* o = v.Find("overrides"); o && prefab) {
        if (o->type != Type::Array) {
            r.Problem(where, std::string("'overrides' must be an array, not a ") + o->TypeName());
        } else {
            for (auto& item : o->items) {
                if (item.type != Type::Object) {
                    r.Problem(where, std::string("an override must be an object with a \"path\", not a ") + item.TypeName());
                    continue;
                }
                std::optional<std::string> path;
                // An empty path is valid and means the prefab's root, so absence is tested with
                // Find and not by the text.
                if (!r.String(item.Find("path"), where, "path", path)) {
                    if (!item.Find("path")) r.Problem(where, "an override has no \"path\" (use \"\" for the prefab's root)");
                    continue;
                }
                std::string ow = where + "/" + *path;
                r.CheckKeys(item, ow, {"path", "name", "tag", "layer", "active", "position", "rotation", "scale", "fields", "components", "children"},
                            "an override");
                ObjectPatch p;
                // True because the target lies inside a prefab, so its components can be changed
                // through 'fields'. An override cannot replace the prefab or place copies, as its
                // known keys show.
                r.Patch(item, ow, p, true);
                // A list in file order, not a map: the expander applies overrides one after
                // another, and the same path may come twice.
                out.overrides.emplace_back(*path, std::move(p));
            }
        }
    }
    r.Grid(v.Find("grid"), where, out.grid);
    r.Scatter(v.Find("scatter"), where, out.scatter);
    // Both stay in the entry; the choice is made in the expander's Expand, which tests the grid
    // first. Changing that order would make this message wrong.
    if (out.grid && out.scatter) r.Problem(where, "an entry takes 'grid' or 'scatter', not both; using the grid");
}

// Wrong entries do not stop the others. Without "objects" the scene is simply empty, which is no
// problem.
void SceneParser::ReadSceneDocument(const DataValue& doc, const std::string& file, std::string& sceneName, std::vector<ObjectEntry>& entries,
                                    DataProblems& problems) {
    Reader r{file, problems};
    if (doc.type != Type::Object) {
        r.Problem("", std::string("a scene file must be a JSON object with \"objects\", not a ") + doc.TypeName());
        return;
    }
    r.CheckKeys(doc, "", {"name", "objects"}, "a scene file");
    std::optional<std::string> name;
    // Left alone when there is no name, so that ReadScene can fall back to the file name.
    if (r.String(doc.Find("name"), "", "name", name)) sceneName = *name;
    const DataValue* objects = doc.Find("objects");
    if (!objects) return;
    if (objects->type != Type::Array) {
        r.Problem("", std::string("'objects' must be an array, not a ") + objects->TypeName());
        return;
    }
    entries.reserve(objects->items.size());
    for (auto& item : objects->items) {
        ObjectEntry e;
        ReadEntry(item, file, "", e, problems);
        entries.push_back(std::move(e));
    }
}

// True says the document is a scene object, not that it is free of problems; callers must look at
// `problems` as well.
bool SceneParser::ParseScene(const std::string& file, std::string& sceneName, std::vector<ObjectEntry>& entries, DataProblems& problems) {
    std::string text, error;
    if (!Content::ReadFile(file, text, error)) {
        problems.push_back({file, "", "", "", error});
        return false;
    }
    DataValue doc;
    if (!JsonText::Parse(text, file, doc, problems)) return false;
    ReadSceneDocument(doc, file, sceneName, entries, problems);
    // ReadSceneDocument has already reported a wrong top level, so no second message is added.
    return doc.type == Type::Object;
}

// The whole file is one entry, read like an object in a scene, so a prefab's root may itself name
// another prefab.
bool SceneParser::ParsePrefab(const std::string& file, ObjectEntry& root, DataProblems& problems) {
    std::string text, error;
    if (!Content::ReadFile(file, text, error)) {
        problems.push_back({file, "", "", "", error});
        return false;
    }
    DataValue doc;
    if (!JsonText::Parse(text, file, doc, problems)) return false;
    // Checked here as well because ReadEntry returns nothing, and the caller has to learn that
    // there is no usable root.
    if (doc.type != Type::Object) {
        problems.push_back({file, "", "", "", std::string("a prefab file must be one object entry (a JSON object), not a ") + doc.TypeName()});
        return false;
    }
    ReadEntry(doc, file, "", root, problems);
    return true;
}

}  // namespace eng
