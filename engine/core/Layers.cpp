/*
 * Holds one process-wide table of layer names, collision bits and tags, built from defaults on
 * first use and then read or changed through static calls. Names turn into indices and indices
 * into bits of a 32-bit mask, so the name lookup feeds both mask builders. Layer indices from
 * callers pass a range check before they reach an array or a shift.
 */
#include "engine/core/Layers.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {
namespace {

struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::array<uint32_t, Layers::kCount> matrix;
    std::vector<std::string> tags;
};

LayerTable Defaults() {
    LayerTable t;
    t.names[0] = "Default";
    t.names[1] = "TransparentFX";
    t.names[2] = "Ignore Raycast";
    t.names[4] = "Water";
    t.names[5] = "UI";
    t.names[8] = "Terrain";
    t.names[9] = "Rock";
    t.names[10] = "Lump";
    t.names[11] = "Vehicle";
    t.names[12] = "Handle";
    t.names[13] = "ArmTarget";
    t.matrix.fill(0xFFFFFFFFu);
    t.tags = {"Untagged", "MainCamera", "MovableObject", "MovableObjectReleaseArea", "TekuCollisonArea", "Respawn",
              "Finish", "EditorOnly", "Player", "GameController"};
    return t;
}

LayerTable& table() {
    static LayerTable t = Defaults();
    return t;
}

bool Valid(int layer) { return layer >= 0 && layer < Layers::kCount; }

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& n = table().names;
    // Unnamed slots hold empty strings, so skipping them keeps an empty query from matching one.
    // When two layers share a name, the lower index wins.
    for (int i = 0; i < kCount; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) { return Valid(layer) ? table().names[layer] : std::string(); }

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // With the default names, "Water" and "UI" are 4 and 5, giving 16 | 32 = 48. Repeated names
    // change nothing.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return static_cast<int>(mask);
}

int Layers::GetMask(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    for (auto& n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return static_cast<int>(mask);
}

void Layers::SetName(int layer, std::string name) {
    if (!Valid(layer)) {
        Log::Error("Layer index " + std::to_string(layer) + " is outside 0 to 31");
        return;
    }
    table().names[layer] = std::move(name);
}

// Replaces the whole table, so added tags and collision settings go along with the names.
void Layers::ResetDefaults() { table() = Defaults(); }

bool Layers::Collides(int a, int b) { return Valid(a) && Valid(b) && (table().matrix[a] >> b & 1u); }

// Writes both halves of the pair, because Collides reads only row a; setting one would make the
// answer depend on argument order.
void Layers::SetCollides(int a, int b, bool collides) {
    if (!Valid(a) || !Valid(b)) return;
    auto& m = table().matrix;
    if (collides) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

int Layers::CollisionMask(int a) { return Valid(a) ? static_cast<int>(table().matrix[a]) : 0; }

bool Layers::HasTag(std::string_view tag) {
    auto& t = table().tags;
    return std::find(t.begin(), t.end(), tag) != t.end();
}

void Layers::AddTag(std::string tag) {
    if (!HasTag(tag)) table().tags.push_back(std::move(tag));
}

const std::vector<std::string>& Layers::Tags() { return table().tags; }

}  // namespace eng
