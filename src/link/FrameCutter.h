#pragma once
// Cuts the received byte stream into frames (the text between "<" and ">").
// "<" opens a frame (and drops an unfinished one), ">" closes it, CR and LF are dropped,
// bytes outside a frame and a ">" with no open frame are ignored, and a frame that grows past
// MaxFrame characters is dropped together with every byte up to the next "<".
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <cstring>

class FrameCutter {
public:
    static constexpr int MaxFrame = 1900;

    // Feeds bytes; each complete frame goes to frame(view), in order. The view is valid only
    // during the call; cutting allocates nothing.
    template <class F> void feed(QByteArrayView bytes, F &&frame);
    // Feeds bytes; complete frames are appended to out, in order.
    void feed(QByteArrayView bytes, QList<QByteArray> &out)
    {
        feed(bytes, [&out](QByteArrayView f) { out.append(f.toByteArray()); });
    }
    void reset()
    {
        m_len = 0;
        m_open = false;
    }

private:
    char m_frame[MaxFrame];
    int m_len = 0;
    bool m_open = false;
};

template <class F> void FrameCutter::feed(QByteArrayView bytes, F &&frame)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p < end) {
        if (!m_open) {   // outside a frame only "<" counts
            p = static_cast<const char *>(std::memchr(p, '<', size_t(end - p)));
            if (!p)
                return;
            ++p;
            m_len = 0;
            m_open = true;
            continue;
        }
        const char *q = p;   // a run of frame text
        while (q < end && *q != '<' && *q != '>' && *q != '\r' && *q != '\n')
            ++q;
        if (q - p > MaxFrame - m_len) {   // the frame grows past its limit: dropped
            m_len = 0;
            m_open = false;
            p = q;
            continue;
        }
        std::memcpy(m_frame + m_len, p, size_t(q - p));
        m_len += int(q - p);
        if (q == end)
            return;
        if (*q == '<') {
            m_len = 0;
        } else if (*q == '>') {
            m_open = false;
            frame(QByteArrayView(m_frame, m_len));
            m_len = 0;
        }
        p = q + 1;
    }
}