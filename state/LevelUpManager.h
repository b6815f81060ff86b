#pragma once

class LevelUpManager {
public:
    static void Initialize();
};
