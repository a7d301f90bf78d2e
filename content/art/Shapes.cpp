/*
 * Makes small meshes and transforms for the props. taperedBox only works out eight corners and
 * leaves the solid to hexahedron, which settles the winding itself; both forms of beam come down
 * to one matrix for a unit box. lumpySphere bends a stock sphere with a seeded generator, so equal
 * arguments give an equal stone.
 */
#include "content/art/Shapes.h"

#include "content/art/TileRandom.h"
#include "engine/core/MathUtil.h"

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>

namespace content {

using glm::vec3;

std::shared_ptr<engine::Mesh> hexahedron(const std::array<vec3, 4>& bottom, const std::array<vec3, 4>& top,
                                         glm::vec4 color) {
    std::vector<engine::Vertex> v;
    for (const vec3& p : bottom) v.push_back({p, color});
    for (const vec3& p : top) v.push_back({p, color});
    vec3 centre(0.0f);
    for (const auto& x : v) centre += x.position * 0.125f;
    // The bottom and top faces are listed in the same rotation, so one of them points inward as
    // written; the outward test below turns it round.
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<std::uint32_t> idx;
    for (const auto& f : faces) {
        const vec3 a = v[f[0]].position, b = v[f[1]].position, c = v[f[2]].position, d = v[f[3]].position;
        // The cross product of the diagonals still gives a normal when two neighbouring corners
        // coincide, where one taken at a single corner could vanish. The test against the centre
        // expects a convex solid.
        vec3 n = glm::cross(c - a, d - b);
        vec3 mid = (a + b + c + d) * 0.25f;
        bool outward = glm::dot(n, mid - centre) >= 0.0f;
        // Two triangles a-b-c and a-c-d, wound so that their normal points outward.
        auto tri = [&](int i, int j, int k) {
            vec3 tn = glm::cross(v[j].position - v[i].position, v[k].position - v[i].position);
            if (glm::dot(tn, tn) < 1e-12f) return; // a collapsed corner (a wedge) leaves no face
            if ((glm::dot(tn, n) >= 0.0f) == outward) {
                idx.insert(idx.end(), {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), static_cast<std::uint32_t>(k)});
            } else {
                idx.insert(idx.end(), {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(j)});
            }
        };
        tri(f[0], f[1], f[2]);
        tri(f[0], f[2], f[3]);
    }
    return std::make_shared<engine::Mesh>(std::move(v), std::move(idx));
}

std::shared_ptr<engine::Mesh> taperedBox(glm::vec2 bottom, glm::vec2 top, float height, float topShiftZ, glm::vec4 color) {
    glm::vec2 b = bottom * 0.5f, t = top * 0.5f;
    return hexahedron({vec3(-b.x, 0, -b.y), vec3(b.x, 0, -b.y), vec3(b.x, 0, b.y), vec3(-b.x, 0, b.y)},
                      {vec3(-t.x, height, -t.y + topShiftZ), vec3(t.x, height, -t.y + topShiftZ),
                       vec3(t.x, height, t.y + topShiftZ), vec3(-t.x, height, t.y + topShiftZ)},
                      color);
}

glm::mat4 beam(vec3 a, vec3 b, glm::vec2 thickness) {
    vec3 d = b - a;
    float len = glm::length(d);
    // Ends that meet would mean dividing by zero, so the beam is scaled away to nothing.
    if (len < 1e-6f) return glm::scale(glm::translate(glm::mat4(1.0f), a), vec3(0.0f));
    vec3 dir = d / len;
    // Within about 8 degrees of vertical the usual up vector is too close to the beam's direction
    // to fix its roll.
    vec3 up = std::abs(dir.y) > 0.99f ? vec3(1, 0, 0) : vec3(0, 1, 0);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) * glm::mat4_cast(engine::math::lookRotation(dir, up));
    return glm::scale(m, vec3(thickness.x, thickness.y, len));
}

glm::mat4 beam(vec3 a, vec3 b, float thickness) { return beam(a, b, glm::vec2(thickness)); }

std::shared_ptr<engine::Mesh> lumpySphere(std::uint32_t seed, float amount, int segments, int rings) {
    auto base = engine::Mesh::sphere(0.5f, segments, rings);
    // Vertices at the same place (the seam, the poles) move together, so the stone stays closed.
    std::map<std::tuple<int, int, int>, float> push;
    TileRandom rng(seed);
    std::vector<engine::Vertex> v = base->vertices();
    for (auto& x : v) {
        // Rounding to thousandths lets copies of a point that differ by rounding noise share one
        // key. A number is drawn only for a new key: with amount 0.2 the factor lies between 0.8
        // and 1.2, so the radius of 0.5 becomes 0.4 to 0.6.
        auto key = std::make_tuple(static_cast<int>(std::lround(x.position.x * 1000)), static_cast<int>(std::lround(x.position.y * 1000)),
                                   static_cast<int>(std::lround(x.position.z * 1000)));
        auto it = push.find(key);
        if (it == push.end()) it = push.emplace(key, 1.0f + rng.range(-amount, amount)).first;
        x.position *= it->second;
    }
    return std::make_shared<engine::Mesh>(std::move(v), base->indices());
}

} // namespace content
