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
    m_messages = std::make_unique<TForm3>(&form);
    m_sequencerHost = SequencerGlue::makeHost(*this);
    m_sequencer = std::make_unique<TSequencer>(*m_sequencerHost);
    SequencerGlue::connect(form, *m_sequencer);
    m_progress = std::make_unique<TProgressForm>(form.state.bStopReadingLoggerFile);
    m_calculator = std::make_unique<TCalculationform>();
    // Speeds under "Activator settings": the main window's ventilator-profile fields.
    m_calculator->setActivatorSettingText(
        [&form](int row, int column) { return Ctl::text(form.settingsPages->ventilatorSettingEdit(row, column)); });
    m_graphs = std::make_unique<TGraphExample>();
    m_timeLine = std::make_unique<TTimeLine>(form.state, form.link->live());
    m_timeLine->move(form.geometry().center() - m_timeLine->rect().center());
    m_loggers = std::make_unique<TLoggers>(form, *m_progress);
}
