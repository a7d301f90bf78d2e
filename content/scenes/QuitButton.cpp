/*
 * Builds a button that quits the application, or nothing at all on Android.
 */
#include "content/scenes/QuitButton.h"

#include "content/scenes/UiKit.h"

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "platform/localization/Localization.h"

namespace content {

engine::GameObject* buildQuitButton(engine::GameObject* parent, const ui::Place& place) {
#if defined(__ANDROID__)
    (void)parent;
    (void)place;
    return nullptr;
#else
    // The click handler captures nothing, so it depends on no other object's lifetime.
    engine::Button* b = ui::button(parent, "QuitButton", place,
                                   platform::Localization::term("Quit"), [] { engine::Application::quit(); },
                                   ui::kButtonDark, 44.0f);
    return &b->gameObject();
#endif
}

} // namespace content
