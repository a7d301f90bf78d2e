#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderGrid.h"
#include "engine/render/Renderer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <string>

using engine::Mesh;
using engine::MeshRenderer;
using engine::RenderGrid;

namespace {

// Every enabled renderer with a mesh is filed exactly once, with a sphere that holds its current
// world sphere and is at most two nudges larger, in a cell whose sphere holds it; nothing else is
// filed.
void expectFiledAsTheSceneStands(const RenderGrid& grid, const std::vector<MeshRenderer*>& renderers) {
    std::map<const MeshRenderer*, int> seen;
    for (const RenderGrid::Cell& cell : grid.cells())
        for (const RenderGrid::Entry& e : cell.entries) {
            ++seen[e.renderer];
            const MeshRenderer::WorldSphere& s = e.renderer->worldSphere();
            EXPECT_LE(glm::distance(e.centre, s.centre) + s.radius, e.radius + 1e-4f) << e.renderer->gameObject().name();
            EXPECT_LE(e.radius, s.radius + 2.0f * RenderGrid::kNudge + 1e-4f) << e.renderer->gameObject().name();
            if (!cell.wide) {
                EXPECT_LE(e.radius, RenderGrid::kCellSize);
                EXPECT_LE(glm::distance(e.centre, cell.centre) + e.radius, cell.radius + 1e-3f);
            }
        }
    std::size_t expected = 0;
    for (MeshRenderer* r : renderers) {
        const bool filed = r->isActiveAndEnabled() && r->mesh();
        expected += filed ? 1 : 0;
        EXPECT_EQ(seen[r], filed ? 1 : 0) << r->gameObject().name();
    }
    EXPECT_EQ(grid.filed(), expected);
}

// An engine with a renderer on the null device, whose grid the tests settle themselves.
class RenderGridTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::Renderer renderer{engine, std::make_unique<engine::NullDevice>()};
    RenderGrid& grid = renderer.grid();
};

} // namespace

// Random enables, disables, moves (of the object or its parent), mesh changes and destructions,
// as a scene does them; after each settle the grid must stand as the scene does.
TEST_F(RenderGridTest, FollowsEveryChangeOfTheScene) {
    auto small = Mesh::box();
    auto wide = Mesh::box({200, 1, 1});   // larger than a cell
    std::vector<engine::GameObject*> parents;
    std::vector<MeshRenderer*> renderers;
    for (int p = 0; p < 4; ++p) parents.push_back(engine.createObject("parent " + std::to_string(p)));
    for (int i = 0; i < 60; ++i) {
        engine::GameObject* o = engine.createObject("r " + std::to_string(i), parents[static_cast<std::size_t>(i % 4)]);
        o->transform().setLocalPosition({static_cast<float>(i * 7 % 300), 0.0f, static_cast<float>(i % 5) * 20.0f});
        renderers.push_back(o->addComponent<MeshRenderer>(i % 10 == 0 ? wide : small));
    }
    std::mt19937 rng(7);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    auto anywhere = [&] { return glm::vec3(std::uniform_real_distribution<float>(-500.0f, 500.0f)(rng), 0.0f,
                                           std::uniform_real_distribution<float>(-500.0f, 500.0f)(rng)); };
    for (int round = 0; round < 400; ++round) {
        for (int op = 0; op < 5; ++op) {
            MeshRenderer* r = renderers[pick(renderers.size())];
            switch (pick(7)) {
            case 0: r->setEnabled(!r->enabled()); break;
            case 1: r->gameObject().setActive(!r->gameObject().activeSelf()); break;
            case 2: r->transform().setPosition(anywhere()); break;
            case 3: parents[pick(parents.size())]->transform().setPosition(anywhere()); break;
            case 4: r->setMesh(pick(3) == 0 ? nullptr : (pick(2) ? wide : small)); break;
            case 5: r->gameObject().setParent(parents[pick(parents.size())], pick(2) == 0); break;
            default: {
                // Destroyed and replaced by a new one elsewhere.
                const std::size_t i = static_cast<std::size_t>(std::find(renderers.begin(), renderers.end(), r) - renderers.begin());
                engine.destroy(&r->gameObject());
                engine.step();
                engine::GameObject* o = engine.createObject("new " + std::to_string(round), parents[pick(parents.size())]);
                o->transform().setPosition(anywhere());
                renderers[i] = o->addComponent<MeshRenderer>(small);
            }
            }
        }
        grid.settle();
        SCOPED_TRACE(testing::Message() << "round " << round);
        expectFiledAsTheSceneStands(grid, renderers);
        if (HasFailure()) break;
    }
}

// A cell whose members left shrinks to those that stayed, so it is skipped again where only
// the ones that left were in reach.
TEST_F(RenderGridTest, ACellShrinksToTheMembersThatStay) {
    auto box = Mesh::box();
    MeshRenderer* stays = engine.createObject("stays")->addComponent<MeshRenderer>(box);
    stays->transform().setPosition({1, 0, 1});
    MeshRenderer* leaves = engine.createObject("leaves")->addComponent<MeshRenderer>(box);
    leaves->transform().setPosition({RenderGrid::kCellSize - 1.0f, 0, RenderGrid::kCellSize - 1.0f});
    grid.settle();
    auto cellOf = [this](const MeshRenderer* r) -> const RenderGrid::Cell* {
        for (const RenderGrid::Cell& c : grid.cells())
            for (const RenderGrid::Entry& e : c.entries)
                if (e.renderer == r) return &c;
        return nullptr;
    };
    ASSERT_EQ(cellOf(stays), cellOf(leaves));
    const float before = cellOf(stays)->radius;
    leaves->transform().setPosition({1000, 0, 1000});
    grid.settle();
    EXPECT_LT(cellOf(stays)->radius, before / 4.0f);
    EXPECT_NE(cellOf(stays), cellOf(leaves));
}

// A body that shivers at rest (a tenth of a millimetre, a hundredth of a degree each step) stays
// filed and becomes still, so the kept shadow map holds it; one that moves a centimetre a step
// never does; a slow creep is filed again once it has gone a nudge from where it was filed.
TEST_F(RenderGridTest, AShiverKeepsARendererFiledAndAMoveDoesNot) {
    struct Case {
        const char* name;
        glm::vec3 step;
        float degrees;
        bool still;   // after kStillSettles and ten more settles
        int refiled;  // times it was filed again
    };
    const Case cases[] = {
        {"shivers", {0.0001f, 0, 0}, 0.01f, true, 0},
        {"moves", {0.01f, 0, 0}, 0.0f, false, 40},
        {"turns", {0, 0, 0}, 1.0f, false, 40},
        // 40 steps of 0.07 mm one way: filed again once, at 2 mm, and not yet still again.
        {"creeps", {0.00007f, 0, 0}, 0.0f, false, 1},
    };
    auto box = Mesh::box({2, 1, 4});
    for (const Case& c : cases) {
        MeshRenderer* r = engine.createObject(c.name)->addComponent<MeshRenderer>(box);
        r->transform().setPosition({5, 0, 5});
        grid.settle();
        int refiled = 0;
        const int steps = static_cast<int>(RenderGrid::kStillSettles) + 10;
        for (int i = 0; i < steps; ++i) {
            // A shiver goes there and back; the others keep going.
            const bool shiver = std::string(c.name) == "shivers";
            const bool back = shiver && i % 2;
            const float degrees = shiver ? (back ? 0.0f : c.degrees) : c.degrees * static_cast<float>(i + 1);
            r->transform().setPosition(r->transform().position() + (back ? -c.step : c.step));
            r->transform().setRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
            const RenderGrid::Entry* before = nullptr;
            for (const RenderGrid::Cell& cell : grid.cells())
                for (const RenderGrid::Entry& e : cell.entries)
                    if (e.renderer == r) before = &e;
            const std::uint64_t filedAt = before ? before->filedAt : 0;
            grid.settle();
            for (const RenderGrid::Cell& cell : grid.cells())
                for (const RenderGrid::Entry& e : cell.entries)
                    if (e.renderer == r && e.filedAt != filedAt) ++refiled;
        }
        const RenderGrid::Entry* entry = nullptr;
        for (const RenderGrid::Cell& cell : grid.cells())
            for (const RenderGrid::Entry& e : cell.entries)
                if (e.renderer == r) entry = &e;
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(grid.still(*entry), c.still) << c.name;
        if (c.refiled == 1) EXPECT_EQ(refiled, 1) << c.name;
        else EXPECT_GE(refiled, c.refiled - 1) << c.name;
        expectFiledAsTheSceneStands(grid, {r});
        r->gameObject().setActive(false);
        grid.settle();
    }
}

// A renderer at a place no world reaches (a damaged save, a body flung away) is filed like any
// other, in an edge cell, and the grid goes on following the scene.
TEST_F(RenderGridTest, RenderersBeyondAnyWorldAreFiledInTheEdgeCells) {
    auto box = Mesh::box();
    std::vector<MeshRenderer*> renderers;
    for (glm::vec3 p : {glm::vec3(3.4e38f, 0, -3.4e38f), glm::vec3(-1e12f, 5, 1e12f), glm::vec3(1, 0, 1)}) {
        renderers.push_back(engine.createObject("far")->addComponent<MeshRenderer>(box));
        renderers.back()->transform().setPosition(p);
    }
    grid.settle();
    expectFiledAsTheSceneStands(grid, renderers);
    renderers[0]->transform().setPosition({2, 0, 2});
    grid.settle();
    expectFiledAsTheSceneStands(grid, renderers);
}

// Mesh renderers are filed in the current renderer's grid: one made later takes those enabled
// before it (from the renderer it replaces too), and when it goes they return to the renderer
// current again, or to none. Renderers that outlive every renderer go on moving, changing and
// going away with no grid, and the next renderer takes them.
TEST(RenderGridOwnerTest, MeshRenderersAreFiledInTheCurrentRenderersGrid) {
    engine::Log::setStderrEnabled(false);   // the second renderer is reported
    engine::Engine engine;
    auto box = Mesh::box();
    std::vector<MeshRenderer*> all;
    auto add = [&](const char* name, glm::vec3 at) {
        all.push_back(engine.createObject(name)->addComponent<MeshRenderer>(box));
        all.back()->transform().setPosition(at);
        return all.back();
    };
    MeshRenderer* before = add("before", {1, 0, 1});
    MeshRenderer* off = add("off", {100, 0, 1});
    off->setEnabled(false);
    add("inactive", {200, 0, 1})->gameObject().setActive(false);
    // Each grid settled, then checked: the holder as the scene stands, every other one empty.
    auto expectHeldBy = [&](std::vector<engine::Renderer*> live, engine::Renderer* holder) {
        for (engine::Renderer* r : live) {
            r->grid().settle();
            if (r == holder) expectFiledAsTheSceneStands(r->grid(), all);
            else EXPECT_EQ(r->grid().filed(), 0u);
        }
    };
    {
        auto first = std::make_unique<engine::Renderer>(engine, std::make_unique<engine::NullDevice>());
        SCOPED_TRACE("a renderer made after the mesh renderers");
        expectHeldBy({first.get()}, first.get());
        off->setEnabled(true);
        expectHeldBy({first.get()}, first.get());
        {
            engine::Renderer second(engine, std::make_unique<engine::NullDevice>());
            SCOPED_TRACE("a second renderer");
            expectHeldBy({first.get(), &second}, &second);
            add("during the second", {1, 0, 300});
            expectHeldBy({first.get(), &second}, &second);
        }
        SCOPED_TRACE("the second gone");
        expectHeldBy({first.get()}, first.get());
    }
    // No renderer: nothing is filed anywhere, and every change is taken without one.
    before->transform().setPosition({5, 0, 5});
    before->setMesh(Mesh::sphere());
    off->setEnabled(false);
    add("without a renderer", {7, 0, 7});
    engine.destroy(&all[3]->gameObject());
    engine.step();
    all.erase(all.begin() + 3);
    engine::Renderer last(engine, std::make_unique<engine::NullDevice>());
    SCOPED_TRACE("a renderer made again");
    expectHeldBy({&last}, &last);
    engine::Log::setStderrEnabled(true);
}
