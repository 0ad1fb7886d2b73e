/*
 * Joins a problem's parts into one line; a field is printed only behind its component, never
 * alone.
 */
#include "engine/data/DataProblem.h"

namespace eng {

std::string DataProblem::ToString() const {
    std::string out = file.empty() ? "(no file)" : file;
    out += ": ";
    if (!objectPath.empty()) out += objectPath + ": ";
    if (!component.empty()) out += component + (field.empty() ? "" : "." + field) + ": ";
    out += message;
    return out;
}

}  // namespace eng
