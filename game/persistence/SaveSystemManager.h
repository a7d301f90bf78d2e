#pragma once
// Keeps the list of SaveSystemItem markers that have started in the scene.
#include "engine/core/Component.h"

#include <vector>

class SaveSystemItem;

class SaveSystemManager : public engine::Component {
public:
    static SaveSystemManager* instance;

    std::vector<SaveSystemItem*> itemsSystem;

protected:
    void awake() override;
    void onDestroy() override;
};
