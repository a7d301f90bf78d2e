#pragma once
// A store's file read straight through SQLite, apart from the store's own code: what a killed
// run left on disk.
#include <map>
#include <string>

namespace testing_support {

// SQLite's integrity check of the file: "ok", its first complaint, or "cannot open".
std::string integrityCheck(const std::string& path);

// A row of the settings store, its value read as a number and as text.
struct StoredRow {
    double number = 0.0;
    std::string text;
};

// Every row of the settings store at path by key; `error` says why when it cannot be read.
std::map<std::string, StoredRow> readSettingsRows(const std::string& path, std::string& error);

} // namespace testing_support
