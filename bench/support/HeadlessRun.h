#pragma once
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/Content.h"
#include "engine/render/Screen.h"

namespace bench {

/// What a headless run of the program sets before its first frame: quiet log,
/// no window, the script's 1280x720 pixel places, the repository's content.
inline void StartHeadless(const std::string& sourceDir) {
    eng::Log::SetQuiet(true);
    eng::Log::SetMinimumLevel(eng::LogLevel::Error);
    eng::Application::SetHeadless(true);
    eng::Screen::SetSize(1280, 720);
    eng::Content::SetRoot(sourceDir + "/content");
}

}  // namespace bench
