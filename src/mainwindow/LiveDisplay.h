#pragma once
// What the live display shows of one unit: for every field of the live-field table the text on
// screen and the value the log writes for it, both worked out from the record when it is shown.
// Plain data; the window paints the texts, the data logger writes the log values, so the log
// needs no window. At first every display shows "0", as after a dead link.
#include "LiveFields.h"
#include <QString>
#include <vector>

class LiveDisplay {
public:
    LiveDisplay();

    // The record's values; a field without a value keeps what it showed.
    void show(const HXQPLUSUNITS &unit, const AirValues &air);
    // The link is dead: the blanked displays show "0".
    void blank();

    const QString &text(int field) const { return m_values[size_t(field)].text; }
    const QString &log(int field) const { return m_values[size_t(field)].log; }
    // Counts every show() and blank(): a painter repaints only after a change.
    quint64 generation() const { return m_generation; }

private:
    std::vector<LiveFields::Value> m_values;
    quint64 m_generation = 0;
};
