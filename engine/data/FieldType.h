#pragma once
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/FieldKind.h"
#include "engine/data/RecordInfo.h"
#include "engine/data/Template.h"

namespace eng {

/// How to read and write one C++ field type without knowing it: the loader,
/// writer, validator and Instantiate work through these. One static instance
/// per type (FieldTypeOf<M>), alive for the whole program.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    /// Values compare equal (used to leave defaults out of written files).
    bool (*equals)(const void* a, const void* b) = nullptr;

    // Enum: the names and the value stored in the member.
    const EnumInfo* enumInfo = nullptr;
    int (*getEnum)(const void* field) = nullptr;
    void (*setEnum)(void* field, int value) = nullptr;

    // References: what the path must lead to, and the stored target.
    const char* refTypeName = nullptr;
    /// The target on an object the path found: the object, its transform or its
    /// component of the field's type; null when the object has none.
    Object* (*pick)(GameObject* go) = nullptr;
    Object* (*getRef)(const void* field) = nullptr;
    /// Stores `target` (null clears); false when it is not of the field's type.
    bool (*setRef)(void* field, Object* target) = nullptr;

    // Records: the registered fields.
    const RecordInfo* record = nullptr;

    // Lists.
    const FieldType* element = nullptr;
    size_t (*size)(const void* field) = nullptr;
    void (*resize)(void* field, size_t n) = nullptr;
    void* (*at)(void* field, size_t i) = nullptr;

    bool isRef() const { return kind == FieldKind::ObjectRef || kind == FieldKind::TransformRef || kind == FieldKind::ComponentRef; }
    /// "float", "list of Vector3", "reference to Drill", "enum StageTypes", "record ParticleType".
    std::string Describe() const;
};

namespace detail {

template <class M>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

template <class M>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

/// Any other aggregate struct is held as a plain record of registered fields
/// (ENG_RECORD); the types above all have constructors, so none of them is one.
template <class M>
constexpr bool kIsRecord = std::is_class_v<M> && std::is_aggregate_v<M>;

template <class M>
struct IsRecordList : std::false_type {};
template <class E, class A>
struct IsRecordList<std::vector<E, A>> : std::bool_constant<kIsRecord<E>> {};

template <class M>
bool Equals(const void* a, const void* b) {
    return *static_cast<const M*>(a) == *static_cast<const M*>(b);
}

// Records need no operator==: they compare field by field, as the files see them.
template <class R>
bool RecordEquals(const void* a, const void* b) {
    return RecordInfoOf<R>().Equal(a, b);
}

template <class E>
bool RecordListEquals(const void* a, const void* b);

template <class M>
FieldType MakeFieldType();

}  // namespace detail

/// The descriptor of member type M; a compile error for types data files cannot hold.
template <class M>
const FieldType& FieldTypeOf() {
    static const FieldType type = detail::MakeFieldType<M>();
    return type;
}

namespace detail {

template <class M>
FieldType MakeFieldType() {
    FieldType t;
    if constexpr (!kIsRecord<M> && !IsRecordList<M>::value) t.equals = &Equals<M>;
    if constexpr (std::is_same_v<M, int>) {
        t.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<M, float>) {
        t.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<M, bool>) {
        t.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<M, std::string>) {
        t.kind = FieldKind::String;
    } else if constexpr (std::is_same_v<M, Vector2>) {
        t.kind = FieldKind::Vector2;
    } else if constexpr (std::is_same_v<M, Vector3>) {
        t.kind = FieldKind::Vector3;
    } else if constexpr (std::is_same_v<M, Vector4>) {
        t.kind = FieldKind::Vector4;
    } else if constexpr (std::is_same_v<M, Color>) {
        t.kind = FieldKind::Color;
    } else if constexpr (std::is_same_v<M, AnimationCurve>) {
        t.kind = FieldKind::Curve;
    } else if constexpr (std::is_same_v<M, Template>) {
        t.kind = FieldKind::Template;
    } else if constexpr (std::is_enum_v<M>) {
        t.kind = FieldKind::Enum;
        t.enumInfo = &EnumInfoOf<M>();
        t.getEnum = [](const void* f) { return static_cast<int>(*static_cast<const M*>(f)); };
        t.setEnum = [](void* f, int v) { *static_cast<M*>(f) = static_cast<M>(v); };
    } else if constexpr (IsRef<M>::value) {
        using T = typename IsRef<M>::Target;
        static_assert(std::is_base_of_v<Object, T>, "references point at scene objects or components");
        if constexpr (std::is_same_v<T, GameObject>) {
            t.kind = FieldKind::ObjectRef;
            t.refTypeName = "GameObject";
            t.pick = [](GameObject* go) -> Object* { return go; };
        } else if constexpr (std::is_same_v<T, Transform>) {
            t.kind = FieldKind::TransformRef;
            t.refTypeName = "Transform";
            t.pick = [](GameObject* go) -> Object* { return go->transform(); };
        } else {
            t.kind = FieldKind::ComponentRef;
            t.refTypeName = GameObject::TypeNameOf<T>();
            t.pick = [](GameObject* go) -> Object* { return go->GetComponent<T>(); };
        }
        t.getRef = [](const void* f) -> Object* { return static_cast<const M*>(f)->get(); };
        t.setRef = [](void* f, Object* target) {
            if (!target) {
                static_cast<M*>(f)->Reset();
                return true;
            }
            T* typed = dynamic_cast<T*>(target);
            if (!typed) return false;
            *static_cast<M*>(f) = M(typed);
            return true;
        };
    } else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        static_assert(!std::is_same_v<E, bool>, "use std::vector<int> for lists of flags: vector<bool> has no addressable elements");
        static_assert(!IsVector<E>::value, "lists of lists are not supported in data files");
        t.kind = FieldKind::List;
        t.element = &FieldTypeOf<E>();
        t.size = [](const void* f) { return static_cast<const M*>(f)->size(); };
        t.resize = [](void* f, size_t n) { static_cast<M*>(f)->resize(n); };
        t.at = [](void* f, size_t i) -> void* { return &(*static_cast<M*>(f))[i]; };
        if constexpr (kIsRecord<E>) t.equals = &RecordListEquals<E>;
    } else if constexpr (kIsRecord<M>) {
        static_assert(std::is_default_constructible_v<M> && std::is_copy_assignable_v<M>, "a plain record is made from its defaults and copied");
        t.kind = FieldKind::Record;
        t.record = &RecordInfoOf<M>();
        t.equals = &RecordEquals<M>;
    } else {
        static_assert(sizeof(M) == 0,
                      "this member type cannot be a registered field (a plain record must be an aggregate struct, registered with ENG_RECORD)");
    }
    return t;
}

template <class E>
bool RecordListEquals(const void* a, const void* b) {
    auto& x = *static_cast<const std::vector<E>*>(a);
    auto& y = *static_cast<const std::vector<E>*>(b);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (!RecordEquals<E>(&x[i], &y[i])) return false;
    return true;
}

}  // namespace detail
}  // namespace eng
