// Input scripts: any text must parse or be refused line by line, and what
// parses must format its numbers and names back without trouble.
#include <vector>

#include "engine/input/InputScript.h"
#include "fuzz/targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Folder();
    eng::InputScript script;
    std::vector<std::string> errors;
    bool ok = eng::InputScript::Parse(fuzz::Bytes(data, size), "fuzz.txt", script, errors);
    if (ok != errors.empty()) __builtin_trap();
    for (auto& c : script.commands) {
        (void)eng::InputScript::FormatNumber(c.seconds);
        (void)eng::InputScript::Quote(c.text);
        (void)eng::InputScript::Shorten(c.source);
    }
    return 0;
}
