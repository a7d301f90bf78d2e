#pragma once
// A headless engine with input, the event system and the UI drawing, and one canvas at the
// reference resolution (canvas units are screen pixels unless a test changes the screen size).
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ui_test {

// Writes every pointer event it receives into a shared journal as "name kind id x y".
class PointerRecorder : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IDragHandler,
                        public engine::IPointerClickHandler {
public:
    struct Entry {
        std::string who;
        std::string kind;
        engine::PointerEventData data;
    };
    PointerRecorder(std::vector<Entry>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void onPointerDown(const engine::PointerEventData& e) override { journal_.push_back({name_, "down", e}); }
    void onPointerUp(const engine::PointerEventData& e) override { journal_.push_back({name_, "up", e}); }
    void onDrag(const engine::PointerEventData& e) override { journal_.push_back({name_, "drag", e}); }
    void onPointerClick(const engine::PointerEventData& e) override { journal_.push_back({name_, "click", e}); }

private:
    std::vector<Entry>& journal_;
    std::string name_;
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::Application::setScreenSize(1920, 1080);
        canvas = engine::Canvas::create(engine, "Canvas");
    }
    ~UiFixture() override { engine::Application::setScreenSize(1280, 720); }

    // An element under parent (the canvas when null), anchored at a point or stretched.
    engine::RectTransform* element(const std::string& name, engine::GameObject* parent, glm::vec2 anchoredPosition,
                                   glm::vec2 sizeDelta, glm::vec2 anchorMin = glm::vec2(0.5f),
                                   glm::vec2 anchorMax = glm::vec2(0.5f), glm::vec2 pivot = glm::vec2(0.5f)) {
        auto* rt = engine::RectTransform::create(engine, name, parent ? parent : &canvas->gameObject());
        rt->setAnchors(anchorMin, anchorMax);
        rt->setPivot(pivot);
        rt->setSizeDelta(sizeDelta);
        rt->setAnchoredPosition(anchoredPosition);
        return rt;
    }
    // An element with a raycast-target image, positioned by its screen rectangle (canvas units).
    engine::Image* box(const std::string& name, engine::GameObject* parent, glm::vec2 min, glm::vec2 max) {
        auto* rt = element(name, parent, glm::vec2(0.0f), max - min, glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(0.0f));
        rt->transform().setPosition(glm::vec3(min, 0.0f));
        return rt->gameObject().addComponent<engine::Image>();
    }
    PointerRecorder* record(engine::Component* on, const std::string& name) {
        return on->gameObject().addComponent<PointerRecorder>(journal, name);
    }
    std::vector<std::string> kinds(const std::string& who) const {
        std::vector<std::string> out;
        for (const auto& e : journal)
            if (e.who == who) out.push_back(e.kind);
        return out;
    }
    void frame() { engine.step(); }
    void tap(int finger, glm::vec2 p) {
        input.touchDown(finger, p);
        frame();
        input.touchUp(finger, p);
        frame();
    }

    engine::Engine engine;
    engine::Input input{engine};
    engine::EventSystem events{engine};
    engine::UiSystem ui{engine};
    engine::Canvas* canvas = nullptr;
    std::vector<PointerRecorder::Entry> journal;
};

} // namespace ui_test
