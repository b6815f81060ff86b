#pragma once

// The shell's registrations with the floors below: the network reads this build's store
// (LoadingSceneManager::Market) and the player's language (LocalizationManager) through
// ClientFacts. Registered once for the process (idempotent).
void ConnectShellHooks();
