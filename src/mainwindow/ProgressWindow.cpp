#include "ProgressWindow.h"
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TProgressForm::TProgressForm(bool &stopRequest, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      m_stop(stopRequest)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QString());
    resize(625, 96);
    setMinimumSize(625, 96);
    StaticText1 = new QLabel(QStringLiteral("Reading file : "), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(19);
    f.setBold(true);
    StaticText1->setFont(f);
    StaticText1->setGeometry(8, 6, 609, 26);
    CGauge1 = new QProgressBar(this);
    CGauge1->setObjectName(QStringLiteral("CGauge1"));
    CGauge1->setGeometry(8, 38, 609, 17);
    CGauge1->setRange(0, 1000);
    CGauge1->setTextVisible(false);
    Stop = new QPushButton(QStringLiteral("Stop"), this);
    Stop->setObjectName(QStringLiteral("Stop"));
    Stop->setGeometry(542, 63, 75, 25);
    connect(Stop, &QPushButton::clicked, this, &TProgressForm::StopClick);
}

void TProgressForm::StopClick()
{
    m_stop = true;
    hide();
}

void TProgressForm::setGaugeMaximum(qint64 max)
{
    m_max = max;
    setGaugePosition(0);
}

void TProgressForm::setGaugePosition(qint64 pos)
{
    // The bar repaints itself at once on every visible step; with updates held it is only
    // marked for the next paint, so a replay pays for one paint per event pass.
    CGauge1->setUpdatesEnabled(false);
    CGauge1->setValue(m_max > 0 ? int(std::min<qint64>(1000, pos * 1000 / m_max)) : 0);
    CGauge1->setUpdatesEnabled(true);
    CGauge1->update();
}
