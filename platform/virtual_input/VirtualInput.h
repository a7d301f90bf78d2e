#pragma once
// Virtual input: key-down events of key codes pressed by on-screen buttons or the keyboard, and
// named axes ("MX", "MY" for looking) fed by a source such as the look area's drag.
#include "engine/core/CurrentSubsystem.h"
#include "engine/input/KeyCode.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace engine {
class Engine;
}

namespace platform {

class VirtualInput : public engine::CurrentSubsystem<VirtualInput> {
public:
    explicit VirtualInput(engine::Engine& engine);
    ~VirtualInput() override;

    // True in the frame the key went down on the keyboard or was pressed by an on-screen button.
    static bool getKeyDown(engine::KeyCode key);
    // An on-screen button press; readable until the end of this frame.
    static void pressKey(engine::KeyCode key);

    static float getAxis(const std::string& name);
    static void setAxis(const std::string& name, float value);
    // The axis reads source() from now on; an empty function removes it.
    static void setAxisSource(const std::string& name, std::function<float()> source);

    void frameEnd() override;

private:
    std::set<engine::KeyCode> pressed_;
    std::map<std::string, float> values_;
    std::map<std::string, std::function<float()>> sources_;
};

} // namespace platform
