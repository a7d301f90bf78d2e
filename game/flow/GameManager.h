#pragma once
// Fixes the frame rate at 60 and keeps its object alive across scene changes.
#include "engine/core/Component.h"

class GameManager : public engine::Component {
protected:
    void start() override;
};
