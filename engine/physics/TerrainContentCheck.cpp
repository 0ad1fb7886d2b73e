// `excavator validate` loads every terrain description as the game does and
// fails on whatever the load reports (resolution, size, height map, layers).
#include <string_view>

#include "engine/data/ContentChecks.h"
#include "engine/physics/TerrainDataFile.h"

namespace eng {
namespace {

bool IsTerrainDescription(std::string_view path) {
    if (!path.ends_with(".json")) return false;
    return path.ends_with(".terrain.json") || path.starts_with("terrain/") || path.find("/terrain/") != std::string_view::npos;
}

const bool registered = ContentChecks::Register(
    {"terrain description", &IsTerrainDescription, [](const std::string& file, DataProblems& problems) {
         ContentChecks::CaptureLog(file, [&] { TerrainDataFile::Load(file); }, problems);
     }});

}  // namespace
}  // namespace eng
