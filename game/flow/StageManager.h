#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "game/core/Singleton.h"
#include "game/flow/StageTypes.h"

class CollectArea;
class ConcrateAreaManager;
class DigArea;
class Digger;
class DropZone;
class HandDefault;
class MovableObjectHandler;
class ShaaterToolManager;
class SimpleDiggerInput;
class TruckAnimation;
namespace eng {
class OutlineEffect;
}
namespace Corvane::Games::Managers {
class UIManager;
}

/// The level scene's stage sequencer: walks the scene's stage list, mounts the
/// right tool, arms each stage's work site, listens for its completion, tears
/// the site down, drives the rig's tool change, records the completed level
/// and saves the terrain, and after the last stage asks for the next scene.
class StageManager : public Singleton<StageManager> {
    ENG_REFLECTED(StageManager);

public:
    /// Tool slot of a stage kind (0 drill, 1 scoop, 2 magnet, 3 jackhammer,
    /// 4 concrete pourer, 5 crane claw): the index into every per-tool list.
    /// Throws eng::ArgumentOutOfRangeException naming "type" for other values.
    static int StageTypeToIndex(StageTypes type);

    /// Raised when a stage is torn down.
    eng::Event<> OnStageEnd;
    /// Raised when the player continues to the next stage.
    eng::Event<> OnStageStart;

    /// Closes the current stage and moves on (2 s after the bar completes, or
    /// when the objects handler has placed its last object).
    void NextSequence();
    /// Tears down the site of stage kind `type`.
    void CompleteSequence(StageTypes type);
    /// Records the completed stage; the input driver calls it after the park sequence.
    void SuccesSqquence();
    /// Starts the next stage once the player continues.
    void CompleteNewHandSequence();

    int CurrentIndex() const { return currentIndex; }
    int StartIndex() const { return startIndex; }
    const std::vector<StageTypes>& Stages() const { return stageTypeses; }
    bool pastEnd() const { return currentIndex >= static_cast<int>(stageTypeses.size()); }
    /// What the scene's designer left out for the stages to run, one text a problem
    /// (a stage's site not wired, a tool slot of the rig empty); empty when all is there.
    std::vector<std::string> WiringProblems() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HandRequrementSetter();
    void NewHandRequrementAfterSet();
    StageTypes Current() const { return stageTypeses[currentIndex]; }
    HandDefault* Tool() const;
    Corvane::Games::Managers::UIManager* Ui() const;
    void StopTool();
    void HideBarBackground();
    void ShowTutorialPrompt(bool withGuide);
    void SetupObjectsStage(eng::OutlineEffect* outline, MovableObjectHandler* handler, float angle, TruckAnimation* truck);
    void TearDownObjectsStage(eng::OutlineEffect* outline, TruckAnimation* truck, MovableObjectHandler* handler);
    void SetupScoopStage(CollectArea* area, TruckAnimation* truck, float angle);
    void TearDownScoopStage(TruckAnimation* truck, CollectArea* area);
    void SetTargetAngle(float angle);

    std::vector<StageTypes> stageTypeses;
    eng::Ref<Digger> digger;
    eng::Ref<SimpleDiggerInput> diggerInput;
    int currentIndex = -1;
    bool isDebug = false;
    int startIndex = 0;
    eng::Ref<DigArea> digArea;
    float mainShaftAngleDrill = -70.0f;
    eng::Ref<TruckAnimation> truckScoop;
    int containerCapacity = 80;
    eng::Ref<CollectArea> collectArea;
    float mainShaftAngleScoop = -70.0f;
    eng::Ref<DropZone> dropZone;
    eng::Ref<TruckAnimation> truckScoop2;
    int containerCapacity2 = 40;
    eng::Ref<CollectArea> collectArea2;
    float mainShaftAngleScoop2 = -70.0f;
    eng::Ref<eng::OutlineEffect> outlineEffect;
    eng::Ref<ShaaterToolManager> shatterToolManager;
    float mainShaftAngleHilti = -70.0f;
    eng::Ref<eng::OutlineEffect> outlineEffectCrane;
    eng::Ref<MovableObjectHandler> movableObjectHandler;
    float mainShaftAngleMagnet = -70.0f;
    eng::Ref<TruckAnimation> truckMagnet;
    eng::Ref<ConcrateAreaManager> concrateAreaManager;
    float mainShaftAngleConcrate = -70.0f;
    eng::Ref<eng::OutlineEffect> outlineEffectCrane2;
    eng::Ref<MovableObjectHandler> movableObjectHandler2;
    float mainShaftAngleMagnet2 = -70.0f;
    eng::Ref<TruckAnimation> truckMagnet2;
    eng::Ref<eng::OutlineEffect> outlineEffectCrane3;
    eng::Ref<MovableObjectHandler> movableObjectHandler3;
    float mainShaftAngleMagnet3 = -70.0f;
    eng::Ref<TruckAnimation> truckMagnet3;

    int fillBarToken_ = 0;
    int levelStartToken_ = 0;
};
