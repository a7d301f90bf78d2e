#pragma once
// Arrays to and from JSON as the object {"Items": [...]}. T needs nlohmann-json's to_json /
// from_json. Include only where used: the JSON header is heavy.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace JsonUtilityArrays {

namespace detail {
// A number that a whole-number T holds exactly: in its range, and with no fraction.
template <class T>
bool fitsWhole(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        return n >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
               (n < 0 || static_cast<std::uint64_t>(n) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()));
    }
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::trunc(d) == d && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
           d <= static_cast<double>(std::numeric_limits<T>::max());
}
} // namespace detail

// The Items array of the object; empty when the text is not such an object or an element does
// not read as a T (for a whole-number T, one that is out of its range or has a fraction).
template <class T>
std::vector<T> FromJson(const std::string& json) {
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return {};
    const auto items = doc.find("Items");
    if (items == doc.end() || !items->is_array()) return {};
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        for (const nlohmann::json& v : *items)
            if (!detail::fitsWhole<T>(v)) return {};
    }
    try {
        return items->template get<std::vector<T>>();
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

template <class T>
std::string ToJson(const std::vector<T>& array, bool prettyPrint) {
    const nlohmann::json doc{{"Items", array}};
    return doc.dump(prettyPrint ? 4 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class T>
std::string ToJson(const std::vector<T>& array) {
    return ToJson(array, false);
}

} // namespace JsonUtilityArrays
