#pragma once

// Connects the higher floors' static subscribers to the signals and seams of the lower
// floors, floor by floor (shell, then the shop, the menu and the festival). Components
// subscribe in their own wake; this covers the static managers. Called once before the first scene is built
// (RegisterAllScenes calls it); calling it again does nothing.
void ConnectGameSignals();
