#pragma once
// The random per-install key that signs the tamper-resistant store's entries. It lives in a
// file of its own with owner-only permissions and is never logged.
#include <array>
#include <cstddef>
#include <string>

namespace platform {

class InstallKey {
public:
    static constexpr std::size_t kSize = 32; // crypto_auth_hmacsha256 takes exactly this many bytes

    // Reads the key at path. When the file is missing or does not hold a key, a new random key
    // is made and written there.
    explicit InstallKey(const std::string& path);
    ~InstallKey();
    InstallKey(const InstallKey&) = delete;
    InstallKey& operator=(const InstallKey&) = delete;

    const unsigned char* data() const { return bytes_.data(); }
    // False when the key in memory could not be kept in the file: entries signed with it
    // would not verify after a restart.
    bool stored() const { return stored_; }

private:
    enum class ReadResult { Ok, Missing, Damaged, Failed };
    ReadResult read(const std::string& path);
    bool create(const std::string& path);

    std::array<unsigned char, kSize> bytes_{};
    bool stored_ = false;
};

} // namespace platform
