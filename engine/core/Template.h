#pragma once
// A template is a named recipe that builds an object tree in code; the asset folder maps paths
// such as "Cars/1_j_car" to templates.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

struct Template {
    std::string name;
    // Builds the tree at the template's own pose and returns its root.
    std::function<GameObject*(Engine&)> build;
};

class AssetFolder {
public:
    void add(const std::string& path, Template t);
    // nullptr when no asset has that path.
    const Template* load(const std::string& path) const;
    // Every asset under folder ("Cars" or "Cars/"), ordered by path.
    std::vector<const Template*> loadAll(const std::string& folder) const;
    void clear() { assets_.clear(); }

private:
    std::map<std::string, Template> assets_;
};

} // namespace engine
