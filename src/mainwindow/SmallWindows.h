#pragma once
// Progress window of the replay and the time line window (their content comes with their own work).
#include <QWidget>

class TProgressForm : public QWidget {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget *parent = nullptr);
};

class TTimeLine : public QWidget {
    Q_OBJECT
public:
    explicit TTimeLine(QWidget *parent = nullptr);
};

extern TProgressForm *ProgressForm;
extern TTimeLine *TimeLine;
