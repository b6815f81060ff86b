/*
 * Splits a quoted string table into rows of fields and copies one language's column into a map of
 * keys to texts. LoadCSV replaces the previous table and must run before GetDictionaryValues,
 * which finds the column in the first row. Fields are parted by quote, comma, quote together, so a
 * plain comma inside a text stays part of it.
 */
#include "shell/CSVLoader.h"

#include <array>
#include <string_view>

namespace {
// White space at either end of a line: ASCII and the Unicode space characters (not the
// zero-width non-joiner, which Persian words need).
constexpr std::array<std::string_view, 18> UnicodeSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE3\x80\x80",
};

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Returns a length in bytes: 1 for ASCII, 2 or 3 for an entry of the table, and 0 when there is
// nothing to strip, which ends the loop in Trim.
size_t SpaceAtStart(std::string_view s) {
    if (!s.empty() && IsAsciiSpace(s.front())) {
        return 1;
    }
    for (auto u : UnicodeSpaces) {
        if (s.starts_with(u)) {
            return u.size();
        }
    }
    return 0;
}
size_t SpaceAtEnd(std::string_view s) {
    if (!s.empty() && IsAsciiSpace(s.back())) {
        return 1;
    }
    for (auto u : UnicodeSpaces) {
        if (s.ends_with(u)) {
            return u.size();
        }
    }
    return 0;
}
} // namespace

std::string CSVLoader::Trim(const std::string& text) {
    std::string_view s = text;
    while (size_t n = SpaceAtStart(s)) {
        s.remove_prefix(n);
    }
    while (size_t n = SpaceAtEnd(s)) {
        s.remove_suffix(n);
    }
    return std::string(s);
}

void CSVLoader::LoadCSV(const std::string& csvText) {
    _csvFile = csvText;
    _lines.clear();
    _lineFields.clear();
    size_t start = 0;
    while (true) {
        // A line break at the very end of the text leaves one more, empty line, which becomes a
        // row with a single empty field.
        size_t end = _csvFile.find(_lineSeparator, start);
        _lines.push_back(_csvFile.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    const std::string& separator = _fieldSeperator.front();
    for (auto& raw : _lines) {
        // Trimming comes before the quotes are stripped: the carriage return of a Windows line
        // ending would otherwise hide the closing quote.
        std::string line = Trim(raw);
        // Only the outer quotes go, since the inner ones belong to the separators: "a","b" becomes
        // a","b and then splits into a and b. A line of nothing but quotes becomes empty.
        size_t from = line.find_first_not_of('"');
        size_t to = line.find_last_not_of('"');
        line = from == std::string::npos ? std::string() : line.substr(from, to - from + 1);
        std::vector<std::string> fields;
        size_t pos = 0;
        while (true) {
            size_t next = line.find(separator, pos);
            fields.push_back(line.substr(pos, next == std::string::npos ? std::string::npos : next - pos));
            if (next == std::string::npos) {
                break;
            }
            pos = next + separator.size();
        }
        _lineFields.push_back(std::move(fields));
    }
}

bool CSVLoader::GetDictionaryValues(const std::string& languageNameLowerCase,
                                    std::map<std::string, std::string>& out) const {
    if (_lineFields.empty()) {
        return false;
    }
    const auto& header = _lineFields.front();
    size_t column = header.size();
    for (size_t i = 0; i < header.size(); ++i) {
        // The cell only has to contain the name, and the leftmost match is taken.
        if (header[i].find(languageNameLowerCase) != std::string::npos) {
            column = i;
            break;
        }
    }
    if (column == header.size()) {
        return false;
    }
    for (auto& fields : _lineFields) {
        // A row too short for the column adds no key. Field 0 exists in every row, because the
        // split yields at least one field. Entries already in the map before the call are kept
        // too.
        if (fields.size() > column) {
            out.try_emplace(fields[0], fields[column]);
        }
    }
    return true;
}
