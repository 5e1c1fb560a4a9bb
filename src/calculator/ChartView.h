#pragma once
// A chart on QCustomPlot that draws a ChartData: one graph per series, a title above, an
// optional foot text, a cross-hair at the mouse, and a landscape print.
#include "ChartData.h"
#include <qcustomplot.h>

class QPrinter;

class ChartView : public QCustomPlot {
    Q_OBJECT
public:
    enum class LegendPlace { Inside, Below };
    ChartView(const QString &name, QWidget *parent, LegendPlace legend = LegendPlace::Inside);

    // Draws the data when its revision differs from the one drawn last (or always when forced).
    void draw(const ChartData &data, bool force = false);
    // Pixel position inside the plotting area.
    bool inPlotArea(int x, int y) const;
    // The point index under pixel column x (the bottom axis value, truncated towards zero).
    int pointAt(int x) const;
    void drawCross(int x, int y);
    void removeCross();
    bool crossShown() const;

    // Prints on the printer in landscape without the cross-hair, then restores the printer's settings.
    [[nodiscard]] bool printLandscape(QPrinter &printer);

signals:
    void mouseMovedAt(int x, int y);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QCPTextElement *m_title = nullptr;
    QCPTextElement *m_foot = nullptr;
    QCPItemLine *m_crossV = nullptr;
    QCPItemLine *m_crossH = nullptr;
    int m_revision = -1;
};
