#pragma once

// The shop. Default until the shop is built: no shop is loaded (Instance stays null).
class ShopManager {
public:
    static inline ShopManager* Instance = nullptr;
    void UpdateShopLoadingUI(bool) {}
    void OnShopButtonClick(int) {}
};
