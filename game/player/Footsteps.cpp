/*
 * Turns the body's horizontal travel into footstep sounds. Each frame measures the move since the
 * last one, adds it up while the condition is walk or run, and plays the next clip once a stride
 * is filled. Enabling restarts the count from the current place.
 */
#include "game/player/Footsteps.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/player/StriderMovement.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace {
// A move longer than this in one frame is the body put somewhere, not walked.
constexpr float kPutElsewhere = 2.0f;
} // namespace

void Footsteps::awake() {
    movement_ = gameObject().getComponent<StriderMovement>();
    source_ = gameObject().getComponent<engine::AudioSource>();
}

void Footsteps::onEnable() {
    last_ = transform().position();
    travelled_ = 0.0f;
}

void Footsteps::update() {
    const glm::vec3 p = transform().position();
    const float moved = glm::length(glm::vec2(p.x - last_.x, p.z - last_.z));
    // Stored before the early returns, so distance covered in a jump or a relocation is not
    // counted later.
    last_ = p;
    StriderMovement* movement = movement_.get();
    engine::AudioSource* source = source_.get();
    if (!movement || !source || clips.empty() || !movement->enabled() || moved > kPutElsewhere) return;
    const MoveConditions condition = movement->GetMoveCondition();
    if (condition != MoveConditions::Walk && condition != MoveConditions::Run) return;
    travelled_ += moved;
    const float length = condition == MoveConditions::Run ? runStride : stride;
    if (travelled_ < length) return;
    // A total of 1.3 with stride 1.1 keeps 0.2; whole extra strides are dropped, so a frame plays
    // one step at most.
    travelled_ = std::fmod(travelled_ - length, length); // the next stride keeps what this one overran
    source->playOneShot(clips[next_++ % clips.size()], volume);
    ++played_;
}
