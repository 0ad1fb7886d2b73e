// The cost of holding designer values as lists of plain records: 200 objects,
// each with 20 effect kinds (name, count, lifetime, and a reference to a child),
// loaded from a scene file, written back, and copied with Instantiate; against
// the same values kept as four parallel plain lists, in the same run.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/Reflect.h"
#include "engine/data/SceneManager.h"
#include "engine/data/SceneWriter.h"
#include "bench/support/BenchTiming.h"

namespace {

using bench::Median;
using bench::Millis;

// 200 objects with 20 kinds of 4 values make 16,000 values per scene in either layout.
constexpr int kObjects = 200;
constexpr int kKinds = 20;
constexpr int kTrials = 11;

struct Kind {
    std::string name;
    int count = 0;
    float lifeTime = 0;
    eng::Ref<eng::GameObject> anchor;
};

// The layout under test: each effect kind is one element of a single list.
class KindRecords : public eng::Behaviour {
    ENG_REFLECTED(KindRecords);

public:
    std::vector<Kind> kinds;
};

// The baseline layout: entry k of all four lists together describes kind k, so the lists must have
// equal lengths and the same order.
class KindColumns : public eng::Behaviour {
    ENG_REFLECTED(KindColumns);

public:
    std::vector<std::string> names;
    std::vector<int> counts;
    std::vector<float> lifeTimes;
    std::vector<eng::Ref<eng::GameObject>> anchors;
};

}  // namespace

// The names given here are the keys ObjectText writes into the scene text, so a renamed field has
// to change in both places.
ENG_RECORD(Kind) {
    field("name", &Kind::name);
    field("count", &Kind::count);
    field("lifeTime", &Kind::lifeTime);
    field("anchor", &Kind::anchor);
}

ENG_COMPONENT(KindRecords) { field("kinds", &KindRecords::kinds); }

ENG_COMPONENT(KindColumns) {
    field("names", &KindColumns::names);
    field("counts", &KindColumns::counts);
    field("lifeTimes", &KindColumns::lifeTimes);
    field("anchors", &KindColumns::anchors);
}

namespace {

// Builds the JSON of one object in either layout with equal values. For object 0 the first record
// is name "Dust0", count 1, lifeTime 1.5 and anchor "Fx0/Pad", a path to the child Pad that the
// object's text ends with.
std::string ObjectText(int i, bool records) {
    std::string name = "Fx" + std::to_string(i), anchor = "\"" + name + "/Pad\"";
    std::string fields;
    if (records) {
        fields = "{\"kinds\": [";
        for (int k = 0; k < kKinds; ++k)
            fields += std::string(k ? ", " : "") + "{\"name\": \"Dust" + std::to_string(k) + "\", \"count\": " + std::to_string(k + 1) +
                      ", \"lifeTime\": 1.5, \"anchor\": " + anchor + "}";
        fields += "]}";
    } else {
        std::string names, counts, lives, anchors;
        for (int k = 0; k < kKinds; ++k) {
            // Empty before the first entry, because JSON allows no comma at the end of a list.
            std::string sep = k ? ", " : "";
            names += sep + "\"Dust" + std::to_string(k) + "\"";
            counts += sep + std::to_string(k + 1);
            lives += sep + "1.5";
            anchors += sep + anchor;
        }
        fields = "{\"names\": [" + names + "], \"counts\": [" + counts + "], \"lifeTimes\": [" + lives + "], \"anchors\": [" + anchors + "]}";
    }
    return "{\"name\": \"" + name + "\", \"components\": [{\"type\": \"" + (records ? "KindRecords" : "KindColumns") +
           "\", \"fields\": " + fields + "}], \"children\": [{\"name\": \"Pad\"}]}";
}

std::string SceneText(bool records) {
    std::string s = "{\"objects\": [\n";
    for (int i = 0; i < kObjects; ++i) s += ObjectText(i, records) + (i + 1 < kObjects ? ",\n" : "\n");
    return s + "]}\n";
}

// One layout's samples, one entry per trial in each list.
struct Timings {
    std::vector<double> load, write, copy;
    size_t values = 0;  ///< bytes of the written scene
};

// Loads, writes and copies one scene in a world of its own, so no objects pile up from trial to
// trial. buildIndex refers to the list set in main: 0 is the columns, 1 the records.
void Trial(int buildIndex, Timings& out) {
    eng::World world;
    out.load.push_back(Millis([&] {
        eng::SceneManager::LoadScene(buildIndex);
        // The frame belongs to the load time, so work that falls in the first frame is counted as
        // well.
        world.Tick(1.0f / 60);
    }));
    // The roots are listed before anything is copied, so the text covers the loaded objects and
    // the copy loop runs over those 200, not over its own copies.
    std::vector<eng::GameObject*> roots = eng::SceneManager::activeScene()->GetRootGameObjects();
    std::string text;
    out.write.push_back(Millis([&] { text = eng::SceneWriter::Write(roots); }));
    out.values = text.size();
    out.copy.push_back(Millis([&] {
        for (eng::GameObject* go : roots) eng::Instantiate(go);
    }));
}

}  // namespace

int main() {
    eng::Log::SetQuiet(true);
    // The process id keeps two runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("excavator-bench-records-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a scene is loaded from it.
    std::ofstream(dir / "scenes" / "Records.json") << SceneText(true);
    std::ofstream(dir / "scenes" / "Columns.json") << SceneText(false);
    eng::Content::SetRoot(dir.string());
    eng::SceneManager::SetBuildList({"scenes/Columns.json", "scenes/Records.json"});

    Timings columns, records;
    // The layouts take turns, so a slow spell of the machine falls on both rather than on one.
    for (int t = 0; t < kTrials; ++t) {
        Trial(0, columns);
        Trial(1, records);
    }
    // Only now can the folder go, since each trial loads its scene again by build index.
    std::filesystem::remove_all(dir);
    std::printf("%d objects x %d kinds (4 values each), median of %d trials; parallel plain lists are the baseline\n", kObjects, kKinds, kTrials);
    std::printf("  written text           lists %8zu B    records %8zu B    %5.2fx\n", columns.values, records.values,
                static_cast<double>(records.values) / static_cast<double>(columns.values));
    auto row = [](const char* what, const std::vector<double>& base, const std::vector<double>& rec) {
        double b = Median(base), r = Median(rec);
        std::printf("  %-22s lists %8.2f ms   records %8.2f ms   %5.2fx\n", what, b, r, r / b);
    };
    row("LoadScene + 1 frame", columns.load, records.load);
    row("SceneWriter::Write", columns.write, records.write);
    row("Instantiate each", columns.copy, records.copy);
    // The exit code tells only whether both scenes produced text; the timings do not affect it.
    return columns.values > 0 && records.values > 0 ? 0 : 1;
}
