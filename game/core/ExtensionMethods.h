#pragma once
#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventTrigger.h"

/// Convenience operations on vectors, transforms, pointer-event triggers,
/// lists and arrays.
class ExtensionMethods {
public:
    /// (v.x, 0, v.z)
    static eng::Vector3 Flattened(eng::Vector3 v) { return {v.x, 0.0f, v.z}; }
    /// Distance on the ground plane, ignoring height.
    static float FlatDistance(eng::Vector3 origin, eng::Vector3 destination) {
        return eng::Vector3::Distance(Flattened(origin), Flattened(destination));
    }
    /// Sets one coordinate of the world position; returns the new position.
    static eng::Vector3 ChangeX(eng::Transform* t, float x);
    static eng::Vector3 ChangeY(eng::Transform* t, float y);
    static eng::Vector3 ChangeZ(eng::Transform* t, float z);
    /// The first descendant named `name`, depth first (children before their
    /// own children's later siblings); null when there is none. Designers nest
    /// a tool's or a site's named parts as they please.
    static eng::Transform* FindBelow(eng::Transform* t, std::string_view name);

    /// Adds to the first entry of this kind, or appends a new entry when there is none.
    static void AddListener(eng::EventTrigger* trigger, eng::EventTriggerType kind, const eng::TriggerEvent::Handler& action);
    /// Removes from the first entry of this kind only.
    static void RemoveListener(eng::EventTrigger* trigger, eng::EventTriggerType kind, const eng::TriggerEvent::Handler& action);
    /// Removes the run-time listeners of the first entry of this kind.
    static void RemoveAllListeners(eng::EventTrigger* trigger, eng::EventTriggerType kind);

    /// One element at random, from a fresh generator seeded with a draw of 0 to
    /// 999 from the global source. An empty list raises IndexOutOfRangeException.
    template <class T>
    static T& RandomItem(std::vector<T>& list) {
        if (list.empty()) throw eng::IndexOutOfRangeException("Cannot select a random item from an empty list");
        return list[PickIndex(list.size())];
    }
    template <class T>
    static const T& RandomItem(const std::vector<T>& list) {
        if (list.empty()) throw eng::IndexOutOfRangeException("Cannot select a random item from an empty list");
        return list[PickIndex(list.size())];
    }
    template <class T, size_t N>
    static T& RandomItem(std::array<T, N>& array) {
        return RandomItem(std::span<T>(array));
    }
    template <class T>
    static T& RandomItem(std::span<T> array) {
        if (array.empty()) throw eng::IndexOutOfRangeException("Cannot select a random item from an empty array");
        return array[PickIndex(array.size())];
    }

    /// Fisher-Yates from the back, with a fresh generator seeded from the global source.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(std::span<T>(list));
    }
    template <class T, size_t N>
    static void Shuffle(std::array<T, N>& array) {
        Shuffle(std::span<T>(array));
    }
    template <class T>
    static void Shuffle(std::span<T> items) {
        eng::RandomGenerator rng(static_cast<uint32_t>(eng::Random::Range(0, 1000)));
        int n = static_cast<int>(items.size());
        while (n > 1) {
            int k = rng.Range(0, n);
            --n;
            std::swap(items[k], items[n]);
        }
    }

private:
    static size_t PickIndex(size_t count) {
        eng::RandomGenerator rng(static_cast<uint32_t>(eng::Random::Range(0, 1000)));
        return static_cast<size_t>(rng.Range(0, static_cast<int>(count)));
    }
};
