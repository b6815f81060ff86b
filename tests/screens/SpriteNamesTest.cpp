// Every sprite name the game's scenes draw has a picture: a manifest entry, a UI kit style
// or a PNG. The names come from the renderers and images of every scene as built, and from
// the components that swap pictures in later (food states, item levels, moods, lids,
// popup icons, digits, level stars, localized pictures).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>
#include <string>

#include "Models/Startup.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RawImage.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/sdl/SpriteLibrary.h"
#include "engine/sdl/SpriteManifest.h"
#include "gameplay/customers/CustomerSkin.h"
#include "gameplay/customers/CustomerSpotOrdersManager.h"
#include "gameplay/customers/Order.h"
#include "gameplay/kitchen/Cookable.h"
#include "gameplay/kitchen/GameplayItemOnDragSpriteHandler.h"
#include "gameplay/kitchen/GameplayItemSpriteSetter.h"
#include "gameplay/kitchen/TrashBin.h"
#include "gameplay/level/LevelFinishPopup.h"
#include "gameplay/level/LevelSelectionPopup.h"
#include "gameplay/level/LevelStartPopup.h"
#include "scenes/SceneRegistry.h"
#include "shell/DialogPopup.h"
#include "shell/InGameNotificationManager.h"
#include "shell/LocalizeImage.h"
#include "shell/LocalizeSpriteRenderer.h"
#include "shell/RewardPopup.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Sprite name -> where it was first seen ("<scene>: <object path>").
using NameSites = std::map<std::string, std::string>;

std::string PathOf(const GameObject& go) {
    std::string path = go.name();
    for (const GameObject* p = go.parent(); p; p = p->parent()) {
        path = p->name() + "/" + path;
    }
    return path;
}

void Add(NameSites& names, const std::string& name, const std::string& site) {
    if (!name.empty()) {
        names.emplace(name, site);
    }
}

void AddAll(NameSites& names, const std::vector<std::string>& list, const std::string& site) {
    for (const auto& name : list) {
        Add(names, name, site);
    }
}

void CollectObject(NameSites& names, const std::string& scene, GameObject& go) {
    const std::string site = scene + ": " + PathOf(go);
    for (auto* r : go.GetComponents<SpriteRenderer>()) {
        Add(names, r->sprite, site);
    }
    for (auto* i : go.GetComponents<Image>()) {
        Add(names, i->sprite, site);
    }
    for (auto* i : go.GetComponents<RawImage>()) {
        Add(names, i->texture, site);
    }
    if (auto* c = go.GetComponent<Cookable>()) {
        // The food states' pictures are set by the cooking events' listeners.
        auto* renderer = go.GetComponent<SpriteRenderer>();
        for (Event<>* e : {&c->_onRawEvent, &c->_onReadyEvent, &c->_onBurntEvent}) {
            e->Invoke();
            if (renderer) {
                Add(names, renderer->sprite, site);
            }
        }
    }
    if (auto* s = go.GetComponent<GameplayItemSpriteSetter>()) {
        AddAll(names, s->_spritesPerLevel, site);
    }
    if (auto* s = go.GetComponent<GameplayItemOnDragSpriteHandler>()) {
        AddAll(names, s->_spritesPerLevel, site);
    }
    if (auto* s = go.GetComponent<CustomerSkin>()) {
        AddAll(names, {s->_happyMoodSprite, s->_normalMoodSprite, s->_sadMoodSprite, s->_angryMoodSprite}, site);
    }
    if (auto* s = go.GetComponent<TrashBin>()) {
        AddAll(names, {s->_closedLidSprite, s->_openLidSprite}, site);
    }
    if (auto* s = go.GetComponent<LevelFinishPopup>()) {
        AddAll(names, {s->_popupBGLevelWinSprite, s->_popupBGLevelLoseSprite}, site);
    }
    if (auto* s = go.GetComponent<LevelSelectionPopup>()) {
        AddAll(names,
               {s->_levelLockedSprite, s->_level0StarSprite, s->_level1StarSprite, s->_level2StarSprite,
                s->_level3StarSprite},
               site);
    }
    if (auto* s = go.GetComponent<LevelStartPopup>()) {
        AddAll(names, s->_levelNumberDigitSprites, site);
    }
    if (auto* s = go.GetComponent<RewardPopup>()) {
        AddAll(names,
               {s->_giftBoxIconSprite, s->_levelUpIconSprite, s->_welcomeBackRewardIconSprite,
                s->_foodFestivalIconSprite},
               site);
    }
    if (auto* s = go.GetComponent<DialogPopup>()) {
        AddAll(names,
               {s->_zividuVidodIconSprite, s->_updateIconSprite, s->_quitIconSprite, s->_giftBoxIconSprite,
                s->_internetIconSprite, s->_gemIconSprite, s->_coinIconSprite},
               site);
    }
    if (auto* s = go.GetComponent<InGameNotificationManager>()) {
        AddAll(names, {s->_restaurantItemUpgradeIconSprite, s->_achievementIconSprite}, site);
    }
    if (auto* s = go.GetComponent<CustomerSpotOrdersManager>()) {
        // Order pictures are built when an order comes: build each template once.
        for (const auto& prefab : s->_orderPrefabs) {
            // Goes with the scene when the next one loads.
            GameObject* holder = GameObject::Create("OrderTemplates");
            if (Order* order = prefab.Build ? prefab.Build(holder) : nullptr) {
                order->gameObject().VisitHierarchy(true, [&](const GameObject& part) {
                    for (auto* r : part.GetComponents<SpriteRenderer>()) {
                        Add(names, r->sprite, site + " order " + prefab.BaseFoodName);
                    }
                });
            }
        }
    }
    if (auto* s = go.GetComponent<LocalizeImage>()) {
        AddAll(names, s->_localizedValues, site);
    }
    if (auto* s = go.GetComponent<LocalizeSpriteRenderer>()) {
        AddAll(names, s->_localizedValues, site);
    }
}

void CollectLoaded(NameSites& names, const std::string& scene) {
    // All objects first: collecting builds (and drops) order pictures as new roots.
    std::vector<Ref<GameObject>> objects;
    for (Scene* loaded : SceneManager::AllLoadedScenes()) {
        for (auto& root : loaded->roots()) {
            root->VisitHierarchy(true, [&](const GameObject& go) {
                objects.emplace_back(const_cast<GameObject*>(&go));
            });
        }
    }
    for (auto& go : objects) {
        if (go) {
            CollectObject(names, scene, *go);
        }
    }
}

class SpriteNamesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Pelmora::Models::Startup::Initialize();
        RegisterAllScenes();
    }
};

TEST_F(SpriteNamesTest, EveryNameTheScenesDrawHasAPicture) {
    NameSites names;
    int built = 0;
    for (int index = 0;; ++index) {
        std::string scene = SceneManager::NameOfBuildIndex(index);
        if (scene.empty()) {
            break;
        }
        SceneManager::LoadSceneNow(scene);
        CollectLoaded(names, scene);
        ++built;
    }
    EXPECT_GE(built, 10) << "every registered scene was built";
    // Well over a hundred pictures: foods in their states, customers, stations, icons, panels.
    EXPECT_GT(names.size(), 150u);
    const auto& manifest = sdl::SpriteManifest::Packaged();
    for (const auto& [name, site] : names) {
        EXPECT_TRUE(manifest.Resolves(name)) << "no picture for sprite \"" << name << "\" (" << site << ")";
    }
}

// The stage pages build a cell per item of the stage's upgrade file when they open, with the
// item's own name as its picture: every restaurant item, equipment and food there has one.
TEST_F(SpriteNamesTest, EveryItemOfTheUpgradeFilesHasAPicture) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(Application::assetsPath()) / "AssetBundles";
    const auto& manifest = sdl::SpriteManifest::Packaged();
    int files = 0;
    size_t items = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file() || file.size() < 13 || file.substr(file.size() - 13) != "upgrades.json") {
            continue;
        }
        ++files;
        std::ifstream in(entry.path());
        const auto upgrades = nlohmann::json::parse(in);
        for (const char* list : {"restaurant", "kitchenEquipment", "food"}) {
            for (const auto& item : upgrades.at(list)) {
                const std::string name = item.at("name").get<std::string>();
                ++items;
                EXPECT_TRUE(manifest.Resolves(name)) << "no picture for " << list << " item \"" << name << "\" ("
                                                     << file << ")";
            }
        }
    }
    EXPECT_EQ(files, 4) << "one upgrade file per stage";
    EXPECT_GT(items, 60u);
}

TEST_F(SpriteNamesTest, TheManifestParsesItsPartsAndRefusesUnknownNames) {
    const auto& manifest = sdl::SpriteManifest::Packaged();
    EXPECT_FALSE(manifest.Resolves("NoSuchSpriteAnywhere"));
    EXPECT_FALSE(manifest.Resolves("../sprites"));
    // A food and its states: the raw and burnt looks tint the cooked emoji.
    const auto* cooked = manifest.FindEntry("KababKoobidehCooked");
    const auto* burnt = manifest.FindEntry("KababKoobidehBurnt");
    ASSERT_TRUE(cooked && burnt);
    ASSERT_FALSE(burnt->layers.empty());
    bool tinted = false;
    for (const auto& layer : burnt->layers) {
        tinted = tinted || layer.tint == "burnt";
    }
    EXPECT_TRUE(tinted);
    // Panels come from the kit.
    const auto* panel = manifest.FindStyle("PopupPanel");
    ASSERT_TRUE(panel);
    EXPECT_GT(panel->radius, 0);
    EXPECT_GT(panel->borderWidth, 0);
    // Customers take their clothes colour into the body only.
    const auto* customer = manifest.FindEntry("CustomerLady");
    ASSERT_TRUE(customer);
    EXPECT_TRUE(customer->recolor);
    EXPECT_EQ(sdl::SpriteManifest::ParseColor("#ff8000"), (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_FALSE(sdl::SpriteManifest::ParseColor("ff8000").has_value());
    EXPECT_FALSE(sdl::SpriteManifest::ParseColor("#ff80zz").has_value());
}

} // namespace
