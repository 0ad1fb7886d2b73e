/*
 * Puts field types into words for messages: a fixed name for each kind, and a fuller description
 * that adds the enum, record, element or target type.
 */
#include "engine/data/FieldType.h"

namespace eng {

const char* FieldKindName(FieldKind kind) {
    // Without a default case, a compiler that checks enum switches can point out a new kind that
    // has no name here.
    switch (kind) {
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::Bool: return "bool";
        case FieldKind::String: return "string";
        case FieldKind::Enum: return "enum";
        case FieldKind::Vector2: return "Vector2";
        case FieldKind::Vector3: return "Vector3";
        case FieldKind::Vector4: return "Vector4";
        case FieldKind::Color: return "Color";
        case FieldKind::Curve: return "AnimationCurve";
        case FieldKind::ObjectRef: return "object reference";
        case FieldKind::TransformRef: return "transform reference";
        case FieldKind::ComponentRef: return "component reference";
        case FieldKind::Template: return "template";
        case FieldKind::Record: return "record";
        case FieldKind::List: return "list";
    }
    return "?";
}

// Lists describe their element by calling this again, so a list of Transform references reads
// "list of reference to Transform". Details that are null become "?".
std::string FieldType::Describe() const {
    switch (kind) {
        // An enum without ENG_ENUM can still have an EnumInfo with an empty name, so both are
        // tested.
        case FieldKind::Enum: return "enum " + (enumInfo && !enumInfo->name.empty() ? enumInfo->name : std::string("(unregistered)"));
        case FieldKind::ObjectRef:
        case FieldKind::TransformRef:
        case FieldKind::ComponentRef: return std::string("reference to ") + (refTypeName ? refTypeName : "?");
        case FieldKind::List: return "list of " + (element ? element->Describe() : std::string("?"));
        case FieldKind::Template: return "template (prefab file)";
        case FieldKind::Record: return "record " + (record ? record->name() : std::string("?"));
        default: return FieldKindName(kind);
    }
}

}  // namespace eng
