#include "game/flow/UI_Manager.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/game/GameFixture.h"

using NotificationTest = testing_support::GameFixture;

TEST_F(NotificationTest, FadesInHoldsAndFadesOut) {
    auto* ui = e.createObject("hud")->addComponent<UI_Manager>();
    engine::GameObject* window = e.createObject("window");
    ui->AchivWindow = window->addComponent<engine::CanvasGroup>();
    ui->AchivWindow->setAlpha(0.0f);
    ui->textAchivments = e.createObject("text", window)->addComponent<engine::Text>();
    e.step();
    const float startY = window->transform().position().y;

    ui->startRoutine(ui->OpenAchivments("Hello", 1.0f));
    EXPECT_EQ(ui->textAchivments->text, "Hello");
    int framesIn = 0;
    while (ui->AchivWindow->alpha() != 1.0f && framesIn < 100) {
        e.step();
        ++framesIn;
    }
    // The first step of the fade ran when the routine started, so 33 frames follow it.
    EXPECT_EQ(framesIn + 1, 34);
    EXPECT_NEAR(window->transform().position().y, startY + 1.0f, 1e-3f) << "sank 102 of the 103 units";
    e.stepFrames(59);
    EXPECT_EQ(ui->AchivWindow->alpha(), 1.0f) << "held for one second";
    int framesOut = 0;
    while (ui->AchivWindow->alpha() != 0.0f && framesOut < 200) {
        e.step();
        ++framesOut;
    }
    // The hold ends one frame after this loop starts, in the frame that fades out first.
    EXPECT_EQ(framesOut, 51);
}
