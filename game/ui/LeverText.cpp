#include "game/ui/LeverText.h"

#include "game/ui/ToolCaption.h"

ENG_COMPONENT(LeverText) {
    field("onText", &LeverText::onText);
    field("offText", &LeverText::offText);
    field("onTexts", &LeverText::onTexts);
    field("offTexts", &LeverText::offTexts);
}

void LeverText::UpdateText(StageTypes type) {
    // A label the scene left out is skipped rather than written through a null reference.
    if (onText) onText->text = ToolEntry(onTexts, type);
    if (offText) offText->text = ToolEntry(offTexts, type);
}
