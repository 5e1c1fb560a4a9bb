#pragma once
// Scripts for tests, the lines of the sequence log, and an operator who acts when the run
// reaches a state (YES, NO, Stop, unplugging the controller...).
#include "ScriptFile.h"
#include "SequencerWindow.h"
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>
#include <vector>

namespace SeqTest {

struct Step {
    Step(const QString &text_, double lower_ = 0, double upper_ = 0, const QString &param_ = {}, float timeout_ = 5,
         bool enabled_ = true, const QString &image_ = {}, const QString &comment_ = {})
        : text(text_), lower(lower_), upper(upper_), param(param_), timeout(timeout_), enabled(enabled_), image(image_),
          comment(comment_)
    {
    }
    QString text;
    double lower = 0;
    double upper = 0;
    QString param;       // sStringTest
    float timeout = 5;
    bool enabled = true;
    QString image;
    QString comment;
};

inline StepData record(const Step &s)
{
    StepData d;
    d.sStepTestName = s.text;
    d.dLowerLimit = s.lower;
    d.dUpperLimit = s.upper;
    d.sStringTest = s.param;
    d.fTimeOut = s.timeout;
    d.bEnabled = s.enabled;
    d.sImage = s.image;
    d.sStepComment = s.comment;
    return d;
}

// The script file of these steps, its stored checksum matching.
inline QByteArray scriptFile(const std::vector<Step> &steps, ScriptInfo info = {})
{
    std::vector<StepData> records;
    for (const Step &s : steps)
        records.push_back(record(s));
    info.ScriptCheckSum = ScriptFile::checksum(ScriptFile::content(info, records.data(), int(records.size())));
    return ScriptFile::content(info, records.data(), int(records.size()));
}

// The steps straight into the window, as a load would leave them.
inline void setScript(TSequencer &w, const std::vector<Step> &steps)
{
    QStringList items;
    for (size_t i = 0; i < steps.size(); ++i) {
        w.state.Steps[i] = record(steps[i]);
        items << steps[i].text;
    }
    w.state.StepList = items;
    w.setStepItems(items);
}

inline QStringList logLines(const TSequencer &w) { return w.SequenceLog->toPlainText().split('\n'); }
inline QStringList messageLines(const TSequencer &w) { return w.Message->toPlainText().split('\n'); }
inline bool checked(const TSequencer &w, int i) { return w.SequenceSteps->item(i)->checkState() == Qt::Checked; }

class ScriptedOperator {
public:
    ScriptedOperator()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(2);
    }
    // Does act once, the first time cond holds while the program handles its messages.
    void when(std::function<bool()> cond, std::function<void()> act) { m_rules.push_back({std::move(cond), std::move(act), false}); }
    bool allDone() const
    {
        for (const Rule &r : m_rules)
            if (!r.done)
                return false;
        return true;
    }

private:
    struct Rule {
        std::function<bool()> cond;
        std::function<void()> act;
        bool done;
    };
    void look()
    {
        for (size_t i = 0; i < m_rules.size(); ++i)
            if (!m_rules[i].done && m_rules[i].cond()) {
                m_rules[i].done = true;
                const auto act = m_rules[i].act;   // act may add rules
                act();
            }
    }
    QTimer m_timer;
    std::vector<Rule> m_rules;
};

}
