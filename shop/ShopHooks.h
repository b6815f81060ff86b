#pragma once

// The shop's subscriptions to the floors below: a price the wallet cannot pay offers the
// shop page of the missing currency, a dialog being prepared takes the shop's loading sign
// away, and the shell reads pack prices from the store. Connected once for the process
// (idempotent).
void ConnectShopHooks();
