#pragma once
// How one kind of house ad loads, on real time in nanoseconds: a load brings a precache ad after
// 1 s and the full ad after 3 s; a full ad not shown within an hour expires. Without fill a load
// fails after 3 s instead. With auto-caching a failed load is tried again 10 s later and an
// expired ad is replaced by a new load at once.
#include <cstdint>
#include <vector>

namespace platform {

class AdLoadSlot {
public:
    static constexpr std::int64_t kSecond = 1'000'000'000;
    static constexpr std::int64_t kPrecacheNs = 1 * kSecond;
    static constexpr std::int64_t kLoadNs = 3 * kSecond;
    static constexpr std::int64_t kExpiryNs = 3600 * kSecond;
    static constexpr std::int64_t kRetryNs = 10 * kSecond;

    enum class Stage { Idle, Loading, Precache, Ready, Retrying };
    enum class Change { PrecacheLoaded, Loaded, FailedToLoad, Expired };

    // Starts a load when nothing is loaded or loading.
    void startLoad(std::int64_t now);
    // Moves on to now and says what happened, in order.
    std::vector<Change> advance(std::int64_t now, bool fill, bool autoCache);
    // The loaded ad was shown: nothing is loaded any more.
    void take();
    // The loaded ad is on screen (a banner): it does not go stale meanwhile.
    void keepFresh(std::int64_t now);

    Stage stage() const { return stage_; }
    bool loaded() const { return stage_ == Stage::Precache || stage_ == Stage::Ready; }
    bool precache() const { return stage_ == Stage::Precache; }

private:
    Stage stage_ = Stage::Idle;
    // Loading and Precache: when the load began; Ready: when the full ad arrived;
    // Retrying: when the load failed.
    std::int64_t since_ = 0;
};

} // namespace platform
