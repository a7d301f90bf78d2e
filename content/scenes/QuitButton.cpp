#include "content/scenes/QuitButton.h"

#include "content/scenes/UiKit.h"

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "platform/localization/Localization.h"

namespace content {

engine::GameObject* buildQuitButton(engine::GameObject* root) {
#if defined(__ANDROID__)
    (void)root;
    return nullptr;
#else
    // 150 canvas units tall: over 9 mm on a 6.5-inch 2400 x 1080 phone; narrow enough to stay
    // clear of the side panels on a 4:3 screen.
    engine::Button* b = ui::button(root, "QuitButton", ui::at({0.5f, 0.0f}, {0, 115}, {240, 150}),
                                   platform::Localization::term("Quit"), [] { engine::Application::quit(); },
                                   ui::kButtonDark, 44.0f);
    return &b->gameObject();
#endif
}

} // namespace content
