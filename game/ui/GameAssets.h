#pragma once
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/data/Template.h"
#include "game/core/Singleton.h"

/// Designer-set particle templates shared by the scene's effects.
class GameAssets : public Singleton<GameAssets> {
    ENG_REFLECTED(GameAssets);

public:
    std::vector<eng::Template> Particles;
};
