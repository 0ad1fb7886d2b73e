#include "game/ui/LeverText.h"

#include "game/ui/ToolCaption.h"

ENG_COMPONENT(LeverText) {
    field("onText", &LeverText::onText);
    field("offText", &LeverText::offText);
    field("onTexts", &LeverText::onTexts);
    field("offTexts", &LeverText::offTexts);
}

void LeverText::UpdateText(StageTypes type) {
    onText->text = ToolEntry(onTexts, type);
    offText->text = ToolEntry(offTexts, type);
}
