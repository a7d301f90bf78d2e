/*
 * Merges a body's parts into one centre and one diagonal inertia for a unit mass. The parts are
 * gone through twice, because the parallel-axis term needs the final centre, which the first pass
 * yields.
 */
#include "engine/physics/MassProperties.h"

namespace engine {
namespace {

struct Weighted {
    glm::vec3 centre;
    float volume;
    glm::vec3 inertia; // about the part's centre, in the body's frame
};

Weighted weigh(const MassPart& p) {
    // The floor gives even a flat part some volume, so the total that compoundMass divides by
    // stays above zero.
    glm::vec3 ext = glm::max(p.boxMax - p.boxMin, glm::vec3(1e-3f));
    glm::mat3 rot = glm::mat3_cast(p.rotation);
    const glm::vec3& li = p.unitInertia;
    // Turns the part's inertia into the body's frame; only the diagonal is kept below.
    glm::mat3 tensor =
        rot * glm::mat3(glm::vec3(li.x, 0, 0), glm::vec3(0, li.y, 0), glm::vec3(0, 0, li.z)) * glm::transpose(rot);
    return {(p.boxMin + p.boxMax) * 0.5f, ext.x * ext.y * ext.z, {tensor[0][0], tensor[1][1], tensor[2][2]}};
}

} // namespace

MassProperties compoundMass(const std::vector<MassPart>& parts, std::optional<glm::vec3> chosenCentre,
                            const MassProperties& current) {
    if (parts.empty()) return current;
    float total = 0.0f;
    glm::vec3 weighted(0.0f);
    for (const MassPart& p : parts) {
        Weighted w = weigh(p);
        total += w.volume;
        weighted += w.volume * w.centre;
    }
    MassProperties out;
    out.centre = chosenCentre ? *chosenCentre : weighted / total;
    // Each part weighed again rather than kept: the same numbers, and no list to hold them.
    glm::vec3 inertia(0.0f);
    for (const MassPart& p : parts) {
        Weighted w = weigh(p);
        glm::vec3 d = w.centre - out.centre;
        float f = w.volume / total;
        // Two equal parts at x = 0 and x = 2 have their centre at 1, and their distances add (0,
        // 1, 1).
        inertia += f * (w.inertia + glm::vec3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y));
    }
    out.inertia = glm::max(inertia, glm::vec3(1e-4f));
    return out;
}

} // namespace engine
