#pragma once

// Connects the game's signals (ConnectGameSignals), then registers the builder of every scene
// of the game, in build order ("Loading" first).
void RegisterAllScenes();
