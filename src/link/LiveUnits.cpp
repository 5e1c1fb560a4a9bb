/*
 * Makes a unit's record on its first non-const access; const reads of an unmade one share a static
 * empty record, and clearAll keeps the records allocated.
 */
#include "LiveUnits.h"

HXQPLUSUNITS &LiveUnits::unit(int id)
{
    std::unique_ptr<HXQPLUSUNITS> &u = m_units[size_t(id)];
    if (!u) u = std::make_unique<HXQPLUSUNITS>();
    return *u;
}

const HXQPLUSUNITS &LiveUnits::unit(int id) const
{
    static const HXQPLUSUNITS empty;
    const std::unique_ptr<HXQPLUSUNITS> &u = m_units[size_t(id)];
    return u ? *u : empty;
}

void LiveUnits::clearAll()
{
    for (std::unique_ptr<HXQPLUSUNITS> &u : m_units)
        if (u) u->clear();
    m_current = 0;
    m_air = {};
    m_test = {};
}
