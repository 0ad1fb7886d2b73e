/*
 * Parses material JSON and keeps a process-wide library of materials by name. Find looks in the
 * library first, then loads a content file through Parse, and stores whatever it ends up with, the
 * placeholder included. Register puts code-built materials into the same map, so they are found
 * before any file is read. One mutex guards the map, but not the materials themselves, which are
 * shared and mutable.
 */
#include "engine/render/Material.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/Content.h"

namespace eng {
namespace {

using nlohmann::json;

// Guards the map returned by Library(); hold it for as long as the map or an iterator into it is
// in use.
std::mutex g_mutex;
// `std::less<>` lets Find search with a string_view without building a std::string.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Library() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> lib;
    return lib;
}

// A missing key counts as success and leaves `out` at its present value. `out` is written only
// once all the parts have proved to be numbers. Alpha defaults to 1, so [1, 0, 0] gives {1, 0, 0,
// 1}.
bool ReadColor(const json& doc, const char* key, Color& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_array() || it->size() < 3 || it->size() > 4) {
        error = std::string("\"") + key + "\" must be [r, g, b] or [r, g, b, a]";
        return false;
    }
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_number()) {
            error = std::string("\"") + key + "\"[" + std::to_string(i) + "] is not a number";
            return false;
        }
        c[i] = (*it)[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace

// Absent fields keep what `out` already holds. Fields are stored as they are read, so after a
// failure `out` may be partly changed; Find parses into a fresh material and drops it in that
// case.
bool Material::Parse(std::string_view text, Material& out, std::string& error) {
    // The `false` turns exceptions off; broken JSON comes back as a discarded value instead.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = doc.is_discarded() ? "not valid JSON" : "the top level must be an object";
        return false;
    }
    if (auto it = doc.find("shader"); it != doc.end()) {
        // A value that is not a string becomes "", which matches no shader and ends in the same
        // error.
        std::string s = it->is_string() ? it->get<std::string>() : "";
        if (s == "Lit") out.shader = ShaderKind::Lit;
        else if (s == "Unlit") out.shader = ShaderKind::Unlit;
        else if (s == "Transparent") out.shader = ShaderKind::Transparent;
        else if (s == "Additive") out.shader = ShaderKind::Additive;
        else {
            error = "\"shader\" must be \"Lit\", \"Unlit\", \"Transparent\" or \"Additive\"";
            return false;
        }
    }
    if (!ReadColor(doc, "color", out.color, error) || !ReadColor(doc, "emission", out.emission, error)) return false;
    if (auto it = doc.find("smoothness"); it != doc.end()) {
        if (!it->is_number()) {
            error = "\"smoothness\" must be a number";
            return false;
        }
        out.smoothness = Mathf::Clamp01(it->get<float>());
    }
    if (auto it = doc.find("doubleSided"); it != doc.end()) {
        if (!it->is_boolean()) {
            error = "\"doubleSided\" must be true or false";
            return false;
        }
        out.doubleSided = it->get<bool>();
    }
    if (auto it = doc.find("textureScale"); it != doc.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
            error = "\"textureScale\" must be [x, y]";
            return false;
        }
        out.mainTextureScale = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    if (auto it = doc.find("texture"); it != doc.end()) {
        if (!it->is_string()) {
            error = "\"texture\" must be a content name";
            return false;
        }
        // Comes last, so the texture is not loaded when another field is refused.
        out.mainTexture = Texture2D::Load(it->get<std::string>());
    }
    return true;
}

// One instance stands in for all the failed names, so changing it changes every user of it.
std::shared_ptr<Material> Material::Placeholder() {
    static std::shared_ptr<Material> m = [] {
        auto p = std::make_shared<Material>("Placeholder");
        p->shader = ShaderKind::Unlit;
        p->color = Color::magenta();
        return p;
    }();
    return m;
}

std::shared_ptr<Material> Material::Default() {
    static std::shared_ptr<Material> m = std::make_shared<Material>("Default");
    return m;
}

void Material::Register(std::shared_ptr<Material> material) {
    if (!material) return;
    std::lock_guard lock(g_mutex);
    // Replacing an entry affects later lookups only; whoever holds the old material keeps it.
    Library()[material->name] = std::move(material);
}

void Material::ClearLibrary() {
    std::lock_guard lock(g_mutex);
    Library().clear();
}

std::shared_ptr<Material> Material::Find(std::string_view name) {
    {
        // The lock ends with this block, so the file is read and parsed without holding up other
        // threads' lookups.
        std::lock_guard lock(g_mutex);
        auto& lib = Library();
        if (auto it = lib.find(name); it != lib.end()) return it->second;
    }
    // A bare name lives in materials/; a name with a folder or ".json" is a content file.
    bool isPath = name.find('/') != std::string_view::npos || name.ends_with(".json");
    // "Yellow" becomes "materials/Yellow.json", while "demo/materials/Yellow.json" is used as it
    // stands.
    std::string file = isPath ? std::string(name) : "materials/" + std::string(name) + ".json";
    std::string error, text;
    std::shared_ptr<Material> result;
    if (Content::ReadFile(file, text, error)) {
        // Named as requested, so the name equals the library key, folder and ".json" included.
        auto m = std::make_shared<Material>(std::string(name));
        if (Parse(text, *m, error)) result = m;
        else error = Content::Root() + "/" + file + ": " + error;
    }
    if (!result) {
        Log::Error("Material " + std::string(name) + ": " + error + "; using the magenta placeholder");
        result = Placeholder();
    }
    std::lock_guard lock(g_mutex);
    // A placeholder is stored too, so later lookups of a bad name neither read the file nor log
    // again until ClearLibrary or Register changes the entry. emplace does not overwrite: a
    // material registered under this name during the load stays in the library.
    Library().emplace(std::string(name), result);
    return result;
}

}  // namespace eng
