/*
 * Gives the shell tests a running event system, a main menu to load, and helpers that find objects
 * by the end of their path. Find is the base of the others: TextOf reads through it and TapOn
 * turns its result into a tap on the screen.
 */
#pragma once
#include <string>

#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ShellObjects.h"
#include "shell/DialogPopup.h"
#include "shell/InGameNotificationManager.h"
#include "shell/LocalizationManager.h"
#include "shell/SoundManager.h"
#include "tests/support/EngineTest.h"

// A fresh shell: localization reloaded, volumes at their defaults, the event system on.
class ShellTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::EventSystem::Install();
        engine::Time::SetTimeScale(1);
    }
    void TearDown() override {
        // Time scale is global, so a test that paused the game must not hand that on to the next
        // one.
        engine::Time::SetTimeScale(1);
        EngineTest::TearDown();
    }

    // Loads the main menu with the long-lived shell objects, as a start would.
    void LoadMenu() {
        // The guard lets a test load the menu more than once without registering the scene again.
        if (!engine::SceneManager::HasScene("MainMenu")) {
            engine::SceneManager::RegisterScene("MainMenu", [](engine::Scene& scene) {
                AddShellObjects(scene);
                BuildMainMenuScene(scene);
            });
        }
        engine::SceneManager::LoadSceneNow("MainMenu");
        driver.Step();
    }

    // Matches the end of the full path, inactive objects included, and keeps the first match.
    // "Button/Label" would also fit "SettingsButton/Label", so give enough of the path to be
    // unique.
    static engine::GameObject* Find(const std::string& path) {
        engine::GameObject* found = nullptr;
        for (auto* scene : engine::SceneManager::AllLoadedScenes()) {
            for (auto& root : scene->roots()) {
                root->VisitHierarchy(true, [&](const engine::GameObject& go) {
                    if (!found && PathOf(go).ends_with(path)) {
                        found = const_cast<engine::GameObject*>(&go);
                    }
                });
            }
        }
        return found;
    }
    static std::string PathOf(const engine::GameObject& go) {
        return go.parent() ? PathOf(*go.parent()) + "/" + go.name() : go.name();
    }
    static std::string TextOf(const std::string& path) {
        auto* go = Find(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    // Taps the centre of the object's rectangle.
    void TapOn(const std::string& path) {
        auto* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        driver.Tap(go->GetComponent<engine::RectTransform>()->screenRect().Center());
    }
};
