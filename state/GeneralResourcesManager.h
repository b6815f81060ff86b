#pragma once

class GeneralResourcesManager {
public:
    static void Initialize();
};
