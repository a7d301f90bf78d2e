// Renders the roadside world from the player's eye at a few places (and from a parked car's
// driving seat) and writes PNG shots, then times the frame at the first view:
// roadside_art_preview --out DIR [--frames N] [--width W --height H] [--quality Q].
// Runs on SDL's offscreen driver (Mesa llvmpipe) unless SDL_VIDEODRIVER says otherwise.
#include "content/art/Buildings.h"
#include "content/art/OldCar.h"
#include "content/art/Roadside.h"
#include "content/art/Sky.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "platform/vehicle/FixtureCar.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Shot {
    std::string name;
    glm::vec3 position;
    glm::vec3 euler;
};

constexpr float kEye = 1.75f;

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Roadside world preview"};
    std::string out = ".";
    int frames = 120, width = 1280, height = 720, quality = 2;
    cli.add_option("--out", out, "Folder for the PNG shots");
    cli.add_option("--frames", frames, "Frames to time at the first view")->check(CLI::NonNegativeNumber);
    cli.add_option("--width", width, "Width")->check(CLI::Range(64, 8192));
    cli.add_option("--height", height, "Height")->check(CLI::Range(64, 8192));
    cli.add_option("--quality", quality, "Quality level 0..2")->check(CLI::Range(0, 2));
    CLI11_PARSE(cli, argc, argv);

    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::filesystem::create_directories(out);
    engine::Application::setScreenSize(width, height);
    engine::Application::setQualityLevel(quality);

    engine::Engine e;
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

    content::buildSky(e);
    auto b0 = std::chrono::steady_clock::now();
    content::RoadsideWorld world = content::buildRoadside(e);
    std::printf("built the world in %.1f ms\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - b0).count());
    engine::GameObject* camObj = e.createObject("Main Camera");
    camObj->setTag("MainCamera");
    camObj->addComponent<engine::Camera>();

    const float ladderX = world.ladders.empty() ? 0.0f : world.ladders[world.ladders.size() / 2].foot.x;
    const std::vector<Shot> shots = {
        {"road_x0", {0, kEye, -1.8f}, {3, 90, 0}},
        {"repeat_xm1", {-1, kEye, -1.8f}, {3, 90, 0}},
        {"repeat_x299", {299, kEye, -1.8f}, {3, 90, 0}},
        {"back_x0", {0, kEye, 1.8f}, {3, -90, 0}},
        {"tower", {ladderX - 2.0f, kEye, 12.0f}, {-12, 20, 0}},
        {"pipe", {-30.0f, kEye, -6.5f}, {6, 200, 0}},
        {"shed", {96.0f, kEye, -4.0f}, {6, 160, 0}},
        {"cars", {18.0f, kEye, 1.0f}, {12, 10, 0}},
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
    // Then two parked cars on the verge, settled on their springs.
    engine::GameObject* firstCar = nullptr;
    for (int variant : {0, 2}) {
        float x = variant == 0 ? 14.0f : 22.0f;
        engine::GameObject* car = e.instantiate(platform::fixtureCarTemplate(), {x, 0.5f, 6.6f},
                                                engine::math::euler(0, variant == 0 ? 80.0f : -95.0f, 0));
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
    for (int i = 0; i < frames; ++i) e.step();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const engine::FrameStats& st = renderer.stats();
    std::printf("objects %zu; at %dx%d quality %d: %.2f ms a frame over %d frames, %d draw calls, %d batches, %d instances\n",
                e.objectCount(), width, height, quality, frames > 0 ? ms / frames : 0.0, frames, st.drawCalls, st.batches,
                st.instances);
    e.destroyAllObjects();
    return 0;
}
