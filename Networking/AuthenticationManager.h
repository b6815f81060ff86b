#pragma once

// The login. Default until the network is built: not authenticated.
class AuthenticationManager {
public:
    static bool IsAuthenticated() { return false; }
};
