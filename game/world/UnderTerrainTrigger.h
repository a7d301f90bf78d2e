#pragma once
// A trigger volume under the terrain: anything that falls into it is put back 1 m above the
// highest surface found within 200 m above where it entered.
#include "engine/core/Component.h"

class UnderTerrainTrigger : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};
