#pragma once
// The time line window: the last 8 hours of room and water temperature, activator speed and
// setpoint of the current unit, one sample every 10 s while "Log values" is ticked, and one from
// the replay's record after each replayed information set.
#include "LinkController.h"
#include "TimeLineStore.h"
#include <QDateTime>
#include <QWidget>
#include <functional>

class QCheckBox;
class QCustomPlot;
class QCPGraph;
class QPushButton;
class QTimer;

class TTimeLine : public QWidget {
    Q_OBJECT
public:
    // The link's live and replay units, its connection status and the start folder's state.
    explicit TTimeLine(const LinkController &link, QWidget *parent = nullptr);

    QPushButton *BitBtn6 = nullptr;     // "Print"
    QCheckBox *TrackValues = nullptr;   // "Log values"
    QCustomPlot *Grafiek = nullptr;
    QTimer *Timer1 = nullptr;           // 10 s sample step

    void FormCreate();
    // One sample step: nothing unless the link reads "CONNECTED" or "READINGFILE".
    void Timer1Timer();
    void TrackValuesClick();
    // Prints on the default printer in landscape; without a printer, into a PDF file that
    // the user names. Returns the PDF file written, or an empty text.
    QString BitBtn6Click();
    // Legend check box of series s: shows or hides it.
    void toggleSeries(int s);

    const TimeLineStore &store() const { return m_store; }
    // Clock of the sample steps (tests).
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

private:
    void sample(const HXQPLUSUNITS &u);
    void redraw();

    const LinkController &m_link;
    TimeLineStore m_store;
    QCPGraph *m_graphs[TimeLineStore::SeriesCount] = {};
    std::function<QDateTime()> m_now = &QDateTime::currentDateTime;
};
