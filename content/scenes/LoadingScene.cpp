// Build index 0: the title card with a progress bar while the menu loads. It also holds the
// managers that live for the whole run (frame rate, achievements, analytics, ads): this scene is
// loaded once per run, so they are made once.
#include "content/icons/Icons.h"
#include "content/scenes/CarModels.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementSystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AnalyticsManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/StartScreenLoad.h"
#include "platform/localization/Localization.h"

namespace content {

void buildLoadingScene(engine::Engine& e) {
    engine::GameObject* cam = e.createObject("Main Camera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.12f, 0.10f, 0.09f, 1.0f};

    e.createObject("GameManager")->addComponent<GameManager>();
    auto* achievements = e.createObject("AchievementSystem")->addComponent<AchievementSystem>();
    for (const CarModel& m : carModels()) achievements->Achievemnts.emplace_back(m.name, icons::car(m.name), false);
    e.createObject("AnalyticsManager")->addComponent<AnalyticsManager>();
    e.createObject("AdsManager")->addComponent<AdsManager>();

    engine::Canvas* canvas = engine::Canvas::create(e, "Canvas");
    engine::GameObject* root = &canvas->safeArea()->gameObject();
    ui::label(root, "Title", ui::at({0.5f, 0.5f}, {0, 150}, {1400, 200}), "ROADSIDE", 150.0f,
              engine::TextAnchor::MiddleCenter, ui::kAccent);
    ui::label(root, "Subtitle", ui::at({0.5f, 0.5f}, {0, 20}, {1400, 60}), platform::Localization::term("Loading"),
              40.0f, engine::TextAnchor::MiddleCenter);
    engine::Slider* bar = ui::progressBar(root, "Progress", ui::at({0.5f, 0.5f}, {0, -90}, {900, 40}));
    auto* loader = e.createObject("StartScreenLoad")->addComponent<StartScreenLoad>();
    loader->loadingSlider = bar;
    loader->startSceneNum = kMenuScene;
}

} // namespace content
