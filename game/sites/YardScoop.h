#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class CollectedClay;
class Scoop;
class UIDiggerInputController;

/// The yard's bucket: its visible load of clay is emptied each time the bucket
/// has opened and tipped it out, so that every scoop of the free-dig yard
/// carries clay again (the zones' stages keep the load the bucket has shown).
/// The vertical stick's status light tells the player when the load is full:
/// red and locked from then until the bucket has tipped it out.
class YardScoop : public eng::Behaviour {
    ENG_REFLECTED(YardScoop);

public:
    /// The bucket; found in the scene on the first frame when not set.
    eng::Ref<Scoop> scoop;
    /// The on-screen scheme whose status light shows the load; found when not set.
    eng::Ref<UIDiggerInputController> controller;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSwitched(bool shut);
    static void FreeDroppedRocks(CollectedClay& clay);

    bool showsFull = false;
};
