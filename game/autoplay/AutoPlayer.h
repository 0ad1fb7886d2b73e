#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/data/Reflect.h"
#include "game/autoplay/BotRig.h"
#include "game/flow/StageTypes.h"

class StagePlan;

/// The autoplay bot: plays the game from wherever the saved progress stands,
/// as a player would. It reads the scene (the HUD's panels, the rig, the
/// sites) and acts only through pointer presses and drags on the handles and
/// taps on the HUD's buttons. It keeps a table of the stages it played and
/// ends the run with a failure code, naming the stage, when one does not
/// finish within the limit.
class AutoPlayer : public eng::Behaviour {
    ENG_REFLECTED(AutoPlayer);

public:
    /// Exit code of a run in which a stage did not finish in time.
    static constexpr int kExitStageStuck = 4;

    struct Row {
        int zone = 0;         ///< "SceneIndex" while the stage ran
        int day = 0;          ///< "Level" while the stage ran
        int stage = 0;        ///< 1-based place in the zone
        std::string scene;    ///< the level scene's name
        StageTypes kind = StageTypes::Drill;
        float seconds = 0.0f; ///< game time from taking the handles to the success panel
        bool finished = false;
    };

    /// Creates the bot on an object that survives scene changes (the program's --autoplay).
    static AutoPlayer* Install(float stageLimitSeconds);
    /// 0, or kExitStageStuck once a stage ran out of time.
    static int ExitCode();
    /// The table of every stage played so far, one line a stage, with a heading.
    static std::string Table();
    static const std::vector<Row>& Rows();
    /// Forgets the table and the exit code (tests run several games in one process).
    static void ResetResults();

    void Start() override;
    void Update() override;

    float stageLimitSeconds = 120.0f;

private:
    eng::Sequence Play();
    eng::Sequence PlayScene();
    eng::Sequence Tap(eng::GameObject* button);
    eng::Sequence PlayStage();
    void Record(const Row& row);
    void GiveUp(const Row& row);

    BotRig rig_;
    std::unique_ptr<StagePlan> plan_;
    eng::Ref<eng::GameObject> hud_;
};
