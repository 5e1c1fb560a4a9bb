/*
 * Creates the main window, progress window and loggers up front and the other windows at their
 * first request, each held by an owning pointer. build() has to come first, because the accessors
 * dereference the main window for its link, commands or state. Port lists, user levels and
 * standard speeds that arrive before their window exists are stored here and applied when it is
 * built.
 */
#include "ProgramWindows.h"
#include "CalculationForm.h"
#include "Controls.h"
#include "GraphExampleForm.h"
#include "Loggers.h"
#include "MainForm.h"
#include "MessageWindow.h"
#include "ProgressWindow.h"
#include "SequencerGlue.h"
#include "SequencerWindow.h"
#include "SettingsModel.h"
#include "TRS232.h"
#include "TimeLineWindow.h"

ProgramWindows::ProgramWindows() = default;

// The flag callbacks refer to the sequencer, which is destroyed before the main window, so they
// are cleared while both still exist.
ProgramWindows::~ProgramWindows()
{
    if (m_main && m_sequencer) SequencerGlue::disconnect(*m_main);
}

void ProgramWindows::build(UserLevel userLevel, MainSeams *seams)
{
    // The pointer is set before FormCreate() runs, so code called during creation already gets the
    // form from mainWindow().
    m_main = std::make_unique<TForm1>(*this, userLevel, seams);
    m_main->FormCreate();
    buildOthers();
}

void ProgramWindows::buildOthers()
{
    TForm1 &form = *m_main;
    m_progress = std::make_unique<TProgressForm>(form.state.bStopReadingLoggerFile);
    // The loggers take a reference to the progress window, which therefore has to be built first.
    m_loggers = std::make_unique<TLoggers>(form, *m_progress);
}

TRS232 &ProgramWindows::commBox()
{
    if (m_commBox) return *m_commBox;
    m_commBox = std::make_unique<TRS232>(*m_main->link, *m_main->commands);
    m_main->connectCommBox(*m_commBox);
    // Both values are optional, so "never told" differs from an empty port list: an empty list
    // still fills the box.
    if (m_commBoxLevel) m_commBox->fitToUserLevel(*m_commBoxLevel);
    if (m_commBoxPorts) m_commBox->FillComportList(*m_commBoxPorts);
    return *m_commBox;
}

void ProgramWindows::fitCommBoxToLevel(UserLevel level)
{
    m_commBoxLevel = level;
    if (m_commBox) m_commBox->fitToUserLevel(level);
}

void ProgramWindows::fillCommBoxPorts(const QStringList &extraPaths)
{
    m_commBoxPorts = extraPaths;
    if (m_commBox) m_commBox->FillComportList(extraPaths);
}

TForm3 &ProgramWindows::messages()
{
    if (!m_messages) m_messages = std::make_unique<TForm3>(m_main.get());
    return *m_messages;
}

// Until it is built, no test run is active and the window is not shown: its flags stay unset.
TSequencer &ProgramWindows::sequencer()
{
    if (m_sequencer) return *m_sequencer;
    m_sequencerHost = SequencerGlue::makeHost(*m_main, *m_main->link, *m_main->commands);
    // The sequencer works through a reference to its host, so the host is built first and, by
    // member order, destroyed later.
    m_sequencer = std::make_unique<TSequencer>(*m_sequencerHost);
    SequencerGlue::connect(*m_main, *m_sequencer);
    return *m_sequencer;
}

TTimeLine &ProgramWindows::timeLine()
{
    if (m_timeLine) return *m_timeLine;
    m_timeLine = std::make_unique<TTimeLine>(*m_main->link);
    // Centres the time line on the main window: centres at (500, 400) and (200, 100) give a top
    // left corner of (300, 300).
    m_timeLine->move(m_main->geometry().center() - m_timeLine->rect().center());
    return *m_timeLine;
}

TCalculationform &ProgramWindows::calculator()
{
    if (m_calculator) return *m_calculator;
    m_calculator = std::make_unique<TCalculationform>();
    // Speeds under "Activator settings": the main window's ventilator-profile fields.
    m_calculator->setActivatorSettingText(
        [&form = *m_main](int row, int column) { return form.settingsModel->text(EEPromMap::ventilator(row, column)); });
    applyStandardSpeeds();
    // The start-up handler is called directly once the speeds are in place; stopping the timer
    // first keeps it from running the handler again.
    m_calculator->StartupTimer->stop();
    m_calculator->StartupTimerTimer();
    return *m_calculator;
}

TGraphExample &ProgramWindows::graphs()
{
    if (!m_graphs) m_graphs = std::make_unique<TGraphExample>();
    return *m_graphs;
}

void ProgramWindows::setStandardSpeeds(const StandardSpeeds &speeds)
{
    m_standardSpeeds = speeds;
    if (m_calculator) applyStandardSpeeds();
}

void ProgramWindows::applyStandardSpeeds()
{
    for (size_t k = 0; k < m_standardSpeeds.size(); ++k)
        for (size_t i = 0; i < 2; ++i) m_calculator->StandardSpeedText[k][i] = m_standardSpeeds[k][i];
}
