// The communication box: its controls and how they follow the link.
#include "TRS232.h"
#include "Colors.h"
#include "CommBoxHosts.h"
#include "EnduranceTest.h"
#include "FirmwareUpgrade.h"
#include "LinkController.h"
#include "MemoBinding.h"
#include "SerialPortsWindow.h"
#include "TextLog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using Clr::LightYellow;
constexpr int LeftWidth = 245;     // left column: 0 .. 245
constexpr int MiddleWidth = 250;   // middle column: 245 .. 495
constexpr int RightLeft = LeftWidth + MiddleWidth;   // right column: 495 .. 792

// Sets one palette role of a widget and leaves its other colours alone. The colour passes through
// bgr, so callers give it in the byte order of the Clr constants.
void paint(QWidget *w, QPalette::ColorRole role, quint32 colour)
{
    // Matching colour alone is not enough: it may be inherited. Without the isBrushSet test such a
    // widget would be skipped and would go on following its parent's palette.
    if (w->palette().isBrushSet(QPalette::Active, role) && w->palette().color(role) == bgr(colour))
        return;   // unchanged: nothing to repaint
    QPalette p = w->palette();
    p.setColor(role, bgr(colour));
    w->setPalette(p);
}

// Hands back the same pointer with its own type, so a control can be created, named and stored in
// one expression.
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    return named(new QLabel(text, parent), name);
}

QLabel *filledLabel(QWidget *parent, const char *name, const QString &text, quint32 colour)
{
    QLabel *l = label(parent, name, text);
    // A QLabel normally lets its parent show through; without this the Window colour painted below
    // would not be seen.
    l->setAutoFillBackground(true);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    paint(l, QPalette::Window, colour);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    return named(new QPushButton(caption, parent), name);
}

QPlainTextEdit *memo(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *m = named(new QPlainTextEdit(text, parent), name);
    // Blocks typing only; the program can still change the text.
    m->setReadOnly(true);
    return m;
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items, const QString &text, bool editable)
{
    auto *c = named(new QComboBox(parent), name);
    c->setEditable(editable);
    c->addItems(items);
    // An editable combo shows any text, listed or not. A fixed one can only select a listed item:
    // with "7" and "8", the text "8" selects the second, while an unlisted text leaves the first
    // selected.
    if (editable)
        c->setEditText(text);
    else
        c->setCurrentText(text);
    return c;
}
}

// Builds the three columns first, because connectLink writes to controls from all of them. The
// panels are placed by fixed geometry; only the contents of each panel are arranged by a layout.
TRS232::TRS232(LinkController &link, UnitCommands &commands, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      m_link(link),
      m_commands(commands)
{
    setObjectName(QStringLiteral("RS232"));
    setWindowTitle(QStringLiteral("Communication box"));
    setAutoFillBackground(true);
    paint(this, QPalette::Window, Clr::White);
    setFixedSize(DesignWidth, DesignHeight);

    auto *left = named(new QWidget(this), "PanelPorts");
    left->setGeometry(0, 0, LeftWidth, DesignHeight);
    auto *middle = named(new QWidget(this), "PanelLink");
    middle->setGeometry(LeftWidth, 0, MiddleWidth, DesignHeight);
    auto *right = named(new QWidget(this), "PanelTerminal");
    right->setGeometry(RightLeft, 0, DesignWidth - RightLeft, DesignHeight);
    buildLeftColumn(left);
    buildMiddleColumn(middle);
    buildRightColumn(right);

    // The path function is called at each refresh of that window, so it gives the paths of that
    // moment. As a Qt child the window is destroyed with the box.
    DeviceWindow = new TSerialPortsWindow([this] { return extraPortPaths(); }, this);
    connectLink();
    createLogic();
}

TRS232::~TRS232() = default;

void TRS232::buildLeftColumn(QWidget *column)
{
    auto *lay = new QGridLayout(column);
    lay->addWidget(label(column, "StaticText1", QStringLiteral("Current comport")), 0, 0);
    dspCurrentComport = label(column, "dspCurrentComport", QStringLiteral("N/A"));
    lay->addWidget(dspCurrentComport, 0, 1);
    lay->addWidget(label(column, "StaticText3", QStringLiteral("Comport list")), 1, 0, 1, 2);
    ListBox1 = named(new QListWidget(column), "ListBox1");
    // Items are sorted as text, so "COM10" comes before "COM2", and an item's row need not follow
    // the order in which it was added.
    ListBox1->setSortingEnabled(true);
    lay->addWidget(ListBox1, 2, 0, 1, 2);
    btnDebug = button(column, "btnDebug", QStringLiteral("Use selected port"));
    lay->addWidget(btnDebug, 3, 0, 1, 2);
    FindRIDEDI = button(column, "FindRIDEDI", QStringLiteral("Auto find HXQ PRO"));
    lay->addWidget(FindRIDEDI, 4, 0, 1, 2);
    btnCancel = button(column, "btnCancel", QStringLiteral("Cancel"));
    btnExit = button(column, "btnExit", QStringLiteral("Exit"));
    lay->addWidget(btnCancel, 5, 0);
    lay->addWidget(btnExit, 5, 1);

    connect(btnDebug, &QPushButton::clicked, this, &TRS232::btnDebugClick);
    connect(FindRIDEDI, &QPushButton::clicked, this, &TRS232::FindRIDEDIClick);
    connect(btnCancel, &QPushButton::clicked, this, &TRS232::btnCancelClick);
    connect(btnExit, &QPushButton::clicked, this, &TRS232::btnExitClick);
}

void TRS232::buildMiddleColumn(QWidget *column)
{
    auto *lay = new QVBoxLayout(column);
    StaticText5 = label(column, "StaticText5", QStringLiteral("Message "));
    // A label has no clicked signal; the filter lets the box see its events first.
    StaticText5->installEventFilter(this);
    lay->addWidget(StaticText5);
    auto *memos = new QGridLayout;   // the message memo covers the traffic memo while shown
    ComMemo = memo(column, "ComMemo");
    MessageMemo = memo(column, "MessageMemo", QStringLiteral("MessageMemo"));
    // Both memos share one grid cell and so get the same geometry. Hiding the upper one, as
    // fitToUserLevel does, uncovers the other without moving anything.
    memos->addWidget(ComMemo, 0, 0);
    memos->addWidget(MessageMemo, 0, 0);
    MessageMemo->raise();
    // Mouse events in the text area of a QPlainTextEdit go to its viewport, so a filter on the
    // memo itself would miss them.
    ComMemo->viewport()->installEventFilter(this);
    lay->addLayout(memos, 1);

    // The link's line (connectLink keeps them showing it).
    const LinkController::LineSettings &chosen = m_link.lineSettings();
    // The list starts empty, but the combo is editable and so still shows the link's port.
    dspComport = combo(column, "dspComport", {}, chosen.port, true);
    dspBaudrate = combo(column, "dspBaudrate",
                        {"600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"},
                        chosen.baudRate, true);
    dspDatabits = combo(column, "dspDatabits", {"7", "8"}, chosen.dataBits, false);
    dspParity = combo(column, "dspParity", {"N", "E", "O"}, chosen.parity, false);
    dspStopBits = combo(column, "dspStopBits", {"1", "2"}, chosen.stopBits, false);
    auto *line = new QHBoxLayout;
    line->addWidget(dspComport, 3);
    line->addWidget(dspBaudrate, 2);
    lay->addLayout(line);
    auto *fixed = new QHBoxLayout;
    fixed->addWidget(dspDatabits);
    fixed->addWidget(dspParity);
    fixed->addWidget(dspStopBits);
    lay->addLayout(fixed);

    OpenRelaisBoxCommunictionPort = button(column, "OpenRelaisBoxCommunictionPort", QStringLiteral("Open Com"));
    CloseRelaisBoxCommunictionPort = button(column, "CloseRelaisBoxCommunictionPort", QStringLiteral("Close com"));
    BitBtn1 = button(column, "BitBtn1", QStringLiteral("Clear Log"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OpenRelaisBoxCommunictionPort);
    buttons->addWidget(CloseRelaisBoxCommunictionPort);
    buttons->addWidget(BitBtn1);
    lay->addLayout(buttons);

    auto *status = new QHBoxLayout;
    status->addWidget(label(column, "StaticText4", QStringLiteral("Comprort status : ")));
    ComStatus = named(new QFrame(column), "ComStatus");
    ComStatus->setFixedSize(16, 16);
    // Needed for setLamp: the lamp is a plain frame whose Window colour shows only when the
    // background is filled.
    ComStatus->setAutoFillBackground(true);
    ComStatus->setFrameShape(QFrame::Box);
    status->addWidget(ComStatus);
    comEdit = named(new QLineEdit(QStringLiteral("Init"), column), "comEdit");
    comEdit->setReadOnly(true);
    status->addWidget(comEdit);
    lay->addLayout(status);

    auto *poll = new QHBoxLayout;
    poll->addWidget(label(column, "StaticText2", QStringLiteral("Communication timer : ")));
    CheckBox1 = named(new QCheckBox(column), "CheckBox1");
    CheckBox1->setAutoFillBackground(true);
    poll->addWidget(CheckBox1);
    poll->addStretch();
    lay->addLayout(poll);

    BitBtn2 = button(column, "BitBtn2", QStringLiteral("device management"));
    lay->addWidget(BitBtn2);

    connect(OpenRelaisBoxCommunictionPort, &QPushButton::clicked, this, &TRS232::OpenRelaisBoxCommunictionPortClick);
    connect(CloseRelaisBoxCommunictionPort, &QPushButton::clicked, this, &TRS232::CloseRelaisBoxCommunictionPortClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TRS232::BitBtn1Click);
    // The clicked signal comes from the user's click and not from setChecked, so showPollSwitch
    // can update the box without running this handler.
    connect(CheckBox1, &QCheckBox::clicked, this, &TRS232::CheckBox1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TRS232::BitBtn2Click);
}

void TRS232::buildRightColumn(QWidget *column)
{
    auto *lay = new QGridLayout(column);
    lay->addWidget(label(column, "StaticText6", QStringLiteral("Communication info")), 0, 0, 1, 3);
    ComInfo = memo(column, "ComInfo");
    ComInfo->viewport()->installEventFilter(this);
    lay->addWidget(ComInfo, 1, 0, 1, 3);
    lay->setRowStretch(1, 1);

    lay->addWidget(label(column, "StaticText97", QStringLiteral("Enter manual command : ")), 2, 0, 1, 3);
    SerialCommandEdit = named(new QLineEdit(column), "SerialCommandEdit");
    SerialCommandEdit->installEventFilter(this);
    lay->addWidget(SerialCommandEdit, 3, 0, 1, 3);

    Button2 = button(column, "Button2", QStringLiteral("Send command"));
    lay->addWidget(Button2, 4, 0);
    StaticText9 = filledLabel(column, "StaticText9", QStringLiteral("Info"), LightYellow);
    StaticText9->installEventFilter(this);
    lay->addWidget(StaticText9, 4, 1);
    // The reset control is a red frame holding a white label, not a push button. Its events are
    // caught by the filter on the label; the zero margins let the label fill the frame, leaving no
    // red border that ignores the mouse.
    auto *resetShape = named(new QFrame(column), "btnReset");
    resetShape->setAutoFillBackground(true);
    paint(resetShape, QPalette::Window, Clr::Red);
    auto *resetLay = new QHBoxLayout(resetShape);
    resetLay->setContentsMargins(0, 0, 0, 0);
    StaticText8 = label(resetShape, "StaticText8", QStringLiteral("Reset"));
    StaticText8->setAlignment(Qt::AlignCenter);
    paint(StaticText8, QPalette::WindowText, Clr::White);
    StaticText8->installEventFilter(this);
    resetLay->addWidget(StaticText8);
    lay->addWidget(resetShape, 4, 2);

    CheckBox2 = named(new QCheckBox(QStringLiteral("Statistics timer"), column), "CheckBox2");
    lay->addWidget(CheckBox2, 5, 0);
    StaticText10 = filledLabel(column, "StaticText10", QStringLiteral("0"), Clr::Lime);
    StaticText11 = filledLabel(column, "StaticText11", QStringLiteral("0"), Clr::Red);
    lay->addWidget(StaticText10, 5, 1);
    lay->addWidget(StaticText11, 5, 2);

    dspTimeout = label(column, "dspTimeout", QStringLiteral("0.0"));
    dspTimeout->installEventFilter(this);
    lay->addWidget(dspTimeout, 6, 0);
    // Stays hidden until fitToUserLevel is called with the developer level.
    hex = button(column, "hex", QStringLiteral("hex file"));
    hex->hide();
    lay->addWidget(hex, 6, 1, 1, 2);

    connect(Button2, &QPushButton::clicked, this, &TRS232::Button2Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TRS232::CheckBox2Click);
    connect(hex, &QPushButton::clicked, this, &TRS232::hexClick);
}

// The box may be built long after the start: it shows the link as it stands, then follows it.
void TRS232::connectLink()
{
    showPollSwitch(m_link.state().bPollSwitch);
    connect(&m_link, &LinkController::pollSwitchChanged, this, &TRS232::showPollSwitch);
    // Empty text means there is nothing to show yet, so the field keeps its "Init".
    if (!m_link.linkText().isEmpty())
        setLinkText(m_link.linkText(), m_link.linkColour());
    connect(&m_link, &LinkController::linkTextChanged, this, &TRS232::setLinkText);
    // Zero is taken as no colour set, and the lamp then keeps its default look.
    if (m_link.lampColour() != 0)
        setLamp(m_link.lampColour());
    connect(&m_link, &LinkController::lampColourChanged, this, &TRS232::setLamp);
    showPortState();
    showTerminalText(m_link.terminalText());
    connect(&m_link, &LinkController::terminalTextChanged, this, &TRS232::showTerminalText);
    // Together with the connection above this ties the field and the link's text both ways. The
    // circle ends in showTerminalText, which writes nothing when the text is already equal.
    connect(SerialCommandEdit, &QLineEdit::textChanged, &m_link, &LinkController::setTerminalText);
    // One handler serves all three signals because showPortState reads the port's state afresh
    // instead of relying on which signal came.
    for (auto changed : {&LinkController::portOpened, &LinkController::portClosed, &LinkController::portLost})
        connect(&m_link, changed, this, &TRS232::showPortState);
    // The line is the link's: the combos show it, and what the user chooses goes to it (every
    // open opens it, a step's too while the box is hidden).
    connect(&m_link, &LinkController::lineChanged, this, &TRS232::showLine);
    // Each choice passes on the result of chosenLine as a whole line, not just the value that
    // changed.
    const auto chosen = [this] { m_link.chooseLineSettings(chosenLine()); };
    for (QComboBox *c : {dspComport, dspBaudrate, dspDatabits, dspParity, dspStopBits}) {
        // activated is sent only for a choice by the user, so values written by showLine are not
        // sent back to the link as choices.
        connect(c, &QComboBox::activated, this, chosen);
        // Typing in an editable combo does not send activated for each key. textEdited covers it
        // and, unlike textChanged, stays silent when the program sets the text.
        if (c->isEditable()) connect(c->lineEdit(), &QLineEdit::textEdited, this, chosen);
    }
    // Tests the flag and not the text: until a saved port has been told the label keeps "N/A",
    // while one told as empty clears it.
    if (m_link.savedPortTold())
        dspCurrentComport->setText(m_link.savedPort());
    connect(&m_link, &LinkController::savedPortChanged, dspCurrentComport, &QLabel::setText);

    MemoBinding::bind(ComMemo, m_link.comMemo());
    MemoBinding::bind(ComInfo, m_link.comInfo());

    EnduranceTest &endurance = m_link.endurance();
    // Setting the check mark this way does not send clicked, so showing a running test does not
    // run CheckBox2Click.
    CheckBox2->setChecked(endurance.running());
    showEnduranceCounts(endurance.passes(), endurance.failures());
    connect(&endurance, &EnduranceTest::runningChanged, CheckBox2, &QCheckBox::setChecked);
    connect(&endurance, &EnduranceTest::countsChanged, this, &TRS232::showEnduranceCounts);
}

// "Open Com" while no port is open, "Close com" while one is. The port name can be changed
// while none is open, unless one was lost; the baud rate until a port has once been open; data
// bits, parity and stop bits never.
void TRS232::showPortState()
{
    // Example for a lost port: open is false, so "Open Com" is enabled and "Close com" disabled,
    // yet the port name stays locked.
    const LinkController::PortState port = m_link.portState();
    const bool open = port == LinkController::PortState::Open;
    OpenRelaisBoxCommunictionPort->setEnabled(!open);
    CloseRelaisBoxCommunictionPort->setEnabled(open);
    dspComport->setEnabled(!open && port != LinkController::PortState::Lost);
    // This follows the history, not the present state: closing the port does not unlock the baud
    // rate.
    dspBaudrate->setEnabled(!m_link.portOpenedOnce());
    // Disabling stops the user only; showLine can still change what these combos display.
    for (QComboBox *c : {dspDatabits, dspParity, dspStopBits})
        c->setEnabled(false);
}

// Writes the link's line into the combos, touching only those that differ. It must not look like a
// choice by the user, or the line would be sent back to the link that has just announced it.
void TRS232::showLine(const LinkController::LineSettings &line)
{
    const auto show = [](QComboBox *c, const QString &value) {
        // Also protects typing: the user's text goes to the link and may come back through
        // lineChanged, and writing it again would move the cursor to the end.
        if (c->currentText() == value)
            return;
        // Silences the combo's own signals until the lambda returns. The line edit inside is not
        // blocked, but a text set by the program does not send textEdited.
        const QSignalBlocker block(c);
        if (c->isEditable())
            c->setEditText(value);
        else
            c->setCurrentText(value);
    };
    show(dspComport, line.port);
    show(dspBaudrate, line.baudRate);
    show(dspDatabits, line.dataBits);
    show(dspParity, line.parity);
    show(dspStopBits, line.stopBits);
}

void TRS232::showPollSwitch(bool on)
{
    CheckBox1->setChecked(on);
    CheckBox1->setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    paint(CheckBox1, QPalette::Window, on ? Clr::Lime : Clr::Red);
}

void TRS232::showTerminalText(const QString &body)
{
    // Setting equal text again would throw the cursor to the end and drop the undo history while
    // the user is typing. If "ab" is typed and comes back as "ab", nothing is written.
    if (SerialCommandEdit->text() != body)
        SerialCommandEdit->setText(body);
}

void TRS232::showEnduranceCounts(int passes, int failures)
{
    StaticText10->setText(QString::number(passes));
    StaticText11->setText(QString::number(failures));
}

void TRS232::setLinkText(const QString &text, quint32 colour)
{
    comEdit->setText(text);
    // A line edit draws its background from the Base role, unlike the labels and the lamp, which
    // use Window.
    paint(comEdit, QPalette::Base, colour);
}

void TRS232::setLamp(quint32 colour)
{
    paint(ComStatus, QPalette::Window, colour);
}

void TRS232::setSearchControlsEnabled(bool on)
{
    // The casts give the list a single element type, which the loop needs. btnCancel is left out,
    // so switching these controls off does not disable it.
    for (QWidget *w : {static_cast<QWidget *>(btnDebug), static_cast<QWidget *>(ListBox1), static_cast<QWidget *>(FindRIDEDI)})
        w->setEnabled(on);
}

// Sets the box's width and shows or hides controls by user level. A customer gets the narrow box
// with the message memo on top, a developer the wide one with the traffic memo and the hex button,
// and any other accepted level the narrow one with the traffic memo.
void TRS232::fitToUserLevel(UserLevel level)
{
    // For other levels the box keeps its present width and controls.
    if (!isCustomerExpertOrDeveloper(level))
        return;
    // The terminal column starts at 495, so a width of 501 leaves only 6 pixels of it in view. It
    // is cut off by the window's edge, not hidden, and its controls go on following the link.
    setFixedWidth(level == UserLevel::Developer ? 800 : 501);
    if (level != UserLevel::Customer)
        MessageMemo->hide();
    if (level == UserLevel::Developer)
        hex->show();
}
