/*
 * Holds the one settings object, built on the first call to current().
 */
#include "engine/render/RenderSettings.h"

namespace engine {

RenderSettings& RenderSettings::current() {
    static RenderSettings s;
    return s;
}

} // namespace engine
