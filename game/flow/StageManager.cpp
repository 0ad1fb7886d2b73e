/*
 * Runs a zone's stages one after another: it readies the site and tool for the current stage,
 * waits for the fill bar to complete, tears the stage down and moves on. Start prepares the first
 * stage in one go. Later stages pass through NextSequence, SuccesSqquence and
 * CompleteNewHandSequence, with the tool change in between. These share currentIndex, which
 * NextSequence advances right after teardown, so from then on Current() means the coming stage and
 * pastEnd() means the zone is finished. Progress travels through the preferences, and the world
 * state through SceneSaver.
 */
#include "game/flow/StageManager.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/EnumInfo.h"
#include "engine/render/OutlineEffect.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/Helper.h"
#include "game/digger/Digger.h"
#include "game/digger/Hand.h"
#include "game/digger/SimpleDiggerInput.h"
#include "game/feedback/CameraController.h"
#include "game/flow/ProgressKeys.h"
#include "game/sites/CollectArea.h"
#include "game/sites/ConcrateAreaManager.h"
#include "game/sites/Container.h"
#include "game/sites/DigArea.h"
#include "game/sites/DropZone.h"
#include "game/sites/TruckAnimation.h"
#include "game/terrain/SceneSaver.h"
#include "game/tools/HandDefault.h"
#include "game/tools/MovableObjectHandler.h"
#include "game/tools/ShaaterToolManager.h"
#include "game/ui/ConstructionBar.h"
#include "game/ui/FillBar.h"
#include "game/ui/LevelBar.h"
#include "game/ui/PrompText.h"
#include "game/ui/TutorialPromp.h"
#include "game/ui/UIManager.h"

using Corvane::Games::Managers::UIManager;
using eng::PlayerPrefs;

namespace {
constexpr float kCraneAngle = -70.0f;
constexpr float kNextStageDelay = 2.0f;
constexpr float kTutorialDelayAtStart = 2.0f;
constexpr float kTutorialDelayAfterContinue = 3.0f;
constexpr float kDiggerCameraDelay = 1.0f;

// Marked noreturn because it always throws, so a switch default that calls it cannot fall through
// to later code.
[[noreturn]] void BadKind(StageTypes type) {
    throw eng::ArgumentOutOfRangeException("type", "Stage type " + std::to_string(static_cast<int>(type)) +
                                                       " is not a stage kind");
}

// Accepts null, so callers can pass a HUD element or prompt without testing it first.
void Show(eng::Component* c, bool visible) {
    if (c) c->gameObject()->SetActive(visible);
}
}  // namespace

ENG_ENUM(StageTypes) {
    value("Drill", StageTypes::Drill);
    value("Scoop", StageTypes::Scoop);
    value("Magnet", StageTypes::Magnet);
    value("Hilti", StageTypes::Hilti);
    value("Scoop2", StageTypes::Scoop2);
    value("Concrate", StageTypes::Concrate);
    value("Crane", StageTypes::Crane);
    value("Magnet2", StageTypes::Magnet2);
    value("Magnet3", StageTypes::Magnet3);
}

// The table is indexed by the raw enum value, so a new or moved stage kind needs its entry changed
// here. Kinds can share a tool: entries 1 and 4 both give slot 1, and entries 2, 7 and 8 give slot
// 2.
int StageManager::StageTypeToIndex(StageTypes type) {
    static constexpr int kSlots[] = {0, 1, 2, 3, 1, 4, 5, 2, 2};
    auto raw = static_cast<int32_t>(type);
    // Unsigned, so negative values fall outside the table too.
    if (static_cast<uint32_t>(raw) >= std::size(kSlots))
        throw eng::ArgumentOutOfRangeException("type", "Stage type " + std::to_string(raw) + " has no tool slot");
    return kSlots[raw];
}

// ---------------------------------------------------------------- lifecycle

void StageManager::Awake() {
    // GameManager stores this position before it loads the scene. With isDebug set, the startIndex
    // from the scene data is kept instead. Start checks the range in both cases.
    if (!isDebug) startIndex = PlayerPrefs::GetInt(ProgressKeys::LoadedState, 0);
}

void StageManager::Start() {
    if (stageTypeses.empty() || !digger) {
        eng::Log::Error("StageManager needs a stage list and a digger; the scene has no stages to play", this);
        return;
    }
    if (startIndex < 0 || startIndex >= static_cast<int>(stageTypeses.size())) {
        // A resume position past this scene's list would index outside it.
        eng::Log::Warning("StageManager: resume position " + std::to_string(startIndex) +
                              " is outside the stage list; starting at the first stage",
                          this);
        startIndex = 0;
    }
    // Comes after the range check, so a position that was put back to 0 does not bring in an old
    // save. The first stage plays on the scene as it was built.
    if (!isDebug && startIndex != 0)
        if (SceneSaver* saver = SceneSaver::Instance()) {
            saver->Load();
            // Craters restored from the save belong to the stages before this one.
            if (digArea) digArea->TakeGroundAsStart();
        }

    diggerInput = digger->GetComponent<SimpleDiggerInput>();
    // The input may sit on the digger or below it. Without one, later code skips the shaft angle
    // and the tool change.
    if (!diggerInput) diggerInput = digger->GetComponentInChildren<SimpleDiggerInput>(true);
    // Has to be set before the lines below, which choose the tool and the site through Current().
    currentIndex = startIndex;
    // The first tool is put on directly; the tools of later stages arrive through the input's
    // StartNewHandSequence.
    if (Hand* hand = digger->Hand()) hand->SetNewHand(StageTypeToIndex(Current()));

    // The first stage runs both halves of the set-up back to back. For later stages NextSequence
    // runs the first half and CompleteNewHandSequence the second, once the new tool can be
    // configured.
    HandRequrementSetter();
    NewHandRequrementAfterSet();

    UIManager* ui = Ui();
    // Without a UIManager nothing is subscribed below, so a full bar does not advance the stages.
    if (!ui) return;
    Show(ui->LevelBar(), false);
    if (ui->ConstructionBar()) {
        ui->ConstructionBar()->SetIconType(Current());
        ui->ConstructionBar()->UpdateZoneDay();
    }
    if (ui->PrompText()) {
        Show(ui->PrompText(), true);
        ui->PrompText()->SetPrompText(Current());
    }
    // A full bar is what ends a stage: NextSequence follows 2 seconds later. This one subscription
    // serves the whole scene, because NextSequence works on whichever stage is current.
    if (ui->fillBar)
        fillBarToken_ = ui->fillBar->OnComplate.Add(
            [this] { StartSequence(Helper::InvokeAction([this] { NextSequence(); }, kNextStageDelay)); });
    levelStartToken_ = ui->OnLevelStart.Add([this] {
        UIManager* hud = Ui();
        if (hud && hud->LevelBar()) {
            Show(hud->LevelBar(), true);
            hud->LevelBar()->SetPrompText(Current());
        }
        // "Level" is read when the 2 seconds are over, not when the level starts; the guide is
        // added to the prompt at level 1.
        StartSequence(Helper::InvokeAction(
            [this] { ShowTutorialPrompt(PlayerPrefs::GetInt(ProgressKeys::Level, 1) == 1); }, kTutorialDelayAtStart));
    });
}

// Both handlers capture this object, so one left on a UI that lives longer would call into a
// destroyed component. An unset token means Start did not get as far as subscribing, and there is
// nothing to remove.
void StageManager::OnDestroy() {
    UIManager* ui = Ui();
    if (!ui) return;
    if (fillBarToken_ && ui->fillBar) ui->fillBar->OnComplate.RemoveToken(fillBarToken_);
    if (levelStartToken_) ui->OnLevelStart.RemoveToken(levelStartToken_);
}

// ---------------------------------------------------------------- helpers

UIManager* StageManager::Ui() const { return UIManager::Instance(); }

// Null when the digger, its hand or the selected tool is missing, so callers test the result.
HandDefault* StageManager::Tool() const {
    Hand* hand = digger ? digger->Hand() : nullptr;
    return hand ? hand->SelectedHand() : nullptr;
}

// The stop runs as a sequence of its own, and the caller carries on without waiting for it to end.
void StageManager::StopTool() {
    if (HandDefault* tool = Tool()) StartSequence(tool->SetActionCoroutine(false, {}));
}

void StageManager::HideBarBackground() {
    UIManager* ui = Ui();
    if (ui && ui->fillBar && ui->fillBar->Bg()) ui->fillBar->Bg()->gameObject()->SetActive(false);
}

void StageManager::SetTargetAngle(float angle) {
    if (diggerInput) diggerInput->targetAngle = angle;
}

void StageManager::ShowTutorialPrompt(bool withGuide) {
    UIManager* ui = Ui();
    if (!ui) return;
    // Callers reach this after a delay of 2 or 3 seconds, by which time the last stage may be over
    // and Current() would have no stage to name.
    if (ui->TutorialPromp() && !pastEnd()) {
        Show(ui->TutorialPromp(), true);
        ui->TutorialPromp()->SetPrompText(Current());
    }
    if (withGuide && ui->Ftue()) ui->Ftue()->gameObject()->SetActive(true);
}

// ---------------------------------------------------------------- set-up

void StageManager::HandRequrementSetter() {
    // First half of the set-up, covering what can be prepared before the new tool is on: the dig
    // area's bar and the truck's capacity. It reads Current(), so NextSequence calls it after
    // advancing the index.
    switch (Current()) {
        case StageTypes::Drill:
            digArea->SetIsActive(true);
            digArea->SetupFillBar();
            break;
        case StageTypes::Scoop:
            if (truckScoop)
                if (auto* c = truckScoop->GetComponent<Container>()) c->Setup(containerCapacity);
            break;
        case StageTypes::Scoop2:
            if (truckScoop2)
                if (auto* c = truckScoop2->GetComponent<Container>()) c->Setup(containerCapacity2);
            break;
        // These kinds have nothing to prepare this early; their whole set-up is in
        // NewHandRequrementAfterSet.
        case StageTypes::Magnet:
        case StageTypes::Hilti:
        case StageTypes::Concrate:
        case StageTypes::Crane:
        case StageTypes::Magnet2:
        case StageTypes::Magnet3:
            break;
        default:
            BadKind(Current());
    }
}

// Needs the scoop to be the selected tool already, because the tool is reset and then handed to
// both the area's fill bar and the drop zone. The area and the drop zone must be wired; the truck
// may be absent.
void StageManager::SetupScoopStage(CollectArea* area, TruckAnimation* truck, float angle) {
    HandDefault* tool = Tool();
    if (tool) tool->Reset();
    area->SetupFillBar(tool);
    area->CalculateArea();
    if (truck) StartSequence(truck->SetTruckToPickUpPositionCoroutine());
    SetTargetAngle(angle);
    dropZone->Setup(tool);
}

// Shared by the three magnet stages and the crane. The handler must be wired, while the outline
// and the truck may be null.
void StageManager::SetupObjectsStage(eng::OutlineEffect* outline, MovableObjectHandler* handler, float angle,
                                     TruckAnimation* truck) {
    HideBarBackground();
    if (outline) outline->SetEnabled(true);
    handler->Setup();
    SetTargetAngle(angle);
    if (truck) StartSequence(truck->SetTruckToPickUpPositionCoroutine());
}

// Second half of the set-up, for what depends on the stage's tool being in place. The numbered
// stage kinds run the same steps on their own site, truck and angle.
void StageManager::NewHandRequrementAfterSet() {
    switch (Current()) {
        case StageTypes::Drill:
            digArea->SetIsActive(true);
            SetTargetAngle(mainShaftAngleDrill);
            break;
        case StageTypes::Scoop: SetupScoopStage(collectArea.get(), truckScoop.get(), mainShaftAngleScoop); break;
        case StageTypes::Scoop2: SetupScoopStage(collectArea2.get(), truckScoop2.get(), mainShaftAngleScoop2); break;
        case StageTypes::Magnet:
            SetupObjectsStage(outlineEffectCrane.get(), movableObjectHandler.get(), mainShaftAngleMagnet, truckMagnet.get());
            break;
        case StageTypes::Magnet2:
            SetupObjectsStage(outlineEffectCrane2.get(), movableObjectHandler2.get(), mainShaftAngleMagnet2,
                              truckMagnet2.get());
            break;
        case StageTypes::Magnet3:
            SetupObjectsStage(outlineEffectCrane3.get(), movableObjectHandler3.get(), mainShaftAngleMagnet3,
                              truckMagnet3.get());
            break;
        case StageTypes::Crane:
            // The crane works on the first magnet's outline and objects handler, but with a fixed
            // angle of -70 and no truck.
            SetupObjectsStage(outlineEffectCrane.get(), movableObjectHandler.get(), kCraneAngle, nullptr);
            break;
        case StageTypes::Hilti:
            shatterToolManager->Setup();
            if (outlineEffect) outlineEffect->SetEnabled(true);
            SetTargetAngle(mainShaftAngleHilti);
            break;
        case StageTypes::Concrate:
            concrateAreaManager->Setup();
            SetTargetAngle(mainShaftAngleConcrate);
            break;
        default:
            BadKind(Current());
    }
}

// ---------------------------------------------------------------- teardown

void StageManager::TearDownScoopStage(TruckAnimation* truck, CollectArea* area) {
    if (truck) {
        StartSequence(truck->SetTruckToLoadPositionCoroutine());
        truck->RealeseFillBar();
    }
    // Told while the scoop is still selected; the change to the next tool starts after this
    // teardown has returned.
    if (HandDefault* tool = Tool()) tool->PrepareToChange();
    area->SetIsActive(false);
    area->RealeseFillBar();
    // Switches off the whole area object, and the scoop set-up does not switch it on again. That
    // is why WiringProblems reports a second stage on the same site.
    area->gameObject()->SetActive(false);
    dropZone->Realese();
}

void StageManager::TearDownObjectsStage(eng::OutlineEffect* outline, TruckAnimation* truck,
                                        MovableObjectHandler* handler) {
    if (outline) outline->SetEnabled(false);
    StopTool();
    if (truck) StartSequence(truck->SetTruckToLoadPositionCoroutine());
    handler->Realese();
}

void StageManager::CompleteSequence(StageTypes type) {
    // Tested before OnStageEnd is raised, so a bad kind throws before listeners hear of an ending.
    // The unsigned cast turns negative values into large ones, which fail the test too.
    if (static_cast<uint32_t>(type) > static_cast<uint32_t>(StageTypes::Magnet3)) BadKind(type);
    OnStageEnd.Raise();
    switch (type) {
        case StageTypes::Drill:
            digArea->SetIsActive(false);
            digArea->RealeseFillBar();
            digArea->gameObject()->SetActive(false);
            StopTool();
            break;
        case StageTypes::Scoop: TearDownScoopStage(truckScoop.get(), collectArea.get()); break;
        case StageTypes::Scoop2: TearDownScoopStage(truckScoop2.get(), collectArea2.get()); break;
        case StageTypes::Magnet:
            TearDownObjectsStage(outlineEffectCrane.get(), truckMagnet.get(), movableObjectHandler.get());
            break;
        case StageTypes::Magnet2:
            TearDownObjectsStage(outlineEffectCrane2.get(), truckMagnet2.get(), movableObjectHandler2.get());
            break;
        case StageTypes::Magnet3:
            TearDownObjectsStage(outlineEffectCrane3.get(), truckMagnet3.get(), movableObjectHandler3.get());
            break;
        case StageTypes::Hilti:
            if (outlineEffect) outlineEffect->SetEnabled(false);
            StopTool();
            if (HandDefault* tool = Tool()) tool->Reset();
            break;
        case StageTypes::Concrate:
            StopTool();
            concrateAreaManager->Realese();
            break;
        case StageTypes::Crane:
            // The claw's objects handler stays armed.
            if (outlineEffectCrane) outlineEffectCrane->SetEnabled(false);
            StopTool();
            break;
    }
}

// ---------------------------------------------------------------- stage flow

void StageManager::NextSequence() {
    // Teardown needs the finished stage and its tool, so it runs before the index moves and before
    // the tool change begins.
    CompleteSequence(Current());
    currentIndex += 1;
    // The end camera stays until CompleteNewHandSequence switches back to the game camera.
    if (CameraController* cameras = CameraController::Instance()) cameras->SetActiveGameEndCamera();
    HideBarBackground();
    if (UIManager* ui = Ui()) Show(ui->LevelBar(), false);
    // After the last stage there is no tool to change to, so the success step is called directly
    // instead of through the tool change's callback.
    if (pastEnd()) {
        SuccesSqquence();
        return;
    }
    if (diggerInput) diggerInput->StartNewHandSequence(Current(), eng::Action::Bind(this, &StageManager::SuccesSqquence));
    // Runs as soon as the tool change has been started, without waiting for its callback.
    HandRequrementSetter();
}

void StageManager::SuccesSqquence() {
    UIManager* ui = Ui();
    if (ui) ui->SuccesGame();
    // Zone finished: moving "SceneIndex" from 1 to 2 makes the next load choose zone 2, which
    // covers levels 6 to 10. Returning here also skips the save below, since the next zone begins
    // in its own scene.
    if (pastEnd()) {
        int next = PlayerPrefs::GetInt(ProgressKeys::SceneIndex, 1) + 1;
        eng::Log::Info(std::to_string(next));
        PlayerPrefs::SetInt(ProgressKeys::SceneIndex, next);
        return;
    }
    if (ui && ui->PrompText()) {
        Show(ui->PrompText(), true);
        ui->PrompText()->SetPrompText(Current());
    }
    if (ui && ui->ConstructionBar()) ui->ConstructionBar()->SetIconType(Current());
    // Saved between stages so that Start can restore the ground when play resumes at a later
    // stage. Debug runs neither load nor save.
    if (!isDebug)
        if (SceneSaver* saver = SceneSaver::Instance()) StartSequence(saver->SaveAsync());
}

// Continues after the success screen. OnStageStart is raised even when the zone is over, before
// the next scene is requested, so a listener cannot take it as proof that another stage follows.
void StageManager::CompleteNewHandSequence() {
    OnStageStart.Raise();
    UIManager* ui = Ui();
    if (pastEnd()) {
        if (ui) ui->LoadNextScene();
        return;
    }
    StartSequence(Helper::InvokeAction(
        [this] {
            // Both preferences are read when the 3 seconds are over. The guide needs level 1 in
            // zone 1, while the plain prompt appears for any stage.
            ShowTutorialPrompt(PlayerPrefs::GetInt(ProgressKeys::Level, 1) == 1 &&
                               PlayerPrefs::GetInt(ProgressKeys::SceneIndex, 1) == 1);
        },
        kTutorialDelayAfterContinue));
    if (ui && ui->LevelBar()) {
        Show(ui->LevelBar(), true);
        ui->LevelBar()->SetPrompText(Current());
    }
    if (ui && ui->ConstructionBar()) ui->ConstructionBar()->UpdateZoneDay();
    if (ui) Show(ui->PrompText(), false);
    if (diggerInput) diggerInput->ComplateNewHandSequence();
    // The lambda captures nothing and looks the camera controller up when it runs, so it copes
    // with the controller being gone by then.
    StartSequence(Helper::InvokeAction(
        [] {
            if (CameraController* cameras = CameraController::Instance()) cameras->SetActiveGameCamera();
        },
        kDiggerCameraDelay));
    // The tool's set-up from the first half is completed here, with Current() still the stage
    // whose prompt was just shown.
    NewHandRequrementAfterSet();
}

// RequiredSites repeats the site names registered here in its messages, so a renamed field has to
// be changed in both places.
ENG_COMPONENT(StageManager) {
    field("stageTypeses", &StageManager::stageTypeses, eng::FieldLimit::Items(1));
    field("digger", &StageManager::digger);
    field("isDebug", &StageManager::isDebug);
    field("startIndex", &StageManager::startIndex);
    field("digArea", &StageManager::digArea);
    field("mainShaftAngleDrill", &StageManager::mainShaftAngleDrill);
    field("truckScoop", &StageManager::truckScoop);
    field("containerCapacity", &StageManager::containerCapacity);
    field("collectArea", &StageManager::collectArea);
    field("mainShaftAngleScoop", &StageManager::mainShaftAngleScoop);
    field("dropZone", &StageManager::dropZone);
    field("truckScoop2", &StageManager::truckScoop2);
    field("containerCapacity2", &StageManager::containerCapacity2);
    field("collectArea2", &StageManager::collectArea2);
    field("mainShaftAngleScoop2", &StageManager::mainShaftAngleScoop2);
    field("outlineEffect", &StageManager::outlineEffect);
    field("shatterToolManager", &StageManager::shatterToolManager);
    field("mainShaftAngleHilti", &StageManager::mainShaftAngleHilti);
    field("outlineEffectCrane", &StageManager::outlineEffectCrane);
    field("movableObjectHandler", &StageManager::movableObjectHandler);
    field("mainShaftAngleMagnet", &StageManager::mainShaftAngleMagnet);
    field("truckMagnet", &StageManager::truckMagnet);
    field("concrateAreaManager", &StageManager::concrateAreaManager);
    field("mainShaftAngleConcrate", &StageManager::mainShaftAngleConcrate);
    field("outlineEffectCrane2", &StageManager::outlineEffectCrane2);
    field("movableObjectHandler2", &StageManager::movableObjectHandler2);
    field("mainShaftAngleMagnet2", &StageManager::mainShaftAngleMagnet2);
    field("truckMagnet2", &StageManager::truckMagnet2);
    field("outlineEffectCrane3", &StageManager::outlineEffectCrane3);
    field("movableObjectHandler3", &StageManager::movableObjectHandler3);
    field("mainShaftAngleMagnet3", &StageManager::mainShaftAngleMagnet3);
    field("truckMagnet3", &StageManager::truckMagnet3);
}

namespace {

// The order must match the slot numbers in StageTypeToIndex: its highest slot, 5, is the crane
// claw, the last of the six names.
const char* const kSlotNames[] = {"drill", "scoop", "magnet", "jackhammer", "concrete pourer", "crane claw"};

/// The site references a stage kind cannot run without, by field name.
std::vector<std::pair<const char*, bool>> RequiredSites(StageTypes type, bool digArea, bool collectArea, bool dropZone, bool collectArea2,
                                                        bool shatter, bool outline, bool handler, bool outlineCrane, bool handler2,
                                                        bool outlineCrane2, bool handler3, bool outlineCrane3, bool concrete) {
    // Pairs each field name with whether it is wired. Trucks are left out because the stage code
    // tests them for null and runs without them.
    switch (type) {
        case StageTypes::Drill: return {{"digArea", digArea}};
        case StageTypes::Scoop: return {{"collectArea", collectArea}, {"dropZone", dropZone}};
        case StageTypes::Scoop2: return {{"collectArea2", collectArea2}, {"dropZone", dropZone}};
        case StageTypes::Hilti: return {{"shatterToolManager", shatter}, {"outlineEffect", outline}};
        case StageTypes::Magnet:
        case StageTypes::Crane: return {{"movableObjectHandler", handler}, {"outlineEffectCrane", outlineCrane}};
        case StageTypes::Magnet2: return {{"movableObjectHandler2", handler2}, {"outlineEffectCrane2", outlineCrane2}};
        case StageTypes::Magnet3: return {{"movableObjectHandler3", handler3}, {"outlineEffectCrane3", outlineCrane3}};
        case StageTypes::Concrate: return {{"concrateAreaManager", concrete}};
    }
    // Reached for a value that is no stage kind, which then adds no missing-site messages.
    return {};
}

}  // namespace

// Collects problems instead of stopping at the first: a missing digger is reported and the stage
// list is still checked. An empty result means these checks found nothing.
std::vector<std::string> StageManager::WiringProblems() const {
    std::vector<std::string> out;
    if (!digger) {
        out.push_back("digger is not set: the stages have no rig");
    } else if (::Hand* hand = digger->GetComponentInChildren<::Hand>(true)) {
        // Counts over the expected names rather than the hand's own list, so a list of four tools
        // reports slots 4 and 5 as empty.
        for (size_t slot = 0; slot < std::size(kSlotNames); ++slot)
            if (slot >= hand->handList.size() || !hand->handList[slot])
                out.push_back(std::string("the rig's tool slot ") + std::to_string(slot) + " (" + kSlotNames[slot] + ") is empty");
    } else {
        out.push_back("digger '" + digger->gameObject()->name() + "' has no Hand for the tools");
    }
    std::vector<StageTypes> seen;
    for (size_t i = 0; i < stageTypeses.size(); ++i) {
        StageTypes type = stageTypeses[i];
        const char* name = eng::EnumInfoOf<StageTypes>().NameOf(static_cast<int>(type));
        const std::string stage = "stage " + std::to_string(i + 1) + " (" + (name ? name : "?") + ")";
        // A site serves one stage: the magnet and the crane claw share one objects handler.
        auto sharesSite = [type](StageTypes before) {
            auto lifting = [](StageTypes t) { return t == StageTypes::Magnet || t == StageTypes::Crane; };
            return before == type || (lifting(before) && lifting(type));
        };
        // Adds one message for each earlier stage that clashes: for Magnet, Crane, Magnet the
        // second stage gets one and the third gets two.
        for (StageTypes before : seen)
            if (sharesSite(before)) out.push_back(stage + " shares its site with an earlier stage, which has used it up");
        seen.push_back(type);
        for (auto [field, set] : RequiredSites(type, bool(digArea), bool(collectArea), bool(dropZone), bool(collectArea2), bool(shatterToolManager),
                                               bool(outlineEffect), bool(movableObjectHandler), bool(outlineEffectCrane),
                                               bool(movableObjectHandler2), bool(outlineEffectCrane2), bool(movableObjectHandler3),
                                               bool(outlineEffectCrane3), bool(concrateAreaManager)))
            if (!set) out.push_back(stage + " needs " + field + ": its site is not wired to the sequencer");
    }
    return out;
}
