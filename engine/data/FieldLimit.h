#pragma once
#include <cstddef>
#include <limits>
#include <string>

#include "engine/core/Limits.h"
#include "engine/data/DataValue.h"

namespace eng {

/// What a file may set a field to, beyond its type: a range for numbers (each
/// number of a list too) and a number of items for lists. Every list field is
/// held to limits::kMaxListItems unless its registration says otherwise;
/// checked by the loader, and by `excavator validate` also for fields a file
/// leaves out (a list that must not be empty).
///
///   field("count", &ParticleType::count, eng::FieldLimit::Range(0, eng::limits::kMaxPoolSize));
///   field("stageTypeses", &StageManager::stageTypeses, eng::FieldLimit::Items(1));
struct FieldLimit {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    size_t minItems = 0;
    size_t maxItems = limits::kMaxListItems;

    static FieldLimit Range(double lo, double hi) {
        FieldLimit l;
        l.min = lo;
        l.max = hi;
        return l;
    }
    static FieldLimit Items(size_t lo, size_t hi = limits::kMaxListItems) {
        FieldLimit l;
        l.minItems = lo;
        l.maxItems = hi;
        return l;
    }

    /// False with `error` set when `v` breaks the limit (values of the wrong shape are left to the field's reader).
    bool Check(const DataValue& v, std::string& error) const {
        if (v.type == DataValue::Type::Array) {
            if (v.items.size() > maxItems || v.items.size() < minItems) {
                error = ItemsText(v.items.size());
                return false;
            }
            for (const DataValue& item : v.items)
                if (!CheckNumber(item, error)) return false;
            return true;
        }
        return CheckNumber(v, error);
    }
    /// "holds 0 items; it takes 1 to 4096" for messages.
    std::string ItemsText(size_t count) const {
        return "holds " + std::to_string(count) + " items; it takes " + std::to_string(minItems) + " to " + std::to_string(maxItems);
    }

private:
    bool CheckNumber(const DataValue& v, std::string& error) const {
        if (!v.isNumber() || (v.number >= min && v.number <= max)) return true;
        error = "value " + NumberText(v.number) + " is outside " + NumberText(min) + " to " + NumberText(max);
        return false;
    }
    static std::string NumberText(double d) {
        std::string s = std::to_string(d);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
};

}  // namespace eng
