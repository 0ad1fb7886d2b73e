/*
 * Registers the trigger relay, whose callbacks are assigned from code.
 */
#include "game/sites/TriggerTarget.h"

ENG_COMPONENT(TriggerTarget) {}
