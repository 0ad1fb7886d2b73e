#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/services/Services.h"
#include "engine/storage/Storage.h"

namespace bench {

/// A fresh data folder for as long as it lives (preferences, saves, services),
/// so that what one run saves never reaches the next; removed afterwards.
class DataFolder {
public:
    explicit DataFolder(const std::string& prefix = "bench") {
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
        eng::Storage::SetDataDir(path_);
        eng::Services::Configure({path_, ""});
    }
    ~DataFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

private:
    std::string path_;
};

}  // namespace bench
