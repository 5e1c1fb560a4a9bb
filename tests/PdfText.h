#pragma once
// Reads a PDF back as words with their boxes (poppler's pdftotext -bbox), and checks that a
// printed chart reads well on paper.
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace TestSupport {

struct PdfWord {
    QString text;
    QRectF box;   // in points, origin at the top left of the page
};

struct PdfPage {
    QSizeF size;   // in points
    std::vector<PdfWord> words;
    // The box around the words of a phrase, read one after the other; none when absent.
    std::optional<QRectF> find(const QString &phrase) const;
};

// The pages of a PDF file; none when it cannot be read (pdftotext missing, not a PDF).
std::vector<PdfPage> readPdf(const QString &path);

// Size of the glyphs of a word or phrase of two characters or more: the short side of its box,
// which is the line height for upright and for turned text alike.
double glyphSize(const QRectF &box);

// A printed chart reads well: one landscape page; every word on the page and no glyph larger
// than ordinary print; the title whole on one line in the top part of the page; each of the
// phrases (axis titles and labels, legend names) present in an ordinary size.
::testing::AssertionResult readableChart(const QString &pdf, const QString &title, const QStringList &phrases);

}
