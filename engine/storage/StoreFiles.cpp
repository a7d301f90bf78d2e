/*
 * Answers what sits at a path and whether it can be written, and copies a live database into a
 * fresh file. copyInto has ownerOnly create the file, fills it through SQLite's backup, then has
 * syncFile push it to disk. Whichever step reports an error, the fresh file is unlinked, and the
 * caller gets the reason and an SQLite code.
 */
#include "engine/storage/StoreFiles.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::store_files {

Kind kindOf(const std::string& path) {
    struct stat st {};
    // A failed lstat for whatever reason counts as Missing, including a folder that may not be
    // searched.
    if (::lstat(path.c_str(), &st) != 0) return Kind::Missing;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "a/b" gives "a" and "b" gives "."; "/b" needs its own case, since cutting at the slash would
    // leave an empty string.
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool deniedWrite(const std::string& path) {
    // errno is read only after access has failed. A missing file (ENOENT) is not a refusal, so it
    // gives false.
    return ::access(path.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES || errno == EPERM);
}

bool readOnlyHere(const std::string& path) {
    return deniedWrite(folderOf(path)) || (kindOf(path) == Kind::Regular && deniedWrite(path));
}

std::string uriFor(const std::string& path, const char* query) {
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (char c : path) {
        // These three would start an escape, the query or the fragment of a URI. "a?b" becomes
        // "file:a%3Fb" before the query is added.
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

void ownerOnly(const std::string& path, bool create) {
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from waiting on a FIFO.
    // The mode is then checked and changed through the descriptor, so both act on the same file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0), 0600);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
    ::close(fd);
}

bool syncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool copyInto(sqlite3* source, const std::string& fresh, std::string& why, int& code) {
    ::unlink(fresh.c_str());
    // Made before SQLite opens it, so the copy has its owner-only mode before it holds data.
    ownerOnly(fresh, true);
    sqlite3* dest = nullptr;
    code = sqlite3_open_v2(fresh.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code == SQLITE_OK) {
        // No journal of its own: a copy that is interrupted is never put in place anyway.
        sqlite3_exec(dest, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main");
        if (backup) {
            sqlite3_backup_step(backup, -1);
            code = sqlite3_backup_finish(backup);
        } else {
            code = sqlite3_errcode(dest);
        }
        if (code != SQLITE_OK) why = sqlite3_errmsg(dest);
    } else {
        why = dest ? sqlite3_errmsg(dest) : "out of memory";
    }
    // Closed only after the message was copied into why, as the text belongs to the connection. A
    // failed open can leave a handle too, and closing null does nothing.
    sqlite3_close_v2(dest);
    if (code == SQLITE_OK && !syncFile(fresh)) {
        why = std::strerror(errno);
        // A disk found full only at the sync gets the same code as one SQLite finds full itself.
        code = errno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR;
    }
    if (code != SQLITE_OK) ::unlink(fresh.c_str());
    return code == SQLITE_OK;
}

} // namespace engine::store_files
