/*
 * Keeps an unfinished frame in m_frame and m_open between feed() calls, so a frame may arrive in
 * pieces; reset() drops it.
 */
#include "FrameCutter.h"

void FrameCutter::reset()
{
    m_frame.clear();
    m_open = false;
}

void FrameCutter::feed(QByteArrayView bytes, QList<QByteArray> &out)
{
    for (char c : bytes) {
        if (c == '<') {
            m_frame.clear();
            m_open = true;
        } else if (!m_open) {
            continue;
        } else if (c == '>') {
            out.append(m_frame);
            m_frame.clear();
            m_open = false;
        } else if (c == '\r' || c == '\n') {
            continue;
        } else if (m_frame.size() >= MaxFrame) {
            // A frame of exactly MaxFrame characters still passes; the next one drops it.
            m_frame.clear();
            m_open = false;
        } else {
            m_frame.append(c);
        }
    }
}
