#pragma once

// The shop's subscriptions to the floors below: a price the wallet cannot pay offers the
// shop page of the missing currency, a dialog being prepared takes the shop's loading sign
// away, the shell reads pack prices from the store, and the login and the connection feed
// the ad layer (the networks' order, the ad settings, the in-menu ad's status); a kitchen
// level's after-win ad and its level-end count are answered here. Connected once for the
// process (idempotent).
void ConnectShopHooks();
