/*
 * Turns the program's arguments into a set of options in one pass from left to right, stopping at
 * the first wrong argument with a message and no options. An option is either a flag or takes the
 * argument after it, which a small local helper checks and consumes. Options not given keep the
 * defaults of CommandLine; a repeated option replaces its earlier value, except for the repeatable
 * ones, which collect a list. Nothing is opened or contacted here.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// The longest run --frames can ask for, in frames, is the longest in seconds too.
constexpr int MaxSeconds = std::numeric_limits<int>::max();

// Succeeds only if the whole text is a number, so "12x" fails for both kinds. Callers must not use
// out after a false: the integer branch has by then stored 12. The branches differ in strictness:
// strtod skips leading blanks and accepts a plus sign, from_chars does neither.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) {
        return false;
    }
    if constexpr (std::is_floating_point_v<T>) {
        // Only finite numbers: "nan", "inf" and values beyond a double (1e400) are no time.
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
        // would reject a good number.
        errno = 0;
        double value = std::strtod(text.c_str(), &end);
        if (!end || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
            return false;
        }
        out = static_cast<T>(value);
        return true;
    } else {
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        // The error code catches values too large for the type, such as 3000000000 for an int; the
        // pointer check catches trailing characters.
        return ec == std::errc() && ptr == text.data() + text.size();
    }
}

} // namespace

// Written by hand apart from the parser, so a new option or changed default has to be entered here
// as well.
std::string CommandLineUsage() {
    return "usage: pelmora [options]\n"
           "  --headless             run without a window (the loop still runs in real time)\n"
           "  --seconds S            stop after S seconds\n"
           "  --frames N             stop after N frames\n"
           "  --data-dir DIR         the player's data directory (default: $XDG_DATA_HOME/pelmora)\n"
           "  --assets DIR           the packaged assets (default: the built assets)\n"
           "  --market NAME          CafeBazaar, GooglePlayStore or Myket (default CafeBazaar)\n"
           "  --log FILE             also write the debug log to FILE\n"
           "  --screenshot FILE      save a PNG of the last frame\n"
           "  --address-list URL     an address-list link of the game server (repeatable)\n"
           "  --server HOST:PORT     connect to this game server directly (a test server)\n"
           "  --ping-host HOST       an address the internet check pings (repeatable)\n"
           "  --zarinpal-gateway URL the payment gateway's address (default https://www.zarinpal.com)\n"
           "  --open-link URL        hand a return link (pelmora://zarinpal?...) to the running game, then exit\n"
           "  --install-url-handler  write the desktop entry that opens pelmora:// links, then exit\n"
           "  -h, --help             show this text\n";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    // Discards the options read so far, so a caller never sees a half-filled set.
    auto fail = [](std::string message) { return CommandLineResult{std::nullopt, std::move(message)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The option's value; an empty one counts as missing (`--data-dir ""` names no folder).
        auto value = [&](std::string& out) {
            // A following option is not taken as a value: "--log --headless" fails instead of
            // naming a file "--headless". A single dash passes, so "--seconds -5" reaches the
            // range check.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                return false;
            }
            // Steps the outer loop's index past the value; on failure neither the index nor out
            // changes.
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a wrong argument later in the line still gives an
            // error.
            cl.help = true;
        } else if (arg == "--seconds") {
            // Bounded as --frames is by its type: a run of more seconds than that is no run.
            if (!value(v) || !ParseNumber(v, cl.seconds) || cl.seconds < 0 || cl.seconds > MaxSeconds) {
                // 2147483647 is exact in a double and still accepted; 2147483648 is refused.
                return fail("--seconds needs a number of seconds from 0 to " + std::to_string(MaxSeconds));
            }
        } else if (arg == "--frames") {
            if (!value(v) || !ParseNumber(v, cl.frames) || cl.frames < 0) {
                // Negative input is refused, so the default of -1 remains distinct from any number
                // a user can give; 0 is accepted.
                return fail("--frames needs a whole number of frames, 0 or more");
            }
        } else if (arg == "--data-dir") {
            if (!value(cl.dataDir)) {
                return fail("--data-dir needs a directory");
            }
        } else if (arg == "--assets") {
            if (!value(cl.assetsDir)) {
                return fail("--assets needs a directory");
            }
        } else if (arg == "--market") {
            if (!value(v)) {
                return fail("--market needs CafeBazaar, GooglePlayStore or Myket");
            }
            using Pelmora::Models::Market;
            // Names match exactly, including case: "myket" is an unknown market.
            if (v == "CafeBazaar") {
                cl.market = Market::CafeBazaar;
            } else if (v == "GooglePlayStore") {
                cl.market = Market::GooglePlayStore;
            } else if (v == "Myket") {
                cl.market = Market::Myket;
            } else {
                return fail("unknown market '" + v + "': use CafeBazaar, GooglePlayStore or Myket");
            }
        } else if (arg == "--log") {
            if (!value(cl.logFile)) {
                return fail("--log needs a file");
            }
        } else if (arg == "--address-list") {
            // Only the start is compared, in lower case; the rest of the address is not examined
            // here.
            if (!value(v) || !(v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0)) {
                return fail("--address-list needs an http:// or https:// address");
            }
            cl.addressLists.push_back(v);
        } else if (arg == "--server") {
            size_t colon = std::string::npos;
            int port = 0;
            // Splits at the last colon, so "a:b:80" gives host "a:b" and port 80. The npos test
            // must precede the substr, where npos + 1 wraps to 0 and the whole text would be read
            // as a port. "host:" fails on its empty number.
            if (!value(v) || (colon = v.rfind(':')) == std::string::npos || colon == 0 ||
                !ParseNumber(v.substr(colon + 1), port) || port < 1 || port > 65535) {
                return fail("--server needs HOST:PORT with a port from 1 to 65535");
            }
            cl.serverHost = v.substr(0, colon);
            // Cannot lose digits, as the port was parsed as an int and range-checked: 70000 is
            // refused above instead of wrapping to 4464.
            cl.serverPort = static_cast<uint16_t>(port);
        } else if (arg == "--ping-host") {
            if (!value(v)) {
                return fail("--ping-host needs a host");
            }
            cl.pingHosts.push_back(v);
        } else if (arg == "--zarinpal-gateway") {
            if (!value(v) || !(v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0)) {
                return fail("--zarinpal-gateway needs an http:// or https:// address");
            }
            while (!v.empty() && v.back() == '/') v.pop_back();
            cl.zarinpalGateway = v;
        } else if (arg == "--open-link") {
            if (!value(cl.openLink)) {
                return fail("--open-link needs an address");
            }
        } else if (arg == "--install-url-handler") {
            cl.installUrlHandler = true;
        } else if (arg == "--screenshot") {
            if (!value(cl.screenshot)) {
                return fail("--screenshot needs a file");
            }
        } else {
            // Plain words land here too, as does "--seconds=5", since a value has to be a separate
            // argument.
            return fail("unknown option '" + arg + "'");
        }
    }
    return {cl, {}};
}
