#include "engine/render/Quality.h"

#include <algorithm>

namespace engine {

QualitySettings QualitySettings::forLevel(int level, bool cheapMultisampling) {
    static const QualitySettings levels[3] = {
        {150.0f, ShadowMode::Off, 0, 0.0f, 1, false},
        {300.0f, ShadowMode::Hard, 1024, 40.0f, 1, true},
        {450.0f, ShadowMode::Soft, 2048, 60.0f, 4, false},
    };
    // High draws three times as far as Low; further out the game's fog (ending at 270 m) leaves
    // nothing to see, and on a software rasteriser 600 m cost a fifth more for the same picture.
    QualitySettings q = levels[std::clamp(level, 0, 2)];
    if (q.samples > 1 && !cheapMultisampling) {
        q.samples = 1;
        q.edgeFilter = true;
    }
    return q;
}

} // namespace engine
