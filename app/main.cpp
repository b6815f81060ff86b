#include "engine/HeadlessDriver.h"
#include "engine/SceneManager.h"
#include "scenes/SceneRegistry.h"

int main() {
    RegisterAllScenes();
    engine::SceneManager::LoadSceneNow("Loading");
    engine::HeadlessDriver driver;
    driver.Step(10);
    return 0;
}
