#pragma once
// Arrays to and from JSON as the object {"Items": [...]}. T needs nlohmann-json's to_json /
// from_json. Include only where used: the JSON header is heavy.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace JsonUtilityArrays {

// The Items array of the object; empty when the text is not such an object or an element does
// not read as a T.
template <class T>
std::vector<T> FromJson(const std::string& json) {
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return {};
    const auto items = doc.find("Items");
    if (items == doc.end() || !items->is_array()) return {};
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
