/*
 * Implements small Qt widgets and the helpers that set and read their colours and texts. The Ctl
 * functions find the kind of widget with qobject_cast, so callers can treat labels, buttons, edits
 * and shapes alike. Most widgets keep their colour in the palette, while TShape keeps its own
 * brush colour and paints from cached pictures. TRadioGroup turns separate radio buttons into one
 * index, and TPicture draws its symbols relative to its size.
 */
#include "Controls.h"
#include "Colors.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabWidget>
#include <QGridLayout>

namespace Ctl {
// Fills three palette roles because widgets differ in the one they paint with: labels and panels
// use Window, edit fields Base and buttons Button.
void setColor(QWidget *w, quint32 c)
{
    // Unchanged: nothing to set or repaint.
    const QColor colour = bgr(c);
    const QPalette &cur = w->palette();
    // isBrushSet asks whether the colour was set on this palette. One that merely matches by
    // inheritance is not enough, as it would change with the parent's palette.
    auto same = [&](QPalette::ColorRole r) { return cur.isBrushSet(QPalette::Active, r) && cur.color(r) == colour; };
    if (w->autoFillBackground() && same(QPalette::Window) && same(QPalette::Base) && same(QPalette::Button)) {
        // A shape's brush can be changed through setBrushColor() without touching the palette, so
        // it is set even when the palette already matches.
        if (auto *s = qobject_cast<TShape *>(w)) s->setBrushColor(c);
        return;
    }
    QPalette p = w->palette();
    p.setColor(QPalette::Window, bgr(c));
    p.setColor(QPalette::Base, bgr(c));
    p.setColor(QPalette::Button, bgr(c));
    w->setPalette(p);
    w->setAutoFillBackground(true);
    if (auto *s = qobject_cast<TShape *>(w))
        s->setBrushColor(c);
}

// A shape answers with its brush, since its palette need not hold the colour it shows. Other
// widgets answer with Window, one of the roles setColor() writes.
quint32 color(const QWidget *w)
{
    if (auto *s = qobject_cast<const TShape *>(w))
        return s->brushColor();
    return toBgr(w->palette().color(QPalette::Window));
}

void setFontColor(QWidget *w, quint32 c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, bgr(c));
    p.setColor(QPalette::Text, bgr(c));
    p.setColor(QPalette::ButtonText, bgr(c));
    w->setPalette(p);
}

quint32 windowColour() { return toBgr(QApplication::palette().color(QPalette::Base)); }

QFont arialFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    if (bold)
        f.setBold(true);   // otherwise the weight is left to the parent's font
    return f;
}

// Handles each kind through its base class, so check boxes and radio buttons count as buttons. Any
// other widget is left unchanged without a message.
void setText(QWidget *w, const QString &t)
{
    if (auto *l = qobject_cast<QLabel *>(w)) l->setText(t);
    else if (auto *b = qobject_cast<QAbstractButton *>(w)) b->setText(t);
    else if (auto *g = qobject_cast<QGroupBox *>(w)) g->setTitle(t);
    else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(t);
        e->setCursorPosition(0);   // program text leaves the caret at the start
    }
    else if (auto *c = qobject_cast<QComboBox *>(w)) {
        // A fixed list can only show its own items: a text that is not among them gives index -1,
        // which clears the choice.
        if (c->isEditable()) c->setEditText(t);
        else c->setCurrentIndex(c->findText(t));
    }
}

void setTabText(QTabWidget *tabs, int index, const QString &text)
{
    if (tabs->tabText(index) != text) tabs->setTabText(index, text);
}

QString text(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w)) return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w)) return b->text();
    if (auto *g = qobject_cast<const QGroupBox *>(w)) return g->title();
    if (auto *e = qobject_cast<const QLineEdit *>(w)) return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(w)) return c->currentText();
    return QString();
}
}

TStaticText::TStaticText(const QString &name, const QString &text, QWidget *parent, quint32 bgr)
    : QLabel(text, parent)
{
    setObjectName(name);
    setFrameShape(QFrame::Box);
    setAlignment(Qt::AlignCenter);
    Ctl::setColor(this, bgr);
}

// Qt delivers a double click as press, release, double click and release, so clicked() is sent on
// both releases, with doubleClicked() between them.
void TStaticText::mouseDoubleClickEvent(QMouseEvent *e)
{
    emit doubleClicked();
    QLabel::mouseDoubleClickEvent(e);
}

void TStaticText::mouseReleaseEvent(QMouseEvent *e)
{
    // Releasing outside the label cancels the click, as with a button. A slot must not delete the
    // label directly, because the base handler still runs on it afterwards.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}

TShape::TShape(const QString &name, QWidget *parent, quint32 brush, Kind kind)
    : QWidget(parent), m_brush(brush), m_kind(kind)
{
    setObjectName(name);
}

void TShape::setBrushColor(quint32 c)
{
    if (c == m_brush) return;
    m_brush = c;
    update();
}

void TShape::paintEvent(QPaintEvent *)
{
    // A shape is drawn once per colour and size and then copied: a lamp blinks between two
    // colours, so two pictures are kept. A circle on a filled parent paints its corners itself,
    // so that the parent is not repainted with it.
    QWidget *under = parentWidget();
    const bool ownCorners = m_kind == Circle && under && under->autoFillBackground();
    // With this attribute Qt does not paint a background first, so every pixel has to be covered
    // here; the fillRect below does that for the corners.
    setAttribute(Qt::WA_OpaquePaintEvent, ownCorners);
    const qreal dpr = devicePixelRatioF();
    Picture *pic = nullptr;
    // Pictures are compared in device pixels, so a move to a screen with another scale draws a new
    // one: 20 by 20 at scale 1.5 needs 30 by 30. The kind is not compared because it is fixed at
    // construction.
    for (Picture &c : m_pictures)
        if (c.colour == m_brush && c.pixmap.size() == size() * dpr && !c.pixmap.isNull()) pic = &c;
    if (!pic) {
        // The two places are filled in turn, so a third colour replaces the older picture.
        pic = &m_pictures[m_nextPicture];
        m_nextPicture = (m_nextPicture + 1) % 2;
        pic->colour = m_brush;
        pic->pixmap = QPixmap(size() * dpr);
        pic->pixmap.setDevicePixelRatio(dpr);
        // Starts transparent so that the area outside a circle or rounded corner lets the
        // background through.
        pic->pixmap.fill(Qt::transparent);
        // This painter ends with the block, so the pixmap is finished before it is copied to the
        // widget.
        QPainter p(&pic->pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(bgr(m_brush));
        // The pen is 1 wide and centred on the outline. Moving the outline in by half a pixel
        // keeps the whole line inside the widget.
        QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_kind == Circle) p.drawEllipse(r);
        else if (m_kind == RoundRect) p.drawRoundedRect(r, 6, 6);
        else p.drawRect(r);
    }
    QPainter p(this);
    if (ownCorners) p.fillRect(rect(), under->palette().color(under->backgroundRole()));
    p.drawPixmap(0, 0, pic->pixmap);
}

TPanel::TPanel(const QString &name, QWidget *parent, quint32 c, bool bevel) : QFrame(parent)
{
    setObjectName(name);
    if (bevel) setFrameShape(QFrame::StyledPanel);
    Ctl::setColor(this, c);
}

// At least one column is forced because setItems() divides by the number. The layout has to exist
// before setItems() is called, which fetches it with an unchecked cast.
TRadioGroup::TRadioGroup(const QString &name, const QString &caption, const QStringList &items, QWidget *parent, int columns)
    : QGroupBox(caption, parent), m_columns(qMax(1, columns))
{
    setObjectName(name);
    auto *lay = new QGridLayout(this);
    lay->setContentsMargins(6, caption.isEmpty() ? 2 : 6, 6, 2);
    lay->setVerticalSpacing(0);
    setItems(items);
}

// Deletes the old buttons at once, so it must not be called directly from a slot of clicked(),
// where the button may still be handling its click.
void TRadioGroup::setItems(const QStringList &items)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    auto *lay = static_cast<QGridLayout *>(layout());
    // Rounds up and fills column by column: five items in two columns make three rows, with items
    // 0 to 2 in the first column and 3 and 4 in the second.
    const int rows = (int(items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        lay->addWidget(b, i % qMax(1, rows), i / qMax(1, rows));
        m_buttons.append(b);
        // QRadioButton::clicked does not fire for setChecked(), so setItemIndex() sends the
        // group's signal itself and it is not sent twice.
        connect(b, &QRadioButton::clicked, this, [this] { emit clicked(); });
    }
}

int TRadioGroup::itemIndex() const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked()) return i;
    return -1;
}

void TRadioGroup::setItemIndex(int index)
{
    // With four items an index of 9 becomes 3. In an empty group every index becomes -1, which
    // equals the current index and ends the call.
    index = qBound(-1, index, int(m_buttons.size()) - 1);
    const int current = itemIndex();
    if (index == current) return;
    if (index < 0) {
        QRadioButton *b = m_buttons[current];
        // An exclusive button that is checked cannot be unchecked directly, so exclusiveness is
        // lifted for that moment. Choosing none sends no signal.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
        return;
    }
    m_buttons[index]->setChecked(true);
    emit clicked();
}

QStringList TRadioGroup::items() const
{
    QStringList l;
    for (auto *b : m_buttons) l << b->text();
    return l;
}

TPicture::TPicture(const QString &name, Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(name);
}

void TPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin of 2 leaves room for the outlines, which are 2 wide and reach 1 beyond the shape.
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    switch (m_kind) {
    case DipSwitch: {
        // A rotary selector showing position 0.
        p.setPen(QPen(Qt::darkGray, 2));
        p.setBrush(QColor(40, 40, 40));
        p.drawRoundedRect(r, 8, 8);
        const QPointF c = r.center();
        const qreal rad = qMin(r.width(), r.height()) * 0.35;
        p.setBrush(QColor(220, 220, 220));
        p.drawEllipse(c, rad, rad);
        p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
        // y grows downwards in Qt, so the negative offset points the marker up, towards the 0.
        p.drawLine(c, c + QPointF(0, -rad * 0.8));
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(int(rad * 0.6));
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(r.left(), r.top(), r.width(), r.height() * 0.15 + 4), Qt::AlignCenter, "0");
        break;
    }
    case RoomSensor:
    case WaterSensor: {
        // A thermometer; room in orange, water in blue.
        const QColor fill = m_kind == RoomSensor ? QColor(240, 130, 30) : QColor(30, 110, 220);
        // In an inner area of 40 by 80 the tube is 10 wide and 60 high, the bulb has radius 10 and
        // is centred 70 down, and the filling runs from 30 to 60.
        const qreal w = r.width() * 0.25;
        QRectF tube(r.center().x() - w / 2, r.top(), w, r.height() * 0.75);
        p.setPen(QPen(Qt::darkGray, 2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(tube, w / 2, w / 2);
        p.setBrush(fill);
        p.drawEllipse(QPointF(tube.center().x(), r.bottom() - w), w, w);
        p.drawRect(QRectF(tube.center().x() - w / 4, tube.center().y(), w / 2, tube.height() / 2));
        break;
    }
    case Activator: {
        // A fan wheel.
        const QPointF c = r.center();
        const qreal rad = qMin(r.width(), r.height()) / 2;
        p.setPen(QPen(Qt::darkGray, 2));
        p.setBrush(QColor(235, 235, 235));
        p.drawEllipse(c, rad, rad);
        p.setBrush(QColor(80, 140, 200));
        // Five blades at 72 degrees fill the circle. Saving and restoring for each blade keeps the
        // shifts and turns from adding up. A blade reaches from 0.08 to 0.92 of the radius, and
        // the hub drawn afterwards covers the inner ends.
        for (int i = 0; i < 5; ++i) {
            p.save();
            p.translate(c);
            p.rotate(i * 72);
            p.drawEllipse(QPointF(0, -rad * 0.5), rad * 0.18, rad * 0.42);
            p.restore();
        }
        p.setBrush(Qt::darkGray);
        p.drawEllipse(c, rad * 0.12, rad * 0.12);
        break;
    }
    case Outputs: {
        // Two screw terminals with wires.
        p.setPen(QPen(Qt::darkGray, 2));
        p.setBrush(QColor(60, 150, 60));
        p.drawRect(r);
        for (int i = 0; i < 2; ++i) {
            const QPointF c(r.left() + r.width() * (0.3 + 0.4 * i), r.center().y());
            p.setBrush(QColor(200, 200, 200));
            p.drawEllipse(c, r.height() * 0.25, r.height() * 0.25);
            p.drawLine(c - QPointF(r.height() * 0.15, 0), c + QPointF(r.height() * 0.15, 0));
        }
        break;
    }
    case Unit: {
        // A room unit: casing, grille and a small display.
        p.setPen(QPen(Qt::darkGray, 2));
        p.setBrush(QColor(245, 245, 245));
        p.drawRoundedRect(r, 10, 10);
        p.setPen(QPen(QColor(150, 150, 150), 2));
        // The grille ends at 35 % of the height above the bottom and the display starts at 28 %,
        // so the two do not overlap.
        for (qreal x = r.left() + 14; x < r.right() - 10; x += 10)
            p.drawLine(QPointF(x, r.top() + 12), QPointF(x, r.bottom() - r.height() * 0.35));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 60, 110));
        p.drawRoundedRect(QRectF(r.right() - r.width() * 0.3, r.bottom() - r.height() * 0.28,
                                 r.width() * 0.22, r.height() * 0.18), 3, 3);
        break;
    }
    }
}

#include <QDir>
TFileListBox::TFileListBox(const QString &name, const QString &mask, QWidget *parent)
    : QListWidget(parent), m_mask(mask)
{
    setObjectName(name);
}

// Reads the folder again even when it is the same one. Until the first call the list stays empty,
// as the constructor only stores the mask.
void TFileListBox::setDirectory(const QString &dir)
{
    m_dir = dir;
    reread();
}

void TFileListBox::reread()
{
    clear();
    // An empty path would make QDir list the current working folder, so the list is left empty
    // instead.
    if (m_dir.isEmpty()) return;
    addItems(QDir(m_dir).entryList({m_mask}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}
