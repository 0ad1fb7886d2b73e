#pragma once
#include <string>
#include <vector>

#include "engine/input/InputScript.h"

namespace eng {

class World;

/// The program's --input-script and --record: loads the script before
/// anything runs, starts playing and recording in a world, and tells the
/// exit code the run should end with.
class ScriptedInput {
public:
    /// Reads the script (when a path is given); false with one error per bad line.
    bool Prepare(const std::string& scriptPath, const std::string& recordPath, std::vector<std::string>& errors);
    /// Starts playing and recording in `world`.
    void Start(World& world);
    /// Writes the recording; returns 0, or the script's failure code.
    int Finish(World& world);

    bool hasScript() const { return hasScript_; }

private:
    InputScript script_;
    bool hasScript_ = false;
    std::string recordPath_;
};

}  // namespace eng
