#include "shop/ShopHooks.h"

#include <optional>

#include "engine/Log.h"
#include "shell/DialogPopup.h"
#include "shell/StorePrices.h"
#include "shop/GooglePlayPurchaseManager.h"
#include "shop/ShopManager.h"
#include "state/GeneralResourcesManager.h"

namespace {

constexpr const char* NotEnoughTitleKey = "dialog_popup_not_enough_resources_title";
constexpr const char* NotEnoughDescriptionKey = "dialog_popup_not_enough_resources_description";
constexpr int ShopCoinPage = 1;
constexpr int ShopGemPage = 2;

// Offers the shop page of the missing currency; Yes opens it.
void OfferShopPage(GeneralResourcesManager::Currency currency) {
    if (!DialogPopup::Instance) {
        engine::Log::Warning(GeneralResourcesManager::NoDialogWarning);
        return;
    }
    bool gem = currency == GeneralResourcesManager::Currency::Gem;
    int shopPage = gem ? ShopGemPage : ShopCoinPage;
    DialogPopup::Instance->ShowMessageWithYesNoButtons(
        gem ? DialogPopupIcon::Gem : DialogPopupIcon::Coin,
        [shopPage] {
            if (ShopManager::Instance) {
                ShopManager::Instance->OnShopButtonClick(shopPage);
            }
        },
        nullptr, NotEnoughTitleKey, NotEnoughDescriptionKey, {});
}

std::optional<std::string> GooglePlayPrice(const std::string& productId) {
    if (auto product = GooglePlayPurchaseManager::GetProduct(productId)) {
        return product->localizedPriceString;
    }
    return std::nullopt;
}

struct Connections {
    engine::Signal<GeneralResourcesManager::Currency>::Connection notEnoughResources;
    engine::Signal<>::Connection dialogPreparing;
};

} // namespace

void ConnectShopHooks() {
    static std::optional<Connections> connections;
    if (connections) {
        return;
    }
    Connections& c = connections.emplace();
    c.notEnoughResources = GeneralResourcesManager::NotEnoughResources().Connect(0, OfferShopPage);
    c.dialogPreparing = DialogPopup::Preparing().Connect(0, [] {
        if (ShopManager::Instance) {
            ShopManager::Instance->UpdateShopLoadingUI(false);
        }
    });
    StorePrices::Register(GooglePlayPrice);
}
