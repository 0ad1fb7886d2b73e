#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/data/FieldLimit.h"

namespace eng {

struct FieldType;

/// One field of a registered plain record: its name in data files, its type
/// and where it lives inside a record instance.
struct RecordField {
    std::string name;
    const FieldType* type = nullptr;
    /// Address of the member inside `record`, which must be of the registering type.
    std::function<void*(void* record)> address;
    /// What a file may set it to.
    FieldLimit limit;

    void* In(void* record) const { return address(record); }
    const void* In(const void* record) const { return address(const_cast<void*>(record)); }
};

/// What the data layer knows of one plain record type (a small struct held by
/// value in components, alone or in lists): its name and its fields. Filled
/// once by ENG_RECORD; one per type, alive for the whole program. Fields are
/// collected on first use, from any thread.
class RecordInfo {
public:
    using Describer = void (*)(RecordInfo& info);
    using DefaultsOf = const void* (*)();

    /// `typeName` as typeid gives it; the data name drops its namespaces.
    RecordInfo(const char* typeName, DefaultsOf defaults);

    /// Data name of the type ("ParticleType"), for messages.
    const std::string& name() const { return name_; }
    /// False until an ENG_RECORD registration for the type has run.
    bool registered() const { return describer_ != nullptr; }
    /// Fields in registration order; empty when unregistered.
    const std::vector<RecordField>& fields() const;
    const RecordField* FindField(std::string_view fieldName) const;
    /// A default-constructed record, what fields left out of a file keep.
    const void* defaults() const { return defaults_(); }
    /// True when every registered field of `a` equals that of `b`.
    bool Equal(const void* a, const void* b) const;
    /// "fields name, color" for messages.
    std::string FieldList() const;

    // Registration (ENG_RECORD and its field builder).
    void Setup(Describer describer) { describer_ = describer; }
    void AddField(RecordField field);

private:
    std::string name_;
    DefaultsOf defaults_;
    Describer describer_ = nullptr;
    mutable std::once_flag described_;
    mutable std::vector<RecordField> fields_;
};

namespace detail {
template <class R>
const void* RecordDefaults() {
    static const R value{};
    return &value;
}
}  // namespace detail

/// The one RecordInfo of plain record type R; its fields come from ENG_RECORD(R).
template <class R>
RecordInfo& RecordInfoOf() {
    static RecordInfo info(typeid(R).name(), &detail::RecordDefaults<R>);
    return info;
}

}  // namespace eng
