/*
 * Checks the shapes that Mesh makes and how MeshBuilder joins them into one mesh. The winding
 * tests go through inwardTriangles, which needs a centre that lies behind every face; the others
 * compare bounds, counts, indices and colours.
 */
#include "engine/core/MathUtil.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <functional>
#include <gtest/gtest.h>

using engine::Mesh;
using engine::MeshBuilder;

namespace {

// Every triangle of a closed convex mesh around centre must face away from it, or back-face
// culling drops the faces the camera should see.
int inwardTriangles(const Mesh& m, glm::vec3 centre) {
    int bad = 0;
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    // Testing i + 2 rather than subtracting from the size keeps an empty index list from wrapping
    // around.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        glm::vec3 n = glm::cross(b - a, c - a);
        // The normal must point the same way as the line from the centre to the triangle's middle.
        // A triangle without area has a zero normal and so counts as bad too.
        if (glm::dot(n, (a + b + c) / 3.0f - centre) <= 0.0f) ++bad;
    }
    return bad;
}

struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    glm::vec3 min, max;
};

} // namespace

TEST(Mesh, FactoryShapesFaceOutwardAndHaveTheirSize) {
    // The coarse sphere has three points around its middle, at 0, 120 and 240 degrees. Their x
    // runs from -0.5 to 1 and their z to about 0.87 either way, so its bounds are lopsided.
    const ShapeCase cases[] = {
        {"box", [] { return Mesh::box({2, 1, 4}); }, {-1, -0.5f, -2}, {1, 0.5f, 2}},
        {"cylinder", [] { return Mesh::cylinder(0.5f, 2.0f, 12); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"sphere", [] { return Mesh::sphere(0.5f, 12, 8); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule", [] { return Mesh::capsule(0.5f, 2.0f, 12); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"coarse sphere", [] { return Mesh::sphere(1.0f, 3, 2); }, {-0.5f, -1, -0.87f}, {1, 1, 0.87f}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = c.make();
        // Without this an empty mesh would pass the winding check with a count of 0.
        ASSERT_GT(m->triangleCount(), 0u);
        EXPECT_EQ(inwardTriangles(*m, glm::vec3(0.0f)), 0);
        for (std::uint32_t i : m->indices()) ASSERT_LT(i, m->vertices().size());
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m->boundsMin()[k], c.min[k], 0.01f);
            EXPECT_NEAR(m->boundsMax()[k], c.max[k], 0.01f);
        }
    }
}

TEST(Mesh, PlaneFacesUp) {
    auto m = Mesh::plane({4, 6});
    // A plane is flat, so seen from its own middle each dot product would be 0 and count as
    // inward. A centre one unit below turns the check into "faces up".
    EXPECT_EQ(inwardTriangles(*m, glm::vec3(0, -1, 0)), 0);
    EXPECT_FLOAT_EQ(m->boundsMax().x, 2.0f);
    EXPECT_FLOAT_EQ(m->boundsMax().z, 3.0f);
}

TEST(Mesh, IdsAreUnique) {
    auto a = Mesh::box();
    auto b = Mesh::box();
    EXPECT_NE(a->id(), b->id());
}

TEST(MeshBuilder, PartsAreTransformedAndTinted) {
    auto box = Mesh::box();
    MeshBuilder b;
    b.add(*box, glm::vec3(0, 1, 0), glm::vec4(1, 0, 0, 1));
    b.add(*box, glm::vec3(5, 0, 0), engine::math::euler(0, 90, 0), glm::vec3(2, 1, 1), glm::vec4(0, 1, 0, 1));
    auto m = b.build();
    ASSERT_EQ(m->vertices().size(), 2 * box->vertices().size());
    ASSERT_EQ(m->indices().size(), 2 * box->indices().size());
    // The second part's indices point at its own vertices.
    EXPECT_EQ(m->indices()[box->indices().size()], box->indices()[0] + box->vertices().size());
    // Parts are appended in the order they were added, so the first vertex is red and the last
    // green.
    EXPECT_EQ(m->vertices().front().color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m->vertices().back().color, glm::vec4(0, 1, 0, 1));
    // The second box is 2 long along x before the turn by 90 degrees, so along z after it.
    EXPECT_NEAR(m->boundsMax().z, 1.0f, 1e-5f);
    // After the turn the second box is 1 wide in x around 5, which gives 5.5. The top at 1.5 comes
    // from the first box, raised by 1.
    EXPECT_NEAR(m->boundsMax().x, 5.5f, 1e-5f);
    EXPECT_NEAR(m->boundsMax().y, 1.5f, 1e-5f);
}

TEST(MeshBuilder, MirroredPartsStillFaceOutward) {
    MeshBuilder b;
    // A scale of -1 on one axis reverses the winding of each triangle, so the builder has to turn
    // it back.
    b.add(*Mesh::box(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(-1, 1, 1));
    EXPECT_EQ(inwardTriangles(*b.build(), glm::vec3(0.0f)), 0);
}

TEST(MeshBuilder, VertexColoursMultiplyWithThePartColour) {
    MeshBuilder inner;
    inner.add(*Mesh::box(), glm::vec3(0.0f), glm::vec4(0.5f, 1, 1, 1));
    MeshBuilder outer;
    outer.add(*inner.build(), glm::vec3(0.0f), glm::vec4(0.5f, 0.5f, 1, 1));
    // Red is 0.5 * 0.5 = 0.25. These factors are exact in binary, so an exact comparison works.
    EXPECT_EQ(outer.build()->vertices()[0].color, glm::vec4(0.25f, 0.5f, 1, 1));
}
