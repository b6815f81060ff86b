// Reads arbitrary text as the address list's answer, then each of its addresses as the
// probes read them. An unreadable answer is refused (false), never a crash; an address
// that is accepted is an IPv4 literal and a port 1-65535.
#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Networking/ServerIPConnection.h"
#include "Networking/ServerManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    ServerManager::ServerStateHelper state;
    if (!ServerManager::ParseServerState(body, state)) {
        return 0;
    }
    for (const auto& entry : state.IP) {
        std::string ip;
        int32_t port = 0;
        if (!ServerIPConnection::ParseAddress(entry, ip, port)) {
            continue;
        }
        in_addr address{};
        if (port < 1 || port > 65535 || ::inet_pton(AF_INET, ip.c_str(), &address) != 1) {
            std::abort();
        }
    }
    if (state.Timeout < 0) {
        std::abort();
    }
    return 0;
}
