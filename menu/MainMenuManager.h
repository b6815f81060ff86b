#pragma once

// The main menu. Default until the menu is built: no menu manager (Instance stays null).
class MainMenuManager {
public:
    static inline MainMenuManager* Instance = nullptr;
    void EnableMenuUI() {}
};
