/*
 * Turns mesh JSON into Mesh objects and shares them by content name. Load() looks in the cache,
 * reads the file, hands the text to Parse() and stores the outcome; on failure it logs the error
 * and stores the placeholder instead. Parse() works through the fields in a fixed order and gives
 * up at the first fault, passing its message back through the error string. The cache is shared by
 * all callers and guarded by one mutex.
 */
#include "engine/render/MeshLoader.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/Content.h"
#include "engine/render/Primitives.h"

namespace eng {
namespace {

using nlohmann::json;

// Guards g_cache; hold it for each lookup, insert or clear.
std::mutex g_mutex;
// The transparent comparator std::less<> lets find() take a string_view without building a
// std::string.
std::map<std::string, std::shared_ptr<Mesh>, std::less<>> g_cache;

// Reads an optional flat number list. A missing key succeeds with an empty out, so the caller
// decides whether the field is required. On failure out may hold part of the list.
bool ReadFloats(const json& doc, const char* key, size_t group, std::vector<float>& out, std::string& error) {
    out.clear();
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" must be a list of numbers";
        return false;
    }
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        const json& v = (*it)[i];
        if (!v.is_number()) {
            error = std::string("\"") + key + "\"[" + std::to_string(i) + "] is not a number";
            return false;
        }
        out.push_back(v.get<float>());
    }
    // Keeps whole elements only: 7 numbers with a group of 3 are refused, which lets callers
    // divide by the group size without a remainder.
    if (out.size() % group != 0) {
        error = std::string("\"") + key + "\" has " + std::to_string(out.size()) + " numbers, not a multiple of " + std::to_string(group);
        return false;
    }
    return true;
}

// Expects a length that is a multiple of 3, as ReadFloats ensures; 6 floats give 2 vectors.
std::vector<Vector3> ToVector3(const std::vector<float>& f) {
    std::vector<Vector3> out(f.size() / 3);
    for (size_t i = 0; i < out.size(); ++i) out[i] = {f[i * 3], f[i * 3 + 1], f[i * 3 + 2]};
    return out;
}

bool ReadIndices(const json& list, const std::string& where, std::vector<uint32_t>& out, std::string& error) {
    if (!list.is_array()) {
        error = where + " must be a list of vertex indices";
        return false;
    }
    out.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        // The integer test comes first, so 1.5 or a string is refused before conversion. Checking
        // as long long catches negative and too large values before they are narrowed to 32 bits.
        // Whether the vertex exists is not checked here.
        if (!list[i].is_number_integer() || list[i].get<long long>() < 0 || list[i].get<long long>() > 0xffffffffLL) {
            error = where + "[" + std::to_string(i) + "] is not a vertex index";
            return false;
        }
        out.push_back(list[i].get<uint32_t>());
    }
    return true;
}

}  // namespace

// Returns a mesh only if all the fields pass; a half-filled one is dropped on the early returns.
std::shared_ptr<Mesh> MeshLoader::Parse(std::string_view text, std::string& error) {
    // The false argument turns off exceptions, so bad syntax comes back as a discarded value.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    if (!doc.is_object()) {
        error = "the top level must be an object";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    std::vector<float> f;
    if (!ReadFloats(doc, "vertices", 3, f, error)) return nullptr;
    if (f.empty()) {
        error = "\"vertices\" is missing or empty";
        return nullptr;
    }
    mesh->SetVertices(ToVector3(f));
    if (!ReadFloats(doc, "normals", 3, f, error)) return nullptr;
    // Remembered now because f is reused for the following fields.
    bool hasNormals = !f.empty();
    mesh->SetNormals(ToVector3(f));
    if (!ReadFloats(doc, "uv", 2, f, error)) return nullptr;
    std::vector<Vector2> uv(f.size() / 2);
    for (size_t i = 0; i < uv.size(); ++i) uv[i] = {f[i * 2], f[i * 2 + 1]};
    mesh->SetUV(std::move(uv));
    if (!ReadFloats(doc, "colors", 4, f, error)) return nullptr;
    std::vector<Color> colors(f.size() / 4);
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = {f[i * 4], f[i * 4 + 1], f[i * 4 + 2], f[i * 4 + 3]};
    mesh->SetColors(std::move(colors));

    std::vector<uint32_t> idx;
    // When both keys are present, submeshes wins and triangles is ignored.
    if (auto it = doc.find("submeshes"); it != doc.end()) {
        if (!it->is_array() || it->empty()) {
            error = "\"submeshes\" must be a non-empty list of index lists";
            return nullptr;
        }
        for (size_t s = 0; s < it->size(); ++s) {
            if (!ReadIndices((*it)[s], "\"submeshes\"[" + std::to_string(s) + "]", idx, error)) return nullptr;
            mesh->SetTriangles(idx, static_cast<int>(s));
        }
    } else if (auto t = doc.find("triangles"); t != doc.end()) {
        if (!ReadIndices(*t, "\"triangles\"", idx, error)) return nullptr;
        mesh->SetTriangles(idx);
    } else {
        error = "neither \"triangles\" nor \"submeshes\" is given";
        return nullptr;
    }
    // Must precede RecalculateNormals(), so that normals are computed only for a mesh that
    // Validate() accepted.
    if (!mesh->Validate(error)) return nullptr;
    if (!hasNormals) mesh->RecalculateNormals();

    if (auto it = doc.find("blendShapes"); it != doc.end()) {
        if (!it->is_array()) {
            error = "\"blendShapes\" must be a list";
            return nullptr;
        }
        for (size_t s = 0; s < it->size(); ++s) {
            const json& shape = (*it)[s];
            std::string where = "\"blendShapes\"[" + std::to_string(s) + "]";
            if (!shape.is_object()) {
                error = where + " must be an object";
                return nullptr;
            }
            BlendShape b;
            // An unnamed shape is called after its position, such as Shape0 for the first.
            b.name = shape.value("name", "Shape" + std::to_string(s));
            if (!ReadFloats(shape, "deltaVertices", 3, f, error)) {
                // Prefixes the shape, giving messages such as "blendShapes"[1]: "deltaVertices"[4]
                // is not a number.
                error = where + ": " + error;
                return nullptr;
            }
            b.deltaVertices = ToVector3(f);
            if (!ReadFloats(shape, "deltaNormals", 3, f, error)) {
                error = where + ": " + error;
                return nullptr;
            }
            b.deltaNormals = ToVector3(f);
            // Offsets pair with vertices by position, so the counts must match. This also makes
            // deltaVertices required, as a missing list counts 0, while deltaNormals may be left
            // out.
            if (b.deltaVertices.size() != mesh->vertices().size() || (!b.deltaNormals.empty() && b.deltaNormals.size() != mesh->vertices().size())) {
                error = where + " has " + std::to_string(b.deltaVertices.size()) + " offsets for " + std::to_string(mesh->vertices().size()) + " vertices";
                return nullptr;
            }
            mesh->AddBlendShape(std::move(b));
        }
    }
    return mesh;
}

// The static local is built once, even with several threads calling. It uses Build() and not
// Get(), because renaming and colouring the cached Box would change it for its other users.
std::shared_ptr<Mesh> MeshLoader::Placeholder() {
    static std::shared_ptr<Mesh> mesh = [] {
        auto m = Primitives::Build(PrimitiveType::Box);
        m->name = "Placeholder";
        m->SetColors(std::vector<Color>(m->vertices().size(), Color(0.5f, 0.5f, 0.5f, 1)));
        return m;
    }();
    return mesh;
}

// The lock is released while the file is read and parsed, so a slow load does not hold up lookups
// of other meshes.
std::shared_ptr<Mesh> MeshLoader::Load(std::string_view contentName) {
    {
        std::lock_guard lock(g_mutex);
        if (auto it = g_cache.find(contentName); it != g_cache.end()) return it->second;
    }
    std::string error, text;
    std::shared_ptr<Mesh> mesh;
    if (Content::ReadFile(contentName, text, error)) {
        mesh = Parse(text, error);
        if (!mesh) error = Content::Root() + "/" + std::string(contentName) + ": " + error;
    }
    if (!mesh) {
        Log::Error("Mesh " + std::string(contentName) + ": " + error + "; using the grey placeholder");
        // Not renamed after the content, since one placeholder serves all the failed names.
        mesh = Placeholder();
    } else {
        mesh->name = std::string(contentName);
    }
    std::lock_guard lock(g_mutex);
    // Failures are cached too, so a bad file is not read again until ClearCache(). emplace()
    // leaves an entry that is already there unchanged.
    g_cache.emplace(std::string(contentName), mesh);
    return mesh;
}

// Meshes already handed out live on through their shared_ptr; the next Load() of a name reads the
// file again.
void MeshLoader::ClearCache() {
    std::lock_guard lock(g_mutex);
    g_cache.clear();
}

}  // namespace eng
