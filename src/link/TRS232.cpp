#include "TRS232.h"
#include "Colors.h"
#include "LinkController.h"
#include "MemoBinding.h"
#include "TextLog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
void paint(QWidget *w, QPalette::ColorRole role, quint32 colour)
{
    QPalette p = w->palette();
    p.setColor(role, bgr(colour));
    w->setPalette(p);
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items, const QString &text, bool editable)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    c->addItems(items);
    if (editable)
        c->setEditText(text);
    else
        c->setCurrentText(text);
    return c;
}
}

TRS232::TRS232(LinkController &link, QWidget *parent) : QDialog(parent), m_link(link)
{
    setObjectName(QStringLiteral("RS232"));
    setWindowTitle(QStringLiteral("Communication box"));
    resize(792, 362);

    // Default port: the third serial line, as the box has always offered.
    dspComport = combo(this, "dspComport", {}, QStringLiteral("ttyS2"), true);
    dspBaudrate = combo(this, "dspBaudrate",
                        {"600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"},
                        QStringLiteral("38400"), true);
    dspParity = combo(this, "dspParity", {"N", "E", "O"}, QStringLiteral("N"), false);
    dspDatabits = combo(this, "dspDatabits", {"7", "8"}, QStringLiteral("8"), false);
    dspStopBits = combo(this, "dspStopBits", {"1", "2"}, QStringLiteral("1"), false);
    dspParity->setEnabled(false);
    dspDatabits->setEnabled(false);
    dspStopBits->setEnabled(false);

    comEdit = new QLineEdit(QStringLiteral("Init"), this);
    comEdit->setObjectName(QStringLiteral("comEdit"));
    comEdit->setReadOnly(true);
    ComStatus = new QFrame(this);
    ComStatus->setObjectName(QStringLiteral("ComStatus"));
    ComStatus->setFixedSize(16, 16);
    ComStatus->setAutoFillBackground(true);

    OpenRelaisBoxCommunictionPort = new QPushButton(QStringLiteral("Open Com"), this);
    OpenRelaisBoxCommunictionPort->setObjectName(QStringLiteral("OpenRelaisBoxCommunictionPort"));
    CloseRelaisBoxCommunictionPort = new QPushButton(QStringLiteral("Close com"), this);
    CloseRelaisBoxCommunictionPort->setObjectName(QStringLiteral("CloseRelaisBoxCommunictionPort"));
    CloseRelaisBoxCommunictionPort->setEnabled(false);

    ComMemo = new QPlainTextEdit(this);
    ComMemo->setObjectName(QStringLiteral("ComMemo"));
    ComMemo->setReadOnly(true);
    MessageMemo = new QPlainTextEdit(QStringLiteral("MessageMemo"), this);
    MessageMemo->setObjectName(QStringLiteral("MessageMemo"));
    MessageMemo->setReadOnly(true);
    ComInfo = new QPlainTextEdit(this);
    ComInfo->setObjectName(QStringLiteral("ComInfo"));
    ComInfo->setReadOnly(true);

    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAutoFillBackground(true);
    showPollSwitch(m_link.state().bPollSwitch);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Comport"), this), 0, 0);
    grid->addWidget(dspComport, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Baudrate"), this), 1, 0);
    grid->addWidget(dspBaudrate, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Parity"), this), 2, 0);
    grid->addWidget(dspParity, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Databits"), this), 3, 0);
    grid->addWidget(dspDatabits, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Stopbits"), this), 4, 0);
    grid->addWidget(dspStopBits, 4, 1);
    grid->addWidget(OpenRelaisBoxCommunictionPort, 5, 0);
    grid->addWidget(CloseRelaisBoxCommunictionPort, 5, 1);
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(new QLabel(QStringLiteral("Comprort status : "), this));
    statusRow->addWidget(ComStatus);
    statusRow->addWidget(comEdit);
    grid->addLayout(statusRow, 6, 0, 1, 2);
    auto *pollRow = new QHBoxLayout;
    auto *pollLabel = new QLabel(QStringLiteral("Communication timer : "), this);
    pollLabel->setObjectName(QStringLiteral("StaticText2"));
    pollRow->addWidget(pollLabel);
    pollRow->addWidget(CheckBox1);
    pollRow->addStretch();
    grid->addLayout(pollRow, 7, 0, 1, 2);

    auto *traffic = new QGridLayout;  // the message memo covers the traffic memo while shown
    traffic->addWidget(ComMemo, 0, 0);
    traffic->addWidget(MessageMemo, 0, 0);
    MessageMemo->raise();
    auto *memos = new QVBoxLayout;
    memos->addLayout(traffic, 2);
    memos->addWidget(new QLabel(QStringLiteral("Communication info"), this));
    memos->addWidget(ComInfo, 1);

    auto *top = new QHBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(memos, 1);

    connect(OpenRelaisBoxCommunictionPort, &QPushButton::clicked, this, [this] { OpenRelaisBoxCommunictionPortClick(); });
    connect(CloseRelaisBoxCommunictionPort, &QPushButton::clicked, this, [this] { CloseRelaisBoxCommunictionPortClick(); });

    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(&m_link, &LinkController::pollSwitchChanged, this, &TRS232::showPollSwitch);
    connect(&m_link, &LinkController::linkTextChanged, this, &TRS232::setLinkText);
    connect(&m_link, &LinkController::lampColourChanged, this, &TRS232::setLamp);
    connect(&m_link, &LinkController::portOpened, this, [this] {
        OpenRelaisBoxCommunictionPort->setEnabled(false);
        CloseRelaisBoxCommunictionPort->setEnabled(true);
        for (QComboBox *c : {dspBaudrate, dspDatabits, dspParity, dspStopBits, dspComport})
            c->setEnabled(false);
    });
    connect(&m_link, &LinkController::portClosed, this, [this] {
        OpenRelaisBoxCommunictionPort->setEnabled(true);
        dspComport->setEnabled(true);
        CloseRelaisBoxCommunictionPort->setEnabled(false);
    });
    connect(&m_link, &LinkController::portLost, this, [this] {
        OpenRelaisBoxCommunictionPort->setEnabled(true);
        CloseRelaisBoxCommunictionPort->setEnabled(false);
    });

    MemoBinding::bind(ComMemo, m_link.comMemo());
    MemoBinding::bind(ComInfo, m_link.comInfo());
}

void TRS232::OpenRelaisBoxCommunictionPortClick()
{
    LinkController::LineSettings s;
    s.port = dspComport->currentText();
    s.baudRate = dspBaudrate->currentText();
    s.parity = dspParity->currentText();
    s.dataBits = dspDatabits->currentText();
    s.stopBits = dspStopBits->currentText();
    m_link.OpenRelaisBoxCommunictionPortClick(s);
}

void TRS232::CloseRelaisBoxCommunictionPortClick()
{
    m_link.CloseRelaisBoxCommunictionPortClick();
}

void TRS232::FillComportList(const QStringList &extraPaths)
{
    const QString text = dspComport->currentText();
    dspComport->clear();
    dspComport->addItems(LinkController::FillComportList(extraPaths));
    dspComport->setEditText(text);
}

void TRS232::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    showPollSwitch(on);
    m_link.setPollSwitch(on);
    m_link.state().nInfoCounter = 0;
}

void TRS232::showPollSwitch(bool on)
{
    CheckBox1->setChecked(on);
    CheckBox1->setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    paint(CheckBox1, QPalette::Window, on ? Clr::Lime : Clr::Red);
}

void TRS232::setLinkText(const QString &text, quint32 colour)
{
    comEdit->setText(text);
    paint(comEdit, QPalette::Base, colour);
}

void TRS232::setLamp(quint32 colour)
{
    paint(ComStatus, QPalette::Window, colour);
}
