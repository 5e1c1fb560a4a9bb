#pragma once
// The replay's progress window: a text line, a gauge of the characters read, and "Stop".
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class TProgressForm : public QWidget {
    Q_OBJECT
public:
    // stopRequest is set by "Stop" (MainState::bStopReadingLoggerFile).
    explicit TProgressForm(bool &stopRequest, QWidget *parent = nullptr);

    QLabel *StaticText1 = nullptr;
    QProgressBar *CGauge1 = nullptr;
    QPushButton *Stop = nullptr;

    void StopClick();
    // Gauge in characters; the bar itself counts in thousandths so large files fit.
    void setGaugeMaximum(qint64 max);
    void setGaugePosition(qint64 pos);

private:
    bool &m_stop;
    qint64 m_max = 0;
};
