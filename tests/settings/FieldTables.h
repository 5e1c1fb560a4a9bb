#pragma once
// The entries of the pages' two field tables, reached by their object names: a temperature row's
// eight fields and its number label, a ventilator row's six fields, number label and activator label.
#include "MemoryMap.h"
#include "SettingsPages.h"

namespace FieldTables {
inline QWidget *temp(SettingsPages &pages, int row, int column)
{
    return pages.named(column < EEPromMap::TempColumns ? EEPromMap::temperature(row, column).control
                                                       : QStringLiteral("TempRowLabel%1").arg(row));
}
inline QWidget *vent(SettingsPages &pages, int row, int column)
{
    if (column < EEPromMap::VentilatorColumns) return pages.named(EEPromMap::ventilator(row, column).control);
    return pages.named((column == 6 ? QStringLiteral("VentRowLabel%1") : QStringLiteral("act%1")).arg(row));
}
}
