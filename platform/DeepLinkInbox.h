#pragma once
#include <optional>
#include <string>

namespace platform {

// Where an address that reopens the game (the payment gateway's return link) reaches the
// running game. The desktop's URL handler starts `pelmora --open-link <address>`, which drops
// the address into "incoming_link" in the game's data directory (written atomically) and
// exits; the running game polls that file, takes the address and deletes the file. Tests hand
// the address over directly with `Deliver`.
//
// The inbox holds one address, the last one received; `Take` gives it once.
class DeepLinkInbox {
public:
    static constexpr const char* InboxFileName = "incoming_link";
    static constexpr size_t MaxLinkLength = 2048;

    static void Deliver(const std::string& link);
    // Moves an address dropped by another process into the inbox; true when one came.
    static bool Poll();
    static std::optional<std::string> Take();
    static bool HasLink();

    // The sending side (`pelmora --open-link`): false when the address could not be left.
    // The directory must exist: nothing is made.
    static bool SendToRunningGame(const std::string& dataDirectory, const std::string& link);
    // The text of an `.desktop` entry that hands every `<scheme>://` address to `program`,
    // each argument quoted and escaped as the desktop-entry format says; none when the
    // program or the directory holds a control character (a line feed would start a new
    // key), which the entry cannot carry.
    static std::optional<std::string> DesktopEntry(const std::string& program, const std::string& dataDirectory,
                                                   const std::string& scheme);

    static void Reset();
};

} // namespace platform
