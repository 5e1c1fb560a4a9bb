#pragma once
// What a chart shows: its series with their points, titles and colours, its titles and axes.
// The windows draw it; the logic fills it.
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

struct ChartSeries {
    QString title;            // the legend text
    quint32 colour = 0;       // 0x00BBGGRR
    bool visible = true;
    QVector<double> values;   // point i lies at x = i
    QStringList labels;       // one label per point (may be empty texts)

    void clear()
    {
        values.clear();
        labels.clear();
    }
    void add(double value, const QString &label = QString())
    {
        values.append(value);
        labels.append(label);
    }
    int count() const { return int(values.size()); }
};

struct ChartData {
    QStringList titleLines;
    QStringList footLines;
    QString bottomTitle;
    QString leftTitle;
    bool legendVisible = true;
    double leftMinimum = 0;
    double leftMaximum = 0;
    bool leftAutoMaximum = false;   // the maximum follows the data
    std::vector<ChartSeries> series;
    int revision = 0;               // raised by every change the window must draw

    void changed() { ++revision; }
};
