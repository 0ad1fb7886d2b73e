#pragma once

namespace Corvane::Games {

/// Marks a component as a player of levels.
class IPlayer {
public:
    virtual ~IPlayer() = default;
};

}  // namespace Corvane::Games
