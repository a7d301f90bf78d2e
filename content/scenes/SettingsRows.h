#pragma once
// The rows of a settings panel, stacked down a column from its top: a caption line over a row of
// controls a finger tall, in the menu's look (UiKit's sliders and check boxes). The menu's
// settings, the pause panel's settings and the look settings are built with it.
#include "content/scenes/UiKit.h"

#include <array>
#include <string>

class GameSettings;
class Settings;

namespace content::ui {

class SettingsColumn {
public:
    // A column of the given width in panel, its left edge x and its top y below the panel's top
    // left corner (y negative, canvas units).
    SettingsColumn(engine::GameObject* panel, float x, float top, float width);

    void caption(const std::string& name, const std::string& text);
    // A place in the current row, `offset` from the column's left, `width` wide, a finger tall.
    Place cell(float offset, float width, float height = kMinTouch) const;
    void nextRow();
    // A caption over a slider across the column.
    engine::Slider* sliderRow(const std::string& name, const std::string& text, float min, float max);
    // Three choices of one group sharing a row.
    std::array<engine::Toggle*, 3> choiceRow(const std::string& group, const std::array<std::string, 3>& names,
                                             const std::array<std::string, 3>& texts);

    engine::GameObject* panel() const { return panel_; }
    float width() const { return width_; }
    // The y below the last row (negative, canvas units from the panel's top).
    float bottom() const { return y_; }

private:
    engine::GameObject* panel_;
    float x_, y_, width_;
};

// The menu's volume and mute, quality and resolution rows, bound to settings.
void gameSettingsRows(SettingsColumn& column, GameSettings& settings);
// Tilt steering: a caption over its on/off box and its sensitivity slider, bound to settings.
void tiltSettingsRow(SettingsColumn& column, GameSettings& settings);
// The look sensitivity and the two turn-smoothing sliders of a look settings panel, each
// slider calling settings' change step.
void lookSettingsRows(SettingsColumn& column, Settings& settings);

} // namespace content::ui
