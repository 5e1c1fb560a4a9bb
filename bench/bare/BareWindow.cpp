// One empty QWidget on screen and nothing else: what any Qt widgets program costs. At rest it
// gives the processor time of an idle Qt program; with --first-paint it prints "painted" and the
// milliseconds since main() began at its first paint, and ends.
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>

namespace {
class Window : public QWidget {
public:
    Window(bool endAtFirstPaint, const QElapsedTimer &since) : m_end(endAtFirstPaint), m_since(since) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_end || m_painted)
            return;
        m_painted = true;
        std::printf("painted %lld\n", static_cast<long long>(m_since.elapsed()));
        std::fflush(stdout);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

private:
    bool m_end;
    const QElapsedTimer &m_since;
    bool m_painted = false;
};
}

int main(int argc, char **argv)
{
    QElapsedTimer since;
    since.start();
    QApplication app(argc, argv);
    Window w(app.arguments().contains(QStringLiteral("--first-paint")), since);
    w.resize(640, 480);
    w.show();
    return app.exec();
}
