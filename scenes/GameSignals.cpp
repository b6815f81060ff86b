/*
 * Connects the static subscribers of the shell, shop and menu, in that order.
 */
#include "scenes/GameSignals.h"

#include "menu/MenuHooks.h"
#include "shell/ShellHooks.h"
#include "shop/ShopHooks.h"

void ConnectGameSignals() {
    ConnectShellHooks();
    ConnectShopHooks();
    ConnectMenuHooks();
}
