/*
 * The length test comes first, since all_of alone would accept an empty key.
 */
#include "platform/ads/AdAppKey.h"

#include <algorithm>

namespace platform {

bool isWellFormedAdAppKey(std::string_view key) {
    return key.size() == 48 &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace platform
