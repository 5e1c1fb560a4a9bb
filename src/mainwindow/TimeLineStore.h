#pragma once
// Samples of the time line: four histories of 3000 values, entries 0 (oldest shown) to 2880
// (newest). A step shifts every history one place and shows entries 0 to 2879, then stores
// the new sample in 2880, so each sample is drawn by the step after the one that took it.
#include "ConnectionStatus.h"
#include <QDateTime>
#include <QString>
#include <array>

class TimeLineStore {
public:
    static constexpr int Size = 3000;
    static constexpr int Shown = 2880;          // 8 h of 10 s samples
    static constexpr int StepSeconds = 10;
    enum Series { TRoom, TWater, Rpm, TSetpoint, SeriesCount };

    struct Sample {
        float tRoom = 0, tWater = 0, rpm = 0, tSetpoint = 0;
    };

    // Only while the link reads "CONNECTED" or "READINGFILE"; false (nothing moves) otherwise.
    bool step(ConnectionStatus status, const Sample &sample, const QDateTime &now);

    // Value of series s at shown entry i (0 to 2879) as drawn by the last step.
    float value(int s, int i) const { return m_history[size_t(s)][size_t(i)]; }
    const float *series(int s) const { return m_history[size_t(s)].data(); }
    // Clock label of entry i: the time of day (28800 - 10 i) s before the last step.
    QString label(int i) const;
    QDateTime lastStep() const { return m_lastStep; }

private:
    std::array<std::array<float, Size>, SeriesCount> m_history{};
    QDateTime m_lastStep;
};
