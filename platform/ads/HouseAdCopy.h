#pragma once
// The words of our own house ads, in English and Russian: banners for the drivers' community
// and road tips, tip cards for interstitials, captions and reward lines for the rewarded video.
#include <string>
#include <vector>

namespace platform {

struct HouseBannerCreative {
    std::string title;
    std::string line;
    std::string action;
};

struct HouseAdCopy {
    std::string badge;                        // the mark every ad carries
    std::vector<HouseBannerCreative> banners; // shown in turn
    std::string tipTitle;
    std::vector<std::string> tips;            // interstitial tip cards, shown in turn
    std::string tipAction;
    std::string videoTitle;
    std::vector<std::string> videoCaptions;   // one after another through the video
    std::string rewardIn;                     // followed by the seconds left
    std::string rewardEarned;
    std::string closeWithoutReward;
    std::string videoAction;
};

// "ru" gives the Russian copy; any other language the English one.
const HouseAdCopy& houseAdCopy(const std::string& language);

} // namespace platform
