/*
 * Builds the splash window from nested widgets of fixed size and paints its pictures in code. The
 * TForm4 constructor stacks a white panel, two SplashArt widgets, a thin bar and two labels, then
 * centres the window without showing it. SplashArt keeps only its kind; paintEvent derives the
 * rest from the widget's current rectangle, so a repaint needs no other stored state.
 */
#include "Splash.h"
#include "Colors.h"
#include "Controls.h"
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {
const char *kHint = "Klik on the image to see the version and to check for nerwer versions available";
}

TForm4::TForm4(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form4"));
    setFixedSize(540, 470);
    Ctl::setColor(this, Clr::White);
    auto *frame = new TPanel(QStringLiteral("Panel1"), this, Clr::White, true);
    frame->setGeometry(10, 10, 520, 450);
    auto *scene = new SplashArt(QStringLiteral("Image1"), SplashArt::Scene, frame);
    scene->setGeometry(12, 2, 496, 446);
    scene->setToolTip(QLatin1String(kHint));
    auto *logo = new SplashArt(QStringLiteral("Image2"), SplashArt::Logo, frame);
    logo->setGeometry(107, 330, 305, 95);
    logo->setToolTip(QLatin1String(kHint));
    auto *bar = new TPanel(QStringLiteral("Panel2"), frame, Clr::MidGrey);
    bar->setGeometry(12, 440, 496, 3);
    // The labels are made after the scene and share its parent, so they stack above it and the sky
    // shows around their letters.
    for (const auto &t : {std::pair{"StaticText1", "HXQ PRO"}, std::pair{"StaticText2", "SOLMARA"}}) {
        auto *l = new QLabel(QLatin1String(t.second), frame);
        l->setObjectName(QLatin1String(t.first));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(30);
        f.setBold(true);
        l->setFont(f);
        Ctl::setFontColor(l, Clr::White);
        l->setAttribute(Qt::WA_TranslucentBackground);
        // Character 10 of the object name is its digit: StaticText1 goes to y 30, StaticText2 to y
        // 70.
        l->setGeometry(40, t.first[10] == '1' ? 30 : 70, 300, 36);
    }
    // Without a primary screen the window is not moved. On a 1920 x 1080 screen at the origin the
    // two centres are (959, 539) and (269, 234), so it moves to (690, 305).
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

SplashArt::SplashArt(const QString &name, Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(name);
}

void SplashArt::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    if (m_kind == Scene) {
        // Evening sky over a room wall with a unit under the window.
        QLinearGradient sky(r.topLeft(), r.bottomLeft());
        sky.setColorAt(0, QColor(16, 48, 96));
        sky.setColorAt(0.6, QColor(60, 120, 180));
        sky.setColorAt(1, QColor(230, 236, 242));
        p.fillRect(r, sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 250, 250, 220));
        // The unit scales with the widget: at 496 x 446 it starts near (89, 187) and measures
        // about 317 x 89, which gives 21 slats in the loop below.
        const QRectF unit(r.width() * 0.18, r.height() * 0.42, r.width() * 0.64, r.height() * 0.2);
        p.drawRoundedRect(unit, 12, 12);
        p.setPen(QPen(QColor(170, 170, 170), 3));
        for (qreal x = unit.left() + 18; x < unit.right() - 18; x += 14)
            p.drawLine(QPointF(x, unit.top() + 12), QPointF(x, unit.bottom() - 12));
        // Warm and cool air drawn as waves.
        for (int i = 0; i < 3; ++i) {
            QPainterPath wave;
            const qreal y = unit.top() - 20 - i * 22;
            wave.moveTo(unit.left() + 20, y);
            // One pass adds a crest and a trough of 20 each and ends where the next pass starts,
            // so the step must stay 40 for an unbroken wave.
            for (qreal x = unit.left() + 20; x < unit.right() - 20; x += 40)
                wave.quadTo(x + 10, y - 10, x + 20, y), wave.quadTo(x + 30, y + 10, x + 40, y);
            p.setPen(QPen(i == 1 ? QColor(120, 200, 255) : QColor(255, 140, 60), 3));
            // The brush of the unit is still set on the first pass; left in place, it would fill
            // the wave.
            p.setBrush(Qt::NoBrush);
            p.drawPath(wave);
        }
    } else {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, QColor(0, 70, 140));
        g.setColorAt(1, QColor(0, 140, 200));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 14, 14);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(38);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("VELMO"));
    }
}
