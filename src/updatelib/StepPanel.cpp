/*
 * A label that acts as a button, with its background colour carried in the palette.
 */
#include "StepPanel.h"
#include "Colors.h"
#include <QMouseEvent>

StepPanel::StepPanel(const QString &name, const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    // Lets the Window colour from setColor be painted as background.
    setAutoFillBackground(true);
    setColor(Clr::BtnFace);
}

void StepPanel::setColor(quint32 bgr)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, ::bgr(bgr));
    setPalette(p);
}

void StepPanel::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    // Letting go outside the panel does not count as a click.
    if (isEnabled() && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}
