#pragma once
// Field registry macros. Beside the class:
//
//   class Drill : public eng::Behaviour { ENG_REFLECTED(Drill); ... private: float speed = 1.0f; };
//
// and once in its .cpp, at global scope (name the class with its namespaces):
//
//   ENG_COMPONENT(Drill) {
//       base<HandDefault>();           // inherit the registered fields of a base class
//       field("speed", &Drill::speed); // type from the member, default from its initializer
//   }
//   ENG_ENUM(StageTypes) { value("Drill", StageTypes::Drill); }
//
// A plain struct held by value (alone or in a std::vector) registers its own
// fields once, in one .cpp, with the same field types; records may nest:
//
//   ENG_RECORD(ParticleType) { field("ParticleName", &ParticleType::ParticleName); }
//
// Files write a record as an object of its fields by name and a list of them as
// an array of such objects. A prefab instance that sets a record field replaces
// the whole record: the fields it leaves out keep the code's defaults.
//
// Registration runs at static initialisation; the fields themselves are
// collected on first use, so base classes may be registered in any file.
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentInfo.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/FieldType.h"

namespace eng {

/// Collects the fields of component type T (the body of ENG_COMPONENT runs on one).
template <class T>
class FieldBuilder {
public:
    explicit FieldBuilder(ComponentInfo& info) : info_(info) {}

    /// Registers a designer-set field under its data file name.
    /// `limit`: what files may set it to, beyond its type (see FieldLimit).
    template <class Owner, class M>
    void field(const char* name, M Owner::*member, FieldLimit limit = {}) {
        static_assert(std::is_base_of_v<Owner, T>, "the field must be a member of this component or of a base");
        static_assert(!std::is_const_v<M>, "a const member cannot be loaded");
        info_.AddField(Field{name, &FieldTypeOf<M>(), [member](Component* c) -> void* { return &(static_cast<T*>(c)->*member); }, limit});
    }
    /// Inherits the fields registered for a base component type.
    template <class Parent>
    void base() {
        static_assert(std::is_base_of_v<Parent, T> && !std::is_same_v<Parent, T>, "base<P>() needs a proper base class");
        info_.InheritFrom(ComponentInfoOf<Parent>());
    }

protected:
    ComponentInfo& info_;
};

/// The friend through which ENG_COMPONENT's body reaches private fields.
template <class T>
struct Reflector : FieldBuilder<T> {
    using FieldBuilder<T>::FieldBuilder;
    using FieldBuilder<T>::field;
    using FieldBuilder<T>::base;
    void Describe();
};

/// Collects the value names of enum E (the body of ENG_ENUM runs on one).
template <class E>
struct EnumReflector {
    EnumInfo& info;
    /// Registers one value under its data file name.
    void value(const char* name, E v) { info.values.emplace_back(name, static_cast<int>(v)); }
    void Describe();
};

/// Collects the fields of plain record type R (the body of ENG_RECORD runs on one).
template <class R>
struct RecordReflector {
    RecordInfo& info;
    /// Registers one field under its data file name.
    template <class Owner, class M>
    void field(const char* name, M Owner::*member, FieldLimit limit = {}) {
        static_assert(std::is_base_of_v<Owner, R>, "the field must be a member of this record or of a base");
        static_assert(!std::is_const_v<M>, "a const member cannot be loaded");
        info.AddField(RecordField{name, &FieldTypeOf<M>(), [member](void* r) -> void* { return &(static_cast<R*>(r)->*member); }, limit});
    }
    void Describe();
};

namespace detail {

template <class R>
bool RegisterRecord() {
    static_assert(kIsRecord<R>, "ENG_RECORD registers plain aggregate structs");
    RecordInfoOf<R>().Setup([](RecordInfo& i) {
        RecordReflector<R> r{i};
        r.Describe();
    });
    return true;
}

template <class T>
std::unique_ptr<Component> CreateComponent() {
    auto c = std::make_unique<T>();
    c->SetTypeInfo(GameObject::TypeNameOf<T>(), &CloneComponentAs<T>);
    return c;
}

template <class T>
bool RegisterComponent() {
    static_assert(std::is_base_of_v<Component, T>, "ENG_COMPONENT registers components");
    ComponentInfo::Factory factory = nullptr;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) factory = &CreateComponent<T>;
    ComponentInfo& info = ComponentInfoOf<T>();
    info.Setup(
        GameObject::TypeNameOf<T>(), factory, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
        [](ComponentInfo& i) {
            Reflector<T> r(i);
            r.Describe();
        });
    ComponentInfo::Register(&info);
    return true;
}

/// "Corvane::Games::HapticType" -> "HapticType".
constexpr std::string_view LastName(std::string_view qualified) {
    auto p = qualified.rfind("::");
    return p == std::string_view::npos ? qualified : qualified.substr(p + 2);
}

template <class E>
bool RegisterEnum(std::string_view name) {
    static_assert(std::is_enum_v<E>, "ENG_ENUM registers enums");
    EnumInfo& info = EnumInfoOf<E>();
    info.name = std::string(LastName(name));
    info.values.clear();
    EnumReflector<E> r{info};
    r.Describe();
    EnumInfo::Register(&info);
    return true;
}

}  // namespace detail
}  // namespace eng

#define ENG_DATA_CAT2(a, b) a##b
#define ENG_DATA_CAT(a, b) ENG_DATA_CAT2(a, b)

/// Inside a component's class body: lets its ENG_COMPONENT registration read private fields.
#define ENG_REFLECTED(T) friend struct ::eng::Reflector<T>

/// In the component's .cpp, at global scope, followed by the field list in braces.
#define ENG_COMPONENT(T)                                                                          \
    template <>                                                                                   \
    void eng::Reflector<T>::Describe();                                                           \
    static const bool ENG_DATA_CAT(engComponentRegistered_, __COUNTER__) = ::eng::detail::RegisterComponent<T>(); \
    template <>                                                                                   \
    void eng::Reflector<T>::Describe()

/// In one .cpp, at global scope, followed by the record's field list in braces.
#define ENG_RECORD(R)                                                                             \
    template <>                                                                                   \
    void eng::RecordReflector<R>::Describe();                                                     \
    static const bool ENG_DATA_CAT(engRecordRegistered_, __COUNTER__) = ::eng::detail::RegisterRecord<R>(); \
    template <>                                                                                   \
    void eng::RecordReflector<R>::Describe()

/// In a .cpp, at global scope, followed by the value list in braces.
#define ENG_ENUM(E)                                                                         \
    template <>                                                                             \
    void eng::EnumReflector<E>::Describe();                                                 \
    static const bool ENG_DATA_CAT(engEnumRegistered_, __COUNTER__) = ::eng::detail::RegisterEnum<E>(#E); \
    template <>                                                                             \
    void eng::EnumReflector<E>::Describe()
