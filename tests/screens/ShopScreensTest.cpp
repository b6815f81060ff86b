// The shop's coin and gem pages with the longest prices the server may send (eight digits
// with their group separators), its bundle popup and the store's confirmation card, drawn in
// both languages and checked for what a player would notice.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "scenes/SceneRegistry.h"
#include "scenes/ShellObjects.h"
#include "shell/LocalizationManager.h"
#include "shop/ShopBundlePopup.h"
#include "shop/ShopManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "tests/support/game/SeenTutorials.h"
#include "tests/screens/LayoutCheck.h"
#include "tests/support/EngineTest.h"

namespace M = Pelmora::Models;

namespace {

// Fills the shop with made-up bundles, loads the menu once, then goes through both languages on
// that same scene: coin page, gem page, bundle popup. Each is opened, given time to settle, handed
// to Look for its picture and layout check, and closed again. Because the scene is not reloaded
// between languages, whatever a pass leaves open would still be there in the next. The bundle list
// is static state, set in SetUp and cleared in TearDown.
class ShopScreensTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameplayConfigsManager::Initialize();
        GameplayProgressManager::Initialize();
        GeneralResourcesManager::Initialize(4200, 35);
        LevelUpManager::Initialize(4, 10);
        // The stages' tutorials seen: each popup is drawn on its own, not under a running one.
        testsupport::MarkMenuTutorialsSeen();
        GameplayActionsManager::Initialize();
        RegisterAllScenes();
        outputs = PELMORA_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(outputs);
        // One discounted bundle with a title for the popup, then a low and a high price for each
        // page. 99999999 is the largest eight-digit price, and 88888888 tries the same length with
        // another digit.
        ShopManager::ShopBundles = std::vector<M::PlayerShopBundle>{
            Bundle(M::BundleType::SpecialPack, "special_pack_1", 30000, 1000, 25000000, 12500000, "ویژه", "Special"),
            Bundle(M::BundleType::CoinPack, "coin_pack_1", 1000, 0, 25000, 25000),
            Bundle(M::BundleType::CoinPack, "coin_pack_2", 120000, 0, 99999999, 99999999),
            Bundle(M::BundleType::GemPack, "gem_pack_1", 0, 100, 1500000, 1500000),
            Bundle(M::BundleType::GemPack, "gem_pack_2", 0, 9000, 88888888, 88888888)};
    }
    void TearDown() override {
        // ShopBundles is static and outlives the fixture, so without the reset the next test in
        // this process would start with these bundles.
        ShopManager::ShopBundles.reset();
        EngineTest::TearDown();
    }
    // Builds a bundle from plain numbers. The title is set only when titleFa is given, so a
    // titleEn on its own would be dropped.
    static M::PlayerShopBundle Bundle(M::BundleType type, const std::string& sku, int coin, int gem, int real,
                                      int sale, const std::string& titleFa = "", const std::string& titleEn = "") {
        M::ShopBundle b;
        b.BundleType = type;
        b.SKU = sku;
        b.Coin = coin;
        b.Gem = gem;
        b.RealPrice = real;
        b.SalePrice = sale;
        // A flat 50 whenever the real price is above the sale price, not worked out from the two.
        // It fits the special pack, where 25000000 falls to 12500000; the other bundles have equal
        // prices and get 0.
        b.DiscountPercent = real > sale ? 50 : 0;
        if (!titleFa.empty()) {
            b.Title = M::LocalizedText{titleFa, titleEn};
        }
        return {b, std::nullopt};
    }
    // Takes the file's suffix from the current language, so SetLanguage must come first:
    // "shop-coins" becomes shop-coins-fa.png at index 0. The picture is saved before the layout
    // check, so it is there to look at when that check fails.
    void Look(const std::string& name) {
        const std::string file = name + (LocalizationManager::CurrentLanguageIndex() == 0 ? "-fa" : "-en") + ".png";
        EXPECT_TRUE(layout.SavePng((outputs / file).string()));
        screens::ExpectLayoutOk(layout, name);
    }
    std::filesystem::path outputs;
    screens::LayoutCheck layout;
};

TEST_F(ShopScreensTest, ThePagesWithTheLongestPricesAndTheBundlePopup) {
    engine::SceneManager::LoadSceneNow("MainMenu");
    AddShellObjects(*engine::SceneManager::SceneForNewObjects());
    for (int language : {0, 1}) {
        LocalizationManager::SetLanguage(language);
        // Runs after every language switch as well as after the first load, so the pages are
        // opened only once the menu has had time to settle.
        driver.StepSeconds(3.5f);
        ASSERT_NE(ShopManager::Instance, nullptr);
        for (int page : {ShopManager::CoinPage, ShopManager::GemPage}) {
            // As the shop button does once the player is signed in to the server.
            ShopManager::Instance->InitializeShopBundles();
            ShopManager::Instance->_shopPopup->EnablePopup();
            ShopManager::Instance->OpenShopWithPage(page);
            driver.StepSeconds(1.5f);
            Look(page == ShopManager::CoinPage ? "shop-coins" : "shop-gems");
            // Every price shown on one line: the longest fits its label.
            for (auto* text : ShopManager::Instance->gameObject().GetComponentsInChildren<engine::Text>(true)) {
                // The search also returns texts on inactive objects, so the activeInHierarchy test
                // limits the check to prices on show. What is checked is the label's wordWrapping
                // flag, not a measured width, and a failure prints the price's text.
                if (text->gameObject().name() == "Price" && text->gameObject().activeInHierarchy()) {
                    EXPECT_FALSE(text->wordWrapping) << text->text;
                }
            }
            // Closed after each page, so the gem page starts from a closed shop just as the coin
            // page did, and the bundle popup is not drawn over an open one.
            ShopManager::Instance->_shopPopup->DisablePopup();
            driver.StepSeconds(0.8f);
        }
        // Passes the same list again, this time with the special pack's SKU, the one bundle with a
        // title and a discount. The picture taken a second later is the bundle popup's.
        ShopManager::SetShopData(ShopManager::ShopBundles, std::string("special_pack_1"));
        driver.StepSeconds(1.0f);
        Look("shop-bundle-popup");
        if (ShopManager::Instance->_shopBundlePopup) {
            ShopManager::Instance->_shopBundlePopup->_popup->DisablePopup();
        }
        // Lets the popup finish closing before the next pass changes the language on this same
        // scene.
        driver.StepSeconds(0.8f);
    }
}

} // namespace
