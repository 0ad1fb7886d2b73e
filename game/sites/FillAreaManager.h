#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "game/core/Singleton.h"

class FillArea;

/// Notices when every fill hole in the scene is complete, then switches to
/// the game-end view and tells the listeners.
class FillAreaManager : public Singleton<FillAreaManager> {
    ENG_REFLECTED(FillAreaManager);

public:
    /// Raised when the last hole completes.
    eng::Event<> OnComplateAllFillAreas;

    void Start() override;
    int RemainingCount() const { return totalFillAreaCount; }
    const std::vector<eng::Ref<FillArea>>& FillAreas() const { return _fillAreas; }

private:
    void OnComplate();

    std::vector<eng::Ref<FillArea>> _fillAreas;
    int totalFillAreaCount = 0;
};
