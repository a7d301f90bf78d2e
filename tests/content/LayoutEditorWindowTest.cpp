// The touch layout editor through the real GL path at the three screen shapes: the layout
// check holds in the window and the picture shows the controls where the tree has them. With
// ROADSIDE_UI_SHOTS set to a folder the pictures are kept there (layout-editor-2400x1080.png, ...).
#include "engine/render/Renderer.h"
#include "tests/content/TouchLayoutFixture.h"
#include "tests/engine/render/PngImage.h"

#include <cstdlib>
#include <filesystem>

namespace {

using render_test::PngImage;
using ui_shapes::Shape;

const Shape kEditorShapes[] = {{"Phone20by9", 2400, 1080}, {"Wide16by9", 1920, 1080}, {"Tablet4by3", 2048, 1536}};

class LayoutEditorWindow : public ::testing::TestWithParam<Shape>, protected touch_layout::TouchLayoutFixture {
protected:
    void SetUp() override {
        startInWindow(GetParam().width, GetParam().height);
    }
    void TearDown() override { stop(); }

    PngImage capture(const std::string& screen) {
        std::string file =
            screen + "-" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png";
        std::string path = dir.file(file);
        engine::Application::captureScreenshot(path);
        e().step();
        PngImage img;
        EXPECT_TRUE(img.load(path)) << "no capture of the " << screen;
        if (const char* keep = std::getenv("ROADSIDE_UI_SHOTS"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / file,
                                       std::filesystem::copy_options::overwrite_existing);
        return img;
    }
    glm::vec2 inside(const char* name, glm::vec2 from) {
        engine::UiRect r = rectOf(name);
        return r.min + from * r.size();
    }
};

TEST_P(LayoutEditorWindow, ShowsTheControlsWhereTheTreeHasThem) {
    openEditor();
    // Jump dragged left of Crouch and kept: its frame in the accent colour.
    const glm::vec2 jump = centreOf("JumpButton");
    drag(jump, jump - glm::vec2(520.0f * scale(), -260.0f * scale()));
    ASSERT_NE(editor()->layout(HudMode::OnFoot).find("JumpButton"), nullptr) << "the drag was refused";
    expectModal("the editor on foot", {"LayoutEditorCover", "OnFootTab", "AtTheWheelTab", "Reset", "Done", "Joystick",
                                       "RunField", "JumpButton", "CrouchButton", "ControlsButton", "InteractWithItem",
                                       "GetItem", "EatButton", "BackToMenu"});
    PngImage shot = capture("layout-editor");
    EXPECT_EQ(shot.width, GetParam().width);
    glm::ivec3 edge = shot.at(inside("JumpButton", {0.5f, 0.99f}));
    EXPECT_GT(edge.r, edge.b + 80) << "the moved control's frame in the accent colour";
    glm::ivec3 done = shot.at(inside("Done", {0.1f, 0.5f}));
    EXPECT_NEAR(done.r, 219, 8);
    EXPECT_NEAR(done.g, 140, 8);
    // The meters' place, dimmed and labelled, at the top right beside the menu button.
    glm::ivec3 meters = shot.at(inside("SurvivalMeters", {0.03f, 0.5f}));
    EXPECT_LT(std::max({meters.r, meters.g, meters.b}), 110) << meters.r;

    showMode(HudMode::AtTheWheel);
    expectModal("the editor at the wheel", {"LayoutEditorCover", "OnFootTab", "AtTheWheelTab", "Reset", "Done",
                                            "SteerLeft", "SteerRight", "Brake", "Throttle", "ExitCar", "StartEngine",
                                            "BackToMenu"});
    shot = capture("layout-editor-driving");
    glm::ivec3 go = shot.at(inside("Throttle", {0.5f, 0.2f}));
    EXPECT_GT(go.g, go.r + 40);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutEditorWindow, ::testing::ValuesIn(kEditorShapes),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

} // namespace
