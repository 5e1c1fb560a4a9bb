/*
 * Shows a calculator for radiators and their activators in a window, with input at the top and
 * results and charts on tabs below. User input is copied into the fields of calc, run() then calls
 * the matching Calculator method, and refresh() writes all of calc's fields back to the widgets,
 * so calc holds the state and the widgets only mirror it. The constructor builds the widgets,
 * connects them, shows the initial state and starts a timer whose first tick runs the calculator's
 * own start-up. While m_busy is set, a loss of focus does not count as the user leaving a field.
 * Charts are drawn and printed from calc.charts, and the mouse cross is shared by all charts.
 */
#include "CalculationForm.h"
#include "ChartView.h"
#include "Colors.h"
#include "ConvertError.h"
#include "DialogService.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>

namespace {
// Height of the selection bar and also the top of the tabs. Resizing and start-up both use it, so
// the two areas meet without a gap.
const int TopBarHeight = 81;
// Indexed by Calculator::Chart, so the order must follow that enum. The names serve as tab
// captions and as file names for automatic PDF output, for example "Coolpower.pdf".
const char *const PageNames[Calculator::ChartCount] = {"Coolpower", "Sound", "RPM", "Flow"};

QLabel *label(QWidget *parent, const QString &text, int x, int y, int w, int h = 18)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    return l;
}

QLineEdit *edit(QWidget *parent, const char *name, int x, int y, int w = 90, int h = 24)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, y, w, h);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QComboBox *combo(QWidget *parent, const char *name, int x, int y, int w)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    // Without NoInsert, pressing Enter would add the typed text to the list, which would then
    // differ from the items held by calc.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setGeometry(x, y, w, 24);
    return c;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

void fill(QWidget *w, quint32 colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, bgr(colour));
    w->setPalette(p);
    // A plain child widget does not paint its own background unless this is set, so the palette
    // change alone would not show.
    w->setAutoFillBackground(true);
}

// Brings one edit in line with its calculator field. Text, colour and hint are touched only when
// they differ: setText() moves the cursor to the end and drops the selection, which would disturb
// a user who is typing, as refresh() runs after each handled key.
void showEdit(QLineEdit *e, const EditField &f)
{
    const QSignalBlocker block(e);
    if (e->text() != f.text) e->setText(f.text);
    e->setReadOnly(f.readOnly);
    e->setVisible(f.visible);
    if (toBgr(e->palette().color(QPalette::Base)) != f.colour) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, bgr(f.colour));
        e->setPalette(p);
    }
    // A hint that is switched off becomes an empty tooltip, which Qt does not show.
    const QString tip = f.hintOn ? f.hint : QString();
    if (e->toolTip() != tip) e->setToolTip(tip);
}

// Brings one combo box in line with its calculator field. Signals are blocked because
// currentTextChanged is connected to the calculator's handlers, and writing the field back would
// call them again.
void showCombo(QComboBox *c, const ComboField &f)
{
    const QSignalBlocker block(c);
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    // The list is rebuilt only when the items differ. Rebuilding can change the edit text, so the
    // text is compared and set after this step.
    if (items != f.items) {
        c->clear();
        c->addItems(f.items);
    }
    if (c->currentText() != f.text) c->setEditText(f.text);
    c->setVisible(f.visible);
}

// The caret counts as the start of a selection. With "21.5" wholly selected from the left, this
// gives 0, where cursorPosition() gives 4.
int caretOf(const QLineEdit *e) { return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition(); }

// A field's maximum length holds back typing and pasting only, so that a text the program writes
// (such as "100.0") is never cut.
bool pastLimit(const QLineEdit *e, const QKeyEvent *key, int limit)
{
    // A limit of 0 or less means no limit.
    if (limit <= 0) return false;
    // For a paste the key event carries no usable text, so the clipboard is measured. A paste that
    // is too long is refused as a whole, not shortened.
    const QString typed = key->matches(QKeySequence::Paste) ? QGuiApplication::clipboard()->text() : key->text();
    // Keys such as Backspace, Enter and the arrows give no text or a control character. They must
    // pass even when the field is full, or it could not be corrected.
    if (typed.isEmpty() || !typed.front().isPrint()) return false;
    // The selected text will be replaced, so it does not count. With limit 4 and "21.5", typing
    // "3" gives 4 - 0 + 1 = 5 and is refused; with "1.5" selected it gives 4 - 3 + 1 = 2 and
    // passes.
    return e->text().size() - e->selectedText().size() + typed.size() > limit;
}
}

// The order matters: wire() connects widgets that build() creates, and refresh() writes to those
// same widgets. The message callback is set before calc can be called.
TCalculationform::TCalculationform(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Calculationform"));
    setWindowTitle(QStringLiteral("Calculations"));
    setMinimumSize(999 - 8, 721 - 38);
    // The panels do not exist yet. Qt holds back the resize event of a hidden widget until it is
    // shown, so resizeEvent() finds them built.
    resize(1207, 683);
    fill(this, Clr::White);
    StartupTimer = new QTimer(this);
    StartupTimer->setObjectName(QStringLiteral("StartupTimer"));
    StartupTimer->setInterval(1000);
    calc.messageBox = [this](const QString &text, const QString &caption) {
        DialogService::instance().messageBox(this, text, caption);
    };
    build();
    wire();
    refresh();
    FormCreate();
}

TCalculationform::~TCalculationform() = default;

void TCalculationform::setActivatorSettingText(std::function<QString(int, int)> provider)
{
    calc.activatorSettingText = std::move(provider);
}

// ---------------------------------------------------------------- building

void TCalculationform::build()
{
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    fill(Panel2, Clr::White);
    buildSelection();

    Calculationstab = new QTabWidget(this);
    Calculationstab->setObjectName(QStringLiteral("Calculationstab"));
    // Disabled until calc reports CalculationstabEnabled; refresh() carries that flag over.
    Calculationstab->setEnabled(false);
    auto *caution = new QLabel(QStringLiteral("Caution : values can deviate from reality"));
    caution->setObjectName(QStringLiteral("CautionNote"));
    fill(caution, Clr::Yellow);
    Calculationstab->setCornerWidget(caution, Qt::TopRightCorner);
    auto *outputs = new QWidget;
    outputs->setObjectName(QStringLiteral("TabOutputs"));
    fill(outputs, Clr::White);
    Calculationstab->addTab(outputs, QStringLiteral("Outputs"));
    auto *chartsPage = new QWidget;
    chartsPage->setObjectName(QStringLiteral("TabCharts"));
    Calculationstab->addTab(chartsPage, QStringLiteral("Charts"));
    buildOutputs(outputs);
    buildCharts(chartsPage);
}

void TCalculationform::buildSelection()
{
    PanelSelection = new QFrame(Panel2);
    PanelSelection->setObjectName(QStringLiteral("PanelSelection"));
    PanelSelection->setGeometry(0, 3, 940, 75);
    QWidget *p = PanelSelection;
    // Each row ends with the address of the member pointer to fill, so the loop can create the box
    // and store it in one step.
    const struct { const char *caption, *name; int x, w; QComboBox **box; } combos[] = {
        {"Select radiator", "dspHeaterType", 8, 160, &dspHeaterType},
        {"Activator Type", "dspTypeSelection", 178, 120, &dspTypeSelection},
        {"Height", "dspHeight", 308, 80, &dspHeight},
        {"Length ", "dspLength", 398, 80, &dspLength},
    };
    for (const auto &c : combos) {
        label(p, QLatin1String(c.caption), c.x, 4, c.w);
        *c.box = combo(p, c.name, c.x, 24, c.w);
    }
    label(p, QStringLiteral("Type"), 488, 4, 50);
    dspTypeBatt = edit(p, "dspTypeBatt", 488, 24, 50);
    label(p, QStringLiteral("Activator units"), 548, 4, 100);
    // This edit and the next combo box occupy the same place. Which one the user sees follows from
    // the visible flags of their two fields in calc.
    dspNtalUnitsSelection = edit(p, "dspNtalUnitsSelection", 548, 24, 100);
    dspActivatorUnits = combo(p, "dspActivatorUnits", 548, 24, 100);
    Button2 = button(p, "Button2", QStringLiteral("Calculate"));
    Button2->setGeometry(664, 20, 100, 30);
    BitBtn5 = button(p, "BitBtn5", QStringLiteral("Setup"));
    BitBtn5->setGeometry(774, 20, 80, 30);
    BitBtn3 = button(p, "BitBtn3", QString());
    BitBtn3->hide();
}

// Lays out the result table, the two temperature blocks and the choice of speed values. Columns
// are 110 apart: the static one is at 150 and the five speed steps start at 260. Positions are
// relative to PanelOutputs, which centrePanels() moves as a whole.
void TCalculationform::buildOutputs(QWidget *page)
{
    PanelOutputs = new QFrame(page);
    PanelOutputs->setObjectName(QStringLiteral("PanelOutputs"));
    PanelOutputs->setGeometry(0, 10, 940, 470);
    QWidget *p = PanelOutputs;

    // A coloured backing for the speed fields of the three refresh columns. It spans x 474 to 806
    // while those fields run from 480 to 790, so a border shows around them. It has to be created
    // before the edits, since later siblings are stacked on top and it would otherwise cover them.
    dspManualInputPanel = new QFrame(p);
    dspManualInputPanel->setObjectName(QStringLiteral("dspManualInputPanel"));
    dspManualInputPanel->setGeometry(474, 31, 332, 32);
    fill(dspManualInputPanel, Clr::Lime);

    const char *columns[] = {"Static", "Comfort", "Boost", "Refresh 1", "Refresh 2", "Refresh 3"};
    for (int c = 0; c < 6; ++c) label(p, QLatin1String(columns[c]), 150 + 110 * c, 10, 90)->setAlignment(Qt::AlignCenter);
    const char *rows[] = {"Speed (%) : ", "n (RPM) : ", "Air flow (m3/h) : ", "dB(A) : ", "Power (W) : "};
    for (int r = 0; r < 5; ++r) label(p, QLatin1String(rows[r]), 10, 36 + 30 * r, 130, 24);
    const char *speed[] = {"dspSpeedComfort", "dspSpeedBoost", "dspSpeedCooling1", "dspSpeedCooling2", "dspSpeedCooling3"};
    const char *rpm[] = {"dspTrMinComfort", "dspTrMinBoost", "dspTrMinCooling1", "dspTrMinCooling2", "dspTrMinCooling3"};
    const char *air[] = {"dspAirFlowComfort", "dspAirFlowBoost", "dspAirFlowCooling1", "dspAirFlowCooling2", "dspAirFlowCooling3"};
    const char *sl[] = {"dspComfortSL", "dspBoostSL", "dspCooling1SL", "dspCooling2SL", "dspCooling3SL"};
    // s is 0 for comfort, 1 for boost and 2 to 4 for the three refresh steps. The same index
    // selects the entry in calc.dspSpeed, dspTrMin, dspAirFlow and dspSL, so the name lists must
    // keep this order.
    for (int s = 0; s < 5; ++s) {
        const int x = 260 + 110 * s;
        dspSpeed[size_t(s)] = edit(p, speed[s], x, 36);
        dspTrMin[size_t(s)] = edit(p, rpm[s], x, 66);
        dspAirFlow[size_t(s)] = edit(p, air[s], x, 96);
        dspSL[size_t(s)] = edit(p, sl[s], x, 126);
    }
    // The power row has no common array: static, comfort and boost are separate members, and the
    // refresh values start at x = 480, which is 260 + 110 x 2.
    dspStaticPower = edit(p, "dspStaticPower", 150, 156);
    dspHeatingPowerComfort = edit(p, "dspHeatingPowerComfort", 260, 156);
    dspHeatingPowerBoost = edit(p, "dspHeatingPowerBoost", 370, 156);
    const char *cool[] = {"dspCoolingPower1", "dspCoolingPower2", "dspCoolingPower3"};
    for (int r = 0; r < 3; ++r) dspCoolingPower[size_t(r)] = edit(p, cool[r], 480 + 110 * r, 156);

    // Temperature blocks: heating (tags 1 to 3) and refresh (tags 5, 4, 6 from the top).
    struct Block { const char *title, *group, *reset; int x; int tags[3]; const char *names[3]; };
    const Block blocks[] = {
        {"Heating", "GroupHeating", "BitBtn9", 10, {1, 2, 3}, {"dspInletHeating", "dspOutletHeating", "dspRoomTempHeating"}},
        {"Refresh", "GroupRefresh", "BitBtn10", 330, {5, 4, 6}, {"dspTinlet", "dspTretour", "dspTRoom"}},
    };
    const QString captions[] = {QStringLiteral("Inlet temp (ºC) : "), QStringLiteral("Outlet temp (ºC) : "),
                                QStringLiteral("Room temp (ºC) : ")};
    for (const Block &b : blocks) {
        auto *g = new QGroupBox(QLatin1String(b.title), p);
        g->setObjectName(QLatin1String(b.group));
        g->setGeometry(b.x, 200, 310, 150);
        for (int i = 0; i < 3; ++i) {
            label(g, captions[i], 10, 24 + 32 * i, 140, 24);
            // Stored by tag, not by position, because the tag is what calc.decimalField() takes.
            // The second refresh field, dspTretour, goes to slot 4. Slot 0 is not filled here, so
            // loops over the fields start at 1.
            temperature[size_t(b.tags[i])] = edit(g, b.names[i], 160, 24 + 32 * i, 70);
        }
        auto *reset = button(g, b.reset, QStringLiteral("reset"));
        reset->setGeometry(240, 110, 60, 28);
        (b.x == 10 ? BitBtn9 : BitBtn10) = reset;
    }

    auto *group = new QGroupBox(QStringLiteral("Speed values"), p);
    group->setObjectName(QStringLiteral("SpeedValuesSelection"));
    group->setGeometry(650, 200, 200, 120);
    SpeedValuesSelection = new QButtonGroup(this);
    const char *items[] = {"Standard values", "Activator settings", "Manual input"};
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(QLatin1String(items[i]), group);
        r->setGeometry(12, 26 + 28 * i, 180, 24);
        // The id 0 to 2 is the value handed to calc.SpeedValuesSelectionClick(), and refresh()
        // finds the button to check by the same number.
        SpeedValuesSelection->addButton(r, i);
    }
    auto *note = label(p, QStringLiteral("Preliminarry : calculation data only for QV20PRO Ver 2 activators and QV25PRO Ver 2 activators"),
                       10, 370, 900, 24);
    note->setObjectName(QStringLiteral("PreliminaryNote"));
}

// Makes one page per chart, with c serving as the Calculator::Chart value and as the index of
// charts, showValues and the name lists. Only the coolpower and sound pages have a "Show all"
// button, and only the sound page has the distance.
void TCalculationform::buildCharts(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl2 = new QTabWidget(page);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    layout->addWidget(PageControl2);

    const char *chartNames[] = {"Grafiek2", "Grafiek", "Grafiek3", "Grafiek4"};
    const char *boxNames[] = {"GrafiekCoolpower", "GrafiekSoundPower", "GrafiekRPM", "GrafiekFlow"};
    const char *printNames[] = {"BitBtn6", "BitBtn7", "BitBtn8", "BitBtn11"};
    for (int c = 0; c < Calculator::ChartCount; ++c) {
        auto *tab = new QWidget;
        fill(tab, Clr::White);
        auto *v = new QVBoxLayout(tab);
        auto *bar = new QHBoxLayout;
        v->addLayout(bar);
        QPushButton *print = button(tab, printNames[c], QStringLiteral("Print"));
        bar->addWidget(print);
        (c == Calculator::Coolpower ? BitBtn6 : c == Calculator::Sound ? BitBtn7 : c == Calculator::Rpm ? BitBtn8 : BitBtn11) = print;
        if (c == Calculator::Coolpower || c == Calculator::Sound) {
            QPushButton *all = button(tab, c == Calculator::Coolpower ? "BitBtn1" : "BitBtn4", QStringLiteral("Show all"));
            bar->addWidget(all);
            (c == Calculator::Coolpower ? BitBtn1 : BitBtn4) = all;
        }
        showValues[size_t(c)] = new QCheckBox(QStringLiteral("Show values"), tab);
        showValues[size_t(c)]->setObjectName(QLatin1String(boxNames[c]));
        bar->addWidget(showValues[size_t(c)]);
        if (c == Calculator::Sound) {
            bar->addWidget(new QLabel(QStringLiteral("Distance from sound source (m) : "), tab));
            dspDistance = new QSpinBox(tab);
            dspDistance->setObjectName(QStringLiteral("dspDistance"));
            // The spin box clamps what it is given, so a distance from calc outside 1 to 25 would
            // be shown as the nearest limit.
            dspDistance->setRange(1, 25);
            bar->addWidget(dspDistance);
        }
        bar->addStretch();
        charts[size_t(c)] = new ChartView(QLatin1String(chartNames[c]), tab);
        v->addWidget(charts[size_t(c)], 1);
        if (c == Calculator::Coolpower) {
            charts[size_t(c)]->hide();
            // Keeps the row of buttons at the top while the chart is hidden and takes no space.
            v->addStretch();
        }
        PageControl2->addTab(tab, QLatin1String(PageNames[c]));
        if (c == Calculator::Rpm) {
            // The air-flow page has no chart and no tab.
            const int airflow = PageControl2->addTab(new QWidget, QStringLiteral("Airflow"));
            // The hidden page still takes a tab index, so for the tabs after it the index is one
            // above the chart number. A tab index must not be used as a Calculator::Chart.
            PageControl2->setTabVisible(airflow, false);
        }
    }
    PageControl2->setCurrentIndex(0);
}

// ---------------------------------------------------------------- events

void TCalculationform::run(const std::function<void()> &handler)
{
    // Every call of a calculator handler goes through here. The previous flag is kept because
    // calls can nest, for instance when a message box opened by a handler processes further
    // events; an inner call must not clear the flag of the outer one.
    const bool nested = m_busy;
    m_busy = true;
    try {
        // A failed conversion ends the handler early and is reported to the user. The refresh
        // below still runs, so whatever calc had changed up to then is shown.
        handler();
    } catch (const ConvertError &e) {
        DialogService::instance().showMessage(this, e.message());
    }
    // Done before the flag is restored: hiding or disabling the focused field makes Qt send
    // FocusOut, which would otherwise start the exit handler in the middle of the update.
    refresh();
    m_busy = nested;
}

// Connects a combo box to its field and handler. The signal comes for a choice from the list and
// for each typed change alike. field is captured by reference, so it must live as long as the
// connection; the callers pass members of calc.
void TCalculationform::userComboChange(QComboBox *box, ComboField &field, void (Calculator::*handler)())
{
    connect(box, &QComboBox::currentTextChanged, this, [this, &field, handler](const QString &text) {
        // The text must reach calc before the handler runs, because run() ends with a refresh that
        // would otherwise put the old text back over what the user typed.
        field.text = text;
        run([this, handler] { (calc.*handler)(); });
    });
}

void TCalculationform::wire()
{
    userComboChange(dspHeaterType, calc.dspHeaterType, &Calculator::dspHeaterTypeChange);
    userComboChange(dspTypeSelection, calc.dspTypeSelection, &Calculator::dspTypeSelectionChange);
    userComboChange(dspHeight, calc.dspHeight, &Calculator::dspHeightChange);
    userComboChange(dspLength, calc.dspLength, &Calculator::dspLengthChange);
    userComboChange(dspActivatorUnits, calc.dspActivatorUnits, &Calculator::dspActivatorUnitsChange);
    // The signal above reports changes of the text; key releases in the combo box go to its inner
    // line edit, so the filter has to sit there.
    dspActivatorUnits->lineEdit()->installEventFilter(this);

    for (int tag = 1; tag <= 6; ++tag) {
        QLineEdit *e = temperature[size_t(tag)];
        e->installEventFilter(this);
        // textEdited is sent for user edits and not for setText(), so refresh() does not come back
        // through here. Only the text is stored; the calculator handles it at the key release or
        // when the field is left, in eventFilter().
        connect(e, &QLineEdit::textEdited, this, [this, tag](const QString &t) { calc.decimalField(tag).text = t; });
    }
    for (int s = 0; s < 5; ++s) {
        QLineEdit *e = dspSpeed[size_t(s)];
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, s](const QString &t) { calc.dspSpeed[size_t(s)].text = t; });
    }
    connect(SpeedValuesSelection, &QButtonGroup::idClicked, this,
            [this](int id) { run([this, id] { calc.SpeedValuesSelectionClick(id); }); });
    // valueChanged is also sent when the program sets the value, which is why refresh() blocks the
    // signals of this box.
    connect(dspDistance, &QSpinBox::valueChanged, this, [this](int v) {
        calc.dspDistance = v;
        run([this] { calc.CalculateStandardClick(); });
    });
    connect(Button2, &QPushButton::clicked, this, [this] { run([this] { calc.Button2Click(); }); });
    connect(BitBtn9, &QPushButton::clicked, this, [this] { run([this] { calc.BitBtn9Click(); }); });
    connect(BitBtn10, &QPushButton::clicked, this, [this] { run([this] { calc.BitBtn10Click(); }); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { run([this] { calc.BitBtn4Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { run([this] { calc.BitBtn1Click(); }); });
    connect(BitBtn5, &QPushButton::clicked, this, &TCalculationform::BitBtn5Click);
    const std::pair<QPushButton *, Calculator::Chart> prints[] = {
        {BitBtn6, Calculator::Coolpower}, {BitBtn7, Calculator::Sound}, {BitBtn8, Calculator::Rpm}, {BitBtn11, Calculator::Flow}};
    for (const auto &[b, chart] : prints) connect(b, &QPushButton::clicked, this, [this, chart] { printChart(chart); });
    for (int c = 0; c < Calculator::ChartCount; ++c) {
        // Any of the boxes switches the values for all charts, since calc holds a single
        // ShowValues and the refresh sets the other boxes to match. Switching off also removes the
        // cross, which could otherwise stay on screen because mouse moves are then ignored.
        connect(showValues[size_t(c)], &QCheckBox::toggled, this, [this](bool on) {
            calc.GrafiekShowValuesClick(on);
            if (!on && m_crossChart >= 0) charts[size_t(m_crossChart)]->removeCross();
            if (!on) OldX = -1;
            refresh();
        });
        const auto chart = Calculator::Chart(c);
        connect(charts[size_t(c)], &ChartView::mouseMovedAt, this, [this, chart](int x, int y) { Grafiek2MouseMove(chart, x, y); });
    }
    connect(StartupTimer, &QTimer::timeout, this, &TCalculationform::StartupTimerTimer);
}

// Handles keys and loss of focus for the numeric fields and the activator units. It swallows a key
// press that would exceed the field's maximum length; the other handled events return false, so
// the line edit still gets them.
bool TCalculationform::eventFilter(QObject *watched, QEvent *event)
{
    auto *e = qobject_cast<QLineEdit *>(watched);
    // An edit that is not found gives the size of the array, 7 for temperatures and 5 for speeds,
    // which the comparisons below rely on. Speed field 2, for example, gives tag 7 and step 2. The
    // test of e excludes watched objects that are not line edits.
    const auto tag = std::find(temperature.begin(), temperature.end(), e) - temperature.begin();
    const auto step = std::find(dspSpeed.begin(), dspSpeed.end(), e) - dspSpeed.begin();
    const bool input = e && (tag < 7 || step < 5);
    if (input && event->type() == QEvent::KeyPress) {
        const NumericField &f = tag < 7 ? calc.decimalField(int(tag)) : calc.dspSpeed[size_t(step)];
        return pastLimit(e, static_cast<QKeyEvent *>(event), f.maxLength);
    }
    const bool key = event->type() == QEvent::KeyRelease;
    // Switching to another window or opening a popup, such as the context menu, does not count as
    // leaving the field. Nor does a loss of focus while a handler or refresh is running, such as
    // the one caused by its own message box.
    const bool leave = event->type() == QEvent::FocusOut && !m_busy &&
                       static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason &&
                       static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason;
    if (!key && !leave) return QWidget::eventFilter(watched, event);
    if (watched == dspActivatorUnits->lineEdit()) {
        // The units field is handled at key release only; leaving it needs no further step here.
        if (key) run([this] { calc.dspActivatorUnitsKeyUp(); });
        return false;
    }
    if (!input) return false;
    // Taken before the handler, because the refresh inside run() may replace the text and so move
    // the cursor.
    int caret = caretOf(e);
    const QString before = e->text();
    if (tag < 7)
        run([&] { key ? calc.dspTRoomKeyUp(int(tag), caret) : calc.dspTRoomExit(int(tag), caret); });
    else
        run([&] { key ? calc.dspSpeedComfortKeyUp(int(step), caret) : calc.dspSpeedComfortExit(int(step), caret); });
    // setText() leaves the cursor at the end, so it is put back when the text was replaced. With
    // unchanged text the cursor and selection are left alone.
    if (e->text() != before) e->setCursorPosition(caret);
    return false;
}

void TCalculationform::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Panel2->setGeometry(0, 0, width(), TopBarHeight);
    // The tabs get all the height below the bar: 683 - 81 = 602 at the initial size. The panels
    // are centred after this because their position depends on the new widths.
    Calculationstab->setGeometry(0, TopBarHeight, width(), height() - TopBarHeight);
    centrePanels();
}

void TCalculationform::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Setting the title or palette in the constructor also sends change events, at a time when the
    // panels do not exist. The test for activation keeps those away from centrePanels().
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) centrePanels();
}

// Moves both panels sideways only. At a width of 1207 the 940 wide panels start at (1207 - 940) /
// 2 = 133; at the minimum width of 991 they start at 25, so they do not go negative.
void TCalculationform::centrePanels()
{
    PanelOutputs->move((Calculationstab->width() - PanelOutputs->width()) / 2, PanelOutputs->y());
    PanelSelection->move((Panel2->width() - PanelSelection->width()) / 2, PanelSelection->y());
}

// ---------------------------------------------------------------- handlers

void TCalculationform::FormCreate() { StartupTimer->start(); }

void TCalculationform::StartupTimerTimer()
{
    // Stopped first so that the start-up runs once. If the calculator opens a message box, its
    // event loop keeps timers running, and a further tick would start it again.
    StartupTimer->stop();
    Calculationstab->setGeometry(0, TopBarHeight, width(), height() - TopBarHeight);
    fill(PanelOutputs, Clr::White);
    run([this] { calc.StartupTimerTimer(); });
}

// Moves the cross and the values shown to the mouse position. OldX is -1 when there is no cross.
// m_crossChart remembers where the cross was drawn, because the mouse may since have moved to
// another chart.
void TCalculationform::Grafiek2MouseMove(Calculator::Chart chart, int x, int y)
{
    if (!calc.ShowValues) return;
    if (OldX != -1) {
        if (m_crossChart >= 0) charts[size_t(m_crossChart)]->removeCross();
        OldX = -1;
    }
    ChartView *view = charts[size_t(chart)];
    // Outside the plot area the old cross is already gone and no new one is drawn.
    if (!view->inPlotArea(x, y)) return;
    view->drawCross(x, y);
    OldX = x;
    OldY = y;
    m_crossChart = chart;
    // Only the horizontal position selects the point. The chart is drawn after this call so that
    // what it changes in calc.charts becomes visible.
    calc.showValuesAt(chart, view->pointAt(x));
    view->draw(calc.charts[chart]);
}

// Creates the printer at first use and keeps it, so choices made in the print dialog hold for
// later prints. Without a default printer it writes PDF, and m_autoPdf tells printChart() to
// supply the file name.
QPrinter &TCalculationform::printer()
{
    if (!m_printer) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            m_printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_autoPdf = true;
        } else {
            m_printer = std::make_unique<QPrinter>(info, QPrinter::ScreenResolution);
        }
    }
    return *m_printer;
}

void TCalculationform::printChart(Calculator::Chart chart)
{
    QPrinter &p = printer();
    // The name is set again for each print, so every chart gets its own file in the current
    // directory. Once m_autoPdf is off, the name chosen in the dialog is kept.
    if (m_autoPdf && p.outputFormat() == QPrinter::PdfFormat)
        p.setOutputFileName(QDir::current().absoluteFilePath(QLatin1String(PageNames[chart]) + QStringLiteral(".pdf")));
    charts[size_t(chart)]->draw(calc.charts[chart]);
    if (!charts[size_t(chart)]->printLandscape(p)) {
        // The error names the output file if there is one, otherwise the printer.
        const QString target = p.outputFileName().isEmpty() ? p.printerName() : p.outputFileName();
        DialogService::instance().messageBox(this, QStringLiteral("The chart could not be printed on ") + target + u'.',
                                             QStringLiteral("Error!"), Dlg::OkOnly, Dlg::Error);
    }
}

void TCalculationform::BitBtn5Click()
{
    QPrintDialog dialog(&printer(), this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // Cancelling leaves m_autoPdf as it was. After accepting, automatic names apply only if the
    // output is PDF and no file name was given.
    if (dialog.exec() == QDialog::Accepted)
        m_autoPdf = printer().outputFormat() == QPrinter::PdfFormat && printer().outputFileName().isEmpty();
}

// Copies the whole state of calc to the widgets. It is also called outside run(), from the
// constructor and the "Show values" boxes, so it sets m_busy itself and restores the earlier value
// at the end.
void TCalculationform::refresh()
{
    const bool nested = m_busy;
    m_busy = true;
    showCombo(dspHeaterType, calc.dspHeaterType);
    showCombo(dspTypeSelection, calc.dspTypeSelection);
    showCombo(dspHeight, calc.dspHeight);
    showCombo(dspLength, calc.dspLength);
    showCombo(dspActivatorUnits, calc.dspActivatorUnits);
    showEdit(dspTypeBatt, calc.dspTypeBatt);
    showEdit(dspNtalUnitsSelection, calc.dspNtalUnitsSelection);
    showEdit(dspStaticPower, calc.dspStaticPower);
    showEdit(dspHeatingPowerComfort, calc.dspHeatingPowerComfort);
    showEdit(dspHeatingPowerBoost, calc.dspHeatingPowerBoost);
    bool hints = false;
    // hints becomes true if at least one temperature or speed field has its hint switched on.
    for (int tag = 1; tag <= 6; ++tag) {
        showEdit(temperature[size_t(tag)], calc.decimalField(tag));
        hints = hints || calc.decimalField(tag).hintOn;
    }
    for (size_t s = 0; s < 5; ++s) {
        showEdit(dspSpeed[s], calc.dspSpeed[s]);
        showEdit(dspTrMin[s], calc.dspTrMin[s]);
        showEdit(dspAirFlow[s], calc.dspAirFlow[s]);
        showEdit(dspSL[s], calc.dspSL[s]);
        hints = hints || calc.dspSpeed[s].hintOn;
    }
    for (size_t r = 0; r < 3; ++r) showEdit(dspCoolingPower[r], calc.dspCoolingPower[r]);
    // The tooltip style applies to the whole program, so it is set at the first hint and not
    // repeated.
    if (hints && !m_hintsStyled) {
        // The input hints: green, size 14, for the whole program.
        QPalette tip = QToolTip::palette();
        tip.setColor(QPalette::ToolTipBase, bgr(Clr::Lime));
        QToolTip::setPalette(tip);
        QFont font = QToolTip::font();
        font.setPointSize(14);
        QToolTip::setFont(font);
        m_hintsStyled = true;
    }
    {
        const QSignalBlocker block(SpeedValuesSelection);
        // button() returns null for an id without a button; the present choice then stays checked.
        if (QAbstractButton *b = SpeedValuesSelection->button(calc.SpeedValuesSelection)) b->setChecked(true);
    }
    dspManualInputPanel->setVisible(calc.dspManualInputPanelVisible);
    {
        // Without the blocker a changed distance would start a new calculation, and with it
        // another refresh, from within this one.
        const QSignalBlocker block(dspDistance);
        dspDistance->setValue(calc.dspDistance);
    }
    Calculationstab->setEnabled(calc.CalculationstabEnabled);
    for (size_t c = 0; c < showValues.size(); ++c) {
        // A toggled signal would call refresh() again from inside this loop.
        const QSignalBlocker block(showValues[c]);
        showValues[c]->setChecked(calc.ShowValues);
        charts[c]->draw(calc.charts[c]);
    }
    m_busy = nested;
}
