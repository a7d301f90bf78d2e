#pragma once
// The aim cursor: the plain cursor, the one over a grabbable handle, and the one while holding,
// switched by the drag controller's handle and hold events.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/handling/IDraggableRigidbodyHandle.h"

namespace Grabbex {

class CursorProcessor : public engine::Component {
public:
    engine::Weak<engine::GameObject> m_baseCursor;
    engine::Weak<engine::GameObject> m_interactiveCursor;
    engine::Weak<engine::GameObject> m_interactiveHoldCursor;
    // The last reported handle (only ever compared with null) and hold state.
    IDraggableRigidbodyHandle* m_handle = nullptr;
    bool m_hold = false;

protected:
    void start() override;
    void onDisable() override;

private:
    void Refresh();

    int _handleListener = 0;
    int _holdListener = 0;
};

} // namespace Grabbex
