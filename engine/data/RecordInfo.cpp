/*
 * Keeps the field table of one plain record type and answers lookups, comparisons and message
 * texts from it. All three go through fields(), whose first call runs the describer, which in turn
 * fills the table through AddField.
 */
#include "engine/data/RecordInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldType.h"

namespace eng {

RecordInfo::RecordInfo(const char* typeName, DefaultsOf defaults) : name_(GameObject::Demangle(typeName)), defaults_(defaults) {}

const std::vector<RecordField>& RecordInfo::fields() const {
    // The scene reader's thread may be the first to ask.
    std::call_once(described_, [this] {
        if (describer_) describer_(const_cast<RecordInfo&>(*this));
    });
    return fields_;
}

const RecordField* RecordInfo::FindField(std::string_view fieldName) const {
    for (auto& f : fields())
        if (f.name == fieldName) return &f;
    return nullptr;
}

bool RecordInfo::Equal(const void* a, const void* b) const {
    for (auto& f : fields())
        if (!f.type->equals(f.In(a), f.In(b))) return false;
    return true;
}

std::string RecordInfo::FieldList() const {
    std::string out;
    for (auto& f : fields()) out += (out.empty() ? "" : ", ") + f.name;
    return out.empty() ? "no registered fields" : "fields " + out;
}

void RecordInfo::AddField(RecordField field) {
    // Walks fields_ and not fields(): the describer calls this from within call_once, and entering
    // the same once_flag again would deadlock. A repeated name is replaced in place, so it keeps
    // its earlier position.
    for (auto& f : fields_)
        if (f.name == field.name) {
            Log::Error("Record " + name_ + " registers the field '" + field.name + "' twice; the later one wins");
            f = std::move(field);
            return;
        }
    fields_.push_back(std::move(field));
}

}  // namespace eng
