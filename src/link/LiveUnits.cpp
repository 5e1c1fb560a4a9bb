#include "LiveUnits.h"

void LiveUnits::clearAll()
{
    for (HXQPLUSUNITS &u : m_units) u.clear();
    m_current = 0;
    m_air = {};
    m_test = {};
}
