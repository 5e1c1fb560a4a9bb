#include "ChartPrint.h"
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <qcustomplot.h>

namespace {
// The resolution at which a chart measures its texts when it lays itself out.
int layoutResolution()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}
}

bool ChartPrint::printLandscape(QCustomPlot &chart, QPrinter &printer, const Layout &layout)
{
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
    const int resolution = printer.resolution();
    printer.setPageOrientation(QPageLayout::Landscape);
    // Fonts are sized for the device painted on: at any other resolution than the one the
    // layout was measured at, every text overflows (or underfills) the room it was given.
    printer.setResolution(layoutResolution());
    QCPPainter painter;
    const bool ok = painter.begin(&printer);
    if (ok) {
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNoCaching);
        const QRectF page(QPointF(0, 0), QSizeF(painter.viewport().size()));
        const QRectF area = page.adjusted(page.width() * layout.margin, page.height() * layout.margin,
                                          -page.width() * layout.margin, -page.height() * layout.margin);
        const int width = layout.size.width();
        const int height = layout.size.height() > 0 ? layout.size.height()
                                                    : qRound(width * area.height() / area.width());
        painter.translate(area.topLeft());
        painter.scale(area.width() / width, area.height() / height);
        chart.toPainter(&painter, width, height);
        painter.end();
    }
    printer.setResolution(resolution);
    printer.setPageOrientation(orientation);
    return ok;
}
