#pragma once

// Registers the builder of every scene of the game, in build order ("Loading" first).
void RegisterAllScenes();
