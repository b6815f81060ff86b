#pragma once

// The main menu's header. Default until the menu is built: no header (Instance stays null).
class MainMenuHeaderManager {
public:
    static MainMenuHeaderManager* Instance;
    void UpdateResources();
    void UpdateXP();
};
