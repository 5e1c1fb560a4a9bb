/*
 * Builds the update window and runs it as a blocking call. Clicks on its buttons and step panels
 * go to the UpdateChain, which reports back through the UpdateView methods that set texts, colours
 * and progress. runLoop shows the window, tells the chain and then handles events until endLoop is
 * called, which may happen even before the loop has started. The chain is created last in the
 * constructor, when each widget it may touch exists.
 */
#include "CheckForUpgradeForm.h"
#include "Colors.h"
#include "StepPanel.h"
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>

#ifndef FETCHNOVA_FILE_VERSION
#define FETCHNOVA_FILE_VERSION ""
#endif

namespace {
// Returns the widget with its own type, so that creating, naming and placing fit in one statement.
// The object names are what findChild and style sheets can address.
template <class T>
T *named(T *w, const char *name, QRect geometry)
{
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}
}

QString TCheckForUpgradeForm::libraryVersion()
{
    return QStringLiteral(FETCHNOVA_FILE_VERSION);
}

TCheckForUpgradeForm::TCheckForUpgradeForm(const UpdateSettings &settings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_statusColor(Clr::BtnFace)
{
    setObjectName(QStringLiteral("CheckForUpgradeForm"));
    setWindowTitle(QStringLiteral("CheckForUpgradeForm"));

    SpeedButton1 = named(new QToolButton(this), "SpeedButton1", {8, 8, 150, 40});
    SpeedButton1->setText(QStringLiteral("Check for newer version"));
    ExitButton = named(new QPushButton(QStringLiteral("EXIT"), this), "ExitButton", {8, 56, 150, 40});

    Label1 = named(new QLabel(QStringLiteral("0 files to download"), this), "Label1", {170, 8, 270, 18});
    Label3 = named(new QLabel(QStringLiteral("Remote Filename :"), this), "Label3", {170, 30, 200, 16});
    Edit5 = named(new QLineEdit(this), "Edit5", {170, 47, 270, 22});
    Label4 = named(new QLabel(QStringLiteral("Local Filename"), this), "Label4", {170, 73, 200, 16});
    Edit6 = named(new QLineEdit(this), "Edit6", {170, 90, 270, 22});

    // The order has to be that of UpdateStep: the index is used to fill m_panels, is compared with
    // StepPing and is cast back to a step when a panel is clicked.
    const std::array<std::pair<const char *, const char *>, StepCount> steps{{
        {"GetAppVersion", "Get application version"},
        {"DecodeLocalBinFile", "Decode bin file"},
        {"PingPanel", "Ping for host"},
        {"ConnectToServer", "Connect + CH DIR"},
        {"DLInfoBinFile", "DL binfile + Decode"},
        {"CompareVersions", "Compare Versions"},
        {"StartDLFilelist", "Start DL filelist"},
    }};
    for (int i = 0; i < StepCount; ++i) {
        auto *p = new StepPanel(QLatin1String(steps[i].first), QLatin1String(steps[i].second), this);
        // Panels are 20 high at a pitch of 22, which leaves a gap of 2: panel 3 starts at y = 4 +
        // 66 = 70.
        p->setGeometry(450, 4 + i * 22, 180, 20);
        // At first only the ping panel is enabled; setStepEnabled changes the others later.
        p->setEnabled(i == StepPing);
        m_panels[i] = p;
        // The index is captured by value, as the loop variable is gone when the click comes.
        // m_chain is still null here and is read only at the click, after the constructor has set
        // it.
        connect(p, &StepPanel::clicked, this, [this, i] { m_chain->stepClicked(UpdateStep(i)); });
    }

    Panel1 = named(new QFrame(this), "Panel1", {8, 158, 622, 20});
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label7 = named(new QLabel(QStringLiteral("Progress in downloading :"), Panel1), "Label7", {4, 2, 300, 16});
    NovaFetchprbar = named(new QProgressBar(Panel1), "NovaFetchprbar", {310, 2, 306, 16});
    NovaFetchprbar->setRange(0, 100);
    NovaFetchprbar->setValue(0);

    StatusBar1 = named(new QStatusBar(this), "StatusBar1", {0, 180, 560, 22});
    StatusBar1->setSizeGripEnabled(false);
    // Without this the palette colour that setStatusColor sets might not be painted behind the
    // text.
    StatusBar1->setAutoFillBackground(true);
    // QStatusBar has no signal for a double click, so its events are watched in eventFilter.
    StatusBar1->installEventFilter(this);
    Edit7 = named(new QLineEdit(QStringLiteral("V5.0.0.0"), this), "Edit7", {560, 180, 78, 22});
    Edit7->setReadOnly(true);

    // Debug area.
    Label5 = named(new QLabel(QStringLiteral("User and connection info :"), this), "Label5", {8, 208, 200, 16});
    Edit1 = named(new QLineEdit(settings.host, this), "Edit1", {8, 226, 150, 22});
    Edit2 = named(new QLineEdit(settings.userId, this), "Edit2", {8, 252, 150, 22});
    Edit3 = named(new QLineEdit(settings.password, this), "Edit3", {8, 278, 150, 22});
    Edit3->setEchoMode(QLineEdit::Password);
    // 21 is the standard FTP control port. The box is number 2 for setServerBox.
    Edit4 = named(new QLineEdit(QStringLiteral("21"), this), "Edit4", {8, 304, 150, 22});
    DebugMemo = named(new QPlainTextEdit(this), "DebugMemo", {170, 226, 460, 200});
    Label2 = named(new QLabel(QStringLiteral("Local info file items :"), this), "Label2", {8, 432, 200, 16});
    NovaFetchMemo1 = named(new QPlainTextEdit(this), "NovaFetchMemo1", {8, 450, 306, 190});
    Label6 = named(new QLabel(QStringLiteral("Remote info file items :"), this), "Label6", {324, 432, 200, 16});
    RemoteNovaFetchMemo1 = named(new QPlainTextEdit(this), "RemoteNovaFetchMemo1", {324, 450, 306, 190});
    for (QPlainTextEdit *m : {DebugMemo, NovaFetchMemo1, RemoteNovaFetchMemo1})
        m->setReadOnly(true);

    Button1 = named(new QPushButton(QStringLiteral("Button1"), this), "Button1", {8, 330, 80, 22});
    Button1->setVisible(false);

    // Creation.
    const int height = QFileInfo::exists(QStringLiteral("debug.txt")) ? 647 : 222;
    // With a debug.txt in the current folder the window is 647 high and shows the debug area.
    // Otherwise it ends at 222, above the server boxes and the memos, which start at 226. The file
    // is looked for only once, at creation.
    setFixedSize(638, height);
    // An empty version leaves the text that Edit7 was created with.
    if (!libraryVersion().isEmpty())
        Edit7->setText(QStringLiteral("V") + libraryVersion());
    // Must come after the size is fixed, because the centre of the window's own rectangle goes
    // into the position. Without a screen the window stays where it is.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    // The form is passed as the view and as the parent, so Qt deletes the chain together with the
    // window.
    m_chain = new UpdateChain(this, settings, this);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { m_chain->startClicked(); });
    connect(ExitButton, &QPushButton::clicked, this, [this] { m_chain->exitClicked(); });
    connect(Button1, &QPushButton::clicked, this, [this] { m_chain->stepClicked(StepConnect); });
}

TCheckForUpgradeForm::~TCheckForUpgradeForm() = default;

int TCheckForUpgradeForm::runLoop()
{
    // Cleared before the chain hears of the window, so that a request left from an earlier run
    // does not end this one, while one made inside windowShown still counts.
    m_endRequested = false;
    show();
    raise();
    m_chain->windowShown();
    QEventLoop loop;
    m_loop = &loop;
    // A quit sent to a loop that is not yet running has no effect. If the chain asked for the end
    // during windowShown, exec would then wait with nobody left to stop it, so it is skipped.
    if (!m_endRequested)
        loop.exec();
    // The loop is a local object; the pointer must not outlive it, or a later endLoop would reach
    // a destroyed loop.
    m_loop = nullptr;
    return m_chain->resultcode;
}

void TCheckForUpgradeForm::endLoop()
{
    // The flag covers a call before the loop exists, the quit below one while it runs.
    m_endRequested = true;
    if (m_loop)
        m_loop->quit();
}

bool TCheckForUpgradeForm::eventFilter(QObject *watched, QEvent *event)
{
    // The double click is only observed; the event still goes on to the base class and the status
    // bar.
    if (watched == StatusBar1 && event->type() == QEvent::MouseButtonDblClick)
        statusBarDoubleClicked();
    return QWidget::eventFilter(watched, event);
}

void TCheckForUpgradeForm::closeEvent(QCloseEvent *event)
{
    // No close button; a close from outside counts as EXIT.
    event->accept();
    // Closing hides the window but does not end runLoop directly; as with the EXIT button, the
    // chain decides what follows.
    m_chain->exitClicked();
}

void TCheckForUpgradeForm::statusBarDoubleClicked()
{
    // The first five double clicks only count, the sixth switches the size mode and starts the
    // count again. No time limit applies between them.
    if (++m_dblclickcount < 6)
        return;
    m_dblclickcount = 0;
    if (m_resizable) {
        setFixedSize(656, 214);
        m_resizable = false;
    } else {
        // setFixedSize had set both minimum and maximum. Both limits have to be lifted before the
        // resize, or 710 by 626 would be held to the old fixed size.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(710, 626);
        m_resizable = true;
    }
}

void TCheckForUpgradeForm::setStepColor(UpdateStep step, quint32 bgr) { m_panels[step]->setColor(bgr); }
void TCheckForUpgradeForm::setStepEnabled(UpdateStep step, bool on) { m_panels[step]->setEnabled(on); }
void TCheckForUpgradeForm::setStepCaption(UpdateStep step, const QString &caption) { m_panels[step]->setText(caption); }
void TCheckForUpgradeForm::setStatus(const QString &text) { StatusBar1->showMessage(text); }

void TCheckForUpgradeForm::setStatusColor(quint32 bgr)
{
    // Remembered separately so that statusColor can return the number exactly as it was given.
    m_statusColor = bgr;
    QPalette p = StatusBar1->palette();
    // The leading colons are needed: the parameter has the same name as the conversion function
    // and hides it.
    p.setColor(QPalette::Window, ::bgr(bgr));
    StatusBar1->setPalette(p);
}

void TCheckForUpgradeForm::appendDebug(const QString &line) { DebugMemo->appendPlainText(line); }
void TCheckForUpgradeForm::appendLocalInfo(const QString &text) { NovaFetchMemo1->appendPlainText(text); }
void TCheckForUpgradeForm::appendRemoteInfo(const QString &text) { RemoteNovaFetchMemo1->appendPlainText(text); }

void TCheckForUpgradeForm::setServerBox(int value, const QString &text)
{
    // The numbering is host, port, user, password, which is not the order of the edit names: value
    // 2 fills Edit4 and value 3 fills Edit2. Values outside 1 to 4 are ignored.
    QLineEdit *const boxes[] = {Edit1, Edit4, Edit2, Edit3};
    if (value >= 1 && value <= 4)
        boxes[value - 1]->setText(text);
}

QString TCheckForUpgradeForm::hostText() const { return Edit1->text(); }
QString TCheckForUpgradeForm::userText() const { return Edit2->text(); }
QString TCheckForUpgradeForm::passwordText() const { return Edit3->text(); }
void TCheckForUpgradeForm::setProgressText(const QString &text) { Label1->setText(text); }

void TCheckForUpgradeForm::setFileNames(const QString &remote, const QString &local)
{
    Edit5->setText(remote);
    Edit6->setText(local);
}

void TCheckForUpgradeForm::setPacketText(const QString &text)
{
    // A new text also brings back the label and the progress bar if either was hidden.
    Label7->setText(text);
    Label7->setVisible(true);
    NovaFetchprbar->setVisible(true);
}

// The bar runs from 0 to 100; QProgressBar ignores a value outside its range and keeps the last
// one.
void TCheckForUpgradeForm::setGauge(int percent) { NovaFetchprbar->setValue(percent); }
void TCheckForUpgradeForm::setCaption(const QString &text) { setWindowTitle(text); }
void TCheckForUpgradeForm::setStartEnabled(bool on) { SpeedButton1->setEnabled(on); }
// Hiding alone leaves runLoop waiting; endLoop is what makes it return.
void TCheckForUpgradeForm::hideWindow() { hide(); }
