#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "game/core/Singleton.h"

class Container;

/// Watches the containers below it and reports when every one of them has
/// been filled, switching to the game-end view.
class ContainerManager : public Singleton<ContainerManager> {
    ENG_REFLECTED(ContainerManager);

public:
    /// Raised when the full reports reach the number of containers, and on every later report.
    eng::Event<> OnContainerFulled;

    void Awake() override;
    void Start() override;

    const std::vector<eng::Ref<Container>>& Containers() const { return containers; }
    int fullCount() const { return count; }

private:
    void OnAnyContainerFulled();

    std::vector<eng::Ref<Container>> containers;
    int count = 0;
};
