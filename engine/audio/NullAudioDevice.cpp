/*
 * Plays nothing: each voice is a map entry whose clip position moves only when advance() passes
 * time in. Calls on an unknown id change nothing and read back as stopped at offset 0. Map nodes
 * of destroyed voices wait in spare_ and return under a fresh id.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cmath>

namespace engine {

NullAudioDevice::Voice* NullAudioDevice::find(VoiceId v) {
    auto it = voices_.find(v);
    return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioDevice::Voice* NullAudioDevice::find(VoiceId v) const {
    auto it = voices_.find(v);
    return it == voices_.end() ? nullptr : &it->second;
}

VoiceId NullAudioDevice::createVoice() {
    VoiceId id = next_++;
    if (spare_.empty()) {
        voices_[id] = Voice{};
        return id;
    }
    auto node = std::move(spare_.back());
    spare_.pop_back();
    // An extracted node lets its key be changed, so it goes back in without an allocation. Ids
    // count up, so the old id does not reach the new voice.
    node.key() = id;
    voices_.insert(std::move(node));
    return id;
}

void NullAudioDevice::destroyVoice(VoiceId v) {
    auto node = voices_.extract(v);
    if (node.empty()) return;
    node.mapped() = Voice{}; // lets go of the clip now
    spare_.push_back(std::move(node));
}

void NullAudioDevice::setClip(VoiceId v, ClipRef clip) {
    if (Voice* x = find(v)) {
        x->clip = std::move(clip);
        x->state = VoiceState::Stopped;
        x->offset = 0.0;
    }
}

void NullAudioDevice::setParams(VoiceId v, const VoiceParams& p) {
    if (Voice* x = find(v)) x->params = p;
}

void NullAudioDevice::play(VoiceId v) {
    Voice* x = find(v);
    if (!x) return;
    // Playing again restarts a running voice, while a paused or stopped one starts from its stored
    // offset, which seek() may have set.
    if (x->state == VoiceState::Playing) x->offset = 0.0;
    // Like a device voice without a buffer, one without a clip stops at once.
    x->state = x->clip ? VoiceState::Playing : VoiceState::Stopped;
}

void NullAudioDevice::pause(VoiceId v) {
    if (Voice* x = find(v); x && x->state == VoiceState::Playing) x->state = VoiceState::Paused;
}

void NullAudioDevice::stop(VoiceId v) {
    if (Voice* x = find(v)) {
        x->state = VoiceState::Stopped;
        x->offset = 0.0;
    }
}

VoiceState NullAudioDevice::state(VoiceId v) const {
    const Voice* x = find(v);
    return x ? x->state : VoiceState::Stopped;
}

double NullAudioDevice::offset(VoiceId v) const {
    const Voice* x = find(v);
    return x ? x->offset : 0.0;
}

void NullAudioDevice::seek(VoiceId v, double seconds) {
    Voice* x = find(v);
    if (!x || !x->clip) return;
    // A position outside the clip is ignored and the old one stays.
    if (seconds >= 0.0 && seconds < x->clip->length()) x->offset = seconds;
}

void NullAudioDevice::advance(double seconds) {
    if (pausedAll_ || seconds <= 0.0) return;
    for (auto& [id, x] : voices_) {
        if (x.state != VoiceState::Playing) continue;
        // A playing voice has a clip: play() requires one and setClip() stops the voice.
        double length = x.clip->length();
        x.offset += seconds * x.params.pitch;
        if (x.offset < length) continue;
        if (x.params.loop && length > 0.0) {
            // The overshoot is kept so loops do not drift: in a 1 s clip, 0.9 plus 0.3 s at pitch
            // 1 gives 1.2, which wraps to 0.2.
            x.offset = std::fmod(x.offset, length);
        } else {
            x.state = VoiceState::Stopped;
            x.offset = 0.0;
        }
    }
}

} // namespace engine
