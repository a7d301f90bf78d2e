#pragma once
// File-system steps of a store: what sits at a path, whether a folder can be written, owner-only
// modes, SQLite URIs and whole-file copies. Nothing here follows a link.
#include <string>

struct sqlite3;

namespace engine::store_files {

// The files SQLite keeps beside a database.
inline constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

enum class Kind { Missing, Regular, Other };

// What sits at path, found without opening it. A link is other whatever it points to: a store
// is never written through one, so a link in its place is moved aside like any damage.
Kind kindOf(const std::string& path);
std::string folderOf(const std::string& path);
// Writing to path is refused (read-only, no permission).
bool deniedWrite(const std::string& path);
// The file or its folder (where the WAL companions go) cannot be written.
bool readOnlyHere(const std::string& path);
// An SQLite URI for path with one query parameter.
std::string uriFor(const std::string& path, const char* query);
// Makes the file at path owner-only (0600) whatever the umask; with create, makes it empty when
// missing (SQLite takes an empty file as a new database, and gives its -wal and -shm the file's
// mode). A link or anything else but a regular file is left alone.
void ownerOnly(const std::string& path, bool create);
bool syncFile(const std::string& path);
// Copies the whole of source into the new file `fresh` by SQLite's online backup, synced to
// disk. On failure fills why and code and removes what was written.
bool copyInto(sqlite3* source, const std::string& fresh, std::string& why, int& code);

} // namespace engine::store_files
