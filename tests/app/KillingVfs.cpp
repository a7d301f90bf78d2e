/*
 * Puts a thin layer between SQLite and its default VFS. open() places a File in front of the real
 * file object, and the methods forward to the object behind it, with writes, truncations and syncs
 * passing through count() first. installKillingVfs() must run before a database is opened, because
 * a connection keeps the VFS it was opened with.
 */
#include "tests/app/KillingVfs.h"

#include <csignal>
#include <sqlite3.h>
#include <unistd.h>

namespace testing_support {
namespace {

sqlite3_vfs* real = nullptr;
sqlite3_vfs counting;
sqlite3_io_methods methods;
long operations = 0;
long killAt = 0;

// Our file: the real one follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite holds a sqlite3_file pointer, which is cast back to File.
    sqlite3_file base;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner(); }

void count() {
    // Counts before forwarding: with killAt 5, four operations reach the real file and the fifth
    // never does. The count is at least 1 here, so 0 never matches.
    if (++operations == killAt) ::kill(getpid(), SIGKILL);
}

int close(sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); }
int read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return inner(f)->pMethods->xRead(inner(f), out, n, at); }
int write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    count();
    return inner(f)->pMethods->xWrite(inner(f), in, n, at);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) {
    count();
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int sync(sqlite3_file* f, int flags) {
    count();
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); }
int lock(sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); }
int unlock(sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); }
int checkReservedLock(sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return inner(f)->pMethods->xFileControl(inner(f), op, arg); }
int sectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
int deviceCharacteristics(sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); }
int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return inner(f)->pMethods->xShmMap(inner(f), page, size, extend, out);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) { return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags); }
void shmBarrier(sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); }
int shmUnmap(sqlite3_file* f, int del) { return inner(f)->pMethods->xShmUnmap(inner(f), del); }
// No memory-mapped reads: every page goes through read().
int fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
// Nothing to release, since fetch() never hands out a page.
int unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose, even after a failed open, if pMethods is set, so it starts null.
    file->base.pMethods = nullptr;
    const int rc = real->xOpen(real, name, file->inner(), flags, outFlags);
    // Tests the real file's methods, not rc: a failed open that set them still needs its close
    // forwarded.
    if (file->inner()->pMethods) file->base.pMethods = &methods;
    return rc;
}

} // namespace

void installKillingVfs() {
    // A second pass would find the counting VFS as the default, and open() would then call itself
    // without end.
    if (real) return;
    real = sqlite3_vfs_find(nullptr);
    counting = *real;
    counting.zName = "killing";
    // Room for both objects: 8 bytes of File and a real size of 120 would make 128.
    counting.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    counting.xOpen = open;
    methods = {3,        close, read,     write,       truncate, sync,     fileSize,
               lock,     unlock, checkReservedLock, fileControl, sectorSize, deviceCharacteristics,
               shmMap,   shmLock, shmBarrier, shmUnmap, fetch,    unfetch};
    sqlite3_vfs_register(&counting, 1);
}

long vfsOperations() { return operations; }

// The count is never reset, so after 40 operations 41 kills at the next one, and 40 or less never
// fires.
void killAtVfsOperation(long at) { killAt = at; }

} // namespace testing_support
