#pragma once
// The sizing calculator and the example graph windows (content comes with their own work).
#include <QString>
#include <QWidget>

class TCalculationform : public QWidget {
    Q_OBJECT
public:
    explicit TCalculationform(QWidget *parent = nullptr);
    // Standard speeds: comfort, boost, refresh 1-3, minimum; [i][0] profile 5, [i][1] profile 6.
    QString StandardSpeedText[6][2];
};

class TGraphExample : public QWidget {
    Q_OBJECT
public:
    explicit TGraphExample(QWidget *parent = nullptr);
    // The heating example (drawn with the graphs' own work).
    void Button1Click() {}
};

extern TCalculationform *Calculationform;
extern TGraphExample *GraphExample;
