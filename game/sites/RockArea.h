#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "game/core/Singleton.h"

class CollactableRock;
namespace eng {
class GameObject;
}

/// The clay pile of a free-dig yard. Shortly after the start it remembers the
/// lumps lying in its volume as hidden copies, so the pile can be put back
/// however much of it was carried away.
class RockArea : public Singleton<RockArea> {
    ENG_REFLECTED(RockArea);

public:
    /// Seconds from the first frame to the snapshot.
    float saveTimer = 5.0f;

    void Start() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    /// Appends a hidden copy of every lump inside to the snapshot.
    void SaveRocks();
    /// Destroys the lumps inside and brings back a live copy of every lump of the snapshot.
    void RefillRocks();

    const std::vector<eng::Ref<CollactableRock>>& InsideRocks() const { return insideRocks; }
    const std::vector<eng::Ref<eng::GameObject>>& Snapshot() const { return rocks; }

private:
    eng::Sequence SaveAfterDelay();
    bool Inside(const CollactableRock* rock) const;

    std::vector<eng::Ref<CollactableRock>> insideRocks;
    std::vector<eng::Ref<eng::GameObject>> rocks;
};
