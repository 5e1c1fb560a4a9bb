/*
 * Runs pdftotext on a file, turns its XML output into pages of words with boxes, and judges a
 * printed chart by the place and size of those boxes. readableChart drives the rest: it gets the
 * pages from readPdf, looks phrases up with PdfPage::find and measures them with glyphSize. Its
 * checks stop at the first failure, so later ones build on earlier ones, such as there being
 * exactly one page. The failures found after that add the word list from describe where the words
 * help to explain them.
 */
#include "PdfText.h"
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace TestSupport {

namespace {
// Glyph sizes of ordinary print, in points (the box of a line of 6 to 16 pt type).
constexpr double MinGlyph = 5.0;
constexpr double MaxGlyph = 22.0;

// A missing attribute, or one that is no number, gives 0.
double attr(const QXmlStreamReader &xml, const char *name)
{
    return xml.attributes().value(QLatin1String(name)).toDouble();
}

QString describe(const PdfPage &page)
{
    QString s;
    for (const PdfWord &w : page.words)
        s += QStringLiteral("  %1 at (%2, %3) %4 x %5\n")
                 .arg(w.text)
                 .arg(w.box.left(), 0, 'f', 1)
                 .arg(w.box.top(), 0, 'f', 1)
                 .arg(w.box.width(), 0, 'f', 1)
                 .arg(w.box.height(), 0, 'f', 1);
    return s;
}
}

std::optional<QRectF> PdfPage::find(const QString &phrase) const
{
    const QStringList parts = phrase.split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return std::nullopt;
    // Adding on the left keeps the unsigned arithmetic from wrapping when the phrase has more
    // words than the page.
    for (size_t i = 0; i + size_t(parts.size()) <= words.size(); ++i) {
        QRectF box;
        qsizetype k = 0;
        // Words must match whole and in page order. For "Delta t 4" the words "Delta", "t", "12"
        // fail at k = 2, and the search goes on from the next start word.
        while (k < parts.size() && words[i + size_t(k)].text == parts[k]) {
            box = k == 0 ? words[i].box : box.united(words[i + size_t(k)].box);
            ++k;
        }
        if (k == parts.size()) return box;
    }
    return std::nullopt;
}

std::vector<PdfPage> readPdf(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // waitForFinished is false as well when the tool could not be started.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    std::vector<PdfPage> pages;
    QXmlStreamReader xml(p.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("page")) {
            pages.push_back({QSizeF(attr(xml, "width"), attr(xml, "height")), {}});
        } else if (xml.name() == QLatin1String("word") && !pages.empty()) {
            const QRectF box(QPointF(attr(xml, "xMin"), attr(xml, "yMin")), QPointF(attr(xml, "xMax"), attr(xml, "yMax")));
            // The box is taken before this call because readElementText moves the reader on to the
            // end tag, where the attributes are gone.
            pages.back().words.push_back({xml.readElementText(), box});
        }
    }
    return pages;
}

// A word 60 wide and 12 high and the same word turned, 12 wide and 60 high, both give 12.
double glyphSize(const QRectF &box) { return std::min(box.width(), box.height()); }

::testing::AssertionResult readableChart(const QString &pdf, const QString &title, const QStringList &phrases)
{
    // Asked here too because readPdf answers a missing tool with an empty list, which would read
    // as "0 pages".
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return ::testing::AssertionFailure() << "pdftotext not found (poppler-utils, scripts/deps.sh)";
    const std::vector<PdfPage> pages = readPdf(pdf);
    if (pages.size() != 1)
        return ::testing::AssertionFailure() << pdf.toStdString() << ": " << pages.size() << " pages read, not one";
    const PdfPage &page = pages.front();
    const std::string words = describe(page).toStdString();
    if (page.size.width() <= page.size.height())
        return ::testing::AssertionFailure() << "not landscape: " << page.size.width() << " x " << page.size.height();
    const QRectF sheet(QPointF(0, 0), page.size);
    for (const PdfWord &w : page.words) {
        // Half a point of slack on each side absorbs rounding in the reported boxes.
        if (!sheet.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box))
            return ::testing::AssertionFailure() << "\"" << w.text.toStdString() << "\" runs off the page\n" << words;
        if (glyphSize(w.box) > MaxGlyph)
            return ::testing::AssertionFailure() << "\"" << w.text.toStdString() << "\" printed too large\n" << words;
    }
    const std::optional<QRectF> top = page.find(title);
    if (!top)
        return ::testing::AssertionFailure() << "title \"" << title.toStdString() << "\" not whole\n" << words;
    // The box spans all the title's words, so a title wrapped onto a second line grows taller. On
    // a page 595 points high the title must end within the top 119.
    if (top->height() > MaxGlyph || top->bottom() > page.size.height() / 5)
        return ::testing::AssertionFailure() << "title not on one line at the top\n" << words;
    for (const QString &phrase : phrases) {
        const std::optional<QRectF> box = page.find(phrase);
        if (!box) return ::testing::AssertionFailure() << "\"" << phrase.toStdString() << "\" missing\n" << words;
        if (glyphSize(*box) < MinGlyph || glyphSize(*box) > MaxGlyph)
            return ::testing::AssertionFailure()
                   << "\"" << phrase.toStdString() << "\" printed at " << glyphSize(*box) << " pt\n" << words;
    }
    return ::testing::AssertionSuccess();
}

}
