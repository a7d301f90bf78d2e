#pragma once
// The random per-install key that signs the tamper-resistant store's entries. It lives in a
// file of its own with owner-only permissions and is never logged. Reading it never blocks and
// takes only a regular file of exactly the key's size that is not all zeros.
#include <array>
#include <cstddef>
#include <string>

namespace platform {

class InstallKey {
public:
    static constexpr std::size_t kSize = 32; // crypto_auth_hmacsha256 takes exactly this many bytes

    enum class State {
        Read,       // the file held a key
        Missing,    // there is no file
        Damaged,    // something else is there (see why())
        Unreadable, // it could not be read (permissions, I/O): it may well hold the real key
    };

    // Reads the key at path; nothing is written until create().
    explicit InstallKey(std::string path);
    ~InstallKey();
    InstallKey(const InstallKey&) = delete;
    InstallKey& operator=(const InstallKey&) = delete;

    State state() const { return state_; }
    // What was wrong with a damaged or unreadable file.
    const std::string& why() const { return why_; }
    const std::string& path() const { return path_; }
    const unsigned char* data() const { return bytes_.data(); }
    // False when the key in memory is not the one in the file: entries signed with it would not
    // verify after a restart.
    bool stored() const { return stored_; }

    // Makes a new random key and writes it to the file (which must be free). When it cannot be
    // written the key serves this session only; false and errno then say why.
    bool create();
    // A new random key for this session only (the file is left alone).
    void makeSessionKey();

private:
    void read();

    std::string path_;
    std::array<unsigned char, kSize> bytes_{};
    State state_ = State::Missing;
    std::string why_;
    bool stored_ = false;
};

} // namespace platform
