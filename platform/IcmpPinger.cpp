/*
 * Measures one ICMP echo round trip per ping on a detached thread. Start hands the caller a handle
 * to poll, and the worker shares that handle: it publishes the result there and watches it for a
 * request to stop. A finished ping holds either a time of at least 1 ms or -1, which covers a bad
 * address, a socket error, a timeout and a stop alike.
 */
#include "platform/IcmpPinger.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace platform {
namespace {

struct IcmpPing : PingHandle {
    std::atomic<bool> done{false};
    std::atomic<int> ms{-1};
    std::atomic<bool> destroyed{false};
    bool isDone() const override { return done.load(); }
    int time() const override { return done.load() ? ms.load() : -1; }
    void Destroy() override { destroyed = true; }
    // ms is stored before done, so a reader that sees done also sees the final value.
    void Finish(int value) {
        ms = value;
        done = true;
    }
};

// The Internet checksum: a ones' complement sum of big-endian 16-bit words, with an odd last byte
// as the high half. Carries are folded back in: ffff and 0002 add up to 10001, fold to 0002 and
// give fffd.
uint16_t Checksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) {
        sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    }
    if (size % 2) {
        sum += static_cast<uint32_t>(data[size - 1] << 8);
    }
    while (sum >> 16) {
        sum = (sum & 0xffff) + (sum >> 16);
    }
    return static_cast<uint16_t>(~sum);
}

void Run(const std::shared_ptr<IcmpPing>& ping, in_addr address) {
    bool raw = false;
    int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0) {
        fd = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
        raw = true;
    }
    if (fd < 0) {
        ping->Finish(-1);
        return;
    }
    static std::atomic<uint16_t> nextSequence{1};
    uint16_t sequence = nextSequence++;
    // The field has 16 bits, so a process id of 70000 becomes 4464; replies are compared with the
    // same cut value.
    uint16_t identifier = static_cast<uint16_t>(::getpid());
    uint8_t packet[16] = {8, 0, 0, 0};  // echo request
    packet[4] = static_cast<uint8_t>(identifier >> 8);
    packet[5] = static_cast<uint8_t>(identifier);
    packet[6] = static_cast<uint8_t>(sequence >> 8);
    packet[7] = static_cast<uint8_t>(sequence);
    std::memcpy(packet + 8, "pelmora!", 8);
    // Computed while bytes 2 and 3 are still zero, as the checksum field counts as zero in its own
    // sum.
    uint16_t sum = Checksum(packet, sizeof packet);
    packet[2] = static_cast<uint8_t>(sum >> 8);
    packet[3] = static_cast<uint8_t>(sum);

    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr = address;
    auto start = std::chrono::steady_clock::now();
    if (::sendto(fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&target), sizeof target) < 0) {
        ::close(fd);
        ping->Finish(-1);
        return;
    }
    int result = -1;
    for (;;) {
        auto elapsed = std::chrono::steady_clock::now() - start;
        int left = IcmpPinger::MaxWaitMs -
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
        if (left <= 0 || ping->destroyed) {
            break;
        }
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of at most 100 ms so that Destroy is noticed soon; the time left is
        // worked out anew each round.
        if (::poll(&p, 1, std::min(left, 100)) <= 0) {
            continue;
        }
        uint8_t reply[1500];
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        ssize_t n = ::recvfrom(fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (n <= 0 || from.sin_addr.s_addr != address.s_addr) {
            continue;
        }
        const uint8_t* icmp = reply;
        if (raw) {
            // A raw socket delivers the IP header too. Its low nibble counts 32-bit words, so 0x45
            // means 20 bytes and the reply needs at least 28.
            size_t headerSize = static_cast<size_t>(reply[0] & 0x0f) * 4;
            if (static_cast<size_t>(n) < headerSize + 8) {
                continue;
            }
            icmp = reply + headerSize;
        } else if (n < 8) {
            continue;
        }
        bool echoReply = icmp[0] == 0;
        uint16_t seq = static_cast<uint16_t>(icmp[6] << 8 | icmp[7]);
        uint16_t id = static_cast<uint16_t>(icmp[4] << 8 | icmp[5]);
        // Datagram sockets rewrite the identifier, so only raw sockets compare it.
        if (!echoReply || seq != sequence || (raw && id != identifier)) {
            continue;
        }
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        // Rounds up, so 1500 microseconds give 2, and the floor of 1 keeps a success above zero.
        result = std::max(1, static_cast<int>((micros.count() + 999) / 1000));
        break;
    }
    ::close(fd);
    ping->Finish(result);
}

} // namespace

std::shared_ptr<PingHandle> IcmpPinger::Start(const std::string& ip) {
    auto ping = std::make_shared<IcmpPing>();
    in_addr address{};
    if (::inet_pton(AF_INET, ip.c_str(), &address) != 1) {
        ping->Finish(-1);
        return ping;
    }
    // The thread owns a reference to the ping, so the caller may drop the handle early.
    std::thread([ping, address] { Run(ping, address); }).detach();
    return ping;
}

} // namespace platform
