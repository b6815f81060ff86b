#include "gameplay/TutorialManager.h"

// Default: no tutorial manager exists.
TutorialManager* TutorialManager::Instance = nullptr;

// Default: no tutorial exists, so none is shown; the id is kept.
void TutorialManager::ShowTutorial(const std::string& id) { defaultAskedIds.push_back(id); }
