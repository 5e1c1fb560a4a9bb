#pragma once
// Prints a chart on one landscape page of a printer, whatever resolution the printer is set to;
// the calculator's charts and the time line print through it.
#include <QSize>

class QCustomPlot;
class QPrinter;

namespace ChartPrint {

struct Layout {
    QSize size;          // chart size drawn; a height of 0 takes the proportions of the printed area
    double margin = 0;   // blank part of the page's width and height on each side
};

// Prints the chart stretched over the page less its margins, then puts the printer's
// orientation and resolution back as they were. A printer set to a PDF file has the file written
// beside its target and then put in place. False when the printer cannot be opened or the print
// did not reach it (the file not written: the old one, if any, is left as it was).
[[nodiscard]] bool printLandscape(QCustomPlot &chart, QPrinter &printer, const Layout &layout);

}
