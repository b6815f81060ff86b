#pragma once
#include "engine/Math.h"

// The main menu's header. Default until the menu is built: no header (Instance stays null).
class MainMenuHeaderManager {
public:
    static MainMenuHeaderManager* Instance;
    void UpdateResources();
    void UpdateXP();
    void PlayCoinParticlesAnimation(engine::Vector3 from);
    void PlayGemParticlesAnimation(engine::Vector3 from);
    void MoveUp();
};
