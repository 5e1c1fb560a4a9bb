#pragma once
// The example graphs window: draws what ExampleGraphs computes and shows the values under the mouse.
#include "ExampleGraphs.h"
#include <QWidget>

class ChartView;
class QCheckBox;
class QPushButton;

class TGraphExample : public QWidget {
    Q_OBJECT
public:
    explicit TGraphExample(QWidget *parent = nullptr);

    ExampleGraphs graphs;
    ChartView *Grafiek = nullptr;
    QPushButton *Button1 = nullptr, *BitBtn2 = nullptr, *BitBtn1 = nullptr, *BitBtn3 = nullptr;
    QCheckBox *Grafiekkruis = nullptr;
    int OldX = -1, OldY = -1;

    void Button1Click();   // the heating example, drawn at once
    void BitBtn1Click();   // the refresh example, drawn at once
    void BitBtn2Click();   // heating, slow motion
    void BitBtn3Click();   // refresh, slow motion
    void GrafiekkruisClick();
    void GrafiekMouseMove(int x, int y);
};
