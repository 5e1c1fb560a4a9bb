/*
 * Builds the sequencer window's controls in code and connects them to the logic behind it. The
 * constructor makes the step list and the path label first, then the pages, the run area, the keys
 * and the editor wiring; this order matters because the builders use controls made earlier. Clicks
 * and keys go out to the runner and the script editor, and results come back through the
 * SequencerView methods, which write into the control pointers filled here. Runner, store and
 * editor all work on the window's one state member.
 */
#include "SequencerWindow.h"
#include "Colors.h"
#include "SequencerWidgets.h"
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>


namespace {
constexpr quint32 Background = Clr::SequencerGrey, Maroon = Clr::Maroon;

using SeqUi::named;

// A text on the window's background that reports double-clicks.
TStaticText *label(const QString &name, const QString &text, QWidget *parent, QRect geometry)
{
    auto *l = new TStaticText(name, text, parent, Background);
    l->setFrameShape(QFrame::NoFrame);
    l->setAutoFillBackground(false);   // on whatever page it stands
    l->setGeometry(geometry);
    return l;
}

QFont bold(int points)
{
    QFont f;
    f.setBold(true);
    f.setPointSize(points);
    return f;
}

// The style sheet's text colour holds for every button state, so the separate disabled rule is
// what makes a button turn grey when setRunning() switches it off.
QPushButton *button(const QString &text, const char *name, QWidget *parent, QRect geometry, quint32 frame, quint32 text_)
{
    auto *b = named(new QPushButton(text, parent), name, geometry);
    b->setFont(bold(12));
    b->setStyleSheet(QStringLiteral("QPushButton { border: 3px solid %1; color: %2; } QPushButton:disabled { color: gray; }")
                         .arg(bgr(frame).name(), bgr(text_).name()));
    return b;
}
}

// The initialisers run before any control exists, so the constructors of runner, store and editor
// may keep the view reference but must not call it. Keep the declaration order in the class too:
// state stands before runner, and m_store before the m_editor that receives it. Through the lambda
// the editor can ask at any time whether a run is active.
TSequencer::TSequencer(SequencerHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), runner(state, host, *this), m_host(host), m_store(state, *this),
      m_editor(state, *this, m_store, [this] { return runner.runActive(); })
{
    setObjectName(QStringLiteral("Sequencer"));
    setWindowTitle(QStringLiteral("Sequence test for HXQ PRO"));
    resize(993, 665);
    // The fixed coordinates below are laid out for this size, so the window may grow but not
    // shrink under it.
    setMinimumSize(993, 665);
    Ctl::setColor(this, Background);

    PageControl1 = named(new QTabWidget(this), "PageControl1", QRect(0, 0, 993, 636));
    auto *sequencePage = new QWidget;
    sequencePage->setObjectName(QStringLiteral("Sequence"));
    PageControl1->addTab(sequencePage, QStringLiteral("Sequence"));
    sequencePage->installEventFilter(this);   // Panel2 stays centred in it
    Panel2 = named(new QWidget(sequencePage), "Panel2", QRect(20, 4, 945, 600));
    // Child of the window, not of a page, so the path stays in view under every tab. Its top is
    // 665 - 25 = 640, the same rule that resizeEvent() applies later.
    Label1 = named(new QLabel(this), "Label1", QRect(8, 640, 977, 20));

    SequenceSteps = named(new QListWidget(Panel2), "SequenceSteps", QRect(0, 0, 360, 600));
    SequenceSteps->setFont(QFont(QStringLiteral("Courier New"), 10));
    Ctl::setColor(SequenceSteps, Background);

    // The pages must come before the run area: buildRunArea() ends with setRunning(false), which
    // uses the script buttons (New, Button2 and others) without a null check.
    buildPages();
    buildRunArea();
    wireKeys();
    wireEditor();
}

// The order of the addTab() calls gives the pages their indexes, Run 0 to Repair 4, and the Page
// enum in SequencerWindowView.cpp relies on them. Adding or moving a tab means changing both
// places.
void TSequencer::buildPages()
{
    PageControl2 = named(new QTabWidget(Panel2), "PageControl2", QRect(367, 0, 578, 398));
    PageControl2->addTab(buildRunPage(), QStringLiteral("Run"));
    SequenceLog = new QPlainTextEdit;
    SequenceLog->setObjectName(QStringLiteral("SequenceLog"));
    SequenceLog->setReadOnly(true);
    PageControl2->addTab(SequenceLog, QStringLiteral("Sequence log"));
    PageControl2->addTab(buildEditPage(), QStringLiteral("Edit"));
    PageControl2->addTab(buildInfoPage(), QStringLiteral("Scriptinfo"));
    PageControl2->addTab(buildRepairPage(), QStringLiteral("Repair"));
    // Connected last, because adding the first tab to an empty tab widget already emits
    // currentChanged, and the handler would then run on half-built pages.
    connect(PageControl2, &QTabWidget::currentChanged, this, &TSequencer::PageControl2Change);
}

QWidget *TSequencer::buildRunPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Run"));
    TimeoutText = named(new QLabel(page), "TimeoutText", QRect(4, 4, 566, 22));
    TimeoutText->setFrameShape(QFrame::Panel);
    TimeoutText->setFrameShadow(QFrame::Sunken);
    Ctl::setFontColor(TimeoutText, Maroon);
    Message = named(new QPlainTextEdit(page), "Message", QRect(4, 30, 566, 290));
    Message->setReadOnly(true);
    Message->appendPlainText(QStringLiteral("Press start ..."));
    // Overlaps the memo, which reaches from 30 to 320. While the picture shows, showPicture()
    // shortens the memo to end at 129, just above this top edge of 133.
    Image1 = named(new QLabel(page), "Image1", QRect(4, 133, 566, 193));
    // Stretches any picture to the full 566 x 193 pixels without keeping its proportions.
    Image1->setScaledContents(true);
    Image1->hide();
    auto *measured = named(new QLabel(QStringLiteral("   Measured :"), page), "Panel1", QRect(4, 330, 566, 34));
    measured->setFrameShape(QFrame::Panel);
    measured->setFont(bold(11));
    // Child of the "Measured" label, so its position counts from that label's corner; x = 110
    // leaves room for the caption text.
    dspMeasurementValue = named(new QLabel(measured), "dspMeasurementValue", QRect(110, 2, 450, 30));
    dspMeasurementValue->setFont(bold(11));
    return page;
}

QWidget *TSequencer::buildInfoPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Scriptinfo"));
    auto edit = [page](const char *name, int y) { return named(new QLineEdit(page), name, QRect(140, y, 400, 24)); };
    caption(QStringLiteral("Script name : "), page, 8, 20);
    ScriptName = edit("ScriptName", 18);
    caption(QStringLiteral("Script version : "), page, 8, 56);
    ScriptVersion = edit("ScriptVersion", 54);
    caption(QStringLiteral("Last change : "), page, 8, 92);
    ScriptSchangeDate = edit("ScriptSchangeDate", 90);
    // Passes false so that a double-click here runs only ChecksumLabelDblClick() and does not also
    // reach the good counter's handler.
    auto *checksum = caption(QStringLiteral("Checksum : "), page, 8, 128, false);
    connect(checksum, &TStaticText::doubleClicked, this, &TSequencer::ChecksumLabelDblClick);
    ScriptChecksum = edit("ScriptChecksum", 126);
    CheckSumMustBe = named(new QLineEdit(page), "CheckSumMustBe", QRect(140, 160, 400, 24));
    CheckSumMustBe->setReadOnly(true);
    // Being hidden is more than looks: checksumEditMode() reads this field's hidden flag, so the
    // window starts with the mode off. Showing the field for another purpose would switch the mode
    // on.
    CheckSumMustBe->hide();
    return page;
}

QWidget *TSequencer::buildRepairPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Repair"));
    caption(QStringLiteral("Scan barcode : "), page, 8, 12);
    RepairBarcode = named(new QLineEdit(page), "RepairBarcode", QRect(120, 8, 300, 26));
    // The filter lets eventFilter() see key releases in this field, which start the report
    // look-up.
    RepairBarcode->installEventFilter(this);
    RepairMemo = named(new QPlainTextEdit(page), "RepairMemo", QRect(8, 42, 558, 270));
    RepairMemo->setReadOnly(true);
    RepairMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SelectedRepairdirectory = named(new QLabel(page), "SelectedRepairdirectory", QRect(8, 320, 558, 22));
    return page;
}

// Makes a 130 x 20 caption without an object name. Unless resetsGood is false, a double-click on
// it calls the same runner handler as one on the GOOD counter, so a caption with a double-click
// action of its own must pass false.
TStaticText *TSequencer::caption(const QString &text, QWidget *parent, int x, int y, bool resetsGood)
{
    auto *l = label(QString(), text, parent, QRect(x, y, 130, 20));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (resetsGood)
        connect(l, &TStaticText::doubleClicked, this, [this] { runner.GoodCounterDblClick(); });
    return l;
}

void TSequencer::buildRunArea()
{
    btnUserYes = button(QStringLiteral("YES (F5)"), "btnUserYes", Panel2, QRect(367, 404, 285, 56), Clr::Lime, Clr::Green);
    btnUserNo = button(QStringLiteral("NO (F7)"), "btnUserNo", Panel2, QRect(660, 404, 285, 56), Clr::Red, Clr::Red);
    // Small form, from 464 to 496, between the YES/NO buttons and the counter row.
    // setStatusPanel() switches between this and the large form that covers the buttons.
    StatusPanel = named(new QLabel(QStringLiteral("Not started"), Panel2), "StatusPanel", QRect(367, 464, 578, 32));
    StatusPanel->setAlignment(Qt::AlignCenter);
    StatusPanel->setFrameShape(QFrame::Panel);
    StatusPanel->setFont(bold(14));
    Ctl::setColor(StatusPanel, Clr::BtnFace);

    named(new QLabel(QStringLiteral("Total Time"), Panel2), "Label2", QRect(367, 504, 70, 24));
    dspTotalTime = named(new QLabel(QStringLiteral("0.0"), Panel2), "dspTotalTime", QRect(440, 504, 70, 24));
    Ctl::setFontColor(dspTotalTime, Maroon);
    dspTotalTime->setFont(bold(11));
    LoopSequence = named(new QCheckBox(QStringLiteral("Loop"), Panel2), "LoopSequence", QRect(516, 504, 64, 24));
    auto *good = label(QStringLiteral("Label3"), QStringLiteral("GOOD"), Panel2, QRect(590, 504, 46, 24));
    GoodCounter = label(QStringLiteral("GoodCounter"), QStringLiteral("0"), Panel2, QRect(636, 498, 100, 34));
    GoodCounter->setFont(bold(20));
    Ctl::setFontColor(GoodCounter, Clr::Lime);
    auto *bad = label(QStringLiteral("Label4"), QStringLiteral("BAD"), Panel2, QRect(746, 504, 40, 24));
    BadCounter = label(QStringLiteral("BadCounter"), QStringLiteral("0"), Panel2, QRect(786, 498, 100, 34));
    BadCounter->setFont(bold(20));
    Ctl::setFontColor(BadCounter, Clr::Red);
    // Caption and number react alike, which gives the operator a larger target for the
    // double-click.
    for (TStaticText *l : {good, GoodCounter})
        connect(l, &TStaticText::doubleClicked, this, [this] { runner.GoodCounterDblClick(); });
    for (TStaticText *l : {bad, BadCounter})
        connect(l, &TStaticText::doubleClicked, this, [this] { runner.BadCounterDblClick(); });

    BitBtn1 = button(QStringLiteral("Start (F1)"), "BitBtn1", Panel2, QRect(367, 545, 140, 50), Clr::Green, Clr::Black);
    btnCancel = button(QStringLiteral("Stop (F3)"), "btnCancel", Panel2, QRect(515, 545, 140, 50), Clr::Yellow, Clr::Black);
    // Stays light grey with DISCONNECTED until the first showConnectionStatus() call that is not
    // for a replay.
    dspConnectionStatusPanel = named(new QWidget(Panel2), "dspConnectionStatusPanel", QRect(665, 545, 280, 50));
    Ctl::setColor(dspConnectionStatusPanel, Clr::LightGrey);
    dspConnectionStatus = named(new QLabel(QStringLiteral("DISCONNECTED"), dspConnectionStatusPanel), "dspConnectionStatus",
                                QRect(10, 11, 260, 28));
    dspConnectionStatus->setAlignment(Qt::AlignCenter);
    dspConnectionStatus->setFont(bold(14));
    Ctl::setColor(dspConnectionStatus, Clr::LightGrey);
    // Sets the idle state once all buttons of this area exist. The key actions are made later in
    // wireKeys() and start enabled, which fits the idle state.
    setRunning(false);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { runner.BitBtn1Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { runner.btnCancelClick(); });
    connect(btnUserYes, &QPushButton::clicked, this, [this] { runner.btnUserYesClick(); });
    connect(btnUserNo, &QPushButton::clicked, this, [this] { runner.btnUserNoClick(); });
    connect(LoopSequence, &QCheckBox::toggled, this, [this](bool on) { runner.LoopSequenceClick(on); });
    // The signal's item is not used: the first press of the double-click has already made that row
    // the current one.
    connect(SequenceSteps, &QListWidget::itemDoubleClicked, this,
            [this] { runner.SequenceStepsDblClick(SequenceSteps->currentRow()); });
}

void TSequencer::wireKeys()
{
    // Takes the pointer by reference so that the member itself is filled; setRunning() needs Save2
    // and Reload1 later.
    auto key = [this](QAction *&a, const char *name, const QKeySequence &seq, auto handler) {
        a = new QAction(QLatin1String(name), this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(seq);
        a->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only once its action belongs to a widget. Together with WindowShortcut,
        // the key then works whichever control of this window has the focus.
        addAction(a);
        connect(a, &QAction::triggered, this, handler);
    };
    // setRunning() disables only Save2 and Reload1. F1, F3, F5 and F7 therefore reach the runner
    // even while the matching button is disabled.
    key(Start1, "Start1", QKeySequence(Qt::Key_F1), [this] { runner.BitBtn1Click(); });
    key(Stop1, "Stop1", QKeySequence(Qt::Key_F3), [this] { runner.btnCancelClick(); });
    key(Yest1, "Yest1", QKeySequence(Qt::Key_F5), [this] { runner.btnUserYesClick(); });
    key(No1, "No1", QKeySequence(Qt::Key_F7), [this] { runner.btnUserNoClick(); });
    key(Save2, "Save2", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Button2Click(); });
    key(Reload1, "Reload1", QKeySequence(Qt::CTRL | Qt::Key_R), [this] { ReadSettingsFileClick(); });
}

void TSequencer::showConnectionStatus(ConnectionStatus status)
{
    if (status == ConnectionStatus::ReadingFile) return;   // a replay shows on the main window only
    // Every status other than Connected that gets this far shows red, with white text; lime takes
    // black text to stay readable.
    const quint32 colour = status == ConnectionStatus::Connected ? Clr::Lime : Clr::Red;
    dspConnectionStatus->setText(statusText(status));
    Ctl::setColor(dspConnectionStatus, colour);
    Ctl::setFontColor(dspConnectionStatus, colour == Clr::Lime ? Clr::Black : Clr::White);
    Ctl::setColor(dspConnectionStatusPanel, colour);
}
