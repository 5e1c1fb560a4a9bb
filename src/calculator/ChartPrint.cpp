#include "ChartPrint.h"
#include "FileWrite.h"
#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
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

// Paints the chart on a device opened by the painter; false when the painter could not be
// opened or ended (its device not written).
bool paint(QCustomPlot &chart, QPaintDevice &device, const ChartPrint::Layout &layout)
{
    QCPPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    const QRectF page(QPointF(0, 0), QSizeF(painter.viewport().size()));
    const QRectF area = page.adjusted(page.width() * layout.margin, page.height() * layout.margin,
                                      -page.width() * layout.margin, -page.height() * layout.margin);
    const int width = layout.size.width();
    const int height = layout.size.height() > 0 ? layout.size.height() : qRound(width * area.height() / area.width());
    painter.translate(area.topLeft());
    painter.scale(area.width() / width, area.height() / height);
    chart.toPainter(&painter, width, height);
    return painter.end();
}

// A print into a PDF file: the page is made in memory with the printer's page and names, and the
// file is written beside its target and then put in its place.
bool printPdf(QCustomPlot &chart, const QPrinter &printer, const ChartPrint::Layout &layout)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&bytes);
        pdf.setPageLayout(printer.pageLayout());
        pdf.setPageOrientation(QPageLayout::Landscape);
        // Fonts are sized for the device painted on: at any other resolution than the one the
        // layout was measured at, every text overflows (or underfills) the room it was given.
        pdf.setResolution(layoutResolution());
        pdf.setTitle(printer.docName());
        pdf.setCreator(printer.creator());
        if (!paint(chart, pdf, layout)) return false;
    }
    return FileWrite::replace(printer.outputFileName(), bytes.data());
}
}

bool ChartPrint::printLandscape(QCustomPlot &chart, QPrinter &printer, const Layout &layout)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return printPdf(chart, printer, layout);
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
    const int resolution = printer.resolution();
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setResolution(layoutResolution());
    const bool ok = paint(chart, printer, layout);
    printer.setResolution(resolution);
    printer.setPageOrientation(orientation);
    return ok;
}
