#include "content/scenes/World.h"

#include "content/art/Roadside.h"
#include "content/art/Sky.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/LadderArea.h"

namespace content {

World buildWorld(engine::Engine& e, std::uint64_t dressingSeed) {
    buildSky(e);
    RoadsideLayout layout;
    layout.dressingSeed = dressingSeed;
    RoadsideWorld road = buildRoadside(e, layout);
    // Every tile's water tower ladder can be climbed.
    for (const LadderSpot& ladder : road.ladders) {
        auto* area = ladder.object->addComponent<engine::BoxCollider>();
        area->setTrigger(true);
        area->setCenter(ladder.triggerCenter);
        area->setSize(ladder.triggerSize);
        ladder.object->addComponent<LadderArea>();
    }

    World w;
    w.startMarker = &road.startEndlees->transform();
    w.endMarker = &road.endEndlees->transform();
    w.shift = layout.distEndlees;
    w.dressing = road.dressing;
    // On the verge, looking down the road at the first car parked ahead in the right-hand lane.
    w.playerStart = {0, 0, -kShoulderEdge + 0.5f};
    w.playerYaw = 90.0f;
    w.firstCarSpot = {14, kRoadTop + 0.3f, -1.8f};
    w.firstCarYaw = 90.0f;
    return w;
}

} // namespace content
