// One empty QWidget on screen and nothing else: what any Qt widgets program costs. At rest it
// gives the processor time of an idle Qt program; with --first-paint it prints "painted", the
// milliseconds since main() began and the processor time used so far (ms, all threads) once its
// first paint is done, and ends.
//
// With --surfaces it first shows and paints a 540 x 470 window with one line of 30 px bold
// text (a splash's surface), then a 1207 x 683 window with one line of 12 px text: the
// surfaces and the font set-up that a program starting with those two windows cannot avoid,
// whatever widgets it puts on them.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>
#include <cstdio>
#include <ctime>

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
        // Reported once the paint, children included, is done.
        QMetaObject::invokeMethod(this, [this] {
            timespec cpu{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
            std::printf("painted %lld %.3f\n", static_cast<long long>(m_since.elapsed()),
                        double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
            std::fflush(stdout);
            QCoreApplication::quit();
        }, Qt::QueuedConnection);
    }

private:
    bool m_end;
    const QElapsedTimer &m_since;
    bool m_painted = false;
};

QLabel *line(QWidget *parent, const char *text, int pixels, bool bold)
{
    auto *l = new QLabel(QLatin1String(text), parent);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    l->setFont(f);
    l->setGeometry(40, 30, 300, pixels + 6);
    return l;
}
}

int main(int argc, char **argv)
{
    QElapsedTimer since;
    since.start();
    QApplication app(argc, argv);
    const bool surfaces = app.arguments().contains(QStringLiteral("--surfaces"));
    if (surfaces) {
        QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
        splash.setFixedSize(540, 470);
        line(&splash, "HXQ PRO", 30, true);
        splash.show();
        splash.repaint();
        QApplication::processEvents();
    }
    Window w(app.arguments().contains(QStringLiteral("--first-paint")), since);
    if (surfaces) {
        w.resize(1207, 683);
        line(&w, "NONE SELECTED", 12, false);
    } else {
        w.resize(640, 480);
    }
    w.show();
    return app.exec();
}
