#pragma once
// Steps in the sand while the body walks or runs on the ground: one of a few footfalls every
// stride, taken in turn, from the body's sound source. A jump, a fall, a ladder or a jump of the
// body's place (the road's relocation, a respawn) makes no step.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class AudioSource;
}
class StriderMovement;

class Footsteps : public engine::Component {
public:
    std::vector<engine::ClipRef> clips;
    float stride = 1.1f;      // metres between two steps at walking pace (3.2 m/s)
    float runStride = 1.6f;   // and when running
    float volume = 0.6f;

    // Steps played so far.
    int played() const { return played_; }

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    engine::Weak<StriderMovement> movement_;
    engine::Weak<engine::AudioSource> source_;
    glm::vec3 last_{0.0f};
    float travelled_ = 0.0f;
    std::size_t next_ = 0;
    int played_ = 0;
};
