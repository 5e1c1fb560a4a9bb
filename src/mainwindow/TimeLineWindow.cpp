/*
 * Draws the sample histories of a TimeLineStore as four graphs and keeps them up to date. The
 * timer and the replay's completion signal both lead to sample(), which offers the values to the
 * store and calls redraw() only when the store accepts them. redraw() copies the histories into
 * the existing graph data, fits the value axis to the visible series and replots. The series index
 * ties the store, the look table and m_graphs together. The window keeps a reference to the link,
 * which must outlive it.
 */
#include "TimeLineWindow.h"
#include "ChartPrint.h"
#include "Colors.h"
#include "DialogService.h"
#include <QCheckBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <qcustomplot.h>

namespace {
// Clock labels of the bottom axis, one tick an hour.
class ClockTicker : public QCPAxisTickerFixed {
public:
    explicit ClockTicker(const TimeLineStore &store) : m_store(store)
    {
        // Keys are sample numbers, so 360 of them at 10 s each make 3600 s, one hour. The
        // multiples strategy lets the plot widen the step to whole hours when ticks would be too
        // dense.
        setTickStep(360);
        setScaleStrategy(ssMultiples);
    }
protected:
    QString getTickLabel(double tick, const QLocale &, QChar, int) override
    {
        const int i = int(std::lround(tick));
        // Before the first step there is no time to count back from, and keys outside 0 to 2879
        // have no drawn sample; both show the plain number.
        if (!m_store.lastStep().isValid() || i < 0 || i >= TimeLineStore::Shown) return QString::number(i);
        return m_store.label(i);
    }
private:
    const TimeLineStore &m_store;
};

// Legend entry with a check box: ticked while its series is shown.
class CheckLegendItem : public QCPPlottableLegendItem {
public:
    using QCPPlottableLegendItem::QCPPlottableLegendItem;
    static constexpr int Box = 11, Gap = 5;
protected:
    void draw(QCPPainter *painter) override
    {
        const QRect box(mRect.left(), mRect.center().y() - Box / 2, Box, Box);
        painter->setPen(QPen(Qt::black));
        painter->setBrush(Qt::white);
        painter->drawRect(box);
        if (mPlottable->visible()) {
            painter->drawLine(QLineF(box.left() + 2, box.center().y(), box.center().x(), box.bottom() - 2));
            painter->drawLine(QLineF(box.center().x(), box.bottom() - 2, box.right() - 2, box.top() + 2));
        }
        painter->save();
        // Moves the standard icon and text 11 + 5 = 16 pixels to the right of the box. The save
        // and restore keep this offset from reaching whatever is drawn next.
        painter->translate(Box + Gap, 0);
        QCPPlottableLegendItem::draw(painter);
        painter->restore();
    }
    QSize minimumOuterSizeHint() const override
    {
        QSize s = QCPPlottableLegendItem::minimumOuterSizeHint();
        // Reserves the same 16 pixels that draw() shifts by; the two must change together or the
        // text overruns its entry.
        s.rwidth() += Box + Gap;
        return s;
    }
};

struct SeriesLook {
    const char *title;
    quint32 colour;
};
// The order must match TimeLineStore::Series, because one index picks the title, the colour, the
// graph and the history.
constexpr SeriesLook kSeries[] = {
    {"T Room", Clr::Red}, {"T Water", Clr::Orange}, {"RPM activator", Clr::Teal}, {"T Setpoint", Clr::Lime}};
}

TTimeLine::TTimeLine(const LinkController &link, QWidget *parent)
    : QWidget(parent, Qt::Window), m_link(link)
{
    const LiveUnits &replay = link.replayUnits();
    setObjectName(QStringLiteral("TimeLine"));
    setWindowTitle(QStringLiteral("TimeLine"));
    resize(818, 623);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 4, 4, 4);
    BitBtn6 = new QPushButton(QStringLiteral("Print"), bar);
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    TrackValues = new QCheckBox(QStringLiteral("Log values"), bar);
    TrackValues->setObjectName(QStringLiteral("TrackValues"));
    barLayout->addWidget(BitBtn6);
    barLayout->addWidget(TrackValues);
    barLayout->addStretch();
    layout->addWidget(bar);
    Grafiek = new QCustomPlot(this);
    Grafiek->setObjectName(QStringLiteral("Grafiek"));
    layout->addWidget(Grafiek, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(TimeLineStore::StepSeconds * 1000);
    connect(Timer1, &QTimer::timeout, this, &TTimeLine::Timer1Timer);
    connect(TrackValues, &QCheckBox::clicked, this, &TTimeLine::TrackValuesClick);
    // A replayed set is sampled from the replay's own record; the timer goes on with the live unit.
    connect(&replay, &LiveUnits::informationSetCompleted, this, [this, &replay] {
        if (TrackValues->isChecked()) sample(replay.current());
    });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(Grafiek, &QCustomPlot::legendClick, this, [this](QCPLegend *, QCPAbstractLegendItem *item, QMouseEvent *) {
        // A click beside the entries brings a null item, which the cast passes on as null. The
        // cast to the base class also finds CheckLegendItem, which has no Q_OBJECT of its own.
        if (auto *li = qobject_cast<QCPPlottableLegendItem *>(item))
            for (int s = 0; s < TimeLineStore::SeriesCount; ++s)
                if (li->plottable() == m_graphs[s]) toggleSeries(s);
    });
    // Comes last because it works on Grafiek, which must exist by then.
    FormCreate();
}

void TTimeLine::FormCreate()
{
    QCustomPlot &p = *Grafiek;
    p.setBackground(Qt::white);
    // Must be off before the graphs are added, or each would also get a standard legend entry
    // beside its check box entry.
    p.setAutoAddPlottableToLegend(false);
    // Pushes the axis area down one row, which frees row 0 for the title.
    p.plotLayout()->insertRow(0);
    p.plotLayout()->addElement(0, 0, new QCPTextElement(&p, QStringLiteral("HXQ PRO measurements of the past 8h."),
                                                        QFont(QStringLiteral("Arial"), 11, QFont::Bold)));
    p.xAxis->setLabel(QStringLiteral("Time"));
    p.yAxis->setLabel(QStringLiteral("Temperatur in C, RPM in tr/min"));
    p.xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new ClockTicker(m_store)));
    p.legend->setVisible(true);
    p.legend->setSelectableParts(QCPLegend::spItems);

    QVector<double> keys(TimeLineStore::Size), zeros(TimeLineStore::Size, 0.0);
    for (int i = 0; i < TimeLineStore::Size; ++i) keys[i] = i;
    for (int s = 0; s < TimeLineStore::SeriesCount; ++s) {
        QCPGraph *g = p.addGraph();
        g->setName(QLatin1String(kSeries[s].title));
        g->setPen(QPen(bgr(kSeries[s].colour), 2));
        // The keys 0 to 2999 are already in ascending order, so the graph is told not to sort
        // them. The graphs stay flat at zero until the first accepted step.
        g->setData(keys, zeros, true);
        p.legend->addItem(new CheckLegendItem(p.legend, g));
        m_graphs[s] = g;
    }
    p.xAxis->setRange(0, TimeLineStore::Size - 1);
    p.yAxis->setRange(0, 1);
}

void TTimeLine::Timer1Timer() { sample(m_link.live().current()); }

void TTimeLine::sample(const HXQPLUSUNITS &u)
{
    const TimeLineStore::Sample sample{u.UnitInfo.fAvgRoomTemperature, u.UnitInfo.fAvgInletTemperature,
                                       float(u.UnitInfo.nVentilatorSpeed), u.fSetpointTemp};
    // The link's status decides for replayed samples too: while it is disconnected nothing is
    // stored and the chart stays as it is.
    if (m_store.step(m_link.connectionStatus(), sample, m_now())) redraw();
}

void TTimeLine::redraw()
{
    for (int s = 0; s < TimeLineStore::SeriesCount; ++s) {
        QSharedPointer<QCPGraphDataContainer> data = m_graphs[s]->data();
        // The first redraw drops the keys above 2879, which takes the data from 3000 points to
        // 2880; later calls find the right size.
        if (data->size() != TimeLineStore::Shown) data->removeAfter(TimeLineStore::Shown - 1);
        const float *v = m_store.series(s);
        int i = 0;
        // Writes into the graph's own container. Only values change and the keys keep their order,
        // so point i takes history entry i without a new sort.
        for (auto it = data->begin(); it != data->end(); ++it) it->value = v[i++];
    }
    Grafiek->xAxis->setRange(0, TimeLineStore::Shown - 1);
    // The left axis finds its range from the series shown.
    bool any = false;
    QCPRange range(0, 1);
    for (QCPGraph *g : m_graphs) {
        bool ok = false;
        // A hidden graph leaves ok false and is passed over, as is one without a usable range.
        // With every series hidden the range stays 0 to 1.
        const QCPRange r = g->visible() ? g->getValueRange(ok) : QCPRange();
        if (!ok) continue;
        if (!any) range = r;
        else range.expand(r);
        any = true;
    }
    // Gives a flat line some height: values all at 20 become 20 to 21, and the axis then runs from
    // 0 to 22.05. Zero stays in view unless values go below it.
    if (range.upper <= range.lower) range.upper = range.lower + 1;
    Grafiek->yAxis->setRange(std::min(0.0, range.lower), range.upper * 1.05);
    Grafiek->replot();
}

void TTimeLine::TrackValuesClick()
{
    if (TrackValues->isChecked()) Timer1->start();
    else Timer1->stop();
    // Runs after ticking and after unticking, so a sample is tried at once in both cases instead
    // of waiting for the timer.
    Timer1Timer();
}

void TTimeLine::toggleSeries(int s)
{
    m_graphs[s]->setVisible(!m_graphs[s]->visible());
    // Replots without a new fit: the value axis keeps its range until the next redraw().
    Grafiek->replot();
}

QString TTimeLine::BitBtn6Click()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    std::unique_ptr<QPrinter> printer;
    QString pdf;
    if (!info.isNull()) {
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        pdf = DialogService::instance().saveFile(this, QStringLiteral("Print to PDF file"),
                                                 m_link.state().sLogfilesDir + QStringLiteral("TimeLine.pdf"),
                                                 QStringLiteral("PDF files (*.pdf)"));
        // Cancelling the file dialog ends here. The empty text is also what a finished print on
        // paper returns, so callers cannot tell the two apart by it.
        if (pdf.isEmpty()) return {};
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
    }
    // Margins of 5 % on every side; the chart is stretched to the rest of the page.
    const QSize drawn(Grafiek->width() > 100 ? Grafiek->width() : 800, Grafiek->height() > 100 ? Grafiek->height() : 560);
    // A chart side of 100 pixels or less is replaced on its own, by 800 for the width or 560 for
    // the height.
    if (!ChartPrint::printLandscape(*Grafiek, *printer, {drawn, 0.05})) {
        DialogService::instance().messageBox(this, QStringLiteral("The time line could not be printed."),
                                             QStringLiteral("Error"), Dlg::OkOnly, Dlg::Error);
        return {};
    }
    return pdf;
}
