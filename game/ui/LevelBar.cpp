/*
 * Writes the stage's day caption into the text child; Awake must find it before SetPrompText runs.
 */
#include "game/ui/LevelBar.h"

#include "game/ui/ToolCaption.h"

ENG_COMPONENT(LevelBar) { field("uiToolTexts", &LevelBar::uiToolTexts); }

void LevelBar::Awake() { caption_ = GetComponentInChildren<eng::Text>(); }

void LevelBar::SetPrompText(StageTypes type) { caption_->text = DayCaption(ToolEntry(uiToolTexts, type)); }
