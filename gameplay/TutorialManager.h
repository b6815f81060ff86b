#pragma once
#include <string>
#include <vector>

// The tutorial engine. Default until the kitchen is built: no tutorial manager (Instance null).
class TutorialManager {
public:
    static TutorialManager* Instance;
    void ShowTutorial(const std::string& id);

    std::vector<std::string> defaultAskedIds;  // what the default received, for the tests of its callers
};
