#include "game/flow/Notice.h"

#include "engine/core/Time.h"
#include "engine/storage/StoreFaults.h"
#include "game/flow/ReadingTime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "platform/localization/Localization.h"

#include <algorithm>

Notice* Notice::instance = nullptr;

void Notice::awake() { instance = this; }

void Notice::onDestroy() {
    if (instance == this) instance = nullptr;
}

void Notice::Show(const std::string& line, float seconds) {
    if (text) text->text = line;
    // Never gone before it can be read.
    left_ = std::max(seconds, readingSeconds(line)) + kFadeSeconds;
    if (group) group->setAlpha(1.0f);
}

void Notice::show(const std::string& line, float seconds) {
    if (instance) instance->Show(line, seconds);
}

void Notice::showNoBrowser(const std::string& link) {
    std::string line = platform::Localization::term("NoBrowser");
    if (!link.empty()) line += ": " + link;
    show(line, 4.0f);
}

void Notice::update() {
    // A fault that keeps progress from the disk is shown once, in the first scene with a notice.
    if (auto fault = engine::StoreFaults::takeUnshown())
        Show(platform::Localization::term(engine::StoreFaults::term(*fault)), 5.0f);
    if (left_ <= 0.0f) return;
    left_ = std::max(0.0f, left_ - engine::Time::unscaledDeltaTime());
    if (group) group->setAlpha(std::min(1.0f, left_ / kFadeSeconds));
}
