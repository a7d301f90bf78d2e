// The real GL path: SDL's offscreen video driver on Mesa llvmpipe, checked through captured PNGs.
#include "app/DemoScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderGrid.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel3D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/PngImage.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image_write.h>

using engine::Application;
using engine::Mesh;
using render_test::PngImage;

// Mesa's GL driver leaks a little for every context and unloads itself before the leak check
// can name it, so its leaks cannot be suppressed one by one. The unit tests on the null device
// keep the leak check for the renderer's own memory.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

constexpr int kW = 320, kH = 240;
const glm::vec4 kBoxColor{0.9f, 0.3f, 0.1f, 1.0f};
const glm::vec3 kBackground{0.1f, 0.2f, 0.3f};

int channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void expectColor(glm::ivec3 got, glm::vec3 want, int tolerance = 3) {
    EXPECT_NEAR(got.r, channel(want.r), tolerance);
    EXPECT_NEAR(got.g, channel(want.g), tolerance);
    EXPECT_NEAR(got.b, channel(want.b), tolerance);
}

class WindowRenderTest : public ::testing::Test {
protected:
    virtual bool allowGles() const { return true; }
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Application::setScreenSize(kW, kH);
        Application::setResolution(0, 0, false);
        Application::setQualityLevel(2);
        engine::RenderSettings::current() = {};
        engine::RenderSettings::current().fog = false;
        engine::RenderSettings::current().ambientLight = glm::vec3(0.2f);
        engine::WindowOptions options;
        options.width = kW;
        options.height = kH;
        options.allowGles = allowGles();
        auto device = engine::createGraphicsDevice(engine::GraphicsBackend::OpenGL, options);
        ASSERT_NE(device, nullptr) << "no GL window";
        renderer = std::make_unique<engine::Renderer>(engine, std::move(device));
    }
    void TearDown() override {
        renderer.reset();
        Application::setResolution(0, 0, false);
        Application::setScreenSize(1280, 720);
        engine::RenderSettings::current() = {};
    }

    engine::Camera* addCamera(glm::vec3 pos, glm::vec3 euler) {
        engine::GameObject* o = engine.createObject("Main Camera");
        o->setTag("MainCamera");
        o->transform().setPosition(pos);
        o->transform().setEulerAngles(euler);
        auto* cam = o->addComponent<engine::Camera>();
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = glm::vec4(kBackground, 1.0f);
        return cam;
    }
    engine::Light* addLight(glm::vec3 euler, engine::LightShadows shadows) {
        engine::GameObject* o = engine.createObject("Sun");
        o->transform().setEulerAngles(euler);
        auto* l = o->addComponent<engine::Light>();
        l->color = glm::vec4(1.0f);
        l->intensity = 0.8f;
        l->shadows = shadows;
        return l;
    }
    void addProp(std::shared_ptr<const Mesh> mesh, glm::vec3 pos, glm::vec4 color) {
        engine::GameObject* o = engine.createObject("prop");
        o->transform().setPosition(pos);
        o->addComponent<engine::MeshRenderer>(std::move(mesh), engine::Material{color});
    }
    // A 2 m box 4 m in front of the camera, lit head-on along the view.
    void boxScene() {
        addCamera({0, 0, 0}, {0, 0, 0});
        addLight({0, 0, 0}, engine::LightShadows::None);
        addProp(Mesh::box(glm::vec3(2.0f)), {0, 0, 5}, kBoxColor);
    }
    // Renders one frame and reads back its capture.
    PngImage capture() {
        std::string path = dir.file("frame.png");
        std::filesystem::remove(path);
        Application::captureScreenshot(path);
        engine.step();
        PngImage img;
        EXPECT_TRUE(img.load(path)) << "no capture at " << path;
        return img;
    }
    // Pixels of the rectangle [x0, x1) x [y0, y1) close to the colour.
    static int countNear(const PngImage& img, glm::ivec4 r, glm::vec3 color, int tolerance) {
        int n = 0;
        for (int y = r.y; y < r.w; ++y)
            for (int x = r.x; x < r.z; ++x) {
                glm::ivec3 p = img.at(x, y);
                if (std::abs(p.r - channel(color.r)) <= tolerance && std::abs(p.g - channel(color.g)) <= tolerance &&
                    std::abs(p.b - channel(color.b)) <= tolerance)
                    ++n;
            }
        return n;
    }

    testing_support::TempDir dir;
    engine::Engine engine;
    std::unique_ptr<engine::Renderer> renderer;
    engine::LogCapture log;
};

} // namespace

TEST_F(WindowRenderTest, ColouredBoxUnderTheLight) {
    boxScene();
    PngImage img = capture();
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    // The face towards the camera takes the full light plus the ambient term (0.8 of it for a
    // side face: faces turned up catch more sky).
    expectColor(img.at(kW / 2, kH / 2), glm::vec3(kBoxColor) * (0.2f * 0.8f + 0.8f));
    expectColor(img.at(5, 5), kBackground);
    expectColor(img.at(kW - 5, kH - 5), kBackground);
    EXPECT_EQ(log.errorCount(), 0);
}

// The same shader sources on the desktop context.
class CoreProfileRenderTest : public WindowRenderTest {
protected:
    bool allowGles() const override { return false; }
};

TEST_F(CoreProfileRenderTest, ColouredBoxAndShadowsOnOpenGL33Core) {
    engine::Camera* cam = addCamera({0, 4, -7}, {25, 0, 0});
    addLight({45, 90, 0}, engine::LightShadows::Soft);
    addProp(Mesh::plane({40, 40}), {0, 0, 0}, glm::vec4(0.7f, 0.7f, 0.7f, 1));
    addProp(Mesh::box(glm::vec3(2.0f)), {0, 1, 0}, kBoxColor);
    PngImage img = capture();
    ASSERT_EQ(img.width, kW);
    glm::ivec3 shaded = img.at(glm::vec2(cam->worldToScreenPoint({2.2f, 0, 0})));
    glm::ivec3 lit = img.at(glm::vec2(cam->worldToScreenPoint({-3, 0, 0})));
    EXPECT_LT(shaded.r, lit.r * 7 / 10);
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                            [](const engine::LogLine& l) { return l.text.starts_with("Graphics: OpenGL 3.3 core"); }));
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(WindowRenderTest, OverlayAndLabelTextRender) {
    boxScene();
    // Overlay text in the top-left corner, over the background: the Chinese text comes from the
    // fallback font.
    renderer->addOverlayPass([](engine::DrawList2D& list, int, int h) {
        engine::Font::ui().draw(list, "已完成", {10, static_cast<float>(h) - 40}, 28, glm::vec4(1));
        list.rect({kW - 40, 10}, {kW - 10, 40}, glm::vec4(0, 1, 0, 1), 8.0f);
    });
    engine::GameObject* o = engine.createObject("label");
    o->transform().setPosition({0, 1.6f, 5});
    auto* label = o->addComponent<engine::TextLabel3D>();
    label->text = "FUEL";
    label->color = glm::vec4(1, 0.9f, 0.1f, 1);
    label->characterSize = 0.6f;

    PngImage img = capture();
    EXPECT_GT(countNear(img, {10, kH - 50, 110, kH - 5}, glm::vec3(1), 10), 40) << "no overlay text";
    glm::vec3 labelPx = engine::Camera::main()->worldToScreenPoint({0, 1.6f, 5});
    glm::ivec4 around(static_cast<int>(labelPx.x) - 40, static_cast<int>(labelPx.y) - 15, static_cast<int>(labelPx.x) + 40,
                      static_cast<int>(labelPx.y) + 15);
    EXPECT_GT(countNear(img, around, glm::vec3(1, 0.9f, 0.1f), 12), 30) << "no label text";
    // The rounded square: solid in the middle, background in its very corner.
    expectColor(img.at(kW - 25, 25), glm::vec3(0, 1, 0));
    expectColor(img.at(kW - 40, 10), kBackground, 6);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(WindowRenderTest, HalfResolutionScalesTheViewUpToTheWindow) {
    boxScene();
    Application::setResolution(kW / 2, kH / 2, false);
    PngImage img = capture();
    EXPECT_EQ(renderer->stats().renderSize, glm::ivec2(kW / 2, kH / 2));
    ASSERT_EQ(img.width, kW) << "the frame as shown, at the window's size";
    ASSERT_EQ(img.height, kH);
    expectColor(img.at(kW / 2, kH / 2), glm::vec3(kBoxColor) * 0.96f);
    expectColor(img.at(3, 3), kBackground);
    EXPECT_EQ(log.errorCount(), 0);
}

// A canvas at the window's size with a green panel in the top-right corner and a caption in
// the bottom-left one.
class UiRenderTest : public WindowRenderTest {
protected:
    void SetUp() override {
        WindowRenderTest::SetUp();
        addCamera({0, 0, 0}, {0, 0, 0});
        canvas = engine::Canvas::create(engine, "Canvas");
        canvas->referenceResolution = {kW, kH};
        renderer->addOverlayPass([this](engine::DrawList2D& list, int w, int h) { ui.draw(list, w, h); });
    }
    engine::Image* image(glm::vec2 min, glm::vec2 size) {
        engine::RectTransform* r = engine::RectTransform::create(engine, "Image", &canvas->gameObject());
        r->setAnchors({0, 0}, {0, 0});
        r->setPivot({0, 0});
        r->setSize(size);
        r->setAnchoredPosition(min);
        return r->gameObject().addComponent<engine::Image>();
    }
    engine::Text* caption(const std::string& text) {
        engine::RectTransform* r = engine::RectTransform::create(engine, "Caption", &canvas->gameObject());
        r->setAnchors({0, 0}, {0, 0});
        r->setPivot({0, 0});
        r->setSize({200, 60});
        r->setAnchoredPosition({5, 5});
        auto* t = r->gameObject().addComponent<engine::Text>();
        t->text = text;
        t->fontSize = 30;
        return t;
    }
    engine::UiSystem ui{engine};
    engine::Canvas* canvas = nullptr;
};

TEST_F(UiRenderTest, UiIsDrawnAtTheWindowsResolutionWhateverTheRenderSize) {
    image({kW - 70, kH - 50}, {60, 40})->color = glm::vec4(0, 1, 0, 1);
    caption("Crouch 已完成");
    Application::setQualityLevel(0);   // no multisampling in either frame: only the resolution differs
    PngImage full = capture();
    Application::setResolution(kW / 2, kH / 2, false);
    PngImage half = capture();
    ASSERT_EQ(half.width, kW);
    ASSERT_EQ(half.height, kH);
    EXPECT_EQ(renderer->stats().renderSize, glm::ivec2(kW / 2, kH / 2));
    // The panel keeps its window pixels x 250..310, y 190..230, edge to edge.
    expectColor(half.at(250, 190), glm::vec3(0, 1, 0));
    expectColor(half.at(309, 229), glm::vec3(0, 1, 0));
    expectColor(half.at(249, 210), kBackground);
    expectColor(half.at(310, 210), kBackground);
    // The caption's glyphs come out pixel for pixel as at full resolution: sharp, not scaled up
    // from a half-size picture (which would smear every glyph edge over two pixels).
    int inked = 0, differing = 0;
    for (int y = 5; y < 65; ++y)
        for (int x = 5; x < 205; ++x) {
            glm::ivec3 a = full.at(x, y), b = half.at(x, y);
            if (a.r > 60) ++inked;
            if (glm::any(glm::greaterThan(glm::abs(a - b), glm::ivec3(3)))) ++differing;
        }
    EXPECT_GT(inked, 150) << "the caption is drawn";
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(UiRenderTest, ImagesShowTheirTextureWithAlphaAndTint) {
    // A 16x16 PNG in quadrants: red and green on top, half-transparent blue and nothing below.
    const int n = 16;
    std::vector<std::uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
            bool top = y < n / 2, left = x < n / 2;
            glm::u8vec4 c = top ? (left ? glm::u8vec4(255, 0, 0, 255) : glm::u8vec4(0, 255, 0, 255))
                                : (left ? glm::u8vec4(0, 0, 255, 128) : glm::u8vec4(255, 255, 255, 0));
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    std::string path = dir.file("quads.png");
    ASSERT_TRUE(stbi_write_png(path.c_str(), n, n, 4, px.data(), n * 4));
    engine::SpriteRef sprite = engine::loadSprite(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "quads");
    EXPECT_EQ(sprite->size, glm::vec2(n, n));

    engine::Image* plain = image({20, 20}, {120, 120});
    plain->sprite = sprite;
    engine::Image* tinted = image({180, 20}, {120, 120});
    tinted->sprite = sprite;
    tinted->color = glm::vec4(0.5f, 1, 1, 0.5f);
    PngImage img = capture();
    const float a = 128.0f / 255.0f;
    struct Probe {
        glm::ivec2 at;
        glm::vec3 want;
    };
    const Probe probes[] = {
        {{50, 110}, {1, 0, 0}},                               // top left: red
        {{110, 110}, {0, 1, 0}},                              // top right: green
        {{50, 50}, glm::mix(kBackground, {0, 0, 1}, a)},      // half-transparent blue over the view
        {{110, 50}, kBackground},                             // transparent
        {{210, 110}, glm::mix(kBackground, {0.5f, 0, 0}, 0.5f)}, // red tinted half red, at half alpha
        {{270, 110}, glm::mix(kBackground, {0, 1, 0}, 0.5f)},
        {{210, 50}, glm::mix(kBackground, {0, 0, 1}, a * 0.5f)},
        {{270, 50}, kBackground},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "at " << p.at.x << ", " << p.at.y);
        expectColor(img.at(p.at.x, p.at.y), p.want, 4);
    }
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(UiRenderTest, AMaskCutsRoundedShapesStraight) {
    // A rounded white panel, window pixels 100..220 x 60..180, of which a mask shows the left half.
    engine::Image* mask = image({100, 40}, {60, 160});
    mask->color = glm::vec4(0);
    mask->gameObject().addComponent<engine::RectMask2D>();
    engine::RectTransform* r = engine::RectTransform::create(engine, "Panel", &mask->gameObject());
    r->setAnchors({0, 0}, {0, 0});
    r->setPivot({0, 0});
    r->setSize({120, 120});
    r->setAnchoredPosition({0, 20});
    auto* panel = r->gameObject().addComponent<engine::Image>();
    panel->shape = engine::ImageShape::RoundedRect;
    panel->cornerRadius = 30;
    Application::setQualityLevel(0);
    PngImage img = capture();
    expectColor(img.at(101, 61), kBackground, 6);                 // the panel's own corner: rounded
    expectColor(img.at(101, 178), kBackground, 6);
    expectColor(img.at(158, 61), glm::vec3(1));                   // at the cut: square
    expectColor(img.at(158, 178), glm::vec3(1));
    expectColor(img.at(161, 120), kBackground);                   // beyond the cut: nothing
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(UiRenderTest, RingEdgesAreSmooth) {
    // A white ring of outer radius 60 and band 10 round window pixel (160, 120); every pixel's
    // brightness follows its share of the annulus, with a soft one-pixel rim and no steps.
    engine::Image* ring = image({100, 60}, {120, 120});
    ring->shape = engine::ImageShape::Ring;
    ring->ringThickness = 10;
    Application::setQualityLevel(0);   // no multisampling: the edge is the shader's own
    PngImage img = capture();
    const glm::vec2 c(160, 120);
    float worst = 0.0f;
    int partial = 0;
    for (int y = 50; y < 190; ++y)
        for (int x = 90; x < 230; ++x) {
            float d = glm::distance(glm::vec2(x, y) + 0.5f, c);
            float want = std::clamp(60.0f - d + 0.5f, 0.0f, 1.0f) * std::clamp(d - 50.0f + 0.5f, 0.0f, 1.0f);
            float got = static_cast<float>(img.at(x, y).r - channel(kBackground.r)) /
                        static_cast<float>(255 - channel(kBackground.r));
            worst = std::max(worst, std::abs(got - want));
            if (got > 0.1f && got < 0.9f) ++partial;
        }
    EXPECT_LT(worst, 0.2f);
    EXPECT_GT(partial, 400) << "both rims blend into the background";
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(WindowRenderTest, ShadowsOnlyAboveLowQuality) {
    // A box on grey ground; the light falls towards +x, so its shadow lies on the right.
    engine::Camera* cam = addCamera({0, 4, -7}, {25, 0, 0});
    addLight({45, 90, 0}, engine::LightShadows::Soft);
    addProp(Mesh::plane({40, 40}), {0, 0, 0}, glm::vec4(0.7f, 0.7f, 0.7f, 1));
    addProp(Mesh::box(glm::vec3(2.0f)), {0, 1, 0}, kBoxColor);
    for (int q = 0; q < 3; ++q) {
        SCOPED_TRACE(testing::Message() << "quality " << q);
        Application::setQualityLevel(q);
        PngImage img = capture();
        glm::ivec3 shaded = img.at(glm::vec2(cam->worldToScreenPoint({2.2f, 0, 0})));
        glm::ivec3 lit = img.at(glm::vec2(cam->worldToScreenPoint({-3, 0, 0})));
        if (q == 0) EXPECT_NEAR(shaded.r, lit.r, 4);
        else EXPECT_LT(shaded.r, lit.r * 7 / 10);
    }
    EXPECT_EQ(log.errorCount(), 0);
}

// The light falls low towards +x: a wall 20 m left of the view, in a grid cell of its own that
// the camera does not see, throws its shadow across the ground in front of the camera. It must
// shade it as a moving caster, with the kept map and without, and once it is still, from the
// kept map.
TEST_F(WindowRenderTest, ACasterOutOfViewStillShadesWhatIsInView) {
    engine::Camera* cam = addCamera({0, 4, -7}, {25, 0, 0});
    addLight({30, 90, 0}, engine::LightShadows::Soft);
    addProp(Mesh::plane({40, 40}), {0, 0, 0}, glm::vec4(0.7f, 0.7f, 0.7f, 1));
    addProp(Mesh::box({1, 10, 6}), {-20, 5, 0}, kBoxColor);   // its shadow ends near x = -2.7
    struct Case {
        const char* what;
        bool caching;
        std::uint64_t framesBefore;
    };
    const Case cases[] = {
        {"moving, over the kept map", true, 1},
        {"still, in the kept map", true, engine::RenderGrid::kStillSettles + 2},
        {"without a kept map", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer->setShadowCaching(c.caching);
        for (std::uint64_t i = 0; i < c.framesBefore; ++i) engine.step();
        PngImage img = capture();
        EXPECT_EQ(renderer->stats().instances, 1) << "the wall itself is out of view";
        glm::ivec3 shaded = img.at(glm::vec2(cam->worldToScreenPoint({-5, 0, 0})));
        glm::ivec3 lit = img.at(glm::vec2(cam->worldToScreenPoint({3, 0, 0})));
        EXPECT_LT(shaded.r, lit.r * 7 / 10);
    }
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(WindowRenderTest, DemoSceneShowsSkySandAndRoad) {
    engine::RenderSettings::current() = {};
    app::buildDemoScene(engine);
    PngImage img = capture();
    const engine::RenderSettings& rs = engine::RenderSettings::current();
    // Near the top the sky, warm sand at the bottom corners, dark asphalt in the middle below.
    glm::ivec3 sky = img.at(kW / 2, kH - 2);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_NEAR(sky.b, channel(rs.skyTopColor.b), 40);
    glm::ivec3 sand = img.at(kW - 3, kH / 2 - 30);
    EXPECT_GT(sand.r, sand.b + 40);
    glm::ivec3 road = img.at(kW / 2 - 20, 8);
    EXPECT_LT(road.r, 110);
    EXPECT_EQ(log.errorCount(), 0);
}

// The sky is drawn after the meshes on the far plane: it must cover neither a mesh near the
// far end of the draw distance nor a near one, and still fill what they leave.
TEST_F(WindowRenderTest, SkyFillsOnlyWhatNoMeshCovers) {
    engine::Camera* cam = addCamera({0, 0, 0}, {0, 0, 0});
    cam->clearFlags = engine::CameraClearFlags::Skybox;
    cam->farClipPlane = 1000.0f;
    addLight({0, 0, 0}, engine::LightShadows::None);
    engine::RenderSettings::current().skyTopColor = glm::vec3(0.0f, 0.0f, 1.0f);
    engine::RenderSettings::current().skyHorizonColor = glm::vec3(0.0f, 0.0f, 1.0f);
    addProp(Mesh::box(glm::vec3(2.0f)), {-1.5f, 0, 5}, kBoxColor);
    addProp(Mesh::box(glm::vec3(200.0f)), {250, 0, 500}, glm::vec4(0.1f, 0.9f, 0.1f, 1));
    PngImage img = capture();
    glm::ivec3 near = img.at(glm::vec2(cam->worldToScreenPoint({-1.5f, 0, 4})));
    glm::ivec3 far = img.at(glm::vec2(cam->worldToScreenPoint({250, 0, 400})));
    EXPECT_GT(near.r, near.b + 100) << "the near box";
    EXPECT_GT(far.g, far.b + 100) << "the box 400 m away";
    glm::ivec3 sky = img.at(kW / 2, kH - 3);
    EXPECT_GT(sky.b, sky.r + 100);
    EXPECT_GT(sky.b, sky.g + 100);
    EXPECT_EQ(log.errorCount(), 0);
}

// A slanted edge has steps without anti-aliasing; above the low level (the edge filter on
// llvmpipe) pixels between the two colours soften it.
TEST_F(WindowRenderTest, SlantedEdgesSoftenAboveLowQuality) {
    addCamera({0, 0, 0}, {0, 0, 0});
    addLight({0, 0, 0}, engine::LightShadows::None);
    engine::GameObject* o = engine.createObject("slab");
    o->transform().setPosition({0, 0, 5});
    o->transform().setEulerAngles({0, 0, 20});
    o->addComponent<engine::MeshRenderer>(Mesh::box(glm::vec3(3.0f, 3.0f, 0.2f)), engine::Material{glm::vec4(1)});
    auto between = [&] {
        PngImage img = capture();
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                glm::ivec3 c = img.at(x, y);
                if (c.g > channel(kBackground.g) + 40 && c.g < 200) ++n;
            }
        return n;
    };
    Application::setQualityLevel(0);
    int low = between();
    Application::setQualityLevel(2);
    int high = between();
    EXPECT_GT(high, low + 100) << "low " << low << ", high " << high;
    EXPECT_EQ(log.errorCount(), 0);
}

// The instance and overlay vertices go through buffers allocated once: steady frames, and frames
// with fewer instances, refill them in place; only an upload past a quarter of one grows it.
TEST_F(WindowRenderTest, StreamedBuffersAreAllocatedOnceAndGrowOnlyForMore) {
    addCamera({0, 0, 0}, {0, 0, 0});
    addLight({50, 30, 0}, engine::LightShadows::Soft);
    auto* device = dynamic_cast<engine::GlDevice*>(&renderer->device());
    ASSERT_NE(device, nullptr);
    renderer->addOverlayPass([](engine::DrawList2D& list, int, int) {
        for (int i = 0; i < 50; ++i) {
            const float x = 10.0f + 4.0f * static_cast<float>(i);
            list.rect({x, 10.0f}, {x + 3.0f, 13.0f}, glm::vec4(1));
        }
    });
    auto box = Mesh::box(glm::vec3(0.05f));
    std::vector<engine::GameObject*> many;
    auto grid = [&](int n) {
        for (int i = static_cast<int>(many.size()); i < n; ++i) {
            engine::GameObject* o = engine.createObject("prop");
            o->transform().setPosition({static_cast<float>(i % 100) * 0.06f - 3.0f, static_cast<float>(i / 100) * 0.06f - 1.0f, 6.0f});
            o->addComponent<engine::MeshRenderer>(box, engine::Material{kBoxColor});
            many.push_back(o);
        }
    };
    struct Step {
        int instances;
        int frames;
        int allocations;   // after those frames
    };
    // 1 MiB holds 13,107 instances of 80 bytes; a quarter of it 3,276.
    const Step steps[] = {{500, 1, 2}, {500, 40, 2}, {3000, 40, 2}, {100, 20, 2}, {6000, 1, 3}, {6000, 40, 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.instances << " instances");
        grid(s.instances);
        for (std::size_t i = 0; i < many.size(); ++i) many[i]->setActive(static_cast<int>(i) < s.instances);
        for (int f = 0; f < s.frames; ++f) engine.step();
        EXPECT_EQ(device->streamAllocations(), s.allocations);
    }
    EXPECT_EQ(log.errorCount(), 0);
}
