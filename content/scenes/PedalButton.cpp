/*
 * Turns pointer presses into onHold calls; held_ lets a disable in mid-press send the false still
 * owed.
 */
#include "content/scenes/PedalButton.h"

namespace content {

void PedalButton::onPointerDown(const engine::PointerEventData&) {
    held_ = true;
    if (onHold) onHold(true);
}

void PedalButton::onPointerUp(const engine::PointerEventData&) {
    held_ = false;
    if (onHold) onHold(false);
}

void PedalButton::onDisable() {
    if (held_ && onHold) onHold(false);
    held_ = false;
}

} // namespace content
