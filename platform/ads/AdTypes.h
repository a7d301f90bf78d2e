#pragma once
// Ad types as the ad network numbers them. Calls take a mask of them: initialisation with
// Interstitial | Banner | RewardedVideo (135) sets up all three kinds.
namespace platform {

namespace AdType {
inline constexpr int Interstitial = 3;
inline constexpr int Banner = 4;
// A banner shown at the top of the screen; as a kind it is the banner.
inline constexpr int BannerTop = 16;
inline constexpr int RewardedVideo = 128;
} // namespace AdType

// The three kinds of ad a mask can name.
enum class AdKind { Interstitial, Banner, RewardedVideo };

constexpr bool namesKind(int adTypes, AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial: return (adTypes & AdType::Interstitial) != 0;
    case AdKind::Banner: return (adTypes & (AdType::Banner | AdType::BannerTop)) != 0;
    case AdKind::RewardedVideo: return (adTypes & AdType::RewardedVideo) != 0;
    }
    return false;
}

} // namespace platform
