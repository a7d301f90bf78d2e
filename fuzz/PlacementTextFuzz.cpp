// The position and placement texts: any text either is refused (the object is deactivated and
// left where it was) or places the object at a finite position and rotation, and a placement
// written out reads back.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "fuzz/FuzzSupport.h"
#include "game/persistence/SaveItemManager.h"

#include <cmath>

namespace {

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

engine::GameObject& item() {
    static engine::Engine engine;
    static engine::GameObject* object = engine.createObject("item");
    return *object;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::seedCorpus(*argc, *argv,
                     {"1.5|0|-3#0|90|0", "1,5|0|-3", "4|5|6#10|20|30#ignored", "0|0|0#1e39|0|0", "1|2|3#0|90",
                      "3.402823E+38|0|0#0|0|0", "1E-05|1.234568E+07|0.25"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!finite(SaveItemManager::StringToVec3(text))) fuzz::fail("a position text gave a point that is not finite");

    engine::GameObject& object = item();
    object.setActive(true);
    object.transform().setPosition({1, 2, 3});
    object.transform().setEulerAngles({0, 0, 0});
    if (SaveItemManager::StringToSetTransform(object.transform(), text)) {
        const engine::Transform& t = object.transform();
        if (!finite(t.position()) || !finite(t.eulerAngles())) fuzz::fail("a placement text gave a transform that is not finite");
        // What the object now holds is written out and read back.
        const std::string written = SaveItemManager::TransformItemToString(t);
        if (!SaveItemManager::StringToSetTransform(object.transform(), written)) fuzz::fail("cannot read back " + written);
    } else if (object.activeSelf() || object.transform().position() != glm::vec3(1, 2, 3)) {
        fuzz::fail("a refused placement text changed the object or left it active");
    }
    return 0;
}
