#pragma once

// The menu's stage list. Default until the menu is built: no stage list to rebuild.
class StagesManager {
public:
    static void InitializeStagesAfterLevelUp();
    static int DefaultCallCount;  // what the default received, for the tests of its callers
};
