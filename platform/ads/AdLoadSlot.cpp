/*
 * A small state machine that owns no clock: callers pass the time in, and advance replays every
 * transition due by then. All stages share one timestamp, whose meaning changes with the stage.
 */
#include "platform/ads/AdLoadSlot.h"

namespace platform {

void AdLoadSlot::startLoad(std::int64_t now) {
    if (stage_ != Stage::Idle && stage_ != Stage::Retrying) return;
    stage_ = Stage::Loading;
    since_ = now;
}

std::vector<AdLoadSlot::Change> AdLoadSlot::advance(std::int64_t now, bool fill, bool autoCache) {
    std::vector<Change> out;
    for (;;) {
        switch (stage_) {
        case Stage::Idle:
            return out;
        case Stage::Retrying:
            if (now < since_ + kRetryNs) return out;
            stage_ = Stage::Loading;
            // Adding the period instead of storing now keeps the schedule exact when calls come
            // late. Without fill but with autoCache, a load begun at 0 s and first advanced at 14
            // s fails at 3 s, restarts at 13 s and is left loading.
            since_ += kRetryNs;
            break;
        case Stage::Loading:
            if (!fill) {
                if (now < since_ + kLoadNs) return out;
                out.push_back(Change::FailedToLoad);
                stage_ = autoCache ? Stage::Retrying : Stage::Idle;
                since_ += kLoadNs;
                break;
            }
            if (now < since_ + kPrecacheNs) return out;
            out.push_back(Change::PrecacheLoaded);
            // since_ stays at the load's start, because the full ad is due 3 s after that, not 3 s
            // after the precache ad.
            stage_ = Stage::Precache;
            break;
        case Stage::Precache:
            if (now < since_ + kLoadNs) return out;
            out.push_back(Change::Loaded);
            stage_ = Stage::Ready;
            since_ += kLoadNs;
            break;
        case Stage::Ready:
            if (now < since_ + kExpiryNs) return out;
            out.push_back(Change::Expired);
            stage_ = autoCache ? Stage::Loading : Stage::Idle;
            since_ += kExpiryNs;
            break;
        }
    }
}

void AdLoadSlot::take() { stage_ = Stage::Idle; }

void AdLoadSlot::keepFresh(std::int64_t now) {
    if (stage_ == Stage::Ready) since_ = now;
}

} // namespace platform
