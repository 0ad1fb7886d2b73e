/*
 * Turns the command line into an Options value and builds the text that --help prints.
 * ParseOptions walks the arguments once, checks each value as it meets it and stops at the first
 * bad one with a message in error; rules between options are checked after the walk. HelpText is
 * laid out from the table in OptionList, which the parser does not consult, so a new option needs
 * both a row there and a branch in ParseOptions. Nothing here acts on an option: the caller does
 * that once parsing has succeeded.
 */
#include "app/Options.h"
#include "engine/core/FloatChars.h"

#include <cstdlib>

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Accepts the text only when the number fills all of it: "12" passes, while "12x" stops early and
// "" or a leading space or plus sign gives an error code. A number too large for long long fails
// too, so callers need only their own range test.
bool ParseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Follows the whole-text rule of ParseInt and also refuses infinity and NaN. The NaN test matters
// because callers check ranges with < and >, which are false for NaN and would let it through.
bool ParseFloat(const std::string& s, float& out) {
    auto r = eng::FloatFromChars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// The row order is the order in the help text.
const std::vector<OptionHelp>& OptionList() {
    static const std::vector<OptionHelp> list = {
        {"--help", "", "print this list and exit"},
        {"--version", "", "print the program version and exit"},
        {"--headless", "", "run without a window or GL (fixed frame time)"},
        {"--offscreen", "", "draw without a display (SDL offscreen driver; fixed frame time)"},
        {"--window", "WxH", "window, offscreen or headless screen size in pixels (default 1280x720)"},
        {"--screenshot", "FILE", "write the last frame as a PNG when the program ends"},
        {"--screenshot-every", "N DIR", "write every Nth frame as DIR/frame_NNNNNN.png"},
        {"--scene-file", "FILE", "start in this scene file (relative to the content folder), skipping the build list"},
        {"--yard", "", "start in the free-dig yard (the same as --scene-file scenes/Yard.json)"},
        {"--frames", "N", "quit after N frames"},
        {"--fixed-dt", "S", "use a fixed frame time of S seconds (headless default 1/60)"},
        {"--seed", "N", "seed the global random source with N"},
        {"--log", "FILE", "write the log to FILE as well as to stderr"},
        {"--data-dir", "DIR", "keep preferences and save files in DIR (default: the per-user data folder)"},
        {"--remote-config", "FILE", "read remote-configuration values from FILE (a JSON object)"},
        {"--input-script", "FILE", "play the timed input in FILE (docs/input-scripts.md); exit code 3 if it fails"},
        {"--record", "FILE", "write the session's input to FILE as an input script"},
        {"--scene", "N", "start directly in build scene N, skipping the boot scene (developer shortcut)"},
        {"--fly", "", "fly the main camera with W/S/A/D, Q/E and the right mouse button (developer aid)"},
        {"--autoplay", "", "let the bot play on from the saved progress through real input; prints a table of stages"},
        {"--stage-limit", "S", "with --autoplay: game seconds a stage may take (default 120); exit code 4 when one takes longer"},
        {"--render-scale", "S", "draw the 3-D scene at S (0.5 to 1.0) of the window's size, the UI at full size"},
        {"--dynamic-resolution", "", "choose the 3-D scene's scale each second to hold the target frame rate"},
        {"--target-fps", "N", "frame rate the dynamic resolution aims for (10 to 240; default 60)"},
        {"--stats", "", "show frame time, phase times, draw calls, triangles and render scale; log them every 5 s"},
    };
    return list;
}

std::string HelpText() {
    std::string out =
        "Usage: excavator [options]\n"
        "       excavator validate [CONTENT_DIR]   check all content, print each problem; exit 1 when there are any\n\nOptions:\n";
    for (auto& o : OptionList()) {
        // An option without a value has "" as its argument, not null, since the first character is
        // read here.
        std::string left = std::string("  ") + o.name + (o.argument[0] ? std::string(" ") + o.argument : "");
        // Pads short entries so the descriptions line up; the size test keeps resize from cutting
        // long ones. "  --help" grows from 8 to 24 characters, while "  --screenshot-every N DIR"
        // keeps its 26 and its description starts two columns further right.
        if (left.size() < 24) left.resize(24, ' ');
        out += left + " " + o.text + "\n";
    }
    return out;
}

// Fields are written as the arguments are read, so after a false return out may hold part of the
// command line and should not be used. When an option is repeated, the last one wins.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
    // Fetches the argument after the current option and moves the loop's own index onto it, so the
    // loop does not read the value again as an option. The value is taken as it stands even with a
    // leading dash: in "--frames -5" the -5 arrives here and is refused by the range test.
    auto need = [&](int& i, const char* name, std::string& value) {
        if (i + 1 >= argc) {
            error = std::string("option ") + name + " needs a value";
            return false;
        }
        value = argv[++i];
        return true;
    };
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            // Only sets a flag; parsing goes on, so a bad argument later in the line still makes
            // the call fail.
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--offscreen") {
            out.offscreen = true;
        } else if (a == "--window") {
            if (!need(i, "--window", v)) return false;
            long long w = 0, h = 0;
            auto x = v.find('x');
            // The npos test must come first, since x + 1 would otherwise wrap to 0. The split is
            // at the first 'x': "1280x720" gives 1280 and 720, while "800x600x2" leaves "600x2" as
            // the height, which ParseInt refuses.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 ||
                h > 16384) {
                error = "option --window: '" + v + "' is not a size WxH (16 to 16384 pixels each, e.g. 1280x720)";
                return false;
            }
            out.windowWidth = static_cast<int>(w);
            out.windowHeight = static_cast<int>(h);
        } else if (a == "--screenshot") {
            if (!need(i, "--screenshot", v)) return false;
            out.screenshotFile = v;
        } else if (a == "--screenshot-every") {
            long long n;
            if (!need(i, "--screenshot-every", v)) return false;
            // n has no starting value, so ParseInt must stand first: the range is tested only once
            // it has succeeded. The upper limit keeps the later cast within int.
            if (!ParseInt(v, n) || n < 1 || n > 1000000000) {
                error = "option --screenshot-every: '" + v + "' is not a frame count (a whole number from 1)";
                return false;
            }
            // This option takes two values, so need runs a second time and replaces v; the count
            // is already held in n. "--screenshot-every 10 shots" gives every 10th frame in the
            // folder shots.
            if (!need(i, "--screenshot-every", v)) return false;
            out.screenshotEvery = static_cast<int>(n);
            out.screenshotDir = v;
        } else if (a == "--yard") {
            // Shares its field with --scene-file, so whichever comes later on the line decides.
            out.sceneFile = "scenes/Yard.json";
        } else if (a == "--scene-file") {
            if (!need(i, "--scene-file", v)) return false;
            out.sceneFile = v;
        } else if (a == "--frames") {
            long long n;
            if (!need(i, "--frames", v)) return false;
            // 0 is allowed and differs from the default of -1, which means no limit and cannot be
            // typed because negative numbers are refused.
            if (!ParseInt(v, n) || n < 0 || n > 1000000000) {
                error = "option --frames: '" + v + "' is not a frame count (a whole number from 0)";
                return false;
            }
            out.frames = static_cast<int>(n);
        } else if (a == "--fixed-dt") {
            float s;
            if (!need(i, "--fixed-dt", v)) return false;
            if (!ParseFloat(v, s) || s <= 0 || s > 1) {
                error = "option --fixed-dt: '" + v + "' is not a frame time in seconds (above 0, at most 1)";
                return false;
            }
            out.fixedDt = s;
        } else if (a == "--seed") {
            long long n;
            if (!need(i, "--seed", v)) return false;
            // The limit is the largest 32-bit unsigned value. Reading into long long lets the
            // whole range be checked before the cast.
            if (!ParseInt(v, n) || n < 0 || n > 4294967295LL) {
                error = "option --seed: '" + v + "' is not a seed (a whole number from 0 to 4294967295)";
                return false;
            }
            out.seed = static_cast<unsigned>(n);
        } else if (a == "--log") {
            if (!need(i, "--log", v)) return false;
            out.logFile = v;
        } else if (a == "--data-dir") {
            if (!need(i, "--data-dir", v)) return false;
            // An empty dataDir stands for "option not given", so an empty name is refused here
            // instead of quietly selecting the per-user folder.
            if (v.empty()) {
                error = "option --data-dir: the folder name is empty";
                return false;
            }
            out.dataDir = v;
        } else if (a == "--remote-config") {
            if (!need(i, "--remote-config", v)) return false;
            out.remoteConfigFile = v;
        } else if (a == "--input-script") {
            if (!need(i, "--input-script", out.inputScript)) return false;
        } else if (a == "--scene") {
            long long n;
            if (!need(i, "--scene", v)) return false;
            // Only a rough limit, as the build list is not loaded yet; StartContent compares the
            // index with the real scene count.
            if (!ParseInt(v, n) || n < 0 || n > 100000) {
                error = "option --scene: '" + v + "' is not a build index (a whole number from 0)";
                return false;
            }
            out.scene = static_cast<int>(n);
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--stage-limit") {
            if (!need(i, "--stage-limit", v)) return false;
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // The end pointer must have reached the terminator, so "120s" fails. strtod also reads
            // "nan" and "inf"; writing the range as a negated "inside" test refuses NaN, for which
            // both comparisons are false, and the upper limit refuses infinity.
            if (v.empty() || *end != '\0' || !(s > 0.0 && s <= 100000.0)) {
                error = "option --stage-limit: '" + v + "' is not a number of seconds above 0 (at most 100000)";
                return false;
            }
            out.stageLimit = static_cast<float>(s);
        } else if (a == "--record") {
            if (!need(i, "--record", out.recordFile)) return false;
        } else if (a == "--fly") {
            out.fly = true;
        } else if (a == "--render-scale") {
            float f;
            if (!need(i, "--render-scale", v)) return false;
            if (!ParseFloat(v, f) || f < 0.5f || f > 1.0f) {
                error = "option --render-scale: '" + v + "' is not a scale from 0.5 to 1.0";
                return false;
            }
            out.renderScale = f;
        } else if (a == "--dynamic-resolution") {
            out.dynamicResolution = true;
        } else if (a == "--target-fps") {
            long long n;
            if (!need(i, "--target-fps", v)) return false;
            if (!ParseInt(v, n) || n < 10 || n > 240) {
                error = "option --target-fps: '" + v + "' is not a frame rate (a whole number from 10 to 240)";
                return false;
            }
            out.targetFps = static_cast<int>(n);
        } else if (a == "--stats") {
            out.stats = true;
        } else if (a.rfind("-", 0) == 0) {
            // rfind with position 0 can match only at the start, so this branch takes whatever
            // begins with a dash and was not recognised above.
            error = "unknown option '" + a + "' (try --help)";
            return false;
        } else {
            // Kept in order and judged after the loop, so options may stand before, between or
            // after these words.
            out.positional.push_back(a);
        }
    }
    // Tested after the loop so that the order of the two options makes no difference.
    if (out.renderScale && out.dynamicResolution) {
        error = "options --render-scale and --dynamic-resolution exclude each other";
        return false;
    }
    if (out.headless && out.offscreen) {
        error = "options --headless and --offscreen exclude each other";
        return false;
    }
    // The only plain words accepted are "validate" and at most one folder after it. "validate
    // maps" sets validateDir to "maps"; with "validate" alone it stays empty and main uses its
    // default content folder.
    if (!out.positional.empty() && out.positional.front() == "validate" && out.positional.size() <= 2) {
        out.validate = true;
        if (out.positional.size() == 2) out.validateDir = out.positional[1];
    } else if (!out.positional.empty()) {
        error = "unexpected argument '" + out.positional.front() + "' (try --help)";
        return false;
    }
    return true;
}
