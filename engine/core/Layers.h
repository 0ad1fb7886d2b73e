#pragma once
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// The 32 named layers, the tag list and the layer collision matrix.
/// Defaults until the project settings file replaces them.
class Layers {
public:
    static constexpr int kCount = 32;

    /// Layer index of a name, or -1.
    static int NameToLayer(std::string_view name);
    /// Name of a layer, empty when unnamed or out of range.
    static std::string LayerToName(int layer);
    /// Bit mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    static void SetName(int layer, std::string name);
    static void ResetDefaults();

    /// Whether two layers collide (symmetric).
    static bool Collides(int a, int b);
    static void SetCollides(int a, int b, bool collides);
    /// Mask of layers that layer `a` collides with.
    static int CollisionMask(int a);

    static bool HasTag(std::string_view tag);
    static void AddTag(std::string tag);
    static const std::vector<std::string>& Tags();
};

}  // namespace eng
