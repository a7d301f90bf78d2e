/*
 * Builds roadside structures from boxes, round parts and bare colliders, each function filling a
 * Blueprint of its own and returning it by value. Heights count up from y = 0, and the open or
 * front side of the tower deck, shed, shelter and billboard faces -z. A box collides unless its
 * solid argument is false, while a part never does, so round shapes that must stop something get a
 * separate collider. Thin decorations stand slightly proud of the surface behind them, because
 * faces sharing a plane would flicker.
 */
#include "content/art/Buildings.h"

#include "content/art/Palette.h"
#include "content/art/Shapes.h"
#include "engine/core/MathUtil.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace content {
namespace {

using engine::Mesh;
using glm::vec3;
using glm::vec4;
namespace pal = palette;

const vec4 kTank{0.80f, 0.76f, 0.66f, 1.0f};
const vec4 kGasYellow{0.88f, 0.74f, 0.36f, 1.0f};
const vec4 kMosaicTeal{0.28f, 0.58f, 0.60f, 1.0f};
const vec4 kSkyPaint{0.52f, 0.68f, 0.80f, 1.0f};

} // namespace

Blueprint waterTower() {
    Blueprint b;
    const float top = kWaterTowerDeckTop, half = kWaterTowerDeckHalf, leg = 1.8f;
    auto unit = Mesh::box(vec3(1.0f));
    for (float x : {-leg, leg})
        for (float z : {-leg, leg}) b.box(vec3(x, (top - 0.25f) * 0.5f, z), vec3(0.22f, top - 0.25f, 0.22f), pal::kRust);
    // Cross bracing on every face in two storeys.
    for (int face = 0; face < 4; ++face) {
        for (float y0 : {0.2f, (top - 0.25f) * 0.5f}) {
            // With H = top - 0.25, the underside of the deck, the lower storey spans 0.2 to H/2
            // and the upper one H/2 to H - 0.2, so the two crosses meet halfway up the legs.
            float y1 = y0 + (top - 0.25f) * 0.5f - 0.2f;
            vec3 a, c, a2, c2;
            // Faces 0 and 1 lie at z = -leg and +leg, faces 2 and 3 at x = -leg and +leg; a-c and
            // a2-c2 are the two diagonals.
            if (face < 2) {
                float z = face == 0 ? -leg : leg;
                a = {-leg, y0, z}, c = {leg, y1, z}, a2 = {leg, y0, z}, c2 = {-leg, y1, z};
            } else {
                float x = face == 2 ? -leg : leg;
                a = {x, y0, -leg}, c = {x, y1, leg}, a2 = {x, y0, leg}, c2 = {x, y1, -leg};
            }
            b.part(*unit, beam(a, c, 0.07f), pal::kRustDark);
            b.part(*unit, beam(a2, c2, 0.07f), pal::kRustDark);
        }
    }
    b.box(vec3(0, top - 0.125f, 0), vec3(2 * half, 0.25f, 2 * half), pal::kSteel);
    // Deck railing, open in the middle of the ladder's side.
    const float rail = 1.0f, gap = 0.65f;
    for (float x : {-half, half})
        for (float z : {-half, half}) b.box(vec3(x, top + rail * 0.5f, z), vec3(0.06f, rail, 0.06f), pal::kSteel, false);
    b.box(vec3(0, top + rail, half), vec3(2 * half, 0.06f, 0.06f), pal::kSteel, false);
    b.box(vec3(-half, top + rail, 0), vec3(0.06f, 0.06f, 2 * half), pal::kSteel, false);
    b.box(vec3(half, top + rail, 0), vec3(0.06f, 0.06f, 2 * half), pal::kSteel, false);
    for (float s : {-1.0f, 1.0f}) {
        // Centre of the rail between the opening and the deck corner. Its length is half - gap, so
        // the deck must be wider than the 1.3 opening.
        float mid = s * (gap + half) * 0.5f;
        b.box(vec3(mid, top + rail, -half), vec3(half - gap, 0.06f, 0.06f), pal::kSteel, false);
        b.box(vec3(s * gap, top + rail * 0.5f, -half), vec3(0.06f, rail, 0.06f), pal::kSteel, false);
        // The bars are only drawn. These full-height slabs do the blocking, so nothing slips
        // through under the top rail, and none crosses the ladder opening.
        b.collider(vec3(mid, top + rail * 0.5f, -half), vec3(half - gap, rail, 0.08f));
    }
    b.collider(vec3(0, top + rail * 0.5f, half), vec3(2 * half, rail, 0.08f));
    b.collider(vec3(-half, top + rail * 0.5f, 0), vec3(0.08f, rail, 2 * half));
    b.collider(vec3(half, top + rail * 0.5f, 0), vec3(0.08f, rail, 2 * half));
    // The tank: a faded cylinder with a rust band, a low domed roof and a rust streak.
    b.part(*Mesh::cylinder(1.7f, 3.0f, 14), vec3(0, top + 1.5f, 0.3f), kTank);
    b.part(*Mesh::cylinder(1.72f, 0.35f, 14), vec3(0, top + 0.2f, 0.3f), pal::kRust);
    // The sphere is flattened to radius 1.75 and half-height 0.55 and centred on the tank's top,
    // so its lower half hides inside and its rim overhangs the wall by 0.05.
    b.part(*Mesh::sphere(0.5f, 14, 6), glm::translate(glm::mat4(1.0f), vec3(0, top + 3.0f, 0.3f)) *
                                           glm::scale(glm::mat4(1.0f), vec3(3.5f, 1.1f, 3.5f)),
           pal::kRustDark);
    b.box(vec3(0.6f, top + 1.8f, 0.3f - 1.69f), vec3(0.25f, 2.0f, 0.02f), pal::kRust, false);
    // One box stands in for the round tank; its half-width of 1.6 is a little under the drawn
    // radius of 1.7, while its corners reach beyond it.
    b.collider(vec3(0, top + 1.6f, 0.3f), vec3(3.2f, 3.2f, 3.2f));
    return b;
}

Blueprint ladderRails(float height) {
    Blueprint b;
    for (float z : {-0.25f, 0.25f}) b.box(vec3(-0.35f, height * 0.5f, z), vec3(0.06f, height, 0.06f), pal::kSteel, false);
    // Rungs start at 0.3 and stop short of the top: a height of 2 gives six, the last at 1.8.
    // Nothing in this blueprint collides.
    for (float y = 0.3f; y < height - 0.1f; y += 0.3f) b.box(vec3(-0.35f, y, 0), vec3(0.04f, 0.04f, 0.5f), pal::kSteel, false);
    return b;
}

Blueprint shedRuin() {
    Blueprint b;
    const float wall = 2.8f, t = 0.3f, hx = 4.0f, hz = 3.0f;
    const vec4 lime = pal::kWhitewash, brick = pal::kBrick;
    // Takes the two extremes on each axis instead of centre and size, so neighbouring wall
    // sections can share an edge value. Each pair must be in rising order, or the size turns
    // negative.
    auto wallBox = [&](float x0, float x1, float y0, float y1, float z0, float z1, vec4 c) {
        b.box(vec3((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f), vec3(x1 - x0, y1 - y0, z1 - z0), c);
    };
    // Back wall, whole, with bare brick where the lime has fallen off.
    wallBox(-hx, hx, 0, wall, hz - t, hz, lime);
    b.box(vec3(-1.8f, 1.2f, hz + 0.01f), vec3(1.6f, 0.9f, 0.04f), brick, false);
    // Front wall: a door gap and an empty window; its right end broken down.
    wallBox(-hx, -1.5f, 0, wall, -hz, -hz + t, lime);
    // Lintel over the door: the opening is 1.0 wide and 2.1 high, and both the lintel and the
    // walls beside it collide.
    wallBox(-1.5f, -0.5f, 2.1f, wall, -hz, -hz + t, lime);
    wallBox(-0.5f, 1.2f, 0, wall, -hz, -hz + t, lime);
    wallBox(1.2f, 2.6f, 0, 1.0f, -hz, -hz + t, lime);
    wallBox(1.2f, 2.0f, 2.0f, wall, -hz, -hz + t, lime);
    wallBox(2.6f, hx, 0, 1.7f, -hz, -hz + t, brick);
    b.box(vec3(0.4f, 0.6f, -hz - 0.01f), vec3(1.2f, 0.7f, 0.04f), brick, false);
    b.box(vec3(1.9f, 0.98f, -hz + 0.15f), vec3(1.5f, 0.06f, 0.42f), pal::kWoodGrey, false); // window sill
    // Left wall with its gable.
    wallBox(-hx, -hx + t, 0, wall, -hz + t, hz - t, lime);
    // The upper four corners fall together in pairs on the ridge line at z = 0, which makes the
    // block a triangular prism peaking at 4.0. It is drawn only.
    b.part(*hexahedron({vec3(-hx, wall, -hz), vec3(-hx + t, wall, -hz), vec3(-hx + t, wall, hz), vec3(-hx, wall, hz)},
                       {vec3(-hx, wall + 1.2f, 0), vec3(-hx + t, wall + 1.2f, 0), vec3(-hx + t, wall + 1.2f, 0), vec3(-hx, wall + 1.2f, 0)}),
           glm::mat4(1.0f), lime);
    // Right wall: fallen to ragged stumps.
    wallBox(hx - t, hx, 0, 1.3f, -hz + t, -0.8f, brick);
    wallBox(hx - t, hx, 0, 0.6f, -0.8f, 1.0f, brick);
    wallBox(hx - t, hx, 0, 1.9f, 1.0f, hz - t, brick);
    // What is left of the roof: both slopes over the left half; bare rafters over the rest and
    // one sheet fallen inside.
    const float slope = std::atan2(1.2f, hz + 0.2f) * 57.29578f;
    // Length of the slope from ridge to eave: a rise of 1.2 (squared, 1.44) over 3.2, the half
    // depth plus a 0.2 overhang, gives about 3.42 at some 20.6 degrees. Changing the rise means
    // changing it here, in the slope and in the gable.
    const float run = std::sqrt((hz + 0.2f) * (hz + 0.2f) + 1.44f);
    for (float s : {-1.0f, 1.0f})
        b.box(vec3(-1.85f, wall + 0.6f + 0.04f, s * (hz + 0.2f) * 0.5f), vec3(4.7f, 0.07f, run), pal::kRoofTin, true,
              vec3(s * slope, 0, 0));
    auto unit = Mesh::box(vec3(1.0f));
    b.part(*unit, beam(vec3(0.5f, wall + 1.2f, 0), vec3(hx - 0.2f, wall + 0.85f, 0), 0.14f), pal::kWood);
    for (float x : {1.4f, 2.6f})
        for (float s : {-1.0f, 1.0f}) {
            // The ridge beam sags towards its broken end, and the rafter tops follow it: 0.09
            // lower at x = 1.4 and 0.21 lower at x = 2.6.
            float drop = (x - 0.5f) * 0.1f;
            b.part(*unit, beam(vec3(x, wall + 1.2f - drop, 0), vec3(x, wall, s * (hz - 0.1f)), 0.1f), pal::kWood);
        }
    b.box(vec3(2.2f, 1.35f, 1.2f), vec3(3.0f, 0.07f, 3.0f), pal::kRoofTin * vec4(0.92f, 0.9f, 0.88f, 1), true, vec3(0, 15, 52));
    // Rubble spilled out past the broken wall.
    const vec3 bricks[] = {{4.5f, 0.1f, -0.2f}, {4.8f, 0.08f, 0.4f}, {4.4f, 0.25f, 0.2f}, {5.1f, 0.07f, -0.6f}, {4.6f, 0.1f, 0.9f}};
    for (int i = 0; i < 5; ++i) {
        float f = static_cast<float>(i);
        // The index varies the look without random numbers, so the heap is the same on each build:
        // piece 2 is lime, turned by 50 and tilted by 16 degrees.
        b.box(bricks[i], vec3(0.5f, 0.2f, 0.35f), i % 2 ? brick : lime, false, vec3(0, 25.0f * f, 8.0f * f));
    }
    return b;
}

Blueprint busShelter() {
    Blueprint b;
    const vec4 c = pal::kConcrete;
    b.box(vec3(0, 1.2f, 0.9f), vec3(4.0f, 2.4f, 0.2f), c);
    for (float x : {-1.9f, 1.9f}) b.box(vec3(x, 1.2f, 0.1f), vec3(0.2f, 2.4f, 1.8f), c);
    b.box(vec3(0, 2.5f, 0.1f), vec3(4.6f, 0.2f, 2.4f), c);
    b.box(vec3(0, 2.5f, -1.11f), vec3(4.6f, 0.1f, 0.02f), pal::kSignBlue, false);
    // The mosaic on the inside of the back wall.
    b.box(vec3(-0.9f, 1.4f, 0.79f), vec3(1.6f, 1.5f, 0.02f), kMosaicTeal, false);
    b.box(vec3(0.6f, 1.7f, 0.79f), vec3(1.2f, 0.9f, 0.02f), pal::kCream, false);
    // Set 0.01 nearer the viewer than the cream panel, so it shows in front of it.
    b.box(vec3(0.6f, 1.7f, 0.78f), vec3(0.5f, 0.5f, 0.02f), pal::kSignRed, false);
    b.box(vec3(1.3f, 1.0f, 0.79f), vec3(0.6f, 1.2f, 0.02f), pal::kPaint, false);
    // The bench.
    b.box(vec3(0, 0.45f, 0.5f), vec3(3.0f, 0.07f, 0.4f), pal::kWood);
    // The legs are drawn only; the seat above them is what collides.
    for (float x : {-1.2f, 1.2f}) b.box(vec3(x, 0.21f, 0.5f), vec3(0.15f, 0.42f, 0.3f), c, false);
    return b;
}

Blueprint billboard() {
    Blueprint b;
    for (float x : {-2.2f, 2.2f}) {
        b.box(vec3(x, 3.3f, 0.12f), vec3(0.2f, 6.6f, 0.2f), pal::kSteel);
        b.box(vec3(x, 2.0f, 0.9f), vec3(0.1f, 4.5f, 0.1f), pal::kSteel, false, vec3(-22, 0, 0));
    }
    b.box(vec3(0, 5.0f, 0), vec3(6.0f, 3.0f, 0.12f), pal::kCream);
    // The board's front is at z = -0.06. Flat prints are centred at -0.07, the peeled patch at
    // -0.075 and the turned square at -0.08, so where they overlap the later depth wins.
    b.box(vec3(0, 6.05f, -0.07f), vec3(6.0f, 0.9f, 0.02f), kSkyPaint, false);
    b.box(vec3(-0.6f, 5.05f, -0.07f), vec3(4.2f, 0.55f, 0.02f), pal::kSignRed, false);
    b.box(vec3(-1.0f, 4.3f, -0.07f), vec3(3.4f, 0.18f, 0.02f), pal::kDark, false);
    b.box(vec3(-1.4f, 3.95f, -0.07f), vec3(2.6f, 0.14f, 0.02f), pal::kDark, false);
    b.box(vec3(2.0f, 4.3f, -0.08f), vec3(1.0f, 1.0f, 0.02f), pal::kPaint, false, vec3(0, 0, 45));
    // Paper peeled off one corner, showing the grey board.
    b.box(vec3(2.4f, 3.8f, -0.075f), vec3(1.0f, 0.6f, 0.02f), pal::kWoodGrey, false);
    return b;
}

Blueprint raisedPipe(float length, float clearance) {
    Blueprint b;
    // The axis sits one radius above the clearance, so the pipe's underside is exactly at the
    // clearance height.
    const float r = 0.32f, yc = clearance + r, half = length * 0.5f;
    // The cylinder stands along y, so a quarter turn about z lays it along x.
    b.part(*Mesh::cylinder(r, length, 10), glm::translate(glm::mat4(1.0f), vec3(0, yc, 0)) *
                                                glm::mat4_cast(engine::math::euler(0, 0, 90)),
           kGasYellow);
    b.collider(vec3(0, yc, 0), vec3(length, 2 * r, 2 * r));
    // The ends bend down into the ground.
    for (float s : {-1.0f, 1.0f}) {
        // A ball of the pipe's own radius rounds off the corner where the level run meets the
        // upright.
        b.part(*Mesh::sphere(r, 10, 6), vec3(s * half, yc, 0), kGasYellow);
        b.part(*Mesh::cylinder(r, yc, 10), vec3(s * half, yc * 0.5f, 0), kGasYellow);
        b.collider(vec3(s * half, yc * 0.5f, 0), vec3(2 * r, yc, 2 * r));
        b.box(vec3(s * half, 0.05f, 0), vec3(1.1f, 0.1f, 1.1f), pal::kConcrete, false);
    }
    // Saddle posts either side of the pipe, nothing below it: the whole way under is clear.
    int bays = std::max(1, static_cast<int>(std::lround(length / 11.5f)));
    for (int i = 1; i < bays; ++i) {
        float x = -half + length * static_cast<float>(i) / static_cast<float>(bays);
        // The posts' inner faces stand 0.02 clear of the pipe, and they collide.
        for (float s : {-1.0f, 1.0f}) b.box(vec3(x, (yc + 0.1f) * 0.5f, s * (r + 0.08f)), vec3(0.12f, yc + 0.1f, 0.12f), pal::kRust);
        b.box(vec3(x, yc + r + 0.03f, 0), vec3(0.12f, 0.06f, 2 * r + 0.28f), pal::kRust, false);
        b.box(vec3(x, 0.06f, 0), vec3(0.5f, 0.12f, 1.2f), pal::kConcrete, false);
        b.part(*Mesh::cylinder(r + 0.04f, 0.1f, 10), glm::translate(glm::mat4(1.0f), vec3(x + 0.3f, yc, 0)) *
                                                          glm::mat4_cast(engine::math::euler(0, 0, 90)),
               kGasYellow * vec4(0.9f, 0.9f, 0.9f, 1));
    }
    return b;
}

} // namespace content
