#pragma once

// The main menu's subscriptions to the floors below: the wallet, the level, the action queue,
// the configuration and the progress report to the header, the achievements, the stage list
// and the stage tasks; the shell's pause menu and reward popup and the shop's granted rewards
// reach the menu; a kitchen level's task and achievement reports reach the stage tasks and
// the achievements, and its questions about the stage and the way back are answered here.
// Connected once for the process (idempotent); the orders are those the raising side
// documents.
void ConnectMenuHooks();
