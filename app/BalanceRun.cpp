// The balance run: 20 km along the road of the real game scene, headless with a fixed seed, the
// player in the first car and the road relocating as in play. Counts what the roadside gives per
// kilometre (items by kind, car parts, fuel litres, cars), prints the table, writes it as a
// Markdown table and a PNG bar chart, and checks that no object is created or destroyed after
// start-up.
#include "app/GameRuntime.h"

#include "content/scenes/CarParts.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/ScreenCapture.h"
#include "game/car/FuelTankItem.h"
#include "game/flow/GameModeManager.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/vehicle/VehicleController.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float kSpeed = 25.0f; // m/s, 90 km/h
constexpr float kLaneZ = -1.8f;

// Counts o itself plus everything below it, so an object with two childless children gives 3. The
// overload for the engine sums this over the root objects.
int countObjects(const engine::GameObject& o) {
    int n = 1;
    for (const engine::Transform* c : o.transform().children()) n += countObjects(c->gameObject());
    return n;
}
int countObjects(const engine::Engine& e) {
    int n = 0;
    for (const engine::GameObject* r : e.rootObjects()) n += countObjects(*r);
    return n;
}

// One line of the table and one bar of the chart. count is the total over the whole run; both
// outputs divide it by the kilometres themselves. A unit of "l" puts the bar on the litres scale.
struct Row {
    std::string kind;
    double count = 0.0;
    std::string unit;
};

// A small CPU painter for the chart: plain quads and the UI font's coverage atlas.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h * 4), 255) {}
    void draw(const engine::DrawList2D& list) {
        engine::Font& font = engine::Font::ui();
        const auto& atlas = font.atlasPixels();
        const int as = font.atlasSize();
        for (const engine::Quad2D& q : list.quads()) {
            // Corners are cut to whole pixels and the far edge is left out, so a quad from 10 to
            // 13 covers 10, 11 and 12. x0 and y0 stay unclipped because the atlas lookup measures
            // from them.
            const int x0 = static_cast<int>(q.min.x), x1 = static_cast<int>(q.max.x);
            const int y0 = static_cast<int>(q.min.y), y1 = static_cast<int>(q.max.y);
            for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
                for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) {
                    float a = q.color.a;
                    if (q.texture == engine::Font::kAtlasTexture) {
                        // Samples at the pixel's centre: in a glyph quad 10 pixels wide, the first
                        // column reads 0.05 of the way from uv0 to uv1. The loop body runs only
                        // when x1 is above x0, so the divisor isn't zero.
                        const float u = q.uv0.x + (q.uv1.x - q.uv0.x) * ((static_cast<float>(x - x0) + 0.5f) / static_cast<float>(x1 - x0));
                        const float v = q.uv0.y + (q.uv1.y - q.uv0.y) * ((static_cast<float>(y - y0) + 0.5f) / static_cast<float>(y1 - y0));
                        const int ax = std::clamp(static_cast<int>(u * static_cast<float>(as)), 0, as - 1);
                        const int ay = std::clamp(static_cast<int>(v * static_cast<float>(as)), 0, as - 1);
                        a *= static_cast<float>(atlas[static_cast<std::size_t>(ay * as + ax)]) / 255.0f;
                    }
                    // Origin at the bottom left, as the UI draws.
                    std::uint8_t* p = &px_[static_cast<std::size_t>(((h_ - 1 - y) * w_ + x) * 4)];
                    // Blends over what earlier quads left, so the list's order decides what ends
                    // up on top. At a = 0.5 a channel of 0.15 over white gives 127.5 + 19.1,
                    // stored as 146. The alpha byte keeps its 255.
                    for (int c = 0; c < 3; ++c)
                        p[c] = static_cast<std::uint8_t>(static_cast<float>(p[c]) * (1.0f - a) + 255.0f * q.color[c] * a);
                }
        }
    }
    bool save(const std::string& path) { return engine::ScreenCapture::writePng(path, w_, h_, px_); }

private:
    int w_, h_;
    std::vector<std::uint8_t> px_;
};

// Lays the rows out as rectangles and text in one draw list with y growing upwards, then paints
// that list on the CPU, so no graphics device is needed.
bool writeChart(const std::vector<Row>& rows, double km, const std::string& path) {
    const int w = 1600, rowH = 52, top = 110, left = 330, right = 330;
    const int h = top + rowH * static_cast<int>(rows.size()) + 40;
    // Counts share one scale; litres have their own.
    double max = 0.0, maxLitres = 0.0;
    for (const Row& r : rows) (r.unit == "l" ? maxLitres : max) = std::max(r.unit == "l" ? maxLitres : max, r.count / km);
    engine::Font& font = engine::Font::ui();
    engine::DrawList2D list;
    const glm::vec4 ink(0.15f, 0.15f, 0.18f, 1.0f);
    font.draw(list, fmt::format("Found along the road, per km ({:.0f} km, seed 1)", km), {40.0f, static_cast<float>(h - 60)}, 36.0f, ink);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The bottom edge of row i, counted down from the title. With ten rows h is 670, the first
        // row sits at 508 and the last at 40, the margin added to h.
        const float y = static_cast<float>(h - top - rowH * static_cast<int>(i + 1));
        const double v = rows[i].count / km;
        const bool fuel = rows[i].unit == "l";
        const double scale = fuel ? maxLitres : max;
        // The longest bar of each scale gets 1600 - 330 - 330 = 940 pixels, and half that value
        // gets 470. If nothing on the scale was found the length is 0, and the rectangle is still
        // drawn 2 pixels wide.
        const float len = scale > 0.0 ? static_cast<float>(v / scale) * static_cast<float>(w - left - right) : 0.0f;
        const glm::vec4 bar = fuel ? glm::vec4(0.85f, 0.45f, 0.15f, 1.0f) : glm::vec4(0.22f, 0.5f, 0.75f, 1.0f);
        list.rect({static_cast<float>(left), y + 8.0f}, {static_cast<float>(left) + std::max(2.0f, len), y + rowH - 8.0f}, bar);
        font.draw(list, rows[i].kind, {40.0f, y + 16.0f}, 26.0f, ink);
        font.draw(list, fmt::format("{:.2f}{}", v, fuel ? " litres (own scale)" : ""), {static_cast<float>(left) + len + 12.0f, y + 16.0f}, 26.0f, ink);
    }
    Canvas canvas(w, h);
    canvas.draw(list);
    return canvas.save(path);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Roadside balance run"};
    double km = 20.0;
    std::uint64_t seed = 1;
    std::string outDir = "docs";
    cli.add_option("--km", km, "Kilometres to drive")->check(CLI::PositiveNumber);
    cli.add_option("--seed", seed, "Random seed");
    cli.add_option("--out", outDir, "Folder for balance.md and balance.png");
    CLI11_PARSE(cli, argc, argv);

    engine::Log::setStderrEnabled(false);
    // Each seed has its own folder, emptied before the runtime opens its stores there, so settings
    // saved by an earlier run can't change this one. An early return leaves the folder behind
    // until the next run with the same seed.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / fmt::format("roadside-balance-{}", seed);
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    app::RuntimeOptions ro;
    ro.headless = true;
    ro.seed = seed;
    ro.dataDir = data.string();
    app::GameRuntime runtime(ro, nullptr);
    engine::Engine& e = runtime.engine;
    e.scenes().loadScene(2);
    e.stepFrames(10);

    GameModeManager* gm = GameModeManager::instance;
    SpawnItemsManager* spawner = SpawnItemsManager::instance;
    if (!gm || !spawner || spawner->CarsToSpawn.empty() || !spawner->CarsToSpawn[0].spawnedPrefab) {
        std::fprintf(stderr, "the game scene has no spawner or first car\n");
        return 1;
    }
    auto* car = spawner->CarsToSpawn[0].spawnedPrefab->getComponent<platform::VehicleController>();
    gm->SeatCar(car);
    // The car is carried down the lane at a steady speed: the run measures the roadside, not driving.
    engine::Rigidbody* body = car->gameObject().getComponent<engine::Rigidbody>();
    // Forces and gravity don't move a kinematic body, so the loop below can set the car's position
    // each frame without physics working against it.
    if (body) body->setKinematic(true);
    e.stepFrames(2);
    // Taken only after the car is seated, so anything made while loading or seating belongs to the
    // baseline. From here on the number must stay the same.
    const int objects = countObjects(e);

    // How each pooled object stood one frame earlier. A placement shows only as a change against
    // these maps, so they must be filled before the drive, or items already out at the start would
    // count as found.
    std::map<const engine::GameObject*, bool> wasActive;
    std::map<const engine::GameObject*, glm::vec3> lastAt;
    auto snapshot = [&] {
        for (SpawnItemsPrefab& r : spawner->itemToSpawn)
            for (engine::GameObject* c : r.poolPrefabs) {
                wasActive[c] = c->activeSelf();
                lastAt[c] = c->transform().position();
            }
        for (engine::GameObject* p : spawner->otherItems) wasActive[p] = p->activeSelf();
    };
    snapshot();
    std::map<std::string, double> found;
    double litres = 0.0, parts = 0.0, cars = 0.0, carsAhead = 0.0, items = 0.0;
    // The last position of each car by its index in CarsToSpawn, with 1e9 marking a car that is
    // missing or inactive. The test for x above 1e8 in the loop recognises that marker.
    std::vector<glm::vec3> carAt;
    for (SpawnCarPrefab& r : spawner->CarsToSpawn)
        carAt.push_back(r.spawnedPrefab && r.spawnedPrefab->activeSelf() ? r.spawnedPrefab->transform().position() : glm::vec3(1e9f));

    const double metres = km * 1000.0;
    double driven = 0.0;
    int frame = 0;
    // Distance is summed from the steps, not read from the car's x, because a relocation may shift
    // the car. At 25 / 60 = 0.417 m a frame, 20 km takes about 48,000 frames.
    while (driven < metres) {
        glm::vec3 p = car->transform().position();
        const float dx = kSpeed / 60.0f;
        car->transform().setPosition({p.x + dx, p.y, kLaneZ});
        driven += dx;
        e.step();
        ++frame;
        for (std::size_t i = 0; i < spawner->itemToSpawn.size(); ++i)
            for (engine::GameObject* c : spawner->itemToSpawn[i].poolPrefabs) {
                const bool now = c->activeSelf();
                const glm::vec3 at = c->transform().position();
                // Placed from the pool, or recycled from far behind (a jump that is not the
                // relocation's shift).
                const float jump = glm::distance(at, lastAt[c]);
                // Counts an object that has just become active, or an active one that jumped. If
                // distEndlees were 200, a jump of 60 would count, one of 200.4 would pass for the
                // relocation, and a drift of 3 would be ignored.
                if (now && (!wasActive[c] || (jump > 5.0f && std::abs(jump - gm->distEndlees) > 1.0f))) {
                    ++found[c->name()];
                    ++items;
                    if (FuelTankItem* can = c->getComponent<FuelTankItem>()) litres += can->currentVolume;
                }
                wasActive[c] = now;
                lastAt[c] = at;
            }
        for (engine::GameObject* part : spawner->otherItems) {
            const bool now = part->activeSelf();
            if (now && !wasActive[part]) ++parts;
            wasActive[part] = now;
        }
        for (std::size_t i = 0; i < spawner->CarsToSpawn.size(); ++i) {
            engine::GameObject* c = spawner->CarsToSpawn[i].spawnedPrefab;
            if (!c || !c->activeSelf() || i == 0) continue;
            // A placement moves a car by more than a relocation's shift in one frame, or brings it back.
            const glm::vec3 at = c->transform().position();
            const float jump = glm::distance(at, carAt[i]);
            if (carAt[i].x > 1e8f || (jump > 1.0f && std::abs(jump - gm->distEndlees) > 1.0f)) {
                ++cars;
                if (at.x > car->transform().position().x) ++carsAhead;
            }
            carAt[i] = at;
        }
        // A car that went inactive gets the marker again, so its next appearance counts as a
        // placement even at the same spot.
        for (std::size_t i = 0; i < spawner->CarsToSpawn.size(); ++i) {
            engine::GameObject* c = spawner->CarsToSpawn[i].spawnedPrefab;
            if (c && !c->activeSelf()) carAt[i] = glm::vec3(1e9f);
        }
        // Walking the whole tree is left to every 600th frame, ten seconds of game time. The check
        // after the loop covers the frames since the last one.
        if (frame % 600 == 0 && countObjects(e) != objects) {
            std::fprintf(stderr, "object count changed during play: %d, was %d\n", countObjects(e), objects);
            return 2;
        }
    }
    if (countObjects(e) != objects) {
        std::fprintf(stderr, "object count changed during play: %d, was %d\n", countObjects(e), objects);
        return 2;
    }

    // The loot ad draws from the same tables: how often its attempts all come to nothing. Each
    // drop starts from empty pools, as the player's first drop in a fresh stretch would.
    constexpr int kRewardDrops = 1000;
    int emptyDrops = 0;
    for (int i = 0; i < kRewardDrops; ++i) {
        // With every pooled item switched off first, one that is active after the drop must have
        // come from it. Parts are not reset, so their state and position are noted before the drop
        // and compared afterwards.
        for (SpawnItemsPrefab& r : spawner->itemToSpawn)
            for (engine::GameObject* c : r.poolPrefabs) c->setActive(false);
        std::vector<std::pair<bool, glm::vec3>> partsBefore;
        for (engine::GameObject* p : spawner->otherItems) partsBefore.emplace_back(p->activeSelf(), p->transform().position());
        spawner->SpawnForReward();
        bool placed = false;
        for (SpawnItemsPrefab& r : spawner->itemToSpawn)
            for (engine::GameObject* c : r.poolPrefabs) placed = placed || c->activeSelf();
        // Or a car part brought to the player.
        for (std::size_t k = 0; k < spawner->otherItems.size(); ++k) {
            engine::GameObject* p = spawner->otherItems[k];
            placed = placed || p->activeSelf() != partsBefore[k].first || p->transform().position() != partsBefore[k].second;
        }
        emptyDrops += placed ? 0 : 1;
    }

    std::vector<Row> rows;
    // Looks the total up by the prefab's name, while the loop filed it under the placed object's
    // name, so the two must match. A kind never met gets 0 from the map and still has its row.
    for (SpawnItemsPrefab& r : spawner->itemToSpawn)
        if (r.prefab) rows.push_back({r.prefab->name, found[r.prefab->name], ""});
    rows.push_back({"items, all kinds", items, ""});
    rows.push_back({"car parts", parts, ""});
    rows.push_back({"fuel", litres, "l"});
    rows.push_back({"cars", cars, ""});
    rows.push_back({"cars ahead of the player", carsAhead, ""});

    std::string table = fmt::format("| found ({:.0f} km, seed {}) | total | per km |\n|---|---:|---:|\n", km, seed);
    for (const Row& r : rows)
        table += fmt::format("| {}{} | {:.1f} | {:.2f} |\n", r.kind, r.unit.empty() ? "" : " (litres)", r.count, r.count / km);
    table += fmt::format("\nObjects in the scene: {} after start-up and {} after the run.\n", objects, countObjects(e));
    // What the engines burn over a km at this speed with the pedal down, for the fuel row.
    table += "\nFuel burnt per km at 90 km/h, full throttle:";
    // At 25 m/s a kilometre takes 40 s, so the figure is fuelRashod / 10 times 40: a value of 0.5
    // gives 2.00 l.
    for (const content::EngineModel& m : content::engineModels())
        table += fmt::format(" {} {:.2f} l", m.name, m.fuelRashod / 10.0f * 1000.0f / kSpeed);
    table += ".\n";
    table += fmt::format("\nLoot ad drops that gave nothing: {} of {}.\n", emptyDrops, kRewardDrops);
    std::fputs(table.c_str(), stdout);
    std::filesystem::create_directories(outDir);
    std::ofstream(std::filesystem::path(outDir) / "balance.md") << "# Balance run\n\nMade by `balance_run` "
        "(build/release/app/balance_run --out docs): the first car carried down the lane at 90 km/h through the game "
        "scene, the road relocating as in play.\n\n" << table << "\n![per km](balance.png)\n";
    if (!writeChart(rows, km, (std::filesystem::path(outDir) / "balance.png").string())) return 3;
    std::filesystem::remove_all(data);
    return 0;
}
