#pragma once
#include <map>
#include <string>
#include <vector>

// The string table: one line per key, fields between the three characters quote, comma,
// quote; the header line names the languages' columns (lower case).
class CSVLoader {
public:
    // Takes the whole table and splits it into lines and fields.
    void LoadCSV(const std::string& csvText);
    // Every line's field 0 → field[column] for the column of `languageNameLowerCase`; the
    // first line with a key wins. Returns false (and adds nothing) when the header has no
    // column for the language.
    bool GetDictionaryValues(const std::string& languageNameLowerCase, std::map<std::string, std::string>& out) const;

    const std::vector<std::vector<std::string>>& lineFields() const { return _lineFields; }

    static std::string Trim(const std::string& text);

private:
    std::string _csvFile;
    char _lineSeparator = '\n';
    std::vector<std::string> _fieldSeperator{"\",\""};
    std::vector<std::string> _lines;
    std::vector<std::vector<std::string>> _lineFields;
};
