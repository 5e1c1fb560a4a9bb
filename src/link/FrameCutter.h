#pragma once
// Cuts the received byte stream into frames (the text between "<" and ">").
// "<" opens a frame (and drops an unfinished one), ">" closes it, CR and LF are dropped,
// bytes outside a frame and a ">" with no open frame are ignored, and a frame that grows past
// MaxFrame characters is dropped together with every byte up to the next "<".
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

class FrameCutter {
public:
    static constexpr int MaxFrame = 1900;

    // Feeds bytes; complete frames are appended to out, in order.
    void feed(QByteArrayView bytes, QList<QByteArray> &out);
    void reset();

private:
    QByteArray m_frame;
    bool m_open = false;
};
