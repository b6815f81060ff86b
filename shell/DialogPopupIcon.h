/*
 * Numbers the icons a dialog can show; for None, DialogPopup hides its icon object.
 */
#pragma once
#include <cstdint>

enum class DialogPopupIcon : int32_t {
    None = 0,
    ZividuVidod = 1,
    Update = 2,
    Quit = 3,
    GiftBox = 4,
    Internet = 5,
    Gem = 6,
    Coin = 7,
};
