#pragma once

// The main menu's subscriptions to the floors below: the wallet, the level, the action queue,
// the configuration and the progress report to the header, the achievements, the stage list
// and the stage tasks; the shell's pause menu and reward popup reach the menu. Connected once
// for the process (idempotent); the orders are those the raising side documents.
void ConnectMenuHooks();
