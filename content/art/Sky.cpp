#include "content/art/Sky.h"

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace content {

engine::GameObject* buildSky(engine::Engine& e) {
    engine::RenderSettings& rs = engine::RenderSettings::current();
    rs.ambientLight = {0.48f, 0.45f, 0.41f};
    rs.skyTopColor = {0.34f, 0.55f, 0.80f};
    rs.skyHorizonColor = {0.90f, 0.80f, 0.64f};
    rs.skyGroundColor = {0.70f, 0.58f, 0.42f};
    // The haze is the horizon's colour, so the dunes melt into the sky well before the world's
    // end (a tile and a half beyond the markers).
    rs.fog = true;
    rs.fogColor = rs.skyHorizonColor;
    rs.fogStartDistance = 45.0f;
    rs.fogEndDistance = 270.0f;

    engine::GameObject* sun = e.createObject("Sun");
    // High in the afternoon and a little behind a driver heading along +x, so what lies ahead
    // is lit on the faces turned to them and the far side of the road is not in its own shade.
    sun->transform().setEulerAngles({42.0f, 110.0f, 0.0f});
    auto* light = sun->addComponent<engine::Light>();
    light->color = {1.0f, 0.90f, 0.72f, 1.0f};
    light->intensity = 0.85f;
    light->shadows = engine::LightShadows::Soft;
    return sun;
}

} // namespace content
