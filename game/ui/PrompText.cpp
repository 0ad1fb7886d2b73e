/*
 * Writes the day caption for a stage; SetPrompText needs the label Awake looks up.
 */
#include "game/ui/PrompText.h"

#include "game/ui/ToolCaption.h"

ENG_COMPONENT(PrompText) { field("uiToolTexts", &PrompText::uiToolTexts); }

void PrompText::Awake() { caption_ = GetComponentInChildren<eng::Text>(); }

void PrompText::SetPrompText(StageTypes type) { caption_->text = DayCaption(ToolEntry(uiToolTexts, type)); }
