#pragma once

class GameplayConfigsManager {
public:
    static void Initialize();
};
