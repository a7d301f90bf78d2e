#include "engine/render/Quality.h"

#include <algorithm>

namespace engine {

QualitySettings QualitySettings::forLevel(int level, bool cheapMultisampling) {
    static const QualitySettings levels[3] = {
        {150.0f, ShadowMode::Off, 0, 0.0f, 1, false},
        {300.0f, ShadowMode::Hard, 1024, 40.0f, 1, true},
        {450.0f, ShadowMode::Soft, 2048, 60.0f, 4, false},
    };
    // High draws three times as far as Low, 450 m: the game's fog ends at 270 m, so whatever
    // lies further leaves the picture as it is and costs every mesh drawn there for nothing.
    QualitySettings q = levels[std::clamp(level, 0, 2)];
    if (q.samples > 1 && !cheapMultisampling) {
        q.samples = 1;
        q.edgeFilter = true;
    }
    return q;
}

} // namespace engine
