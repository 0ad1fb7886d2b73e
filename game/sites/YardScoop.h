#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class CollectedClay;
class Scoop;

/// The yard's bucket: its visible load of clay is emptied each time the bucket
/// has opened and tipped it out, so that every scoop of the free-dig yard
/// carries clay again (the zones' stages keep the load the bucket has shown).
class YardScoop : public eng::Behaviour {
    ENG_REFLECTED(YardScoop);

public:
    /// The bucket; found in the scene on the first frame when not set.
    eng::Ref<Scoop> scoop;

    void Start() override;
    void OnDestroy() override;

private:
    void OnSwitched(bool shut);
    static void FreeDroppedRocks(CollectedClay& clay);
};
