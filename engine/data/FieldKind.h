#pragma once

namespace eng {

/// What a registered field holds, as data files write it.
enum class FieldKind {
    Int,
    Float,
    Bool,
    String,
    Enum,          ///< by value name
    Vector2,
    Vector3,
    Vector4,
    Color,
    Curve,         ///< AnimationCurve keys
    ObjectRef,     ///< Ref<GameObject>, by path
    TransformRef,  ///< Ref<Transform>, by path
    ComponentRef,  ///< Ref<SomeComponent>, by path, type-checked
    Template,      ///< prefab file for spawning
    Record,        ///< a plain struct registered with ENG_RECORD, as an object of its fields
    List,          ///< std::vector of any of the above
};

/// Lower-case name of a kind for messages ("float", "list").
const char* FieldKindName(FieldKind kind);

}  // namespace eng
