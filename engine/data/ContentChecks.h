#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataProblem.h"

namespace eng {

/// A check of one kind of content file (terrain descriptions, images,
/// materials...) that `excavator validate` runs on every matching file under
/// the content folder. The folders that load those files register their check
/// from a static initialiser, so the data layer needs no knowledge of them.
struct ContentFileCheck {
    const char* kind;                                                         ///< "terrain description", for messages
    bool (*matches)(std::string_view relativePath);                           ///< content-relative, '/' separated
    void (*check)(const std::string& relativePath, DataProblems& problems);  ///< adds what is wrong
};

class ContentChecks {
public:
    /// Adds a check; returns true so that it can initialise a static.
    static bool Register(ContentFileCheck check);
    static std::vector<ContentFileCheck> All();
    /// Runs `load` and turns every warning and error it logs (from this thread)
    /// into a problem of `file`: loaders that log rather than report still fail validation.
    static void CaptureLog(const std::string& file, const std::function<void()>& load, DataProblems& problems);
};

}  // namespace eng
