#pragma once
// Every setting field as the settings logic sees it (table reader and writer, read-back,
// comparison, memory writes): text, tick or chosen item and colour, reached by memory-map entry.
// Profile fields by (row, column): EEPromMap::temperature(r, c) / EEPromMap::ventilator(r, c).
#include "MemoryMap.h"
#include <QString>
#include <array>
#include <functional>

// The calculator's standard speeds: [k][0] ventilator row 5, [k][1] row 6, k = COMFORT .. MINVENTSPEED.
using StandardSpeeds = std::array<std::array<QString, 2>, 6>;
using StandardSpeedSink = std::function<void(const StandardSpeeds &)>;

class SettingFields {
public:
    virtual ~SettingFields() = default;

    // Edits. Program text: never filtered or clamped, the caret stays at the start.
    virtual QString text(const EEPromMap::Setting &s) const = 0;
    virtual void setText(const EEPromMap::Setting &s, const QString &text) = 0;
    // YES/NO boxes. A change runs the box's click handling (caption, colour, row label, the
    // rule that heating or refresh stays enabled).
    virtual bool ticked(const EEPromMap::Setting &s) const = 0;
    virtual void setTicked(const EEPromMap::Setting &s, bool on) = 0;
    // Radio groups: -1 none; above the last item chooses the last. Choosing an item runs the
    // group's click handling (row label salmon).
    virtual int itemIndex(const EEPromMap::Setting &s) const = 0;
    virtual void setItemIndex(const EEPromMap::Setting &s, int index) = 0;

    // Colour of the control (0x00BBGGRR), and of a common setting's row label.
    virtual quint32 colour(const EEPromMap::Setting &s) const = 0;
    virtual void setColour(const EEPromMap::Setting &s, quint32 colour) = 0;
    virtual quint32 labelColour(const EEPromMap::Setting &s) const = 0;
    virtual void setLabelColour(const EEPromMap::Setting &s, quint32 colour) = 0;
    // The system colour of edit backgrounds.
    virtual quint32 windowColour() const = 0;

    // The field's check (integer or decimal by its kind) as on a key release or on leaving.
    virtual void check(const EEPromMap::Setting &s, bool leaving) = 0;
    // All 140 profile fields reset and salmon, with the listed row labels; boxes, groups and
    // common edits keep their values.
    virtual void ClearSettingFields() = 0;
    // One colour for the 140 profile fields and the listed row labels; the window colour for the
    // seven common edits.
    virtual void ColorSettingFields(double colour) = 0;
};
