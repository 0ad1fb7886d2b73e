/*
 * Translates between enum values and their names, and keeps a process-wide lookup of enums by
 * name. The registry stores plain pointers, so a registered EnumInfo must outlive its use.
 */
#include "engine/data/EnumInfo.h"

#include <mutex>

namespace eng {
namespace {

struct EnumRegistry {
    std::vector<EnumInfo*> enums;
    std::mutex mutex;
};

EnumRegistry& registry() {
    // Never deleted, so it also stays usable while other statics are destroyed.
    static EnumRegistry* r = new EnumRegistry();  // used during static initialisation
    return *r;
}

}  // namespace

// When two names share a value, the one declared first is returned.
const char* EnumInfo::NameOf(int value) const {
    for (auto& [n, v] : values)
        if (v == value) return n.c_str();
    return nullptr;
}

// Names must match exactly, including case; `out` is left alone on failure.
bool EnumInfo::Parse(std::string_view valueName, int& out) const {
    for (auto& [n, v] : values)
        if (n == valueName) {
            out = v;
            return true;
        }
    return false;
}

std::string EnumInfo::ValueList() const {
    std::string out;
    for (auto& [n, v] : values) out += (out.empty() ? "" : ", ") + n;
    return out;
}

void EnumInfo::Register(EnumInfo* info) {
    EnumRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    // Registering the same object again changes nothing.
    for (EnumInfo* e : r.enums)
        if (e == info) return;
    r.enums.push_back(info);
}

const EnumInfo* EnumInfo::Find(std::string_view name) {
    EnumRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    for (EnumInfo* e : r.enums)
        if (e->name == name) return e;
    return nullptr;
}

}  // namespace eng
