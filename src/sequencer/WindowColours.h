/*
 * Recolours a control through a copy of its palette that is changed and set back, so fill and text
 * each touch their own roles and can be called in either order.
 */
#pragma once
// Colours of the sequencer window's controls (0x00BBGGRR), readable back from the palette.
#include "Colors.h"
#include <QWidget>

namespace WindowColours {
inline void fill(QWidget *w, quint32 colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, bgr(colour));
    p.setColor(QPalette::Base, bgr(colour));
    p.setColor(QPalette::Button, bgr(colour));
    w->setPalette(p);
    // Without this, a plain widget does not paint its own Window colour.
    w->setAutoFillBackground(true);
}

inline void text(QWidget *w, quint32 colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, bgr(colour));
    p.setColor(QPalette::ButtonText, bgr(colour));
    p.setColor(QPalette::Text, bgr(colour));
    w->setPalette(p);
}
}
