// Loading a scene of 2,000 objects (200 roots with 9 children each, every
// object with a component of six fields, one a reference), from reading the
// file to the first frame after activation, against building the same
// objects and components in code in the same run.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/Reflect.h"
#include "engine/data/SceneManager.h"
#include "bench/support/BenchTiming.h"

namespace {

using bench::Median;
using bench::Millis;

constexpr int kRoots = 200;
constexpr int kChildren = 9;
constexpr int kTrials = 11;

// The component every object carries. Its starting values also matter to the file: a field the
// scene text leaves out, such as fragile on the children, is meant to keep the value given here.
class Crate : public eng::Behaviour {
    ENG_REFLECTED(Crate);

public:
    int count = 0;
    float weight = 1;
    bool fragile = false;
    std::string label;
    eng::Vector3 offset;
    eng::Ref<eng::GameObject> lid;
};

}  // namespace

// Ties each member to the name used for it in scene files. SceneText writes these names and the
// type name "Crate" by hand, so a rename has to be made in both places.
ENG_COMPONENT(Crate) {
    field("count", &Crate::count);
    field("weight", &Crate::weight);
    field("fragile", &Crate::fragile);
    field("label", &Crate::label);
    field("offset", &Crate::offset);
    field("lid", &Crate::lid);
}

namespace {

// Writes the same tree that BuildInCode makes. Each root's lid names its first child by path, as
// in "Pile7/Box0", an object that comes later in the text, and each child's lid names its root, so
// references run in both directions.
std::string SceneText() {
    std::string s = "{\"objects\": [\n";
    for (int r = 0; r < kRoots; ++r) {
        std::string name = "Pile" + std::to_string(r);
        s += "{\"name\": \"" + name + "\", \"position\": [" + std::to_string(r) + ", 0, 0], \"components\": [{\"type\": \"Crate\", \"fields\": " +
             "{\"count\": 3, \"weight\": 2.5, \"fragile\": true, \"label\": \"pile\", \"offset\": [0, 1, 0], \"lid\": \"" + name + "/Box0\"}}],\n";
        s += "\"children\": [";
        for (int c = 0; c < kChildren; ++c) {
            // The comma goes before each child but the first, which keeps the list valid JSON
            // without a trailing comma.
            s += std::string(c ? "," : "") + "{\"name\": \"Box" + std::to_string(c) + "\", \"position\": [0, " + std::to_string(c) +
                 ", 0], \"components\": [{\"type\": \"Crate\", \"fields\": {\"count\": " + std::to_string(c) +
                 ", \"weight\": 1.5, \"label\": \"box\", \"offset\": [1, 0, 0], \"lid\": \"" + name + "\"}}]}";
        }
        // The last root, number 199, gets no comma, for the same reason.
        s += "]}" + std::string(r + 1 < kRoots ? ",\n" : "\n");
    }
    return s + "]}\n";
}

// The baseline for the loads. Names, positions and field values must stay equal to those in
// SceneText, or the two timings no longer describe the same work.
void BuildInCode() {
    for (int r = 0; r < kRoots; ++r) {
        eng::GameObject* root = eng::GameObject::Create("Pile" + std::to_string(r));
        root->transform()->SetLocalPosition(eng::Vector3(static_cast<float>(r), 0, 0));
        Crate* rc = root->AddComponent<Crate>();
        rc->count = 3, rc->weight = 2.5f, rc->fragile = true, rc->label = "pile", rc->offset = {0, 1, 0};
        for (int c = 0; c < kChildren; ++c) {
            eng::GameObject* child = eng::GameObject::Create("Box" + std::to_string(c));
            child->transform()->SetParent(root->transform(), false);
            child->transform()->SetLocalPosition(eng::Vector3(0, static_cast<float>(c), 0));
            Crate* cc = child->AddComponent<Crate>();
            cc->count = c, cc->weight = 1.5f, cc->label = "box", cc->offset = {1, 0, 0}, cc->lid = root;
            // The root's lid can be set only now, once its first child exists.
            if (c == 0) rc->lid = child;
        }
    }
}

}  // namespace

int main() {
    eng::Log::SetQuiet(true);
    // The process id keeps the folders of two runs at the same time apart.
    auto dir = std::filesystem::temp_directory_path() / ("excavator-bench-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Big.json") << SceneText();
    std::ofstream(dir / "scenes" / "Empty.json") << "{\"objects\": []}\n";
    eng::Content::SetRoot(dir.string());
    // The position in this list is the build index: 0 is the empty scene and 1 the big one that
    // both loads below ask for.
    eng::SceneManager::SetBuildList({"scenes/Empty.json", "scenes/Big.json"});

    std::vector<double> code, load, async;
    int objects = 0;
    // The three ways take turns within each trial, so a slow spell of the machine tends to touch
    // them all. Each gets a new World in its own block, and building and destroying that World
    // stays outside the timed part.
    for (int t = 0; t < kTrials; ++t) {
        {
            eng::World world;
            code.push_back(Millis([&] {
                BuildInCode();
                // One frame is timed here as well, to match the frame that follows LoadScene
                // below.
                world.Tick(1.0f / 60);
            }));
        }
        {
            eng::World world;
            load.push_back(Millis([&] {
                eng::SceneManager::LoadScene(1);
                world.Tick(1.0f / 60);
            }));
            // Read after the frame, when the loaded scene is in place; the value from the last
            // trial is printed and checked at the end.
            objects = world.objectCount();
        }
        {
            // Frames go on while the worker reads; count the time until the scene is active.
            eng::World world;
            async.push_back(Millis([&] {
                auto op = eng::SceneManager::LoadSceneAsync(1);
                while (!op->isDone()) world.Tick(1.0f / 60);
            }));
        }
    }
    std::filesystem::remove_all(dir);
    double c = Median(code), l = Median(load), a = Median(async);
    // The object count is printed for components too, since each object carries exactly one Crate.
    std::printf("scene of %d objects (%d components), median of %d trials\n", objects, objects, kTrials);
    std::printf("  built in code        %8.2f ms   (baseline)\n", c);
    std::printf("  LoadScene + 1 frame  %8.2f ms   %5.1fx code   (goal: under 300 ms)\n", l, l / c);
    std::printf("  LoadSceneAsync       %8.2f ms   %5.1fx code\n", a, a / c);
    // Fails the run unless the load produced 200 * (9 + 1) = 2000 objects, so timings of an
    // incomplete scene are not taken for a result.
    return objects == kRoots * (kChildren + 1) ? 0 : 1;
}
