#pragma once
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

/// The box holding the spare tools: its first child (the lid) opens when a
/// stage ends and closes when the next one starts.
class HandsBox : public eng::Behaviour {
    ENG_REFLECTED(HandsBox);

public:
    void Start() override;
    void OnDestroy() override;

private:
    void Open();
    void Close();

    int startToken = 0;
    int endToken = 0;
};
