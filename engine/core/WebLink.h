#pragma once
// Whether a link may be handed to the system's browser: http or https to a named host that is
// not this machine or a private network, with no user name or password in it, valid UTF-8 with
// no spaces or control characters, at most 2,048 bytes.
#include <string_view>

namespace engine {

bool isOpenableWebLink(std::string_view url);

} // namespace engine
