/*
 * Builds scenes and prefabs in throwaway worlds and gathers what goes wrong into one list. Run
 * takes the scenes first, then expands prefabs in rounds, because the templates found in one round
 * can name prefabs for the next; the registered file checks come last. BuildAndCollect serves
 * scenes and prefabs alike: it builds the objects, then reads their fields back to find template
 * paths. Repeated problems are dropped only at the end, and RunCommand wraps it all for the
 * command line.
 */
#include "engine/data/ContentValidator.h"

#include <filesystem>
#include <map>
#include <set>

#include "engine/core/World.h"
#include "engine/data/ComponentInfo.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/Content.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneBuilder.h"
#include "engine/data/SceneExpander.h"
#include "engine/data/SceneManager.h"

namespace eng {
namespace {

std::map<int, ContentValidator::SceneCheck>& SceneChecks() {
    static std::map<int, ContentValidator::SceneCheck> checks;
    return checks;
}

// One template path and the place that names it. The path is a copy, because the Template it came
// from dies with the scratch world.
struct TemplateUse {
    std::string path;
    DataProblem where;
};

// Walks a field's value down to its templates, lengthening the field name on the way: in a list
// "waves" of records with a template "prefab", the third one is reported as "waves[2].prefab".
// Unset templates are skipped, and lists whose elements are neither templates nor records are not
// walked.
void CollectTemplates(const FieldType& type, const void* value, const DataProblem& where, std::vector<TemplateUse>& out) {
    if (type.kind == FieldKind::Template) {
        auto* t = static_cast<const Template*>(value);
        if (t->IsSet()) out.push_back({t->path, where});
    } else if (type.kind == FieldKind::List && (type.element->kind == FieldKind::Template || type.element->kind == FieldKind::Record)) {
        // The list accessors are given a non-const pointer; the values are only read here.
        void* list = const_cast<void*>(value);
        for (size_t i = 0, n = type.size(list); i < n; ++i) {
            DataProblem item = where;
            item.field += "[" + std::to_string(i) + "]";
            CollectTemplates(*type.element, type.at(list, i), item, out);
        }
    } else if (type.kind == FieldKind::Record) {
        for (const RecordField& f : type.record->fields()) {
            DataProblem inner = where;
            inner.field += "." + f.name;
            CollectTemplates(*f.type, f.In(value), inner, out);
        }
    }
}

/// Builds nodes in a scratch world (never activated) and gathers the templates their fields name.
void BuildAndCollect(const std::string& file, const std::vector<std::unique_ptr<NodeDesc>>& roots, const NodeDesc* single, DataProblems& problems,
                     std::vector<TemplateUse>& templates, int buildIndex = -1) {
    // Local to the call, so the built objects are gone on return and only the problems and copied
    // paths remain.
    World scratch;
    Scene* scene = scratch.CreateScene("validate");
    scratch.SetActiveScene(scene);
    SceneBuilder builder(scene, nullptr, problems);
    if (single)
        builder.Build(*single);
    else
        builder.Build(roots);
    // These rules are about whole scenes, so a single prefab skips them. They run after the build
    // because they look at the finished objects.
    if (!single)
        for (auto& [id, check] : SceneChecks()) check(file, buildIndex, *scene, problems);
    scratch.ForEachObject(
        [&](GameObject* go) {
            for (auto& c : go->components()) {
                const ComponentInfo* info = ComponentInfo::Of(c.get());
                // An unregistered component has no field list to walk.
                if (!info) continue;
                for (auto& f : info->fields()) {
                    std::string path;
                    // Climbs from the object to its root and puts each parent in front: "Drill",
                    // then "Arm/Drill", then "Rig/Arm/Drill".
                    for (Transform* t = go->transform(); t; t = t->parent()) path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
                    // The file is left empty here; Run fills it in for the templates it gets back.
                    CollectTemplates(*f.type, f.In(c.get()), {"", path, info->name(), f.name, ""}, templates);
                    // A list a file must fill ("a stage list") fails here also when the file leaves it out.
                    if (f.type->kind == FieldKind::List && f.limit.minItems > 0) {
                        // Measures the built component rather than the file's text. With minItems
                        // 1 and a list left at its empty default, n is 0 and the problem is added.
                        size_t n = f.type->size(const_cast<void*>(f.In(c.get())));
                        if (n < f.limit.minItems) problems.push_back({file, path, info->name(), f.name, f.limit.ItemsText(n)});
                    }
                }
            }
        },
        true);
}

/// Every content file some registered check takes (terrain descriptions, images, materials...).
void CheckContentFiles(DataProblems& problems) {
    namespace fs = std::filesystem;
    // Taken once as a copy. Without checks the folder walk is skipped altogether.
    std::vector<ContentFileCheck> checks = ContentChecks::All();
    if (checks.empty()) return;
    std::error_code ec;
    fs::path root(Content::Root());
    std::set<std::string> files;  // sorted, so the report reads the same every run
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.insert(fs::relative(it->path(), root, ec).generic_string());
    // A file goes to each check that matches it, so two checks may both report on it.
    for (const std::string& file : files)
        for (const ContentFileCheck& check : checks)
            if (check.matches(file)) check.check(file, problems);
}

void ListPrefabs(std::set<std::string>& out) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(Content::Root()) / "prefabs";
    std::error_code ec;
    // Having no prefab folder is not a problem; templates may still name prefabs elsewhere.
    if (!fs::is_directory(dir, ec)) return;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file() && it->path().extension() == ".json")
            out.insert(fs::relative(it->path(), Content::Root(), ec).generic_string());
    }
}

// Scene files under "scenes/" that the build list leaves out (the yard loads by file name).
std::vector<std::string> ScenesOutsideTheBuild(const std::vector<std::string>& build) {
    namespace fs = std::filesystem;
    std::set<std::string> found;
    fs::path dir = fs::path(Content::Root()) / "scenes";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            found.insert(fs::relative(it->path(), Content::Root(), ec).generic_string());
    // Matched by exact text against names with '/' between folders: a build entry "scenes/A.json"
    // removes that file, while "./scenes/A.json" would leave it in.
    for (const std::string& file : build) found.erase(file);
    return {found.begin(), found.end()};
}

}  // namespace

// The build settings are loaded before buildList() is asked for, and RunCommand counts scenes from
// that same list afterwards.
DataProblems ContentValidator::Run() {
    DataProblems problems;
    ProjectSettings::Load(problems);
    SceneManager::LoadBuildSettings(problems);
    std::vector<TemplateUse> templates;
    std::vector<std::string> scenes = SceneManager::buildList();
    // Taken before the other scenes are appended, as it marks where build indexes end. With 3
    // build scenes and 2 others, indexes 0 to 2 are passed on and the last two get -1.
    const size_t inBuild = scenes.size();
    // The extra scenes are worked out in full before the first push_back changes `scenes`.
    for (std::string& file : ScenesOutsideTheBuild(scenes)) scenes.push_back(std::move(file));
    for (size_t index = 0; index < scenes.size(); ++index) {
        const std::string& file = scenes[index];
        const int buildIndex = index < inBuild ? static_cast<int>(index) : -1;
        if (file.empty()) continue;
        std::string full, error;
        if (!Content::Resolve(file, full, error) || !std::filesystem::exists(full)) continue;  // reported with the build list
        auto desc = SceneExpander::ReadScene(file);
        problems.insert(problems.end(), desc->problems.begin(), desc->problems.end());
        std::vector<TemplateUse> found;
        BuildAndCollect(file, desc->roots, nullptr, problems, found, buildIndex);
        for (auto& t : found) t.where.file = file;
        templates.insert(templates.end(), found.begin(), found.end());
    }
    std::set<std::string> prefabs;
    ListPrefabs(prefabs);
    // Prefabs already expanded, which keeps templates that name each other from going round for
    // ever: if A names B and B names A, A is found here the second time and not queued again.
    std::set<std::string> done;
    // Templates can name prefabs outside "prefabs/", and prefabs hold templates: work until none are new.
    // Scenes' templates are checked even when there is no prefab folder.
    for (size_t round = 0; (!prefabs.empty() || !templates.empty()) && round < 64; ++round) {
        std::set<std::string> next;
        for (auto& file : prefabs) {
            if (!done.insert(file).second) continue;
            DataProblems own;
            auto root = SceneExpander::ExpandPrefab(file, own);
            problems.insert(problems.end(), own.begin(), own.end());
            if (!root) continue;
            std::vector<TemplateUse> found;
            BuildAndCollect(file, {}, root.get(), problems, found);
            for (auto& t : found) t.where.file = file;
            templates.insert(templates.end(), found.begin(), found.end());
        }
        // Comes after this round's prefabs, so `done` already holds them. A missing file is
        // reported for each field that names it, while an existing one enters the `next` set just
        // once.
        for (auto& t : templates) {
            std::string full, error;
            if (!Content::Resolve(t.path, full, error)) continue;  // reported when the field was read
            if (!std::filesystem::is_regular_file(full)) {
                DataProblem p = t.where;
                p.message = "template file '" + t.path + "' does not exist";
                problems.push_back(p);
            } else if (!done.count(t.path)) {
                next.insert(t.path);
            }
        }
        // These uses are settled; keeping them would report missing files again in the next round
        // and keep the loop running.
        templates.clear();
        prefabs = std::move(next);
    }
    CheckContentFiles(problems);
    // The same prefab problem shows up through every scene that uses it; say it once.
    DataProblems unique;
    std::set<std::string> seen;
    // The printed line is the key, so two problems are the same only when file, path, field and
    // message all read alike. The first one keeps its place.
    for (auto& p : problems)
        if (seen.insert(p.ToString()).second) unique.push_back(p);
    return unique;
}

// Ids start at 1 and are not reused, so an old id cannot remove a newer check. The map is ordered
// by id, which runs checks in the order they were added.
int ContentValidator::AddSceneCheck(SceneCheck check) {
    static int next = 0;
    SceneChecks()[++next] = std::move(check);
    return next;
}

void ContentValidator::RemoveSceneCheck(int id) { SceneChecks().erase(id); }

int ContentValidator::RunCommand(const std::string& contentDir, std::FILE* out, std::FILE* err) {
    // Must come before Run, which finds everything through Content::Root(). An empty argument
    // keeps the current root.
    if (!contentDir.empty()) Content::SetRoot(contentDir);
    std::error_code ec;
    if (!std::filesystem::is_directory(Content::Root(), ec)) {
        std::fprintf(err, "validate: content folder '%s' does not exist\n", Content::Root().c_str());
        return 1;
    }
    DataProblems problems = Run();
    for (auto& p : problems) std::fprintf(out, "%s\n", p.ToString().c_str());
    const std::vector<std::string> build = SceneManager::buildList();
    // Counts build list entries as listed, including those Run skipped because they are empty or
    // their file is missing.
    std::fprintf(err, "validate: %s: %zu scenes, %zu problems\n", Content::Root().c_str(), build.size() + ScenesOutsideTheBuild(build).size(),
                 problems.size());
    return problems.empty() ? 0 : 1;
}

}  // namespace eng
