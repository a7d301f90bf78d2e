/*
 * Stores templates in a map sorted by path, which lets a folder be listed as one contiguous run of
 * keys.
 */
#include "engine/core/Template.h"

namespace engine {

void AssetFolder::add(const std::string& path, Template t) {
    if (t.name.empty()) {
        auto slash = path.rfind('/');
        // "Cars/1_j_car" gets the name "1_j_car"; a path without a slash is used whole.
        t.name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    assets_[path] = std::move(t);
}

const Template* AssetFolder::load(const std::string& path) const {
    auto it = assets_.find(path);
    return it == assets_.end() ? nullptr : &it->second;
}

std::vector<const Template*> AssetFolder::loadAll(const std::string& folder) const {
    std::string prefix = folder;
    // The closing slash keeps "Cars" from matching "CarsOld/x". An empty folder lists every asset,
    // and subfolders are included.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<const Template*> out;
    for (auto it = assets_.lower_bound(prefix); it != assets_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(&it->second);
    }
    return out;
}

} // namespace engine
