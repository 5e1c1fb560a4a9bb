// Construction of the settings pages: every field from the memory map, in loops.
#include "Colors.h"
#include "Controls.h"
#include "SettingWidgets.h"
#include "SettingsPages.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
using namespace EEPromMap;
using FieldChecks::FieldKind;

constexpr quint32 HeadingColour = Clr::PaleSteel;
constexpr int RowTop = 80, RowPitch = 30, FieldHeight = 22;
int rowY(int r) { return RowTop + RowPitch * r; }

// Temperature columns: TIDEADBAND is a developer column (hidden until the level shows it) and
// DELTATRTI stands in its place until then.
constexpr int TempX[TempColumns] = {124, 180, 236, 292, 348, 348, 470, 526};
constexpr int TempWidth = 50;
constexpr int VentX0 = 172, VentPitch = 88, VentWidth = 61;   // the note over row 0 covers 172 to 673

QLabel *caption(QWidget *p, const char *name, const QString &text, int x, int y, int w)
{
    auto *l = new QLabel(text, p);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, 14);
    l->setFont(Ctl::arialFont(10));
    return l;
}

struct Title {
    const char *shape;
    int x, w, tag;
    bool hidden;
    struct Line { const char *name; const char *text; int dx, row; } lines[3];   // row: line 0 to 2 of the title
};

// Temperature column titles; tags 1 to 8 pick the help lines.
const Title kTempTitles[] = {
    {"Shape22", 122, 54, 1, false, {{"StaticText70", "Tsetpoint", 2, 0}, {"StaticText77", "(\u00BAC)", 2, 1}, {}}},
    {"Shape21", 178, 54, 2, false, {{"StaticText71", "Tmodulate", 2, 0}, {"StaticText78", "(\u00BAC)", 2, 1}, {}}},
    {"Shape20", 234, 54, 3, false, {{"StaticText72", "Tdeadb", 2, 0}, {"StaticText79", "(\u00BAC)", 2, 1}, {}}},
    {"Shape19", 290, 54, 4, false, {{"StaticText75", "Twater", 2, 0}, {"StaticText80", "(\u00BAC)", 2, 1}, {}}},
    {"Shape18", 346, 54, 5, true, {{"StaticText76", "Twater", 2, 0}, {"StaticText81", "deadb", 2, 1}, {"StaticText82", "(\u00BAC)", 2, 2}}},
    {"Shape17", 346, 54, 6, false, {{"StaticText85", "\u0394", 2, 0}, {"StaticText87", "Troom", 18, 0}, {"StaticText88", "Twater", 2, 1}}},
    {"Shape2", 468, 110, 7, false, {{"StaticText73", "BoostQue", 2, 0}, {"StaticText83", "(min)", 2, 1}, {}}},
};
// The second boost title shares Shape2.
const Title::Line kBoostTimeLines[] = {{"StaticText74", "Boosttime", 58, 0}, {"StaticText84", "(min)", 58, 1}};

const Title kVentilatorTitles[] = {
    {"Shape3", 170, 69, 0, false, {{"StaticText47", "Comfort", 2, 0}, {"StaticText52", "speed", 2, 1}, {"StaticText67", "(%)", 2, 2}}},
    {"Shape23", 258, 69, 0, false, {{"StaticText48", "Boost", 2, 0}, {"StaticText53", "speed", 2, 1}, {"StaticText86", "(%)", 2, 2}}},
    {"Shape16", 346, 69, 0, false, {{"StaticText54", "Refresh", 2, 0}, {"StaticText57", "Speed 1", 2, 1}, {"StaticText60", "(%)", 2, 2}}},
    {"Shape15", 434, 69, 0, false, {{"StaticText55", "Refresh", 2, 0}, {"StaticText58", "Speed 2", 2, 1}, {"StaticText61", "(%)", 2, 2}}},
    {"Shape14", 522, 69, 0, false, {{"StaticText56", "Refresh", 2, 0}, {"StaticText59", "Speed 3", 2, 1}, {"StaticText62", "(%)", 2, 2}}},
    {"Shape13", 610, 69, 0, true, {{"StaticText63", "Min", 2, 0}, {"StaticText64", "speed", 2, 1}, {"StaticText65", "(%)", 2, 2}}},
};

const char *const kActivators[ProfileRows] = {"Select activator", "QV16/20/21", "QV25/26/30/31", "QV20/21 PRO",
                                              "QV25/26/30/31 PRO", "QV20/21 PRO ver 2", "QV25/26/30/31 PRO ver 2", "", "",
                                              "Prog"};

QList<QWidget *> buildTitles(QWidget *page, const Title *titles, int count)
{
    QList<QWidget *> out;
    for (int i = 0; i < count; ++i) {
        const Title &t = titles[i];
        auto *shape = new TShape(QLatin1String(t.shape), page, HeadingColour);
        shape->setGeometry(t.x, 26, t.w, 46);
        shape->setProperty("Tag", t.tag);
        shape->setVisible(!t.hidden);
        out << shape;
        for (int k = 0; k < 3 && t.lines[k].name; ++k) {
            const Title::Line &line = t.lines[k];
            QLabel *l = caption(page, line.name, QString::fromUtf8(line.text), t.x + line.dx, 28 + 14 * line.row,
                                t.w - line.dx - 2);
            l->setProperty("Tag", t.tag);
            l->setVisible(!t.hidden);
            out << l;
        }
    }
    return out;
}

TStaticText *rowLabel(QWidget *p, const QString &name, const QString &text, int x, int y, int w, quint32 colour)
{
    auto *l = new TStaticText(name, text, p, colour);
    l->setGeometry(x, y, w, FieldHeight);
    return l;
}

QLineEdit *note(QWidget *p, const char *name, const QString &text, int x, int y, int w)
{
    auto *e = new QLineEdit(text, p);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignCenter);
    e->setGeometry(x, y, w, FieldHeight);
    e->setCursorPosition(0);
    e->hide();
    return e;
}
}

void SettingsPages::buildTemperaturePage(QWidget *page)
{
    m_columnTitles << buildTitles(page, kTempTitles, int(std::size(kTempTitles)));
    for (const Title::Line &l : kBoostTimeLines) {
        QLabel *c = caption(page, l.name, QString::fromUtf8(l.text), 468 + l.dx, 28 + 14 * l.row, 50);
        c->setProperty("Tag", 8);
        m_columnTitles << c;
    }
    for (QWidget *w : std::as_const(m_columnTitles)) {
        const int tag = w->property("Tag").toInt();
        if (tag >= 1 && tag <= 6) {
            w->setToolTip(QStringLiteral("Click to get info into the infobox"));
            w->setCursor(Qt::WhatsThisCursor);
        }
        w->installEventFilter(this);
    }
    for (int r = 0; r < ProfileRows; ++r) {
        for (int k = 0; k < TempColumns; ++k) {
            const Setting &s = temperature(r, k);
            auto *e = new TSettingEdit(s.control, FieldChecks::kindOf(s), page);
            e->setGeometry(TempX[k], rowY(r), TempWidth, FieldHeight);
            if (k == 4) e->hide();   // developer column
            m_temp[size_t(r)][size_t(k)] = e;
            m_controls[size_t(s.index)] = e;
        }
        m_temp[size_t(r)][8] =
            rowLabel(page, QStringLiteral("TempRowLabel%1").arg(r), QStringLiteral(" %1").arg(r), 80, rowY(r), 34, Clr::White);
    }
    caption(page, "lblTempProg", QStringLiteral("Prog"), 40, rowY(ProgRow) + 4, 36);
    HelpTempSettings = new QPlainTextEdit(page);
    HelpTempSettings->setObjectName(QStringLiteral("HelpTempSettings"));
    HelpTempSettings->setPlainText(QStringLiteral("Click on a title (Tsetpoint, \nTmodulate,Twater...) to have \nmore info."));
    HelpTempSettings->setGeometry(600, -200, 300, 150);
    HelpTempSettings->hide();
}

void SettingsPages::buildActivatorPage(QWidget *page)
{
    buildTitles(page, kVentilatorTitles, int(std::size(kVentilatorTitles)));
    Panel14 = new TPanel(QStringLiteral("Panel14"), page, HeadingColour, true);
    Panel14->setGeometry(346, 2, 245, 22);
    auto *heading = new QLabel(QStringLiteral("Heating / Refresh"), Panel14);
    heading->setObjectName(QStringLiteral("lblPanel14"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(0, 0, 245, 22);
    Panel14->hide();
    for (int r = 0; r < ProfileRows; ++r) {
        for (int k = 0; k < VentilatorColumns; ++k) {
            const Setting &s = ventilator(r, k);
            auto *e = new TSettingEdit(s.control, FieldChecks::kindOf(s), page);
            e->setGeometry(VentX0 + VentPitch * k, rowY(r), VentWidth, FieldHeight);
            if (k == 5) {
                e->setReadOnly(r != ProgRow);
                e->hide();   // developer column
            }
            m_vent[size_t(r)][size_t(k)] = e;
            m_controls[size_t(s.index)] = e;
        }
        m_vent[size_t(r)][6] =
            rowLabel(page, QStringLiteral("VentRowLabel%1").arg(r), QStringLiteral(" %1").arg(r), 16, rowY(r), 30, Clr::White);
        TStaticText *act = rowLabel(page, QStringLiteral("act%1").arg(r), QLatin1String(kActivators[r]), 50, rowY(r), 118, Clr::White);
        act->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        act->setFont(Ctl::arialFont(11));
        m_vent[size_t(r)][7] = act;
    }
    Edit140 = note(page, "Edit140", QStringLiteral("Select activator type"), VentX0, rowY(0), 501);
    Edit142 = note(page, "Edit142", QStringLiteral("Cooling disabled"), 348, rowY(1), 241);
    Edit141 = note(page, "Edit141", QStringLiteral("Cooling disabled"), 348, rowY(2), 241);

    PowerSupplyType = new TRadioGroup(QStringLiteral("PowerSupplyType"), QStringLiteral("Powersupply type"),
                                      {QStringLiteral("24W (12V 2A)"), QStringLiteral("40W (12V 3A)")}, page, 2);
    PowerSupplyType->setGeometry(VentX0, 420, 420, 48);
    {
        QSignalBlocker block(PowerSupplyType);
        PowerSupplyType->setItemIndex(0);
    }
    BitBtn5 = new QPushButton(QStringLiteral("?"), page);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setGeometry(VentX0 + 150, 440, 26, 22);
    BitBtn6 = new QPushButton(QStringLiteral("?"), page);
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    BitBtn6->setGeometry(VentX0 + 360, 440, 26, 22);
}

QWidget *SettingsPages::buildCommonControl(const Setting &s, QWidget *parent, int x, int y, int labelWidth)
{
    TStaticText *l = rowLabel(parent, s.label, s.caption, x, y, labelWidth, FieldColour::RowLabel);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setFont(Ctl::arialFont(11));
    m_labels[size_t(s.index)] = l;
    const int cx = x + labelWidth + 5;
    QWidget *w = nullptr;
    switch (FieldChecks::kindOf(s)) {
    case FieldKind::YesNo: {
        auto *b = new QCheckBox(QStringLiteral("NO"), parent);
        b->setObjectName(s.control);
        b->setGeometry(cx, y, 60, FieldHeight);
        Ctl::setColor(b, FieldColour::No);
        b->installEventFilter(this);
        w = b;
        break;
    }
    case FieldKind::RadioGroup: {
        auto *g = new TRadioGroup(s.control, QString(), {}, parent, 2);
        g->setGeometry(cx, y - 6, 262, 90);
        g->setFont(Ctl::arialFont(11));
        w = g;
        break;
    }
    default: {
        auto *e = new TSettingEdit(s.control, FieldChecks::kindOf(s), parent);
        e->setGeometry(cx, y, 50, FieldHeight);
        w = e;
        break;
    }
    }
    m_controls[size_t(s.index)] = w;
    return w;
}

void SettingsPages::buildCommonPage(QWidget *page, QWidget *network)
{
    auto place = [&](const char *control, QWidget *parent, int x, int y, int labelWidth) {
        return buildCommonControl(*byControl(QLatin1String(control)), parent, x, y, labelWidth);
    };
    // Left: start-up mode, the switches, the analog input.
    nStartupmode = static_cast<TRadioGroup *>(place("nStartupmode", page, 10, 8, 200));
    int y = 94;
    for (const char *c : {"bHeatingEnabled", "bCoolingEnabled", "bButtonEnabled", "bBlowResidualHeatEnabled",
                          "bSendChangeToNetwork", "bAutoTSetEnabled"}) {
        place(c, page, 10, y, 200);
        y += 28;
    }
    nAnalogInputMode = static_cast<TRadioGroup *>(place("nAnalogInputMode", page, 10, 264, 200));

    // Right: thermostat mode in a heating and a refresh half, the pipe system.
    auto *thermostat = new QGroupBox(QStringLiteral("Thermostat"), page);
    thermostat->setObjectName(QStringLiteral("GroupBox8"));
    thermostat->setGeometry(480, 2, 465, 112);
    Label25 = caption(thermostat, "Label25", QStringLiteral("Heating"), 10, 18, 220);
    Label26 = caption(thermostat, "Label26", QStringLiteral("Refreshment"), 240, 18, 220);
    place("bHeatingThermotstatModeEnabled", thermostat, 8, 36, 158);
    place("fHeatingThermostatDeadband", thermostat, 8, 66, 158);
    place("bCoolingThermotstatModeEnabled", thermostat, 236, 36, 158);
    place("fCoolingThermostatDeadband", thermostat, 236, 66, 158);
    place("nPipeSystem", page, 480, 122, 200);

    // "Other": autoboost, then frost protection (shown at the developer level).
    auto *other = new QGroupBox(QStringLiteral("Other"), page);
    other->setObjectName(QStringLiteral("GroupBox9"));
    other->setGeometry(480, 150, 465, 102);
    GroupBox9 = other;
    struct Row { const char *control; const char *unitName; const char *unit; };
    const Row rows[] = {{"bAutoBoostEnabled", nullptr, nullptr}, {"fAutoboostDeadband", "StaticText132", "(\u00BAC)"},
                        {"nAutoboostTime", "StaticText133", "(h)"}, {"bFrostProtectionEnabled", nullptr, nullptr},
                        {"fFrostprotectionTemp", "StaticText130", "(\u00BAC)"},
                        {"fFrostprotectionDeadband", "StaticText131", "(\u00BAC)"}};
    y = 18;
    for (const Row &r : rows) {
        place(r.control, other, 10, y, 200);
        if (r.unitName) caption(other, r.unitName, QString::fromUtf8(r.unit), 270, y + 4, 40);
        y += 28;
    }

    // The network panel: ID and group, beside their write buttons.
    place("nMyNetworkID", network, 10, 40, 150);
    place("nMyNetworkGroupID", network, 10, 76, 150);

    auto edit = [this](const char *c) { return static_cast<TSettingEdit *>(m_controls[size_t(byControl(QLatin1String(c))->index)]); };
    auto box = [this](const char *c) { return static_cast<QCheckBox *>(m_controls[size_t(byControl(QLatin1String(c))->index)]); };
    bHeatingEnabled = box("bHeatingEnabled");
    bCoolingEnabled = box("bCoolingEnabled");
    bButtonEnabled = box("bButtonEnabled");
    bBlowResidualHeatEnabled = box("bBlowResidualHeatEnabled");
    bFrostProtectionEnabled = box("bFrostProtectionEnabled");
    bSendChangeToNetwork = box("bSendChangeToNetwork");
    bHeatingThermotstatModeEnabled = box("bHeatingThermotstatModeEnabled");
    bCoolingThermotstatModeEnabled = box("bCoolingThermotstatModeEnabled");
    bAutoBoostEnabled = box("bAutoBoostEnabled");
    bAutoTSetEnabled = box("bAutoTSetEnabled");
    fFrostprotectionTemp = edit("fFrostprotectionTemp");
    fFrostprotectionDeadband = edit("fFrostprotectionDeadband");
    nMyNetworkID = edit("nMyNetworkID");
    nMyNetworkGroupID = edit("nMyNetworkGroupID");
    fHeatingThermostatDeadband = edit("fHeatingThermostatDeadband");
    fCoolingThermostatDeadband = edit("fCoolingThermostatDeadband");
    nPipeSystem = edit("nPipeSystem");
    fAutoboostDeadband = edit("fAutoboostDeadband");
    nAutoboostTime = edit("nAutoboostTime");
}

void SettingsPages::buildTableButtons(QWidget *group)
{
    auto button = [group](const char *name, const QString &text, int x) {
        auto *b = new QPushButton(text, group);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 22, 100, 28);
        return b;
    };
    btnOpen = button("btnOpen", QStringLiteral("Open"), 10);
    btnSave = button("btnSave", QStringLiteral("Save"), 120);
    btnDeleteTable = button("btnDeleteTable", QStringLiteral("Delete"), 230);
}
