#pragma once
// The program's windows: the main window first (its creation run), then the windows it uses,
// destroyed in reverse order. The main window is handed this object and reaches the others
// through it. The communication box, the message window, the sequencer, the calculator, the
// example graphs and the time line are hidden until asked for and are built when first reached;
// the calculator then runs its own start-up at once.
#include "SettingFields.h"
#include "UserLevel.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class SequencerHost;
class TCalculationform;
class TForm1;
class TForm3;
class TGraphExample;
class TLoggers;
class TProgressForm;
class TRS232;
class TSequencer;
class TTimeLine;
struct MainSeams;

class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    // Builds every window. seams (tests only) must outlive the windows.
    void build(UserLevel userLevel, MainSeams *seams = nullptr);

    // The main window once its building has begun (its creation may still run), else null.
    TForm1 *mainWindow() const { return m_main.get(); }
    // Every window below is there once build() has returned (those built when first reached are
    // built by their call); the main window's creation, the only code that runs before, uses
    // none of them.
    TForm1 &main() const { return *m_main; }
    TRS232 &commBox();
    TRS232 *builtCommBox() const { return m_commBox.get(); }
    TForm3 &messages();
    TSequencer &sequencer();
    TProgressForm &progress() const { return *m_progress; }
    TCalculationform &calculator();
    TGraphExample &graphs();
    TTimeLine &timeLine();
    TLoggers &loggers() const { return *m_loggers; }
    bool built() const { return m_loggers != nullptr; }

    // The standard speeds of the settings table read last, for the calculator, now or when it
    // is built.
    void setStandardSpeeds(const StandardSpeeds &speeds);
    // The communication box's layout for the user level and its port list (the machine's serial
    // ports and these device paths), now or when it is built.
    void fitCommBoxToLevel(UserLevel level);
    void fillCommBoxPorts(const QStringList &extraPaths);

private:
    void buildOthers();
    void applyStandardSpeeds();

    StandardSpeeds m_standardSpeeds;
    std::optional<UserLevel> m_commBoxLevel;
    std::optional<QStringList> m_commBoxPorts;

    // Declared in the order of building; members are destroyed in reverse.
    std::unique_ptr<TForm1> m_main;
    std::unique_ptr<TRS232> m_commBox;
    std::unique_ptr<TForm3> m_messages;
    std::unique_ptr<SequencerHost> m_sequencerHost;
    std::unique_ptr<TSequencer> m_sequencer;
    std::unique_ptr<TProgressForm> m_progress;
    std::unique_ptr<TCalculationform> m_calculator;
    std::unique_ptr<TGraphExample> m_graphs;
    std::unique_ptr<TTimeLine> m_timeLine;
    std::unique_ptr<TLoggers> m_loggers;
};
