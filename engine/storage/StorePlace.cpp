/*
 * Tells whether a path still holds the file noted earlier, by comparing device, inode and size
 * without opening anything. note sets the baselines of the database and its WAL, and noteWal
 * resets the WAL's alone. whyGone checks the database first and moves each baseline forward as it
 * passes.
 */
#include "engine/storage/StorePlace.h"

#include <sys/stat.h>

namespace engine {

StorePlace::StorePlace(const std::string& path) : path_(path), walPath_(path + "-wal") {}

StorePlace::Place StorePlace::at(const std::string& name) {
    Place place;
    struct stat st {};
    // Missing files and links leave present false, and check then has nothing to compare against.
    if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) place = {true, st.st_dev, st.st_ino, st.st_size};
    return place;
}

void StorePlace::note() {
    db_ = at(path_);
    wal_ = at(walPath_);
}

void StorePlace::noteWal() { wal_ = at(walPath_); }

std::string StorePlace::check(const std::string& name, Place& place, const char* what) {
    struct stat st {};
    const bool there = ::lstat(name.c_str(), &st) == 0;
    if (place.present) {
        if (!there) return std::string(what) + " was removed";
        if (!S_ISREG(st.st_mode) || st.st_dev != place.dev || st.st_ino != place.ino)
            return std::string(what) + " was replaced by another file";
        // With 8192 noted, 4096 is cut short, while 12288 passes and becomes the next baseline.
        if (st.st_size < place.size) return std::string(what) + " was cut short";
    }
    if (there && S_ISREG(st.st_mode)) place = {true, st.st_dev, st.st_ino, st.st_size};
    return "";
}

std::string StorePlace::whyGone() {
    std::string why = check(path_, db_, "it");
    return why.empty() ? check(walPath_, wal_, "its WAL") : why;
}

} // namespace engine
