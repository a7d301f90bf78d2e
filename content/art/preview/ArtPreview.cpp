// Renders the roadside world from the player's eye at a few places (and from a parked car's
// driving seat) and writes PNG shots, then times the frame at the first view:
// roadside_art_preview --out DIR [--frames N] [--width W --height H] [--quality Q].
// With --car-icons DIR it instead renders each car model of the game from its template and
// writes the found-car list's pictures, car_<model>.png, on a transparent background.
// Runs on SDL's offscreen driver (Mesa llvmpipe) unless SDL_VIDEODRIVER says otherwise.
#include "content/art/Buildings.h"
#include "content/art/OldCar.h"
#include "content/art/Roadside.h"
#include "content/art/Sky.h"
#include "content/scenes/CarModels.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "platform/vehicle/FixtureCar.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A camera pose with the file name to save it under. euler is pitch, yaw and roll in degrees:
// positive pitch looks down and yaw 90 looks along +x.
struct Shot {
    std::string name;
    glm::vec3 position;
    glm::vec3 euler;
};

constexpr float kEye = 1.75f;

// The car pictures are rendered this many times larger than they are stored, then averaged down.
constexpr int kIconSize = 128;
// With 4, a 128-pixel icon is taken from a 512 x 512 frame, 16 samples to a pixel.
constexpr int kIconSupersample = 4;

// Asks for four channels whatever the file holds, so callers can step by 4. A file that cannot be
// read gives an empty vector, which callers must check before using w and h.
std::vector<unsigned char> readPng(const std::string& path, int& w, int& h) {
    int n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!px) return {};
    std::vector<unsigned char> out(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(px);
    return out;
}

// Each car model from its template, settled on its springs over an unseen floor, seen from the
// front left and a little above. The frame is rendered over black and over white: the
// difference gives every pixel's alpha, so the picture keeps the car's soft edges.
int renderCarIcons(engine::Engine& e, const std::string& dir) {
    content::registerAssets(e);
    content::buildSky(e);
    engine::GameObject* floor = e.createObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    // The box is 1 m thick and centred at -0.5, so its top is at y = 0. It has no renderer and so
    // stays out of the picture.
    floor->addComponent<engine::BoxCollider>()->setSize(glm::vec3(40, 1, 40));
    engine::GameObject* camObj = e.createObject("Main Camera");
    camObj->setTag("MainCamera");
    auto* camera = camObj->addComponent<engine::Camera>();
    camera->fieldOfView = 30.0f;
    // The sky must not be drawn: the alpha is worked out from a background of known colour.
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    std::string shot = (std::filesystem::path(dir) / "car_icon_frame.png").string();
    for (const content::CarModel& model : content::carModels()) {
        const engine::Template* t = e.assets().load("Cars/" + model.name);
        if (!t) return 1;
        engine::GameObject* car = e.instantiate(*t, {0, 0.6f, 0}, engine::math::euler(0, 0, 0));
        e.stepFrames(90);
        // Frame the car's bounding sphere.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (engine::MeshRenderer* mr : car->getComponentsInChildren<engine::MeshRenderer>()) {
            if (!mr->mesh()) continue;
            glm::mat4 m = mr->transform().localToWorldMatrix();
            // The bits of i pick the corner, so 5 is max x, min y, max z. All eight are needed
            // because a turned box can have its extremes at any of them.
            for (int i = 0; i < 8; ++i) {
                glm::vec3 c((i & 1) ? mr->mesh()->boundsMax().x : mr->mesh()->boundsMin().x,
                            (i & 2) ? mr->mesh()->boundsMax().y : mr->mesh()->boundsMin().y,
                            (i & 4) ? mr->mesh()->boundsMax().z : mr->mesh()->boundsMin().z);
                glm::vec3 w = glm::vec3(m * glm::vec4(c, 1.0f));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
        }
        glm::vec3 centre = (lo + hi) * 0.5f;
        float radius = glm::length(hi - lo) * 0.5f;
        glm::vec3 dirToCamera = glm::normalize(glm::vec3(-0.75f, 0.42f, 1.0f));
        // The sine puts the sphere just inside the view cone: at 30 degrees a radius of 2.5 m
        // gives 2.5 / 0.259 = 9.66, and 2 percent more makes 9.85 m.
        float distance = radius / std::sin(glm::radians(camera->fieldOfView * 0.5f)) * 1.02f;
        camObj->transform().setPosition(centre + dirToCamera * distance);
        camObj->transform().setRotation(engine::math::lookRotation(-dirToCamera, {0, 1, 0}));

        std::vector<unsigned char> over[2];
        int w = 0, h = 0;
        // A first look over black, to move in until the car fills the picture but for a margin.
        camera->backgroundColor = glm::vec4(0, 0, 0, 1);
        // The shot is asked for before the step that draws it, and the file is read only
        // afterwards; the other captures keep this order.
        engine::Application::captureScreenshot(shot);
        e.step();
        over[0] = readPng(shot, w, h);
        if (over[0].empty()) return 1;
        // The box starts inside out, so the first lit pixel sets both corners; if there is none,
        // to.x stays below from.x and the camera is left where it is.
        glm::ivec2 from(w, h), to(0, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = &over[0][(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
                if (p[0] + p[1] + p[2] == 0) continue;
                from = glm::min(from, glm::ivec2(x, y));
                to = glm::max(to, glm::ivec2(x + 1, y + 1));
            }
        if (to.x > from.x) {
            // Dividing by w alone relies on a square frame. A car covering x 100 to 420 and y 160
            // to 400 of 512 has its middle at about (0.016, 0.094) and a span of 320 / 512 =
            // 0.625.
            glm::vec2 mid = glm::vec2(from + to) * 0.5f / static_cast<float>(w) * 2.0f - 1.0f;   // -1..1, y down
            float span = static_cast<float>(std::max(to.x - from.x, to.y - from.y)) / static_cast<float>(w);
            // Half the picture's width in metres at the car's distance. In the shift the y part is
            // subtracted because picture rows run down while the camera's up runs up.
            float halfView = std::tan(glm::radians(camera->fieldOfView * 0.5f)) * distance;
            glm::vec3 shift = camObj->transform().right() * mid.x * halfView - camObj->transform().up() * mid.y * halfView;
            // Apparent size goes roughly with 1 / distance, so the span is brought to about 94
            // percent of the picture; 0.625 moves the camera to 0.66 of its distance.
            camObj->transform().setPosition(centre + shift + dirToCamera * distance * span / 0.94f);
        }
        // Black is taken again because the camera has moved: both frames must show the same pose.
        // Each shot steps the engine, so a car still rocking on its springs would leave false
        // edges in the alpha.
        for (int bg = 0; bg < 2; ++bg) {
            camera->backgroundColor = glm::vec4(glm::vec3(static_cast<float>(bg)), 1.0f);
            engine::Application::captureScreenshot(shot);
            e.step();
            over[bg] = readPng(shot, w, h);
            // The indexing below relies on this exact size.
            if (over[bg].empty() || w != kIconSize * kIconSupersample || h != w) return 1;
        }
        std::vector<std::uint8_t> icon(static_cast<std::size_t>(kIconSize * kIconSize * 4));
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize; ++x) {
                glm::vec4 sum(0.0f);   // premultiplied colour and alpha
                for (int sy = 0; sy < kIconSupersample; ++sy)
                    for (int sx = 0; sx < kIconSupersample; ++sx) {
                        std::size_t i = (static_cast<std::size_t>(y * kIconSupersample + sy) * static_cast<std::size_t>(w) +
                                         static_cast<std::size_t>(x * kIconSupersample + sx)) * 4;
                        glm::vec3 black(over[0][i], over[0][i + 1], over[0][i + 2]);
                        glm::vec3 white(over[1][i], over[1][i + 1], over[1][i + 2]);
                        // Over black a pixel holds colour times alpha; over white it gains 255
                        // times (1 - alpha) in each channel. Half-covered red reads (128, 0, 0)
                        // and (255, 127, 127): the sums differ by 381, and 1 - 381 / 765 gives
                        // 0.50.
                        float alpha = std::clamp(1.0f - (white.r + white.g + white.b - black.r - black.g - black.b) / (3.0f * 255.0f),
                                                 0.0f, 1.0f);
                        sum += glm::vec4(black / 255.0f, alpha);
                    }
                sum /= static_cast<float>(kIconSupersample * kIconSupersample);
                // Averaging was done on premultiplied values so that empty samples do not darken
                // the edge; PNG wants plain colour, so alpha is divided out again. Eight red and
                // eight empty samples average to (0.5, 0, 0, 0.5) and come out as full red at half
                // alpha.
                glm::vec3 rgb = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
                std::uint8_t* p = &icon[static_cast<std::size_t>((y * kIconSize + x) * 4)];
                for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb[c], 0.0f, 1.0f) * 255.0f));
                p[3] = static_cast<std::uint8_t>(std::lround(sum.a * 255.0f));
            }
        std::string path = (std::filesystem::path(dir) / ("car_" + model.name + ".png")).string();
        if (!stbi_write_png(path.c_str(), kIconSize, kIconSize, 4, icon.data(), kIconSize * 4)) return 1;
        std::printf("%s\n", path.c_str());
        e.destroy(car);
        e.step();
    }
    std::filesystem::remove(shot);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Roadside world preview"};
    std::string out = ".";
    std::string carIcons;
    int frames = 120, width = 1280, height = 720, quality = 2;
    cli.add_option("--out", out, "Folder for the PNG shots");
    cli.add_option("--car-icons", carIcons, "Write the found-car pictures into this folder instead");
    cli.add_option("--frames", frames, "Frames to time at the first view")->check(CLI::NonNegativeNumber);
    cli.add_option("--width", width, "Width")->check(CLI::Range(64, 8192));
    cli.add_option("--height", height, "Height")->check(CLI::Range(64, 8192));
    cli.add_option("--quality", quality, "Quality level 0..2")->check(CLI::Range(0, 2));
    CLI11_PARSE(cli, argc, argv);

    // The last argument 0 keeps a driver already set by the user. It must be set before the window
    // is made.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!carIcons.empty()) {
        out = carIcons;
        // Icon mode sets its own size, since renderCarIcons refuses frames that are not 512 x 512.
        width = height = kIconSize * kIconSupersample;
        quality = 2;
    }
    std::filesystem::create_directories(out);
    engine::Application::setScreenSize(width, height);
    engine::Application::setQualityLevel(quality);

    engine::Engine e;
    // Input, physics and renderer hang on e and, being declared after it, are destroyed before it.
    // Objects are therefore cleared by hand with destroyAllObjects while these systems still
    // exist.
    engine::Input input{e};
    engine::PhysicsWorld physics{e};
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    auto device = engine::createGraphicsDevice(engine::GraphicsBackend::OpenGL, options);
    if (!device) {
        std::fputs("roadside_art_preview: no GL window\n", stderr);
        return 1;
    }
    engine::Renderer renderer(e, std::move(device));
    if (!carIcons.empty()) {
        int result = renderCarIcons(e, carIcons);
        e.destroyAllObjects();
        return result;
    }

    content::buildSky(e);
    auto b0 = std::chrono::steady_clock::now();
    content::RoadsideWorld world = content::buildRoadside(e);
    std::printf("built the world in %.1f ms\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - b0).count());
    engine::GameObject* camObj = e.createObject("Main Camera");
    camObj->setTag("MainCamera");
    camObj->addComponent<engine::Camera>();

    // Ladders are listed by rising x, so the middle one of 7 belongs to tile 0 and stands at x =
    // 28.
    const float ladderX = world.ladders.empty() ? 0.0f : world.ladders[world.ladders.size() / 2].foot.x;
    // Order matters: entry 0 is the timing view and entries 1 and 2 the repeat pair, 300 m apart
    // at x -1 and 299; they are picked by index below.
    const std::vector<Shot> shots = {
        {"road_x0", {0, kEye, -1.8f}, {3, 90, 0}},
        {"repeat_xm1", {-1, kEye, -1.8f}, {3, 90, 0}},
        {"repeat_x299", {299, kEye, -1.8f}, {3, 90, 0}},
        {"back_x0", {0, kEye, 1.8f}, {3, -90, 0}},
        {"tower", {ladderX - 2.0f, kEye, 12.0f}, {-12, 20, 0}},
        {"pipe", {-30.0f, kEye, -6.5f}, {6, 200, 0}},
        {"shed", {96.0f, kEye, -4.0f}, {6, 160, 0}},
        {"cars", {18.0f, kEye, 1.0f}, {12, 10, 0}},
        {"cars_row", {10.0f, kEye + 1.0f, -3.0f}, {10, 62, 0}},
        {"cars_row_back", {60.0f, kEye + 1.0f, 14.0f}, {10, 235, 0}},
        {"pickup_bed", {40.0f, kEye + 1.0f, 3.2f}, {22, -55, 0}},
        {"verge_far", {-70.0f, kEye + 3.0f, -25.0f}, {2, 60, 0}},
        {"tower_deck", {ladderX, content::kWaterTowerDeckTop + kEye, content::kTowerZ - 1.0f}, {14, 200, 0}},
    };
    auto shoot = [&](const Shot& s) {
        camObj->transform().setPosition(s.position);
        camObj->transform().setEulerAngles(s.euler);
        std::string path = (std::filesystem::path(out) / (s.name + ".png")).string();
        engine::Application::captureScreenshot(path);
        e.step();
        const engine::FrameStats& st = renderer.stats();
        std::printf("%-12s draw calls %d, batches %d, instances %d, culled %d -> %s\n", s.name.c_str(), st.drawCalls, st.batches,
                    st.instances, st.culled, path.c_str());
    };
    // The repeat pair first, on the bare world: one relocation apart, the same view.
    shoot(shots[1]);
    shoot(shots[2]);
    // Then every body parked on the verge, settled on its springs.
    engine::GameObject* firstCar = nullptr;
    for (int variant = 0; variant < content::kOldCarVariants; ++variant) {
        const float x = 14.0f + 7.0f * static_cast<float>(variant);
        engine::GameObject* car = e.instantiate(platform::fixtureCarTemplate(), {x, 0.5f, 6.6f},
                                                engine::math::euler(0, variant % 2 == 0 ? 80.0f : -95.0f, 0));
        content::dressOldCar(car, variant);
        if (!firstCar) firstCar = car;
    }
    e.stepFrames(90);
    for (std::size_t i = 0; i < shots.size(); ++i)
        if (i != 1 && i != 2) shoot(shots[i]);
    // The driver's view from the first car's seat.
    if (engine::Transform* seat = firstCar->transform().find("SeatAnchor"))
        shoot({"cockpit", seat->position() + glm::vec3(0, 0.1f, 0), engine::math::eulerAngles(firstCar->transform().rotation()) + glm::vec3(6, 0, 0)});

    camObj->transform().setPosition(shots[0].position);
    camObj->transform().setEulerAngles(shots[0].euler);
    e.stepFrames(5);
    auto t0 = std::chrono::steady_clock::now();
    // Times the whole engine step, physics and updates included, not drawing alone.
    for (int i = 0; i < frames; ++i) e.step();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const engine::FrameStats& st = renderer.stats();
    // With --frames 0 the average is printed as 0 rather than dividing by zero; the draw figures
    // are those of the last frame.
    std::printf("objects %zu; at %dx%d quality %d: %.2f ms a frame over %d frames, %d draw calls, %d batches, %d instances\n",
                e.objectCount(), width, height, quality, frames > 0 ? ms / frames : 0.0, frames, st.drawCalls, st.batches,
                st.instances);
    e.destroyAllObjects();
    return 0;
}
