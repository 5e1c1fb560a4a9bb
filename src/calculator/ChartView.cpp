/*
 * Draws a ChartData on a QCustomPlot and handles the cross-hair and printing around it. The
 * constructor builds the layout once; draw() then copies titles, series, ticks and ranges into it
 * whenever the data's revision has moved on. The cross-hair lives on the overlay layer in pixel
 * coordinates, so it can follow the mouse without the graphs being redrawn.
 */
#include "ChartView.h"
#include "ChartPrint.h"
#include "Colors.h"
#include <cmath>

namespace {
QCPItemLine *crossLine(QCustomPlot *plot)
{
    // The plot takes ownership of the item, so nothing here deletes it.
    auto *l = new QCPItemLine(plot);
    l->setLayer(QStringLiteral("overlay"));
    l->setClipToAxisRect(false);
    l->setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // Absolute positions are widget pixels, so the line stays put when the axis ranges change.
    l->start->setType(QCPItemPosition::ptAbsolute);
    l->end->setType(QCPItemPosition::ptAbsolute);
    l->setVisible(false);
    return l;
}
}

ChartView::ChartView(const QString &name, QWidget *parent, LegendPlace legendPlace) : QCustomPlot(parent)
{
    setObjectName(name);
    setBackground(Qt::white);
    // Without tracking, move events would arrive only while a button is held down.
    setMouseTracking(true);
    setNoAntialiasingOnDrag(true);
    // Pushes the axis rectangle down to row 1 and frees row 0 for the title.
    plotLayout()->insertRow(0);
    m_title = new QCPTextElement(this, QString(), QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    plotLayout()->addElement(0, 0, m_title);
    if (legendPlace == LegendPlace::Below) {
        axisRect()->insetLayout()->take(legend);
        plotLayout()->addElement(2, 0, legend);
        // With the wrap at 6, entries fill a row from left to right and the seventh starts a new
        // row.
        legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
        legend->setWrap(6);
        // The tiny stretch factor leaves nearly all the spare height to the axis rectangle.
        plotLayout()->setRowStretchFactor(2, 0.001);
    }
    m_foot = new QCPTextElement(this, QString(), QFont(QStringLiteral("Arial"), 9));
    // The row count puts the foot below whatever is there: row 2 with the legend inside, row 3
    // with it below.
    plotLayout()->addElement(plotLayout()->rowCount(), 0, m_foot);
    m_foot->setVisible(false);
    legend->setVisible(true);
    m_crossV = crossLine(this);
    m_crossH = crossLine(this);
}

void ChartView::draw(const ChartData &d, bool force)
{
    // m_revision starts at -1 and a new ChartData at 0, so the first draw goes through without
    // force.
    if (!force && d.revision == m_revision) return;
    m_revision = d.revision;

    m_title->setText(d.titleLines.join(QLatin1Char('\n')));
    m_title->setVisible(!d.titleLines.isEmpty());
    m_foot->setText(d.footLines.join(QLatin1Char('\n')));
    m_foot->setVisible(!d.footLines.isEmpty());
    xAxis->setLabel(d.bottomTitle);
    yAxis->setLabel(d.leftTitle);

    while (graphCount() < int(d.series.size())) addGraph();
    int points = 0;
    QStringList labels;
    double top = -INFINITY;
    for (int i = 0; i < int(d.series.size()); ++i) {
        const ChartSeries &s = d.series[size_t(i)];
        QCPGraph *g = graph(i);
        QVector<double> keys(s.count());
        for (int k = 0; k < s.count(); ++k) keys[k] = k;
        // The keys are built in ascending order, so the plot is told it need not sort them.
        g->setData(keys, s.values, true);
        g->setName(s.title);
        g->setPen(QPen(bgr(s.colour), 2));
        g->setVisible(s.visible);
        if (s.visible) {
            g->addToLegend();
            points = std::max(points, s.count());
            // The longest label list among the visible series wins; on a tie the first one stays.
            if (labels.size() < s.labels.size()) labels = s.labels;
            for (double v : s.values) top = std::max(top, v);
        } else {
            g->removeFromLegend();
        }
    }
    legend->setVisible(d.legendVisible);

    const bool labelled = std::any_of(labels.cbegin(), labels.cend(), [](const QString &l) { return !l.isEmpty(); });
    if (labelled) {
        auto ticker = QSharedPointer<QCPAxisTickerText>::create();
        // Only every fifth point gets a tick, at 0, 5, 10 and so on, to leave room for the texts.
        for (int i = 0; i < labels.size(); i += 5) ticker->addTick(i, labels[i]);
        xAxis->setTicker(ticker);
    } else if (qSharedPointerDynamicCast<QCPAxisTickerText>(xAxis->ticker())) {
        xAxis->setTicker(QSharedPointer<QCPAxisTicker>::create());
    }
    // 401 points give 0 to 400 and no points give 0 to 79. A single point still gets a range of 1,
    // as an axis cannot have zero width.
    xAxis->setRange(0, std::max(1, (points > 0 ? points : 80) - 1));
    // With no visible points top is still minus infinity, and the fixed maximum is used.
    const double maximum = d.leftAutoMaximum && std::isfinite(top) && top > d.leftMinimum ? top : d.leftMaximum;
    yAxis->setRange(d.leftMinimum, maximum);
    replot(QCustomPlot::rpImmediateRefresh);
}

bool ChartView::inPlotArea(int x, int y) const { return axisRect()->rect().contains(x, y); }

// Columns just left of the axis also give 0, since -0.4 truncates to 0; inPlotArea tells them
// apart.
int ChartView::pointAt(int x) const { return int(std::trunc(xAxis->pixelToCoord(x))); }

void ChartView::drawCross(int x, int y)
{
    const QRect r = axisRect()->rect();
    m_crossV->start->setCoords(x, r.top());
    m_crossV->end->setCoords(x, r.bottom());
    m_crossH->start->setCoords(r.left(), y);
    m_crossH->end->setCoords(r.right(), y);
    m_crossV->setVisible(true);
    m_crossH->setVisible(true);
    layer(QStringLiteral("overlay"))->replot();
}

void ChartView::removeCross()
{
    if (!crossShown()) return;
    m_crossV->setVisible(false);
    m_crossH->setVisible(false);
    layer(QStringLiteral("overlay"))->replot();
}

// Both lines are switched together, so one of them answers for the pair.
bool ChartView::crossShown() const { return m_crossV->visible(); }

void ChartView::mouseMoveEvent(QMouseEvent *event)
{
    QCustomPlot::mouseMoveEvent(event);
    emit mouseMovedAt(int(event->position().x()), int(event->position().y()));
}

bool ChartView::printLandscape(QPrinter &printer)
{
    const bool cross = crossShown();
    m_crossV->setVisible(false);
    m_crossH->setVisible(false);
    // Height 0 follows the printed area: an area 3 wide and 2 high gives 1100 by 733.
    const bool ok = ChartPrint::printLandscape(*this, printer, {QSize(1100, 0), 0});
    m_crossV->setVisible(cross);
    m_crossH->setVisible(cross);
    // Printing lays the chart out at the print size, so the screen has to be laid out and drawn
    // again.
    replot();
    return ok;
}
