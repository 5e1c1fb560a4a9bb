#pragma once
// Building blocks of the sequencer window's controls.
#include <QRect>
#include <QWidget>

namespace SeqUi {
// A control with its object name and place.
template <class T> T *named(T *w, const char *name, QRect geometry)
{
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}
}
