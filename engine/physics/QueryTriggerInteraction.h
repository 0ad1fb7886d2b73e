#pragma once

namespace eng {

/// Whether a query hits trigger volumes.
enum class QueryTriggerInteraction {
    UseGlobal = 0,  ///< follow Physics::queriesHitTriggers()
    Ignore = 1,
    Collide = 2,
};

}  // namespace eng
