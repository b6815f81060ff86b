#pragma once
#include "engine/Component.h"

// Lets a stage scene's buttons play the current scene's button sounds.
class StageSoundManager : public engine::Component {
public:
    void PlayButtonSound();
    void PlayBackButtonSound();
};
