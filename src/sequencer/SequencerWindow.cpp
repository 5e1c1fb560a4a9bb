#include "SequencerWindow.h"
#include "Colors.h"
#include <QLabel>
#include <QPlainTextEdit>

TSequencer *Sequencer = nullptr;

namespace {
void fill(QWidget *w, quint32 c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, bgr(c));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
}

TSequencer::TSequencer(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Sequencer"));
    setWindowTitle(QStringLiteral("Sequencer"));
    resize(1207, 683);
    fill(this, Clr::White);
    StatusPanel = new QWidget(this);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusPanel->setGeometry(10, 10, 300, 40);
    fill(StatusPanel, Clr::Grey);
    TimeoutText = new QLabel(this);
    TimeoutText->setObjectName(QStringLiteral("TimeoutText"));
    TimeoutText->setGeometry(320, 10, 400, 20);
    Message = new QPlainTextEdit(this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setGeometry(10, 60, 700, 200);
    dspConnectionStatusPanel = new QWidget(this);
    dspConnectionStatusPanel->setObjectName(QStringLiteral("dspConnectionStatusPanel"));
    dspConnectionStatusPanel->setGeometry(740, 10, 200, 30);
    fill(dspConnectionStatusPanel, Clr::Grey);
    dspConnectionStatus = new QLabel(QStringLiteral("DISCONNECTED"), this);
    dspConnectionStatus->setObjectName(QStringLiteral("dspConnectionStatus"));
    dspConnectionStatus->setAlignment(Qt::AlignCenter);
    dspConnectionStatus->setGeometry(745, 14, 190, 22);
    fill(dspConnectionStatus, Clr::Grey);
}
