/*
 * Keeps one slot for each row of the live-field table, under the same index, and overwrites it
 * from a record or with the blanked value.
 */
#include "LiveDisplay.h"

LiveDisplay::LiveDisplay() : m_values(size_t(LiveFields::count()))
{
    blank();
    m_generation = 0;
}

void LiveDisplay::show(const HXQPLUSUNITS &unit, const AirValues &air)
{
    for (int k = 0; k < LiveFields::count(); ++k) {
        const LiveFields::Field &f = LiveFields::field(k);
        // Slots of record-only fields stay empty, as blanked() gives them nothing either.
        if (f.kind != LiveFields::Kind::Shown) continue;
        if (std::optional<LiveFields::Value> v = f.value(unit, air)) m_values[size_t(k)] = std::move(*v);
    }
    ++m_generation;
}

void LiveDisplay::blank()
{
    for (int k = 0; k < LiveFields::count(); ++k)
        if (std::optional<LiveFields::Value> v = LiveFields::blanked(k)) m_values[size_t(k)] = std::move(*v);
    ++m_generation;
}
