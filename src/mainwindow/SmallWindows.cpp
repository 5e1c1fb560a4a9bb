#include "SmallWindows.h"

TProgressForm *ProgressForm = nullptr;
TTimeLine *TimeLine = nullptr;

TProgressForm::TProgressForm(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ProgressForm"));
    resize(625, 96);
}

TTimeLine::TTimeLine(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TimeLine"));
    setWindowTitle(QStringLiteral("Time line"));
    resize(1207, 683);
}
