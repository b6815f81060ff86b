// The shop's pages and popups in the menu: cards, paging, the server's bundle popup, the
// overlay, and the ways into the shop.
#include <gtest/gtest.h>

#include "engine/Text.h"
#include "Networking/ServerConnection.h"
#include "Networking/ServerManager.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "menu/MainMenuManager.h"
#include "platform/IabBilling.h"
#include "shell/DialogPopup.h"
#include "shop/CoinPack.h"
#include "shop/GemPack.h"
#include "shop/PurchaseSuccessfullPopup.h"
#include "shop/ShopBundlePopup.h"
#include "engine/Log.h"
#include "shop/ShopManager.h"
#include "shop/ShopTab.h"
#include "shop/SpecialPack.h"
#include "state/GeneralResourcesManager.h"
#include "tests/shop/ShopTest.h"

namespace M = Pelmora::Models;

namespace {

class ShopPagesTest : public ShopTest {
protected:
    static ShopManager& Shop() { return *ShopManager::Instance; }
    // Builds a bundle without the server. Both prices are 1000, so there is no discount to show,
    // and leaving out `remained` makes the bundle unlimited.
    static M::PlayerShopBundle Bundle(M::BundleType type, const std::string& sku, int coin, int gem,
                                      std::optional<int> remained = std::nullopt) {
        M::ShopBundle b;
        b.BundleType = type;
        b.SKU = sku;
        b.Coin = coin;
        b.Gem = gem;
        b.SalePrice = b.RealPrice = 1000;
        return {b, remained};
    }
    // Gives one entry per card in the order of the list, with "-" for a hidden card, so a test
    // checks the position as well as the SKU. It reads the card's own flag, so cards on a page
    // that is not in view can be checked too.
    template <class Card> static std::vector<std::string> Shown(const std::vector<Card*>& cards) {
        std::vector<std::string> skus;
        for (auto* card : cards) skus.push_back(card->gameObject().activeSelf() ? card->Bundle().SKU.value_or("") : "-");
        return skus;
    }
};

TEST_F(ShopPagesTest, CoinCardsFillTheEndOfTheirListAndSpecialCardsItsStart) {
    StartGame(M::Market::CafeBazaar);
    // The list is replaced before the shop opens, as opening it fills the cards. Further down the
    // shop is already open, so `InitializeShopBundles` is called by hand.
    ShopManager::ShopBundles = std::vector<M::PlayerShopBundle>{
        Bundle(M::BundleType::CoinPack, "c1", 1, 0), Bundle(M::BundleType::CoinPack, "c2", 2, 0),
        Bundle(M::BundleType::CoinPack, "c3", 3, 0), Bundle(M::BundleType::SpecialPack, "s1", 1, 1)};
    OpenShop(ShopManager::CoinPage);
    EXPECT_EQ(Shown(Shop()._coinPacks), (std::vector<std::string>{"c1", "c2", "c3"}));
    // Fewer bundles than cards: the first cards stay hidden.
    ShopManager::ShopBundles = std::vector<M::PlayerShopBundle>{
        Bundle(M::BundleType::CoinPack, "c9", 9, 0), Bundle(M::BundleType::SpecialPack, "s1", 1, 1),
        Bundle(M::BundleType::SpecialPack, "s2", 2, 2)};
    Shop().InitializeShopBundles();
    // With three cards and one bundle the first two cards are skipped (3 - 1 = 2) and c9 lands on
    // the third. Special packs count from the first card, and the same two appear on both pages.
    EXPECT_EQ(Shown(Shop()._coinPacks), (std::vector<std::string>{"-", "-", "c9"}));
    EXPECT_EQ(Shown(Shop()._specialPacksInCoinPage), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(Shown(Shop()._specialPacksInGemPage), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(Shown(Shop()._gemPacks), (std::vector<std::string>{"-"}));
}

TEST_F(ShopPagesTest, ALimitedBundleLeavesTheShopWithItsLastPurchaseAndAnUnlimitedOneStays) {
    StartGame(M::Market::CafeBazaar);
    // A default outcome covers both purchases of this test.
    platform::IabBilling::CafeBazaar().SetDefaultPurchaseOutcome(platform::IabBilling::Outcome::Succeed);
    OpenShop(ShopManager::GemPage);
    BuyFromCard("GemPack");
    // The gem pack starts with one purchase left, so this grant brings it to zero and its card
    // must disappear.
    ASSERT_TRUE(Pump([] { return Gem() == GemAmount; }));
    EXPECT_EQ(Shown(Shop()._gemPacks), (std::vector<std::string>{"-"}));
    EXPECT_FALSE(ShopManager::FindBundle(GemSku, false));

    Tap("PurchaseSuccessfullPopup", "ClaimButton");
    PumpFrames(12);
    OpenShop(ShopManager::CoinPage);
    BuyFromCard("CoinPack");
    ASSERT_TRUE(Pump([] { return Coin() == CoinAmount; }));
    // The coin pack has no count at all, and it must still have none after the purchase: an absent
    // count means unlimited, not zero.
    auto coin = std::find_if(ShopManager::ShopBundles->begin(), ShopManager::ShopBundles->end(),
                             [](const auto& e) { return e.ShopBundle->SKU == CoinSku; });
    ASSERT_NE(coin, ShopManager::ShopBundles->end());
    EXPECT_FALSE(coin->RemainedPurchaseCount.has_value());
}

TEST_F(ShopPagesTest, PagesScrollWithinTheirRangeAndTheShopReopensOnTheLastPage) {
    StartGame(M::Market::CafeBazaar);
    OpenShop(ShopManager::CoinPage);
    // The row moves by 745 for each page: page 1 stands at 745 and page 2 at 1490.
    EXPECT_EQ(Shop()._pagesRow->anchoredPosition.x, 745);
    EXPECT_TRUE(Shop()._shopTabs[1]->IsEnabledTab());
    EXPECT_FALSE(Shop()._shopTabs[0]->IsEnabledTab());
    // Each arrow shows the icon of the page it leads to.
    EXPECT_TRUE(Shop()._rightPageButton->activeSelf());
    EXPECT_EQ(Shop()._rightPageButtonImage->sprite, Shop()._pageIcons[0]);
    EXPECT_EQ(Shop()._leftPageButtonImage->sprite, Shop()._pageIcons[2]);

    // The row moves to the right as the index grows, so the left arrow leads from page 1 to page 2
    // and the right arrow would lead to page 0.
    Tap("ShopPopup", "LeftArrow");
    // Frames are 0.05 s long, so 15 of them make 0.75 s and outlast the scroll.
    PumpFrames(15);  // the 0.5 s scroll
    EXPECT_EQ(Shop().CurrentPageIndex(), 2);
    EXPECT_FLOAT_EQ(Shop()._pagesRow->anchoredPosition.x, 1490);
    EXPECT_FALSE(Shop()._leftPageButton->activeSelf()) << "no page after the last";
    // Page 2 is already open and page 3 is past the end, so neither click may change the index.
    Shop().OnShopTabClick(2);
    Shop().OnShopTabClick(3);
    PumpFrames(15);
    EXPECT_EQ(Shop().CurrentPageIndex(), 2);

    Tap("ShopPopup", "Back");
    PumpFrames(12);
    // `OpenShop` would tap the coin or gem button, which lead to a page of their own. This button
    // leaves the shop on the page it was closed on.
    Tap("MainMenuHeader", "ShopButton");
    PumpFrames(12);
    EXPECT_TRUE(Shop()._shopPopup->IsActive());
    EXPECT_EQ(Shop().CurrentPageIndex(), 2);
}

TEST_F(ShopPagesTest, TheServersBundlePopupOpensOnTheMenuUnlessATutorialRuns) {
    StartGame(M::Market::CafeBazaar);
    ASSERT_TRUE(ShopManager::ShopBundles);
    // Works on a copy, so the special pack can be altered and handed back through `SetShopData` as
    // if the server had sent it.
    std::vector<M::PlayerShopBundle> bundles = *ShopManager::ShopBundles;
    // A special bundle without gems describes itself as a coin pack.
    bundles[2].ShopBundle->Gem = 0;
    ASSERT_NE(TutorialManager::Instance, nullptr);
    TutorialManager::Instance->ShowTutorial("Intro");
    ASSERT_TRUE(TutorialManager::Instance->IsTutorialActive());
    // The second argument is the SKU whose popup is to open. The same call is made again once the
    // tutorial is over, so the tutorial is the only difference between the two.
    ShopManager::SetShopData(bundles, std::string(SpecialSku));
    EXPECT_FALSE(Shop()._shopBundlePopup->_popup->IsActive());

    // The limit of five steps makes a tutorial that does not end fail the assertion below instead
    // of looping for ever.
    for (int step = 0; step < 5 && TutorialManager::Instance->IsTutorialActive(); ++step) {
        TutorialManager::Instance->AdvanceToTheNextStep();
        PumpFrames(3);
    }
    ASSERT_FALSE(TutorialManager::Instance->IsTutorialActive());
    ShopManager::SetShopData(bundles, std::string(SpecialSku));
    auto& popup = *Shop()._shopBundlePopup;
    EXPECT_TRUE(popup._popup->IsActive());
    EXPECT_FALSE(Shop()._shopPopup->IsActive()) << "the popup opens without the shop";
    // The key follows the contents and not the type: the bundle is still a `SpecialPack`, but with
    // 0 gems it is described as a coin pack.
    EXPECT_EQ(popup._descriptionTextLocalize->TextProperties.Key, "shop_bundle_popup_desciption_CoinPack");
    EXPECT_TRUE(popup._realPrice->activeSelf()) << "120000 struck beside 60000";
    EXPECT_FALSE(popup._gemPart->activeSelf());
    EXPECT_FALSE(popup._plusIcon->activeSelf());
    // Closes at once, without frames for an animation, so that the last check cannot see the popup
    // left over from the call before.
    popup._popup->DisablePopupWithoutTweening();
    ShopManager::SetShopData(bundles, std::string("no_such_sku"));
    EXPECT_FALSE(popup._popup->IsActive()) << "a SKU of no bundle opens nothing";
}

TEST_F(ShopPagesTest, TheBundlePopupSellsItsPackWithTheCardsPictures) {
    StartGame(M::Market::CafeBazaar);
    // A tutorial still running after the start would keep the bundle popup shut. Without one the
    // loop does nothing.
    for (int step = 0; step < 5 && TutorialManager::Instance->IsTutorialActive(); ++step) {
        TutorialManager::Instance->AdvanceToTheNextStep();
        PumpFrames(3);
    }
    ShopManager::SetShopData(ShopManager::ShopBundles, std::string(SpecialSku));
    auto& popup = *Shop()._shopBundlePopup;
    ASSERT_TRUE(popup._popup->IsActive());
    platform::IabBilling::CafeBazaar().ScriptPurchase(platform::IabBilling::Outcome::Succeed);
    Tap("ShopBundlePopup", "BuyButton");
    // 500 coins and 20 gems are the contents of the special pack in `Bundles()`. Waiting for both
    // shows that neither half of the grant is missing.
    ASSERT_TRUE(Pump([] { return Coin() == 500 && Gem() == 20; }));
    EXPECT_TRUE(engine::Log::Contains("Bought from ShopBundlePopup"));
    EXPECT_EQ(Finalizations().size(), 1u);
    EXPECT_EQ(Finalizations()[0].sku, SpecialSku);
    auto* success = Find("PurchaseSuccessfullPopup");
    ASSERT_NE(success, nullptr);
    auto* successPopup = success->GetComponent<PurchaseSuccessfullPopup>();
    EXPECT_EQ(successPopup->_titleTextLocalize->TextProperties.Key, "special_pack_purchase_successful_title");
    EXPECT_TRUE(successPopup->_plusIcon->activeSelf());
    // Compares the sprites themselves: the success popup must show the picture of the popup the
    // pack was bought from.
    EXPECT_EQ(successPopup->_coinRewardImage->sprite, popup._coinPackImage->sprite);
}

TEST_F(ShopPagesTest, TheNotEnoughDialogOpensTheShopOnThePageOfTheMissingCurrency) {
    StartGame(M::Market::CafeBazaar);
    for (int page : {ShopManager::GemPage, ShopManager::CoinPage}) {
        // The wallet starts empty, so 10 of one currency is already too much. Only the page's own
        // currency is asked for, which lets the dialog's button be tied to the right page.
        EXPECT_FALSE(GeneralResourcesManager::CheckHasEnoughResources(page == ShopManager::CoinPage ? 10 : 0,
                                                                       page == ShopManager::GemPage ? 10 : 0, true));
        ASSERT_TRUE(Pump([] { return !Dialog().first.empty(); }));
        DialogPopup::Instance->OnYesButtonClick();
        PumpFrames(12);
        EXPECT_TRUE(Shop()._shopPopup->IsActive());
        EXPECT_EQ(Shop().CurrentPageIndex(), page);
        // The shop is closed between the rounds, so that finding it open in the second round
        // proves a new opening.
        Tap("ShopPopup", "Back");
        PumpFrames(12);
    }
    // Over a stage's page, which hides the menu, the shop still shows.
    MainMenuManager::Instance->LoadStageScene(M::Stage::Tarvashi, M::OutroPage::Kitchen);
    // The stage scene takes frames to load, and the dialog must come up after it has hidden the
    // menu.
    ASSERT_TRUE(Pump([] { return MainMenuManager::Instance->IsStageSceneLoaded(); }));
    EXPECT_FALSE(GeneralResourcesManager::CheckHasEnoughResources(10, 0, true));
    ASSERT_TRUE(Pump([] { return !Dialog().first.empty(); }));
    DialogPopup::Instance->OnYesButtonClick();
    PumpFrames(12);
    // A popup can be active itself and still be invisible under a hidden parent, so this asks for
    // the state in the hierarchy.
    EXPECT_TRUE(Shop()._shopPopup->_popupObject->activeInHierarchy());
}

TEST_F(ShopPagesTest, WithoutTheBundlesOrAConnectionTheShopAndThePacksSayThePlayerIsOffline) {
    StartGame(M::Market::CafeBazaar);
    ASSERT_TRUE(ShopManager::ShopBundles);
    std::vector<M::PlayerShopBundle> bundles = *ShopManager::ShopBundles;
    ShopManager::ShopBundles.reset();
    // Tapped directly, because `OpenShop` asserts that the shop has opened, which is just what
    // must not happen here.
    Tap("MainMenuHeader", "CoinShopButton");
    PumpFrames(12);
    EXPECT_FALSE(Shop()._shopPopup->IsActive());
    EXPECT_TRUE(Shop()._shopNoInternetPopup->IsActive());
    Tap("ShopNoInternetPopup", "Back");
    PumpFrames(12);

    ShopManager::ShopBundles = bundles;
    OpenShop(ShopManager::CoinPage);
    ServerManager::Connection->Disconnect();
    // The game reconnects by itself, so the purchase is tapped as soon as the loss is noticed,
    // with no frames in between.
    ASSERT_TRUE(Pump([] { return !ServerManager::IsConnectedToServer(); }));
    BuyFromCard("CoinPack");
    PumpFrames(2);
    EXPECT_EQ(Dialog(), (std::pair<std::string, std::string>{"dialog_popup_purchase_no_internet_title",
                                                              "dialog_popup_purchase_no_internet_description"}));
    EXPECT_FALSE(OverlayShown());
    // A missing prefix gives `npos`, so this says that the last call the store received was not a
    // purchase: the missing connection stopped it before payment.
    EXPECT_EQ(platform::IabBilling::CafeBazaar().Calls().back().rfind("purchase:", 0), std::string::npos);
}

TEST_F(ShopPagesTest, AnOverlayWithoutAnAnswerIsTakenAwayAfterItsTimeOut) {
    // The server takes the finalisation and never replies, so nothing but the time-out can remove
    // the overlay.
    ScriptAnswers({Answer::Silent});
    StartGame(M::Market::CafeBazaar);
    platform::IabBilling::CafeBazaar().ScriptPurchase(platform::IabBilling::Outcome::Succeed);
    OpenShop(ShopManager::CoinPage);
    BuyFromCard("CoinPack");
    PumpFrames(20);
    EXPECT_TRUE(OverlayShown());
    // Turns seconds into frames of 0.05 s, 20 frames for each second, with five to spare for
    // rounding and for the closing itself.
    PumpFrames(static_cast<int>(ShopManager::ShopLoadingTimeoutSeconds / 0.05f) + 5);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Dialog().first.empty());
    EXPECT_EQ(platform::IabBilling::CafeBazaar().Owned().size(), 1u) << "the purchase waits for the next start";
}

} // namespace
