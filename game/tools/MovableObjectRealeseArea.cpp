/*
 * Looks up an area's outline and target pose once, on waking. The first child is the target, so
 * child order matters; without one, MovableObject refuses to place itself here.
 */
#include "game/tools/MovableObjectRealeseArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Outline.h"

ENG_COMPONENT(MovableObjectRealeseArea) {}

void MovableObjectRealeseArea::Awake() {
    outline_ = GetComponentInChildren<eng::Outline>();
    if (transform()->childCount() > 0) movableObjectTargetTransform = transform()->GetChild(0);
    else eng::Log::Warning("MovableObjectRealeseArea " + name() + " has no child to give the target pose", this);
}

void MovableObjectRealeseArea::SetOutline(eng::Outline* value) { outline_ = value; }
