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
#include "SettingsPages.h"
#include "TRS232.h"
#include "TimeLineWindow.h"

ProgramWindows::ProgramWindows() = default;

ProgramWindows::~ProgramWindows()
{
    if (m_main && m_sequencer) SequencerGlue::disconnect(*m_main);
}

void ProgramWindows::build(UserLevel userLevel, MainSeams *seams)
{
    m_main = std::make_unique<TForm1>(*this, userLevel, seams);
    m_main->FormCreate();
    buildOthers();
}

void ProgramWindows::buildOthers()
{
    TForm1 &form = *m_main;
    m_commBox = std::make_unique<TRS232>(*form.link);
    form.connectCommBox(*m_commBox);
    m_sequencerHost = SequencerGlue::makeHost(*this);
    m_sequencer = std::make_unique<TSequencer>(*m_sequencerHost);
    SequencerGlue::connect(form, *m_sequencer);
    m_progress = std::make_unique<TProgressForm>(form.state.bStopReadingLoggerFile);
    m_timeLine = std::make_unique<TTimeLine>(form.state, form.link->live());
    m_timeLine->move(form.geometry().center() - m_timeLine->rect().center());
    m_loggers = std::make_unique<TLoggers>(form, *m_progress);
}

TForm3 &ProgramWindows::messages()
{
    if (!m_messages) m_messages = std::make_unique<TForm3>(m_main.get());
    return *m_messages;
}

TCalculationform &ProgramWindows::calculator()
{
    if (m_calculator) return *m_calculator;
    m_calculator = std::make_unique<TCalculationform>();
    // Speeds under "Activator settings": the main window's ventilator-profile fields.
    m_calculator->setActivatorSettingText(
        [&form = *m_main](int row, int column) { return Ctl::text(form.settingsPages->ventilatorSettingEdit(row, column)); });
    applyStandardSpeeds();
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
