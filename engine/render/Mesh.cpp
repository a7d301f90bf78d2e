/*
 * Builds triangle meshes for simple solids and gives each mesh its id and bounding box. Cylinder,
 * sphere and capsule only describe a profile of radius and height points, which revolve() turns
 * into rings of vertices joined by triangles; box and plane place their corners directly. Each
 * shape ends in the Mesh constructor, which takes over the finished arrays.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Atomic, so meshes built on several threads at once still get distinct ids.
std::atomic<std::uint64_t> g_nextId{1};

// One point of a profile revolved about the y axis: distance from the axis and height.
struct ProfilePoint {
    float r;
    float y;
};

// Appends the triangle wound so that its normal agrees with outward. Only the sign of the dot
// product counts, so outward needs no unit length.
void addTriangle(std::vector<std::uint32_t>& idx, const std::vector<Vertex>& v, std::uint32_t a,
                 std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
    glm::vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // A threshold, not a test for zero: in float, sin(pi) is slightly off zero, so the vertices of
    // a sphere's last ring don't quite coincide.
    if (glm::dot(n, n) < 1e-12f) return;   // degenerate at a pole
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
}

// A surface of revolution from a profile listed top to bottom; points on the axis close it.
std::shared_ptr<Mesh> revolve(const std::vector<ProfilePoint>& profile, int segments) {
    segments = std::max(3, segments);
    std::vector<Vertex> verts;
    std::vector<std::uint32_t> idx;
    const std::uint32_t ring = static_cast<std::uint32_t>(segments);
    // Each profile point gets a full ring, even on the axis where its vertices coincide, so vertex
    // s of ring i is at i * ring + s.
    for (const ProfilePoint& p : profile)
        for (int s = 0; s < segments; ++s) {
            float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
            verts.push_back({{p.r * std::cos(a), p.y, p.r * std::sin(a)}});
        }
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        float dr = profile[i + 1].r - profile[i].r;
        float dy = profile[i + 1].y - profile[i].y;
        for (std::uint32_t s = 0; s < ring; ++s) {
            // Wraps round, joining the last segment to the first.
            std::uint32_t s1 = (s + 1) % ring;
            std::uint32_t a = static_cast<std::uint32_t>(i) * ring + s, b = static_cast<std::uint32_t>(i) * ring + s1;
            std::uint32_t c = a + ring, d = b + ring;
            // Taken at the middle of the segment. For a cylinder's top cap dy is 0 and dr
            // positive, so outward is up; for its side dr is 0 and dy negative, so outward is
            // radial.
            float mid = 2.0f * std::numbers::pi_v<float> * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
            // The profile runs downwards, so its outward side is (-dy, dr) in (radial, up).
            glm::vec3 outward = glm::vec3(std::cos(mid), 0.0f, std::sin(mid)) * -dy + glm::vec3(0, 1, 0) * dr;
            // At a top pole a and b coincide and only the second triangle survives; at a bottom
            // pole c and d coincide and only the first does.
            addTriangle(idx, verts, a, b, d, outward);
            addTriangle(idx, verts, a, d, c, outward);
        }
    }
    return std::make_shared<Mesh>(std::move(verts), std::move(idx));
}

} // namespace

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), id_(g_nextId++) {
    // An empty mesh keeps both bounds at zero. Otherwise they start from a real vertex, so the
    // origin is not drawn into the box.
    if (vertices_.empty()) return;
    min_ = max_ = vertices_.front().position;
    for (const Vertex& v : vertices_) {
        min_ = glm::min(min_, v.position);
        max_ = glm::max(max_, v.position);
    }
}

std::shared_ptr<Mesh> Mesh::box(glm::vec3 size) {
    glm::vec3 h = size * 0.5f;
    std::vector<Vertex> verts;
    std::vector<std::uint32_t> idx;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            // For axis 0 and sign 1, n is +x, u is +y and v is +z. With sign -1 v flips along with
            // n, which keeps the winding outward on the opposite face.
            glm::vec3 n = axes[axis] * sign;
            glm::vec3 u = axes[(axis + 1) % 3];
            glm::vec3 v = glm::cross(n, u);
            auto base = static_cast<std::uint32_t>(verts.size());
            for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
                verts.push_back({(n + u * c.x + v * c.y) * h});
            // cross(u, v) = cross(u, cross(n, u)) = n, so this order faces outwards.
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    return std::make_shared<Mesh>(std::move(verts), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    float h = height * 0.5f;
    return revolve({{0, h}, {radius, h}, {radius, -h}, {0, -h}}, segments);
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    // With a single ring the profile would be just the two poles, and every triangle would be
    // degenerate.
    rings = std::max(2, rings);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        float a = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::sin(a), radius * std::cos(a)});
    }
    return revolve(profile, segments);
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments) {
    // The height includes both round ends: radius 0.5 and height 2 leave a straight part from -0.5
    // to 0.5. A height below twice the radius gives a plain sphere of that radius.
    float half = std::max(0.0f, height * 0.5f - radius);
    int cap = std::max(2, segments / 4);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= cap; ++i) {
        float a = 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(cap);
        profile.push_back({radius * std::sin(a), half + radius * std::cos(a)});
    }
    // Starts at the full radius again, so the step from the last point above to the first one here
    // forms the straight side.
    for (int i = 0; i <= cap; ++i) {
        float a = 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(cap);
        profile.push_back({radius * std::cos(a), -half - radius * std::sin(a)});
    }
    return revolve(profile, segments);
}

std::shared_ptr<Mesh> Mesh::plane(glm::vec2 size) {
    glm::vec2 h = size * 0.5f;
    std::vector<Vertex> verts = {{{-h.x, 0, -h.y}}, {{-h.x, 0, h.y}}, {{h.x, 0, h.y}}, {{h.x, 0, -h.y}}};
    return std::make_shared<Mesh>(std::move(verts), std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
}

} // namespace engine
