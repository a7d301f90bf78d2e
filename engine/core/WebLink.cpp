/*
 * Decides from the text of a link alone, with no name lookup, whether it may be opened. Length,
 * encoding and control characters are checked first; then the text is cut down to scheme,
 * authority, port and host. The host is lower-cased, and a dotted-quad address is judged by its
 * numbers, other names by their spelling. No state is kept, and a failed check at any stage
 * refuses the link.
 */
#include "engine/core/WebLink.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
namespace {

constexpr std::size_t kMaxLength = 2048;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only text is folded, so prefix must be given in lower case. The size test comes first because
// std::equal reads as many characters of text as prefix has.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char c) { return p == lower(c); });
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size()) return false; // cut short
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then
            // 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr std::array<std::uint32_t, 4> kLeast{0, 0x80, 0x800, 0x10000};
        // kLeast is indexed by the number of continuation bytes. C0 AF decodes to 0x2F, below the
        // 0x80 a two-byte form must reach, so it is refused as overlong.
        if (cp < kLeast[static_cast<std::size_t>(extra)] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// The four numbers of a dotted-quad address written plainly, or nothing.
std::optional<std::array<int, 4>> dottedQuad(std::string_view host) {
    std::array<int, 4> out{};
    std::size_t part = 0, at = 0;
    while (part < 4) {
        const std::size_t end = std::min(host.find('.', at), host.size());
        const std::string_view n = host.substr(at, end - at);
        // The limit of three digits keeps std::stoi below within range. A leading zero is refused
        // because some readers take 010 as octal 8.
        if (n.empty() || n.size() > 3 || (n.size() > 1 && n[0] == '0') ||
            !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        out[part++] = std::stoi(std::string(n));
        if (out[part - 1] > 255) return std::nullopt;
        if (end == host.size()) break;
        at = end + 1;
    }
    if (part != 4 || host.find('.', at) != std::string_view::npos) return std::nullopt;
    return out;
}

bool privateOrLocal(const std::array<int, 4>& a) {
    return a[0] == 0 || a[0] == 10 || a[0] == 127 || (a[0] == 169 && a[1] == 254) || (a[0] == 172 && a[1] >= 16 && a[1] <= 31) ||
           (a[0] == 192 && a[1] == 168) || (a[0] == 100 && a[1] >= 64 && a[1] <= 127) || a[0] >= 224;
}

bool allowedHost(std::string_view host) {
    if (host.empty() || host.front() == '[') return false; // an address, not a name (IPv6 literals too)
    if (host.back() == '.') host.remove_suffix(1);
    std::string name;
    for (char c : host) name += lower(c);
    // Tested once the trailing dot is gone and the case folded, so "LocalHost." is caught too.
    if (name == "localhost" || name.ends_with(".localhost") || name.ends_with(".local") || name.ends_with(".internal"))
        return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!(u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.')) return false;
    }
    if (name.find("..") != std::string::npos || name.front() == '.') return false;
    if (auto quad = dottedQuad(name)) return !privateOrLocal(*quad);
    // Any other host that ends in a number (1.2.3, 2130706433, 0x7f.1) is an address some
    // browsers read in odd ways: refused.
    const std::string_view last = std::string_view(name).substr(name.rfind('.') == std::string::npos ? 0 : name.rfind('.') + 1);
    return !last.empty() && !(last[0] >= '0' && last[0] <= '9');
}

} // namespace

bool isOpenableWebLink(std::string_view url) {
    if (url.size() > kMaxLength || !validUtf8(url)) return false;
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f;
        }))
        return false;
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) rest = url.substr(8);
    else if (startsWithNoCase(url, "http://")) rest = url.substr(7);
    else return false;
    // A backslash ends the authority too, because browsers read it as a slash in http links.
    const std::string_view authority = rest.substr(0, std::min(rest.find_first_of("/?#\\"), rest.size()));
    if (authority.find('@') != std::string_view::npos) return false; // no user name or password
    std::string_view host = authority;
    if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        // Five digits fit an int, so std::stoi cannot throw; 0, 65536 and a colon with nothing
        // after it are refused.
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(std::string(port)) > 65535 || std::stoi(std::string(port)) == 0)
            return false;
        host = authority.substr(0, colon);
    }
    return allowedHost(host);
}

} // namespace engine
