#pragma once

class GameplayActionsManager {
public:
    static void Initialize();
};
