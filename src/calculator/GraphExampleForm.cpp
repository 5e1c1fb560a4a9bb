/*
 * Builds the example window, hands its button clicks to graphs and redraws the chart from
 * graphs.Grafiek afterwards. The mouse handler moves the cross and gives graphs the chart point
 * under the mouse before it redraws. The check box decides whether that handler shows a cross, and
 * OldX remembers whether it has drawn one, with -1 for none.
 */
#include "GraphExampleForm.h"
#include "ChartView.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TGraphExample::TGraphExample(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("GraphExample"));
    setWindowTitle(QStringLiteral("GraphExample"));
    resize(1000, 600);
    setWindowState(Qt::WindowMaximized);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    bar->setObjectName(QStringLiteral("ToolBar1"));
    layout->addLayout(bar);
    // Each call adds its button to the bar at once, so the order of the calls below is the order
    // on screen, with the check box between them.
    auto button = [this, bar](const char *name, const char *text) {
        auto *b = new QPushButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        bar->addWidget(b);
        return b;
    };
    Button1 = button("Button1", "Heating example");
    BitBtn2 = button("BitBtn2", "Heating example slow motion");
    Grafiekkruis = new QCheckBox(QStringLiteral("Show values"), this);
    Grafiekkruis->setObjectName(QStringLiteral("Grafiekkruis"));
    bar->addWidget(Grafiekkruis);
    BitBtn1 = button("BitBtn1", "Refresh example");
    BitBtn3 = button("BitBtn3", "Refresh example slow motion");
    bar->addStretch();
    Grafiek = new ChartView(QStringLiteral("Grafiek"), this, ChartView::LegendPlace::Below);
    layout->addWidget(Grafiek, 1);
    Grafiek->draw(graphs.Grafiek, true);

    connect(Button1, &QPushButton::clicked, this, &TGraphExample::Button1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TGraphExample::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TGraphExample::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TGraphExample::BitBtn3Click);
    connect(Grafiekkruis, &QCheckBox::toggled, this, &TGraphExample::GrafiekkruisClick);
    connect(Grafiek, &ChartView::mouseMovedAt, this, &TGraphExample::GrafiekMouseMove);
    // Lets graphs ask for a redraw outside the click handlers. The callback uses Grafiek, so the
    // chart has to be created first.
    graphs.changed = [this] { Grafiek->draw(graphs.Grafiek); };
}

void TGraphExample::Button1Click()
{
    graphs.Button1Click();
    Grafiek->draw(graphs.Grafiek);
}

void TGraphExample::BitBtn1Click()
{
    graphs.BitBtn1Click();
    Grafiek->draw(graphs.Grafiek);
}

void TGraphExample::BitBtn2Click()
{
    graphs.BitBtn2Click();
    Grafiek->draw(graphs.Grafiek);
}

void TGraphExample::BitBtn3Click()
{
    graphs.BitBtn3Click();
    Grafiek->draw(graphs.Grafiek);
}

// Switching off takes the cross away here, but graphs is told only at the next mouse move, through
// legendAt(false, 0).
void TGraphExample::GrafiekkruisClick()
{
    if (Grafiekkruis->isChecked()) {
        Grafiek->setCursor(Qt::CrossCursor);
    } else {
        Grafiek->unsetCursor();
        Grafiek->removeCross();
    }
}

void TGraphExample::GrafiekMouseMove(int x, int y)
{
    if (!Grafiekkruis->isChecked()) {
        graphs.legendAt(false, 0);
        Grafiek->draw(graphs.Grafiek);
        return;
    }
    // The old cross goes before the plot area test, so that moving out of the plot removes it too.
    // Resetting OldX keeps later moves outside the plot from removing it again.
    if (OldX != -1) {
        Grafiek->removeCross();
        OldX = -1;
    }
    if (!Grafiek->inPlotArea(x, y)) return;
    Grafiek->drawCross(x, y);
    OldX = x;
    OldY = y;
    graphs.legendAt(true, Grafiek->pointAt(x));
    Grafiek->draw(graphs.Grafiek);
}
