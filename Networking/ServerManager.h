#pragma once

// The server connection. Default until the network is built: not connected.
class ServerManager {
public:
    static bool IsConnectedToServer() { return false; }
};
