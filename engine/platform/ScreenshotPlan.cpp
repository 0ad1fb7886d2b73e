/*
 * Builds screenshot paths: an empty folder becomes ".", so frame 120 gives "./frame_000120.png",
 * and a trailing slash isn't doubled.
 */
#include "engine/platform/ScreenshotPlan.h"

#include <cstdio>

namespace eng {

std::string ScreenshotPlan::FramePath(int frame) const {
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%06d.png", frame);
    std::string dir = folder.empty() ? "." : folder;
    if (dir.back() != '/') dir += '/';
    return dir + name;
}

}  // namespace eng
