#pragma once

class GameplayProgressManager {
public:
    static void Initialize();
};
