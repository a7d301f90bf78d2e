#pragma once
// Which file a store has open: the device, inode and size of the file at its path and of its
// WAL. Before each save the store asks whether the path still holds that file, so that a file
// removed, replaced or cut short while the game runs is found before anything is written into
// an inode nobody will read again.
#include <string>
#include <sys/types.h>

namespace engine {

class StorePlace {
public:
    explicit StorePlace(const std::string& path);

    // Notes what is at the path now (after an open or a fresh file).
    void note();
    // Notes the WAL alone (after a save that may have cut it back).
    void noteWal();
    // Why the file at the path, or its WAL, is no longer the one noted ("" when it is). When it
    // is, the sizes seen are noted for the next check, and a WAL that appeared since is taken on:
    // a check before each save stands for the note after it, since the file never shrinks while
    // the store holds it (no vacuum) and neither does a WAL without a size limit.
    std::string whyGone();

private:
    struct Place {
        bool present = false;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
    };
    static Place at(const std::string& name);
    static std::string check(const std::string& name, Place& place, const char* what);

    std::string path_;
    std::string walPath_;
    Place db_, wal_;
};

} // namespace engine
