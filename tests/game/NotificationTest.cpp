#include "game/flow/ReadingTime.h"
#include "game/flow/UI_Manager.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/game/GameFixture.h"

#include <cmath>

class NotificationTest : public testing_support::GameFixture {
protected:
    // A HUD manager with its notification window, hidden, after its first frame.
    UI_Manager* notificationWindow() {
        auto* ui = e.createObject("hud")->addComponent<UI_Manager>();
        engine::GameObject* window = e.createObject("window");
        ui->AchivWindow = window->addComponent<engine::CanvasGroup>();
        ui->AchivWindow->setAlpha(0.0f);
        ui->textAchivments = e.createObject("text", window)->addComponent<engine::Text>();
        e.step();
        return ui;
    }
};

// The fades and the hold run by game time: 34 and 51 frames at 60 fps, as long on a 120 Hz phone
// or at 20 fps; the window slides down onto its place and ends exactly there.
TEST_F(NotificationTest, FadesInHoldsAndFadesOutByGameTimeAtAnyFrameRate) {
    UI_Manager* ui = notificationWindow();
    engine::GameObject* window = &ui->AchivWindow->gameObject();
    const float restY = window->transform().position().y;
    for (int fps : {20, 60, 120}) {
        SCOPED_TRACE(fps);
        e.setFixedFrameTime(1.0 / fps);
        e.step(); // a routine's first step reads the frame time of the frame it starts in
        // Frames until the alpha reaches `until` (from above or below), the routine's first step included.
        auto framesUntil = [&](float until) {
            int frames = 1;
            while (std::fabs(ui->AchivWindow->alpha() - until) > 1e-6f && frames < 1000) {
                e.step();
                ++frames;
            }
            return frames;
        };
        ui->startRoutine(ui->OpenAchivments("Hello", 1.0f));
        EXPECT_EQ(ui->textAchivments->text, "Hello");
        EXPECT_NEAR(window->transform().position().y, restY + 103.0f * (1.0f - ui->AchivWindow->alpha()), 1e-3f);
        EXPECT_NEAR(framesUntil(1.0f) / static_cast<float>(fps), 34.0f / 60.0f, 1.5f / fps);
        EXPECT_NEAR(window->transform().position().y, restY, 1e-3f) << "on its place";
        int held = 0;
        while (ui->AchivWindow->alpha() == 1.0f && held < 1000) {
            e.step();
            ++held;
        }
        EXPECT_NEAR(held / static_cast<float>(fps), readingSeconds("Hello"), 1.5f / fps) << "held as long as it takes to read";
        EXPECT_NEAR((framesUntil(0.0f) + 1) / static_cast<float>(fps), 51.0f / 60.0f, 1.5f / fps);
        EXPECT_NEAR(window->transform().position().y, restY, 1e-3f);
    }
}

// A long text stays up as long as it takes to read: a second and 60 ms a word.
TEST_F(NotificationTest, ALongTextIsHeldLongEnoughToRead) {
    struct Case {
        const char* text;
        int words;
    } cases[] = {
        {"Hello", 1},
        {"The engine keeps running after you get out. Press I to stop it and save fuel.", 16},
        {"下车后发动机仍在运转。", 10},
        {"发现新车： 轿车", 6},
    };
    for (const Case& c : cases) EXPECT_EQ(wordCount(c.text), c.words) << c.text;

    UI_Manager* ui = notificationWindow();
    const std::string text(cases[1].text);
    ui->startRoutine(ui->OpenAchivments(text, 1.0f));
    while (ui->AchivWindow->alpha() < 1.0f) e.step();
    int held = 0;
    while (ui->AchivWindow->alpha() == 1.0f && held < 1000) {
        e.step();
        ++held;
    }
    EXPECT_GE(held / 60.0f, 1.0f + 0.06f * 16 - 1.0f / 60);
}

// A second notification takes the window over: the first no longer fades it out under it.
TEST_F(NotificationTest, ANewerNotificationTakesTheWindowOver) {
    UI_Manager* ui = notificationWindow();
    engine::GameObject* window = &ui->AchivWindow->gameObject();
    const float restY = window->transform().position().y;
    ui->startRoutine(ui->OpenAchivments("First", 1.0f));
    e.stepFrames(70); // the first is held now
    ui->startRoutine(ui->OpenAchivments("Second", 3.0f));
    e.stepFrames(120); // past the end of the first's hold
    EXPECT_EQ(ui->textAchivments->text, "Second");
    EXPECT_EQ(ui->AchivWindow->alpha(), 1.0f);
    EXPECT_NEAR(window->transform().position().y, restY, 1e-3f);
}
