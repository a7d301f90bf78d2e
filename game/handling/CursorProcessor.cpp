/*
 * Shows one of three cursor objects according to the drag controller's events. Both listeners
 * store the reported value and call Refresh(), which works out the whole picture from m_hold and
 * m_handle, so the order of the events does not matter.
 */
#include "game/handling/CursorProcessor.h"

#include "engine/core/Log.h"
#include "game/handling/DraggableRigidbodyController.h"

namespace Grabbex {
namespace {
void show(const engine::Weak<engine::GameObject>& o, bool on) {
    // Cursors that are gone, or already in the wanted state, are left alone.
    if (o && o->activeSelf() != on) o->setActive(on);
}
} // namespace

void CursorProcessor::start() {
    _handleListener = DraggableRigidbodyController::OnHandleUpdated.addListener([this](IDraggableRigidbodyHandle* h) {
        m_handle = h;
        Refresh();
    });
    _holdListener = DraggableRigidbodyController::OnHold.addListener([this](bool hold) {
        m_hold = hold;
        Refresh();
    });
}

void CursorProcessor::onDisable() {
    engine::Log::debug("Otpiska");
    // Listening starts again only at a later first frame, not on re-enabling.
    if (_handleListener) DraggableRigidbodyController::OnHandleUpdated.removeListener(_handleListener);
    if (_holdListener) DraggableRigidbodyController::OnHold.removeListener(_holdListener);
    // Zero marks "not listening", so a second disable removes nothing.
    _handleListener = _holdListener = 0;
}

void CursorProcessor::Refresh() {
    // Holding wins over the handle, even when the handle is null.
    if (m_hold) {
        show(m_baseCursor, false);
        show(m_interactiveCursor, false);
        show(m_interactiveHoldCursor, true);
        return;
    }
    show(m_interactiveHoldCursor, false);
    show(m_interactiveCursor, m_handle != nullptr);
    show(m_baseCursor, m_handle == nullptr);
}

} // namespace Grabbex
