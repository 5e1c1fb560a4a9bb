#pragma once
// Small window building blocks: coloured static texts, shapes and panels,
// with the colour kept as 0x00BBGGRR so that tests and logic can read it back.
#include "Colors.h"
#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <QList>
#include <QPixmap>

class QTabWidget;

namespace Ctl {
// Background colour of any widget (palette Window, filled).
void setColor(QWidget *w, quint32 bgr);
quint32 color(const QWidget *w);
// Text colour.
void setFontColor(QWidget *w, quint32 bgr);
// The system colour of window backgrounds (edit fields).
quint32 windowColour();
// Arial at a size in pixels, as the windows are laid out; without bold the weight is not set.
QFont arialFont(int pixels, bool bold = false);
// Text of a label, button, group box, check box, line edit or combo box (a line edit's caret
// goes to the start).
void setText(QWidget *w, const QString &text);
QString text(const QWidget *w);
// A tab's text. A tab widget lays itself out and repaints whole for every text it is given, so
// the same text again is not given.
void setTabText(QTabWidget *tabs, int index, const QString &text);
}

// Static text with a filled background and a border, as the displays use.
class TStaticText : public QLabel {
    Q_OBJECT
public:
    TStaticText(const QString &name, const QString &text, QWidget *parent, quint32 bgr = Clr::White);
signals:
    void doubleClicked();
    void clicked();
protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
};

// Rectangle, rounded rectangle or circle filled with a brush colour.
class TShape : public QWidget {
    Q_OBJECT
public:
    enum Kind { Rectangle, RoundRect, Circle };
    TShape(const QString &name, QWidget *parent, quint32 brush, Kind kind = Rectangle);
    void setBrushColor(quint32 bgr);
    quint32 brushColor() const { return m_brush; }
protected:
    void paintEvent(QPaintEvent *) override;
private:
    quint32 m_brush;
    Kind m_kind;
    struct Picture {
        quint32 colour = 0;
        QPixmap pixmap;
    };
    Picture m_pictures[2];
    int m_nextPicture = 0;
};

// Panel: a filled frame.
class TPanel : public QFrame {
    Q_OBJECT
public:
    TPanel(const QString &name, QWidget *parent, quint32 bgr = Clr::White, bool bevel = false);
};

// Radio group: a titled frame of radio buttons in columns, with an item index (-1: none).
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString &name, const QString &caption, const QStringList &items, QWidget *parent, int columns = 1);
    int itemIndex() const;
    // Choosing an item fires clicked() like a click does; -1 (or less) chooses none, an index
    // past the last chooses the last.
    void setItemIndex(int index);
    QStringList items() const;
    int count() const { return int(m_buttons.size()); }
    // New items; none chosen.
    void setItems(const QStringList &items);
signals:
    void clicked();
private:
    QList<QRadioButton *> m_buttons;
    int m_columns;
};

// A picture of our own, drawn with QPainter.
class TPicture : public QWidget {
    Q_OBJECT
public:
    enum Kind { DipSwitch, RoomSensor, WaterSensor, Activator, Outputs, Unit };
    TPicture(const QString &name, Kind kind, QWidget *parent);
protected:
    void paintEvent(QPaintEvent *) override;
private:
    Kind m_kind;
};

#include <QListWidget>
// File list of one folder with a name mask, re-read on request.
class TFileListBox : public QListWidget {
    Q_OBJECT
public:
    TFileListBox(const QString &name, const QString &mask, QWidget *parent);
    void setDirectory(const QString &dir);
    QString directory() const { return m_dir; }
    void reread();
private:
    QString m_dir, m_mask;
};
