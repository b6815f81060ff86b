/*
 * Builds the shop: a popup whose three pages lie side by side behind a mask, the popups around a
 * purchase, and the components of the stores. ShopManager is the centre: tabs, arrows and header
 * buttons call it with a page or a direction, and it holds the lists of cards and the factories
 * that make more of them. Under the shop's canvas the sorting orders rank what covers what: shop
 * 42, no internet 43, bundle 44, success 48, loading 70, store card 90. Cards are created hidden,
 * as templates without a pack.
 */
#include "scenes/ShopScene.h"

#include "scenes/AdObjects.h"

#include <string>

#include "engine/Canvas.h"
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "engine/RectMask2D.h"
#include "scenes/MenuWidgets.h"
#include "scenes/UiBuilder.h"
#include "shell/StrikeThrough.h"
#include "shell/PrefabFactory.h"
#include "shop/CoinPack.h"
#include "shop/GemPack.h"
#include "shop/GooglePlayPurchaseManager.h"
#include "shop/IabEventListener.h"
#include "shop/PurchaseSuccessfullPopup.h"
#include "shop/ShopBundlePopup.h"
#include "shop/ShopManager.h"
#include "shop/ShopTab.h"
#include "shop/SpecialPack.h"
#include "shop/StoreCardPopup.h"
#include "shop/ZarinpalManager.h"

using namespace engine;

namespace {
// The width holds for the three kinds of card; a special pack replaces only the height.
constexpr Vector2 CardSize{700, 190};
constexpr float CardSpacing = 14;
// The tab keys and page icons are sized by this, but BuildShop also addresses pages 0, 1 and 2
// directly, so another page needs more than a new number.
constexpr int PageCount = 3;
constexpr float PageHeight = 1160;
// The stores' public keys (Base64 of DER), build settings.
constexpr const char* BazaarPublicKey = PELMORA_CAFEBAZAAR_PUBLIC_KEY;
constexpr const char* MyketPublicKey = PELMORA_MYKET_PUBLIC_KEY;
// Checked by the compiler, so a key that was cut short or left out stops the build instead of
// surfacing at a purchase. Only the number of characters is compared, not their content.
static_assert(std::char_traits<char>::length(BazaarPublicKey) == CafeBazaarEventListener::KeyLength,
              "PELMORA_CAFEBAZAAR_PUBLIC_KEY has the length of Cafe Bazaar's keys");
static_assert(std::char_traits<char>::length(MyketPublicKey) == MyketEventListener::KeyLength,
              "PELMORA_MYKET_PUBLIC_KEY has the length of Myket's keys");

Text* MakeText(const std::string& name, GameObject* parent, Vector2 size, Vector2 position, float fontSize) {
    return menuwidgets::MakeNumber(name, parent, size, position, fontSize);
}

// The tag ribbon in a card's corner.
void MakeTag(GameObject* parent, Vector2 position, Ref<GameObject>& tag, Ref<Text>& tagText) {
    // The ribbon and its text are handed back through the reference parameters. It takes no
    // clicks, so it never blocks what lies under it, and stays hidden until a card has a tag to
    // show.
    auto* image = UiBuilder::MakeImage("Tag", parent, "BadgeRed", {200, 60}, position);
    image->raycastTarget = false;
    tagText = MakeText("Text", &image->gameObject(), {200, 60}, {0, 0}, 30);
    tag = &image->gameObject();
    tag->SetActive(false);
}

// Wide enough for the longest price the server sends (eight digits with their group
// separators and the currency) on one line, in either language.
constexpr Vector2 PriceButtonSize{310, 100};
constexpr float PriceFontSize = 28;

// Shared by the three kinds of card. The price label is returned through `price`, so each card can
// store it in whichever field it uses. At x = 185 the button ends at 340, inside the card's half
// width of 350.
Button* MakePriceButton(GameObject* parent, std::function<void()> onClick, Ref<LocalizeRtlText>& price) {
    auto* button = UiBuilder::MakeButton("BuyButton", parent, "", PriceButtonSize, std::move(onClick), {185, -20});
    menuwidgets::Paint(button, "ButtonGreen");
    // The label is 14 narrower than the button, which leaves 7 on either side. With wrapping off,
    // a long price stays on its one line.
    price = UiBuilder::MakeLocalizedText("Price", &button->gameObject(), "", {PriceButtonSize.x - 14, 90}, {0, 0},
                                         PriceFontSize);
    price->gameObject().GetComponent<Text>()->wordWrapping = false;
    UiBuilder::LightOutlined(price.get());
    return button;
}

// A pack's card: its picture, its amount (the longest, "120000 coins", clear of the price
// button) and the price button.
GameObject* MakeCoinPack(GameObject* parent) {
    // The component sits on the background itself, so _root is the whole card. The function
    // returns a GameObject and takes only a parent because PrefabFactory stores it as its maker.
    auto* background = UiBuilder::MakeImage("CoinPack", parent, "InfoPanel", CardSize);
    auto* go = &background->gameObject();
    auto* card = go->AddComponent<CoinPack>();
    card->_root = go;
    card->_coinPackImage = UiBuilder::MakeImage("Picture", go, "CoinPackPicture", {130, 130}, {-275, 0});
    // The amount ends at -90 + 115 = 25 and the price button begins at 185 - 155 = 30, so there
    // are just 5 units between them. Widening either one needs the other moved.
    card->_coinTextLocalize = UiBuilder::MakeLocalizedText("Amount", go, "", {230, 80}, {-90, 0}, 36);
    Ref<CoinPack> self(card);
    MakePriceButton(go, [self] { if (self) self->OnCoinPackClick(); }, card->_priceTextLocalize);
    // The ribbon's lower edge is at 62 - 30 = 32 and the price button's upper edge at -20 + 50 =
    // 30, so the two do not overlap.
    MakeTag(go, {220, 62}, card->_tag, card->_tagText);
    go->SetActive(false);
    return go;
}

// Keeps the same measures as the coin pack, so the cards of both pages look alike; a change of
// layout belongs in both.
GameObject* MakeGemPack(GameObject* parent) {
    auto* background = UiBuilder::MakeImage("GemPack", parent, "InfoPanel", CardSize);
    auto* go = &background->gameObject();
    auto* card = go->AddComponent<GemPack>();
    card->_root = go;
    card->_gemPackImage = UiBuilder::MakeImage("Picture", go, "GemPackPicture", {130, 130}, {-275, 0});
    card->_gemTextLocalize = UiBuilder::MakeLocalizedText("Amount", go, "", {230, 80}, {-90, 0}, 36);
    Ref<GemPack> self(card);
    MakePriceButton(go, [self] { if (self) self->OnGemPackClick(); }, card->_priceTextLocalize);
    MakeTag(go, {220, 62}, card->_tag, card->_tagText);
    go->SetActive(false);
    return go;
}

GameObject* MakeSpecialPack(GameObject* parent) {
    // Taller than the other cards, to fit a title, two amounts and two prices.
    auto* background = UiBuilder::MakeImage("SpecialPack", parent, "InfoPanel", {CardSize.x, 250});
    auto* go = &background->gameObject();
    auto* card = go->AddComponent<SpecialPack>();
    card->_root = go;
    card->_titleText = MakeText("Title", go, {360, 56}, {-140, 88}, 38);
    UiBuilder::MakeImage("Picture", go, "SpecialPackPicture", {120, 120}, {-280, -10})->raycastTarget = false;
    // The amounts end before the price button begins.
    card->_coinPackImage = UiBuilder::MakeImage("CoinPicture", go, "CoinIcon", {60, 60}, {-185, 10});
    card->_coinTextLocalize = UiBuilder::MakeLocalizedText("CoinAmount", go, "", {200, 56}, {-65, 10}, 30);
    card->_gemPackImage = UiBuilder::MakeImage("GemPicture", go, "GemIcon", {60, 60}, {-185, -60});
    card->_gemTextLocalize = UiBuilder::MakeLocalizedText("GemAmount", go, "", {200, 56}, {-65, -60}, 30);
    Ref<SpecialPack> self(card);
    auto* buy = MakePriceButton(go, [self] { if (self) self->OnSpecialPackClick(); }, card->_salePriceTextLocalize);
    // MakePriceButton puts the button at y = -20. Here it moves down to -60, so its top is at -10
    // and the old price, whose box ends at 0, fits above it.
    buy->gameObject().GetComponent<RectTransform>()->anchoredPosition = {185, -60};
    // The old price, struck through, over the sale price.
    card->_realPriceTextLocalize =
        UiBuilder::MakeLocalizedText("RealPrice", go, "", {PriceButtonSize.x, 50}, {185, 25}, PriceFontSize);
    auto* realText = card->_realPriceTextLocalize->gameObject().GetComponent<Text>();
    realText->color = {0.55f, 0.1f, 0.1f, 1};
    realText->wordWrapping = false;
    // A child of the price text, so it moves and hides with it. Its colour is copied once, after
    // the text has got its own, so the two lines must stay in this order.
    auto* line = UiBuilder::MakeImage("Strike", &realText->gameObject(), "", {PriceButtonSize.x, 4});
    line->color = realText->color;
    line->raycastTarget = false;
    auto* strike = realText->gameObject().AddComponent<StrikeThrough>();
    strike->_text = realText;
    strike->_line = line->rectTransform();
    // Higher than on the other cards: the ribbon ends at 62, above the old price, whose box
    // reaches up to 50.
    MakeTag(go, {210, 92}, card->_tag, card->_tagText);
    go->SetActive(false);
    return go;
}

// Stacks cards from the top at their own size. Without forced expansion, a page with a few cards
// does not spread them over its height. The top padding equals the gap between cards.
VerticalLayoutGroup* MakeList(GameObject* content) {
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = CardSpacing;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::UpperCenter;
    layout->padding.top = static_cast<int>(CardSpacing);
    return layout;
}

// Makes the first card at once and stores it in `cards`, then leaves the factory able to make more
// with the same function and parent. `holder` is separate from `parent` because a page with two
// kinds of card needs two factories, which are put on different objects. Card has to be the
// component that `make` adds, since it is looked up on the result.
template <class Card>
PrefabFactory* MakeFactory(GameObject* holder, GameObject* parent, GameObject* (*make)(GameObject*),
                           std::vector<Card*>& cards) {
    auto* factory = holder->AddComponent<PrefabFactory>();
    factory->_prefab = make;
    factory->_objectsParent = parent;
    cards.push_back(make(parent)->GetComponent<Card>());
    return factory;
}

ShopBundlePopup* BuildBundlePopup(GameObject* canvas) {
    auto parts = UiBuilder::MakePopup("ShopBundlePopup", canvas, 44, {880, 1000});
    auto* popup = parts.holder->AddComponent<ShopBundlePopup>();
    popup->_popup = parts.popup;
    popup->_descriptionTextLocalize = UiBuilder::MakeLocalizedText("Description", parts.panel, "", {800, 170}, {0, 330}, 44);
    // Coin, plus and gem are separate objects, so a bundle with only one currency can leave out
    // the other and the plus.
    auto* amounts = UiBuilder::MakeObject("Amounts", parts.panel, {800, 140}, {0, 140});
    auto* coin = UiBuilder::MakeObject("Coin", amounts, {300, 120}, {-200, 0});
    popup->_coinPackImage = UiBuilder::MakeImage("Icon", coin, "CoinPackPicture", {110, 110}, {-80, 0});
    popup->_coinAmountText = MakeText("Amount", coin, {180, 80}, {70, 0}, 50);
    popup->_coinPart = coin;
    popup->_plusIcon = &UiBuilder::MakeImage("Plus", amounts, "PlusIcon", {60, 60}, {0, 0})->gameObject();
    auto* gem = UiBuilder::MakeObject("Gem", amounts, {300, 120}, {200, 0});
    popup->_gemPackImage = UiBuilder::MakeImage("Icon", gem, "GemPackPicture", {110, 110}, {-80, 0});
    popup->_gemAmountText = MakeText("Amount", gem, {180, 80}, {70, 0}, 50);
    popup->_gemPart = gem;
    MakeTag(parts.panel, {280, 440}, popup->_tag, popup->_tagText);
    // An object around the text and its strike line, so the old price can be hidden as a whole.
    auto* real = UiBuilder::MakeObject("RealPrice", parts.panel, {400, 60}, {0, -40});
    popup->_realPriceTextLocalize = UiBuilder::MakeLocalizedText("Text", real, "", {400, 60}, {0, 0}, 36);
    {
        auto* realText = popup->_realPriceTextLocalize->gameObject().GetComponent<Text>();
        // The strike is a single line, so the price must not wrap on to a second one.
        realText->wordWrapping = false;
        auto* line = UiBuilder::MakeImage("Strike", &realText->gameObject(), "", {400, 4});
        line->color = realText->color;
        line->raycastTarget = false;
        auto* strike = realText->gameObject().AddComponent<StrikeThrough>();
        strike->_text = realText;
        strike->_line = line->rectTransform();
    }
    popup->_realPrice = real;
    Ref<ShopBundlePopup> self(popup);
    auto* buy = UiBuilder::MakeButton("BuyButton", parts.panel, "", {340, 120},
                                      [self] { if (self) self->OnPurchaseButtonClick(); }, {150, -300});
    menuwidgets::Paint(buy, "ButtonGreen");
    popup->_salePriceTextLocalize = UiBuilder::MakeLocalizedText("Price", &buy->gameObject(), "", {330, 110}, {0, 0}, 34);
    popup->_salePriceTextLocalize->gameObject().GetComponent<Text>()->wordWrapping = false;
    UiBuilder::LightOutlined(popup->_salePriceTextLocalize.get());
    Ref<Popup> p(parts.popup);
    // Back ends at -200 + 140 = -60 and the buy button begins at 150 - 170 = -20, a gap of 40.
    // Back only closes the popup; buying goes through OnPurchaseButtonClick.
    parts.popup->_backButton = UiBuilder::MakeButton("Back", parts.panel, "dialog_popup_back_button", {280, 120},
                                                     [p] { if (p) p->DisablePopup(); }, {-200, -300});
    return popup;
}

PurchaseSuccessfullPopup* BuildSuccessPopup(GameObject* canvas) {
    auto parts = UiBuilder::MakePopup("PurchaseSuccessfullPopup", canvas, 48, {860, 800});
    auto* popup = parts.holder->AddComponent<PurchaseSuccessfullPopup>();
    popup->_popup = parts.popup;
    popup->_titleTextLocalize = UiBuilder::MakeLocalizedText("Title", parts.panel, "", {800, 140}, {0, 250}, 46);
    // The rewards shown sit centred in their row.
    auto* row = UiBuilder::MakeObject("Rewards", parts.panel, {800, 240}, {0, 20});
    // With both rewards the row takes 220 + 70 + 220 and two gaps of 30, 570 of its 800.
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 30;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::MiddleCenter;
    auto* coin = UiBuilder::MakeObject("CoinReward", row, {220, 220});
    popup->_coinRewardImage = UiBuilder::MakeImage("Icon", coin, "CoinPackPicture", {200, 200});
    popup->_coinReward = coin;
    popup->_plusIcon = &UiBuilder::MakeImage("Plus", row, "PlusIcon", {70, 70})->gameObject();
    auto* gem = UiBuilder::MakeObject("GemReward", row, {220, 220});
    popup->_gemRewardImage = UiBuilder::MakeImage("Icon", gem, "GemPackPicture", {200, 200});
    popup->_gemReward = gem;
    // Created without a callback and handed over in _claimButton. It is the back button too, so
    // the back key leaves this popup by the same way as the claim.
    auto* claim = UiBuilder::MakeButton("ClaimButton", parts.panel, "claim_button", {320, 120}, nullptr, {0, -280});
    menuwidgets::Paint(claim, "ButtonGreen");
    popup->_claimButton = claim;
    parts.popup->_backButton = claim;
    return popup;
}

// The store's payment sheet of the stand-ins, over everything but the dialog.
void BuildStoreCard(GameObject* canvas) {
    auto* holder = GameObject::Create("StoreCard", canvas);
    // The component is on the holder and the visible card under a separate root, so the card can
    // be switched off while its component stays active.
    auto* view = holder->AddComponent<StoreCardPopup>();
    auto* root = GameObject::Create("Root", holder);
    UiBuilder::Stretch(root);
    // Over the loading overlay's 70, so the sheet can be used while a purchase is pending, and
    // under the dialog's 100.
    root->AddComponent<Canvas>()->sortingOrder = 90;
    auto* shade = UiBuilder::MakeImage("Overlay", root, "Overlay", {1080, 1920});
    shade->color = {0, 0, 0, 0.5f};
    // Centred at -560 with a height of 560, the panel covers -840 to -280: the lower half of a
    // 1920 high screen, 120 above its bottom edge.
    auto* panel = UiBuilder::MakeImage("Panel", root, "InfoPanel", {900, 560}, {0, -560});
    GameObject* p = &panel->gameObject();
    view->_storeText = MakeText("Store", p, {820, 80}, {0, 190}, 52);
    view->_productText = MakeText("Product", p, {820, 70}, {0, 90}, 40);
    UiBuilder::MakeLocalizedText("Question", p, "store_card_question", {820, 70}, {0, 10}, 36);
    Ref<StoreCardPopup> self(view);
    auto* pay = UiBuilder::MakeButton("PayButton", p, "store_card_pay_button", {340, 120},
                                      [self] { if (self) self->OnConfirmButtonClick(); }, {190, -160});
    menuwidgets::Paint(pay, "ButtonGreen");
    auto* cancel = UiBuilder::MakeButton("CancelButton", p, "store_card_cancel_button", {340, 120},
                                         [self] { if (self) self->OnCancelButtonClick(); }, {-190, -160});
    menuwidgets::Paint(cancel, "ButtonRed");
    view->_card = root;
}

} // namespace

// `header` may be null: the shop is then built in full, only without the buttons that open it from
// there.
void BuildShop(GameObject* header) {
    // The shop's own root, beside the menu's canvas: the menu hides its canvas while a stage
    // is open, and the not-enough dialog of a stage's page opens the shop over that page.
    auto* canvas = GameObject::Create("ShopCanvas");
    UiBuilder::Stretch(canvas);
    // The base layer of the shop; the popups and overlays below it bring their own, higher orders.
    canvas->AddComponent<Canvas>()->sortingOrder = 0;
    auto parts = UiBuilder::MakePopup("ShopPopup", canvas, 42, {1000, 1560});
    auto* shop = parts.holder->AddComponent<ShopManager>();
    shop->_shopPopup = parts.popup;
    Ref<ShopManager> self(shop);
    Ref<Popup> shopPopup(parts.popup);
    UiBuilder::MakeLocalizedText("Title", parts.panel, "shop_popup_title", {900, 90}, {0, 700}, 60);

    // Tabs, page 0 rightmost.
    const char* tabKeys[PageCount] = {"shop_tab_free", "shop_tab_coins", "shop_tab_gems"};
    const char* pageIcons[PageCount] = {"AdIcon", "CoinIcon", "GemIcon"};
    // Tab i stands at 310 - 310 * i, so the tabs are at 310, 0 and -310. At 300 wide they leave
    // gaps of 10.
    for (int i = 0; i < PageCount; ++i) {
        auto* tabButton = UiBuilder::MakeButton("Tab" + std::to_string(i), parts.panel, tabKeys[i], {300, 100},
                                                [self, i] { if (self) self->OnShopTabClick(i); },
                                                {static_cast<float>(310 - i * 310), 590});
        menuwidgets::Paint(tabButton, "ButtonBlue");
        auto* tab = tabButton->gameObject().AddComponent<ShopTab>();
        tab->_image = tabButton->gameObject().GetComponent<Image>();
        shop->_shopTabs.emplace_back(tab);
        shop->_pageIcons.push_back(pageIcons[i]);
        // No page has a scroll bar yet in this list. The empty entry keeps it as long as the tabs
        // and icons, so one page index fits the three lists.
        shop->_pagesScrollBars.emplace_back();
    }

    // The row of pages behind a mask one page wide.
    auto* viewport = UiBuilder::MakeObject("Pages", parts.panel, {ShopManager::_pageWidth, PageHeight}, {0, -40});
    viewport->AddComponent<RectMask2D>();
    auto* row = UiBuilder::MakeObject("Row", viewport, {ShopManager::_pageWidth, PageHeight});
    shop->_pagesRow = row->GetComponent<RectTransform>();
    std::vector<GameObject*> pages;
    for (int i = 0; i < PageCount; ++i) {
        // Page i lies i page widths to the left, in step with the tabs, so the row has to move
        // right by the same distance to show it. For page 2 the row's x is twice the page width.
        auto* page = UiBuilder::MakeObject("Page" + std::to_string(i), row, {ShopManager::_pageWidth, PageHeight},
                                           {static_cast<float>(-i * ShopManager::_pageWidth), 0});
        MakeList(page);
        pages.push_back(page);
    }
    // The free page: where the rewarded-video pack is shown.
    shop->_videoAdSection = UiBuilder::MakeObject("VideoAdSection", pages[0], {CardSize.x, 400});
    UiBuilder::MakeLocalizedText("Title", shop->_videoAdSection.get(), "shop_video_section_title", {CardSize.x, 80}, {0, 140}, 40);
    // The section itself, with its billboard.
    BuildInMenuAd(shop->_videoAdSection.get(), {0, -10});

    // The special card is made before the page's ordinary one, so in the vertical list it comes
    // first. The two ordinary factories sit on the row and the viewport, because the pages already
    // hold the special ones; their cards still go to the pages.
    shop->_specialPacksInCoinPagePrefabFactory = MakeFactory(pages[1], pages[1], MakeSpecialPack, shop->_specialPacksInCoinPage);
    shop->_coinPacksPrefabFactory = MakeFactory(row, pages[1], MakeCoinPack, shop->_coinPacks);
    shop->_specialPacksInGemPagePrefabFactory = MakeFactory(pages[2], pages[2], MakeSpecialPack, shop->_specialPacksInGemPage);
    shop->_gemPacksPrefabFactory = MakeFactory(viewport, pages[2], MakeGemPack, shop->_gemPacks);

    // The arrows: right leads to the page before, left to the page after.
    auto* right = UiBuilder::MakeButton("RightArrow", parts.panel, "", {110, 110},
                                        [self] { if (self) self->OnScrollToRightPageButtonClick(); }, {440, -40});
    menuwidgets::Paint(right, "ButtonBlue");
    shop->_rightPageButton = &right->gameObject();
    // This picture is kept by ShopManager because it depends on the page the arrow leads to. The
    // small arrow below it is the same on each page, so its image is not stored.
    shop->_rightPageButtonImage = UiBuilder::AddButtonIcon(right, "CoinIcon", {70, 70}, {0, 10});
    // Each says where it leads: an arrow under the next page's icon.
    UiBuilder::AddButtonIcon(right, "ArrowRight", {60, 34}, {0, -36});
    auto* left = UiBuilder::MakeButton("LeftArrow", parts.panel, "", {110, 110},
                                       [self] { if (self) self->OnScrollToLeftPageButtonClick(); }, {-440, -40});
    menuwidgets::Paint(left, "ButtonBlue");
    shop->_leftPageButton = &left->gameObject();
    shop->_leftPageButtonImage = UiBuilder::AddButtonIcon(left, "GemIcon", {70, 70}, {0, 10});
    UiBuilder::AddButtonIcon(left, "ArrowLeft", {60, 34}, {0, -36});

    // Closing acts on the popup alone, so it needs the popup's handle and not the manager's.
    parts.popup->_backButton = UiBuilder::MakeButton("Back", parts.panel, "dialog_popup_back_button", {300, 110},
                                                     [shopPopup] { if (shopPopup) shopPopup->DisablePopup(); }, {0, -700});

    // The purchase overlay over the shop and its popups.
    auto* loading = GameObject::Create("ShopLoadingUI", canvas);
    UiBuilder::Stretch(loading);
    // Covers the shop and its popups, which end at 48, but stays under the store card's 90, where
    // the player still has to answer.
    loading->AddComponent<Canvas>()->sortingOrder = 70;
    auto* dim = UiBuilder::MakeImage("Overlay", loading, "Overlay", {1080, 1920});
    dim->color = {0, 0, 0, 0.55f};
    UiBuilder::MakeImage("Spinner", loading, "LoadingIcon", {200, 200});
    shop->_shopLoadingUI = loading;

    // One above the shop's own order, so the message covers the shop it was opened from.
    auto noInternet = UiBuilder::MakePopup("ShopNoInternetPopup", canvas, 43, {860, 600});
    UiBuilder::MakeLocalizedText("Title", noInternet.panel, "shop_no_internet_title", {800, 90}, {0, 200}, 54);
    UiBuilder::MakeLocalizedText("Message", noInternet.panel, "shop_no_internet_description", {800, 160}, {0, 40}, 40);
    Ref<Popup> noInternetPopup(noInternet.popup);
    noInternet.popup->_backButton = UiBuilder::MakeButton("Back", noInternet.panel, "dialog_popup_back_button", {300, 110},
                                                          [noInternetPopup] { if (noInternetPopup) noInternetPopup->DisablePopup(); },
                                                          {0, -200});
    shop->_shopNoInternetPopup = noInternet.popup;
    shop->_shopBundlePopup = BuildBundlePopup(canvas);
    shop->_purchaseSuccessfullPopup = BuildSuccessPopup(canvas);

    // The header's buttons: the coins open the coin page, the gems the gem page, the cart the
    // page shown last.
    if (header) {
        // The small plus buttons name their page. The cart below passes no page and leaves the
        // choice to ShopManager.
        auto* coins = UiBuilder::MakeButton("CoinShopButton", header, "", {54, 54},
                                            [self] { if (self) self->OnShopButtonClick(ShopManager::CoinPage); }, {220, 0});
        menuwidgets::Paint(coins, "PlusIcon");
        auto* gems = UiBuilder::MakeButton("GemShopButton", header, "", {54, 54},
                                           [self] { if (self) self->OnShopButtonClick(ShopManager::GemPage); }, {500, 0});
        menuwidgets::Paint(gems, "PlusIcon");
        auto* cart = UiBuilder::MakeButton("ShopButton", header, "", {100, 100},
                                           [self] { if (self) self->OnShopButtonClick(); }, {440, -165});
        menuwidgets::Paint(cart, "ShopIcon");
    }

    // The stores: each listener works only in its store's build.
    auto* stores = GameObject::Create("Stores", canvas);
    // The three components are added in each build without a switch here; which of them acts is
    // decided inside them.
    stores->AddComponent<CafeBazaarEventListener>()->_key = BazaarPublicKey;
    stores->AddComponent<MyketEventListener>()->_key = MyketPublicKey;
    stores->AddComponent<ZarinpalManager>();
    BuildStoreCard(canvas);
}

void AddStoreServices(Scene&) {
    // A root object of its own, apart from the shop's canvas, so the purchase manager does not
    // depend on the shop's objects.
    auto* object = GameObject::Create("GooglePlayPurchaseManager");
    object->AddComponent<GooglePlayPurchaseManager>();
}
