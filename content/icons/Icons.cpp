/*
 * Finds icon PNGs beside the executable, loads each by name into a map that lasts as long as the
 * program, and lays one over a control. A car picture and an icon for a control both go through
 * the same lookup, so they share its cache.
 */
#include "content/icons/Icons.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <filesystem>
#include <map>

namespace content::icons {

std::string folder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link can't be read, the path falls back to "./icons", relative to the working
    // directory.
    return ((ec ? std::filesystem::path(".") : exe.parent_path()) / "icons").string();
}

engine::SpriteRef get(const std::string& name) {
    static std::map<std::string, engine::SpriteRef> loaded;
    auto [it, added] = loaded.try_emplace(name);
    // The entry stays whatever the load gave, so a name is not tried again.
    if (added) it->second = engine::loadSprite((std::filesystem::path(folder()) / (name + ".png")).string());
    return it->second;
}

engine::SpriteRef car(const std::string& modelName) { return get("car_" + modelName); }

engine::Image* showIcon(engine::GameObject* control, const std::string& name) {
    // Looks at direct children only; deeper texts stay visible.
    for (engine::Transform* child : control->transform().children())
        if (child->gameObject().getComponent<engine::Text>()) child->gameObject().setActive(false);
    engine::RectTransform* r = engine::RectTransform::create(control->engine(), "Icon", control);
    r->setAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    r->setSizeDelta(glm::vec2(0.0f));
    auto* image = r->gameObject().addComponent<engine::Image>();
    image->sprite = get(name);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

} // namespace content::icons
