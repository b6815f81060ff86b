/*
 * Passes straight through to each floor's own connector, lowest floor first, keeping no state
 * itself.
 */
#include "scenes/GameSignals.h"

#include "festival/FestivalHooks.h"
#include "menu/MenuHooks.h"
#include "shell/ShellHooks.h"
#include "shop/ShopHooks.h"

void ConnectGameSignals() {
    ConnectShellHooks();
    ConnectShopHooks();
    ConnectMenuHooks();
    ConnectFestivalHooks();
}
