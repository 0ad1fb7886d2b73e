#include "game/ui/TutorialPromp.h"

#include "engine/core/GameObject.h"
#include "game/ui/ToolCaption.h"

ENG_COMPONENT(TutorialPromp) { field("uiToolTexts", &TutorialPromp::uiToolTexts); }

// The caption sits on the prompt's first child (the bubble), not on the prompt itself.
void TutorialPromp::Awake() {
    if (transform()->childCount() > 0) caption_ = transform()->GetChild(0)->gameObject()->GetComponentInChildren<eng::Text>();
}

void TutorialPromp::SetPrompText(StageTypes type) { caption_->text = ToolEntry(uiToolTexts, type); }
