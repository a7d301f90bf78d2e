#pragma once
// The touch layouts in the stored-settings store: one key per mode (StoreKeys::TouchLayoutOnFoot,
// TouchLayoutAtTheWheel), holding a layout per screen shape as "20x9:Joystick=...;16x9:...".
// A new game keeps them with the other settings.
#include "game/layout/ScreenShape.h"
#include "game/layout/TouchLayout.h"

namespace StoredLayouts {

// The player's layout for this mode and shape; empty (every control at home) when there is none
// or its text is damaged (one log line naming the key).
TouchLayout read(HudMode mode, const ScreenShape& shape);
// Keeps it for the shape (an empty layout drops the shape's entry), the other shapes as they
// were, and saves the store.
void write(HudMode mode, const ScreenShape& shape, const TouchLayout& layout);

} // namespace StoredLayouts
