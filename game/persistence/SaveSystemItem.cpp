/*
 * Adds the marker to the manager's list at start and can dismantle the slot on its direct parent.
 */
#include "game/persistence/SaveSystemItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/car/InterectableObjects.h"
#include "game/persistence/SaveSystemManager.h"

void SaveSystemItem::start() {
    if (SaveSystemManager::instance) SaveSystemManager::instance->itemsSystem.push_back(this);
    engine::GameObject* parent = gameObject().parent();
    InterectableObjects* slot = parent ? parent->getComponent<InterectableObjects>() : nullptr;
    if (!demontage || !slot) return;
    // A slot flagged modifacation has its own removal call, so the flag decides which one runs.
    if (slot->modifacation) slot->DemontageModification();
    else slot->Demontage();
    transform().setPosition(transform().position() + glm::vec3(0.0f, 5.0f, 0.0f));
}
