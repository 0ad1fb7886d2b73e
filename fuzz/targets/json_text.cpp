// The JSON reader behind scenes, prefabs, project settings and build lists:
// no input may crash it, and what it reads must survive writing and reading back.
#include <cstdlib>

#include "engine/data/JsonText.h"
#include "fuzz/targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Folder();
    std::string text(fuzz::Bytes(data, size));
    eng::DataValue value;
    eng::DataProblems problems;
    if (!eng::JsonText::Parse(text, "fuzz.json", value, problems)) {
        if (problems.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    std::string written = eng::JsonText::Write(value);
    eng::DataValue again;
    eng::DataProblems more;
    if (!eng::JsonText::Parse(written, "written.json", again, more)) std::abort();
    return 0;
}
