#pragma once
// A headless engine with input, the event system and a fresh data folder, and one canvas at the
// reference resolution (canvas units are screen pixels), for the on-screen controls.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/virtual_input/VirtualInput.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace player_test {

class ControlsFixture : public ::testing::Test {
protected:
    ControlsFixture() {
        engine::Log::setStderrEnabled(false);
        engine::Application::setDataPath(dir.path());
        engine::SettingsStore::resetShared();
        engine::Application::setScreenSize(1920, 1080);
        canvas = engine::Canvas::create(e, "Canvas");
    }
    ~ControlsFixture() override {
        engine::SettingsStore::resetShared();
        engine::Application::setScreenSize(1280, 720);
        engine::Log::setStderrEnabled(true);
    }

    // An element under parent (the canvas when null) with its pivot at its centre, placed by the
    // screen position of that centre.
    engine::RectTransform* element(const char* name, engine::GameObject* parent, glm::vec2 centre, glm::vec2 size) {
        auto* rt = engine::RectTransform::create(e, name, parent ? parent : &canvas->gameObject());
        rt->setSizeDelta(size);
        rt->transform().setPosition(glm::vec3(centre, 0.0f));
        return rt;
    }

    void frame() { e.step(); }
    void frames(int n) { e.stepFrames(n); }

    testing_support::TempDir dir;
    engine::Engine e;
    engine::Input input{e};
    engine::EventSystem events{e};
    platform::VirtualInput virtualInput{e};
    engine::Canvas* canvas = nullptr;
};

} // namespace player_test
