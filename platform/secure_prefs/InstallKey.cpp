#include "platform/secure_prefs/InstallKey.h"

#include "engine/core/Log.h"

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

static_assert(InstallKey::kSize == crypto_auth_hmacsha256_KEYBYTES);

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

InstallKey::InstallKey(const std::string& path) {
    if (sodium_init() < 0) {
        engine::Log::error("SecurePrefs: libsodium could not start; nothing will be saved");
        return;
    }
    switch (read(path)) {
    case ReadResult::Ok:
        stored_ = true;
        return;
    case ReadResult::Failed:
        // The file may well hold the real key: leave it alone and keep a session-only key.
        engine::Log::error("SecurePrefs: could not read the key file " + path + " (" + std::strerror(errno) +
                           "); nothing will be saved");
        crypto_auth_hmacsha256_keygen(bytes_.data());
        return;
    case ReadResult::Damaged:
        engine::Log::error("SecurePrefs: the key file " + path + " is damaged; making a new key");
        break;
    case ReadResult::Missing:
        engine::Log::info("SecurePrefs: making a new install key");
        break;
    }
    crypto_auth_hmacsha256_keygen(bytes_.data());
    stored_ = create(path);
    if (!stored_)
        engine::Log::error("SecurePrefs: could not write the key file " + path + " (" + std::strerror(errno) +
                           "); nothing will be saved");
}

InstallKey::~InstallKey() { sodium_memzero(bytes_.data(), bytes_.size()); }

InstallKey::ReadResult InstallKey::read(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    ReadResult result = ReadResult::Damaged;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result = ReadResult::Failed;
    } else if (st.st_size == static_cast<off_t>(kSize)) {
        std::size_t got = 0;
        while (got < kSize) {
            const ssize_t n = ::read(fd, bytes_.data() + got, kSize - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got == kSize) result = ReadResult::Ok;
    }
    ::close(fd);
    return result;
}

bool InstallKey::create(const std::string& path) {
    // Written beside the final name and renamed into place, so a process killed halfway never
    // leaves a short key behind. The mode is fixed to 0600 whatever the umask.
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes_.data(), kSize) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
    }
    return ok;
}

} // namespace platform
