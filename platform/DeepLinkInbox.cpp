/*
 * Keeps at most one incoming link until the game takes it. A link arrives through Deliver, or from
 * a caller of SendToRunningGame, which writes a file into the data directory that Poll reads,
 * deletes and passes to Deliver. Take hands the link over and empties the slot. DesktopEntry
 * builds the text that names a program as the handler of a link scheme.
 */
#include "platform/DeepLinkInbox.h"

#include <cstdio>
#include <filesystem>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/StateFile.h"

namespace platform {
namespace {
std::optional<std::string>& Slot() {
    static std::optional<std::string> link;
    return link;
}
const engine::StaticReset resetStatics{[] { DeepLinkInbox::Reset(); }};

bool HasControlCharacter(const std::string& value) {
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        // The unsigned byte matters: where char is signed, UTF-8 bytes from 0x80 up would be
        // negative and pass for control characters.
        if (byte < 0x20 || byte == 0x7f) {
            return true;
        }
    }
    return false;
}

// One argument of a desktop entry's Exec line, as it is written in the file. The argument is
// quoted, with '"', '`', '$' and '\' escaped by a backslash; the value's string escapes are
// undone before the quoting, so each of those backslashes is written doubled. '%' starts a
// field code and is written "%%".
std::string QuoteExecArgument(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '`' || c == '$') {
            out += "\\\\";
        } else if (c == '\\') {
            // Three here and the character itself below make four: a\b is written a\\\\b, while
            // a$b becomes a\\$b.
            out += "\\\\\\";
        } else if (c == '%') {
            out += '%';
        }
        out += c;
    }
    return out + "\"";
}
} // namespace

void DeepLinkInbox::Deliver(const std::string& link) {
    if (link.size() > MaxLinkLength) {
        engine::Log::Warning("An incoming link longer than " + std::to_string(MaxLinkLength) + " characters was dropped");
        return;
    }
    // A newer link replaces one not yet taken.
    Slot() = link;
}

bool DeepLinkInbox::Poll() {
    const std::string path = StateFile::InDataDirectory(InboxFileName);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return false;
    }
    auto text = StateFile::Read(path);
    // Removal is tried even when the read failed, so that a file that cannot be read does not come
    // up at each poll.
    std::filesystem::remove(path, error);
    if (!text) {
        return false;
    }
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) {
        text->pop_back();
    }
    Deliver(*text);
    // True also when this link was too long but an earlier one still waits.
    return Slot().has_value();
}

std::optional<std::string> DeepLinkInbox::Take() {
    // A moved-from optional still holds a value, so the reset is what makes HasLink false.
    auto link = std::move(Slot());
    Slot().reset();
    return link;
}

bool DeepLinkInbox::HasLink() { return Slot().has_value(); }

bool DeepLinkInbox::SendToRunningGame(const std::string& dataDirectory, const std::string& link) {
    if (link.size() > MaxLinkLength) {
        return false;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(dataDirectory, error)) {
        return false;
    }
    return StateFile::Write((std::filesystem::path(dataDirectory) / InboxFileName).string(), link);
}

std::optional<std::string> DeepLinkInbox::DesktopEntry(const std::string& program, const std::string& dataDirectory,
                                                       const std::string& scheme) {
    if (HasControlCharacter(program) || HasControlCharacter(dataDirectory) || HasControlCharacter(scheme)) {
        return std::nullopt;
    }
    std::string exec = QuoteExecArgument(program);
    if (!dataDirectory.empty()) {
        exec += " --data-dir " + QuoteExecArgument(dataDirectory);
    }
    // %u stays outside the quoting, which would double its percent sign; the desktop puts the link
    // there.
    exec += " --open-link %u";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Pelmora payment return\n"
           "NoDisplay=true\n"
           "Exec=" + exec + "\n"
           "MimeType=x-scheme-handler/" + scheme + ";\n";
}

void DeepLinkInbox::Reset() { Slot().reset(); }

} // namespace platform
