#pragma once
// The form of an ad network application key: 48 lowercase hexadecimal characters.
#include <string_view>

namespace platform {

bool isWellFormedAdAppKey(std::string_view key);

} // namespace platform
