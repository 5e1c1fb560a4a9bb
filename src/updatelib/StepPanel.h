#pragma once
// A coloured step panel of the update window; a click on an enabled panel runs its step.
#include <QLabel>

class StepPanel : public QLabel {
    Q_OBJECT
public:
    StepPanel(const QString &name, const QString &caption, QWidget *parent);
    void setColor(quint32 bgr);
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
};
