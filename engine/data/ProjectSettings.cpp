/*
 * Reads project.json and applies it to the shared state of Layers and Time. Load goes through
 * layers, tags, collision matrix and time step in turn; a bad entry is added to the problems while
 * the others still take effect. Load returns false only when the file cannot be read, cannot be
 * parsed or is not an object, and in those cases nothing has been changed yet.
 */
#include "engine/data/ProjectSettings.h"

#include <cmath>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/data/Content.h"
#include "engine/data/JsonText.h"

namespace eng {
namespace {

using Type = DataValue::Type;
const char* kFile = "project.json";

void Problem(DataProblems& problems, const std::string& where, const std::string& message) {
    problems.push_back({kFile, where, "", "", message});
}

void ReadLayers(const DataValue& v, DataProblems& problems) {
    if (v.type != Type::Array || v.items.size() > Layers::kCount) {
        Problem(problems, "layers", "expected an array of at most 32 layer names (index = layer number)");
        return;
    }
    // The engine and the game address these by number, so they keep their places.
    const struct {
        int layer;
        const char* name;
    } fixed[] = {{0, "Default"}, {8, "Terrain"}, {9, "Rock"}, {10, "Lump"}, {11, "Vehicle"}, {12, "Handle"}};
    // Every slot starts empty, so layers the file does not list, or gives as something other than
    // a string, end up with an empty name.
    std::vector<std::string> names(Layers::kCount);
    for (size_t i = 0; i < v.items.size(); ++i) {
        const DataValue& n = v.items[i];
        if (n.type != Type::String) {
            Problem(problems, "layers[" + std::to_string(i) + "]", std::string("expected a layer name (or \"\"), not a ") + n.TypeName());
            continue;
        }
        // Looking only at earlier slots reports each clash once: for "Default", "Water", "Water"
        // the problem is at layers[2] and points to layer 1. Empty names may repeat, as they mark
        // unused slots. A repeated name is still stored.
        for (size_t j = 0; j < i; ++j)
            if (!n.text.empty() && names[j] == n.text)
                Problem(problems, "layers[" + std::to_string(i) + "]", "layer name '" + n.text + "' is also layer " + std::to_string(j));
        names[i] = n.text;
    }
    // A short array is caught here too, since its missing slots are empty: nine names cover 0 to 8
    // and give problems for 9 to 12. The names are applied afterwards even so.
    for (auto& f : fixed)
        if (names[static_cast<size_t>(f.layer)] != f.name)
            Problem(problems, "layers[" + std::to_string(f.layer) + "]",
                    std::string("layer ") + std::to_string(f.layer) + " must be \"" + f.name + "\" (code relies on its number)");
    for (int i = 0; i < Layers::kCount; ++i) Layers::SetName(i, names[static_cast<size_t>(i)]);
}

void ReadTags(const DataValue& v, DataProblems& problems) {
    if (v.type != Type::Array) {
        Problem(problems, "tags", "expected an array of tag names");
        return;
    }
    for (size_t i = 0; i < v.items.size(); ++i) {
        if (v.items[i].type != Type::String || v.items[i].text.empty()) {
            Problem(problems, "tags[" + std::to_string(i) + "]", "expected a tag name");
            continue;
        }
        Layers::AddTag(v.items[i].text);
    }
}

// The file lists only the pairs that do not collide; this function leaves other pairs as they are.
void ReadMatrix(const DataValue& v, DataProblems& problems) {
    const DataValue* ignore = v.type == Type::Object ? v.Find("ignore") : nullptr;
    if (!ignore || ignore->type != Type::Array) {
        Problem(problems, "collisionMatrix", "expected {\"ignore\": [[layer, layer], ...]}");
        return;
    }
    for (size_t i = 0; i < ignore->items.size(); ++i) {
        const DataValue& pair = ignore->items[i];
        std::string where = "collisionMatrix.ignore[" + std::to_string(i) + "]";
        if (pair.type != Type::Array || pair.items.size() != 2 || pair.items[0].type != Type::String || pair.items[1].type != Type::String) {
            Problem(problems, where, "expected a pair of layer names");
            continue;
        }
        int a = Layers::NameToLayer(pair.items[0].text), b = Layers::NameToLayer(pair.items[1].text);
        if (a < 0 || b < 0) {
            // When both names are unknown, only the first is reported.
            Problem(problems, where, "'" + (a < 0 ? pair.items[0].text : pair.items[1].text) + "' is not a layer name");
            continue;
        }
        Layers::SetCollides(a, b, false);
    }
}

}  // namespace

bool ProjectSettings::Load(DataProblems& problems) {
    std::string text, error;
    if (!Content::ReadFile(kFile, text, error)) {
        Problem(problems, "", error + "; the default layers and tags stay");
        return false;
    }
    DataValue doc;
    if (!JsonText::Parse(text, kFile, doc, problems)) return false;
    if (doc.type != Type::Object) {
        Problem(problems, "", "expected a JSON object");
        return false;
    }
    // Done only once the document is known to be usable, so a failed load keeps the settings in
    // force.
    Layers::ResetDefaults();
    // Layers first: the matrix names them.
    if (auto* v = doc.Find("layers")) ReadLayers(*v, problems);
    if (auto* v = doc.Find("tags")) ReadTags(*v, problems);
    if (auto* v = doc.Find("collisionMatrix")) ReadMatrix(*v, problems);
    if (auto* v = doc.Find("fixedTimeStep")) {
        // Written as a negated range so that NaN, which fails every comparison, is refused too. A
        // refused or missing step leaves the current one in place.
        if (!v->isNumber() || !(v->number >= 0.001 && v->number <= 0.1))
            Problem(problems, "fixedTimeStep", "expected seconds from 0.001 to 0.1");
        else
            Time::SetFixedDeltaTime(static_cast<float>(v->number));
    }
    // Unknown keys are reported, which shows up misspelt sections, but they do not fail the load.
    // A new section has to be added to this test as well.
    for (auto& [key, _] : doc.members)
        if (key != "layers" && key != "tags" && key != "collisionMatrix" && key != "fixedTimeStep")
            Problem(problems, "", "unknown key '" + key + "'");
    // True does not mean free of problems; callers have to look at `problems` for that.
    return true;
}

}  // namespace eng
