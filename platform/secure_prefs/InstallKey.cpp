#include "platform/secure_prefs/InstallKey.h"

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

static_assert(InstallKey::kSize == crypto_auth_hmacsha256_KEYBYTES);

// write() may take fewer bytes than asked or be interrupted by a signal, so it is repeated until
// the whole key is out.
bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

InstallKey::InstallKey(std::string path) : path_(std::move(path)) { read(); }

InstallKey::~InstallKey() { sodium_memzero(bytes_.data(), bytes_.size()); }

void InstallKey::read() {
    // O_NONBLOCK: a FIFO at the path opens at once instead of waiting for a writer. O_NOFOLLOW:
    // the key is never read through a link; one in its place is damage.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) {
        state_ = errno == ENOENT ? State::Missing : errno == ELOOP ? State::Damaged : State::Unreadable;
        why_ = errno == ELOOP ? "not a regular file" : std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        state_ = State::Unreadable;
        why_ = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        state_ = State::Damaged;
        why_ = "not a regular file";
    } else if (st.st_size != static_cast<off_t>(kSize)) {
        state_ = State::Damaged;
        why_ = std::to_string(st.st_size) + " bytes, not " + std::to_string(kSize);
    } else {
        std::size_t got = 0;
        while (got < kSize) {
            const ssize_t n = ::read(fd, bytes_.data() + got, kSize - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        const bool zeros = std::all_of(bytes_.begin(), bytes_.end(), [](unsigned char b) { return b == 0; });
        state_ = got == kSize && !zeros ? State::Read : State::Damaged;
        why_ = got != kSize ? "short read" : zeros ? "all zeros" : "";
        stored_ = state_ == State::Read;
    }
    ::close(fd);
}

void InstallKey::makeSessionKey() {
    crypto_auth_hmacsha256_keygen(bytes_.data());
    stored_ = false;
}

bool InstallKey::create() {
    makeSessionKey();
    // Written beside the final name and renamed into place, so a process killed halfway never
    // leaves a short key behind. A fresh file (whatever was left at the temporary name goes
    // first), owner-only whatever the umask.
    const std::string tmp = path_ + ".tmp";
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // The bytes are synced before the rename, so the final name is not given to data still waiting
    // to reach the disk.
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes_.data(), kSize) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        // unlink() may overwrite errno, which the caller reads to say why the key was not written.
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
    }
    stored_ = ok;
    return ok;
}

} // namespace platform
