#include "engine/ui/UiLayout.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiWalk.h"

namespace engine {

void updateUiLayout(Engine& engine) {
    for (Canvas* c : canvasesInOrder(engine)) c->refresh();
}

} // namespace engine
