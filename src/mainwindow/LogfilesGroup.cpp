/*
 * Lays out the log settings at fixed pixel positions and gives the controls their object names. It
 * connects no signals itself: TLoggers finds the group by the name GroupBox11 and wires its public
 * members, and TForm1 looks up LogFileListBox by name to set its folder. Changing either name
 * breaks those lookups.
 */
#include "LogfilesGroup.h"
#include "Colors.h"
#include "Controls.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {
template <class T> T *named(T *w, const char *name, int x, int y, int width, int height)
{
    w->setObjectName(QLatin1String(name));
    w->setGeometry(x, y, width, height);
    return w;
}

QLineEdit *caption(QWidget *parent, const char *name, const QString &text, int y)
{
    auto *e = named(new QLineEdit(text, parent), name, 10, y, 455, 22);
    e->setReadOnly(true);
    Ctl::setColor(e, Clr::LightGrey);
    return e;
}
}

TLogfilesGroup::TLogfilesGroup(QWidget *parent) : QGroupBox(QStringLiteral("Logfiles"), parent)
{
    setObjectName(QStringLiteral("GroupBox11"));
    btnOpenLogfile = named(new QPushButton(QStringLiteral("Open"), this), "btnOpenLogfile", 10, 22, 140, 27);
    Button1 = named(new QPushButton(QStringLiteral("read external logfile"), this), "Button1", 167, 22, 140, 27);
    btnBrouwse = named(new QPushButton(QStringLiteral("Browse"), this), "btnBrouwse", 325, 22, 140, 27);
    LogFileListBox = new TFileListBox(QStringLiteral("LogFileListBox"), QStringLiteral("*.xls"), this);
    LogFileListBox->setGeometry(10, 56, 455, 300);
    caption(this, "edtLogfileSettings", QStringLiteral("Logfile settings"), 364);
    LogCheckBox = named(new QCheckBox(QStringLiteral("Log data into file"), this), "LogCheckBox", 10, 392, 300, 22);
    named(new QLabel(QStringLiteral("Log every :"), this), "lblLogEvery", 10, 422, 80, 22);
    Minutes = named(new QSpinBox(this), "Minutes", 95, 420, 90, 24);
    Minutes->setRange(10, 3600);
    Minutes->setSingleStep(10);
    // TForm1 makes its logging timer with 10000 ms, which matches this 10. TLoggers connects to
    // the box only later, so this first value does not reach the timer; change both together.
    Minutes->setValue(10);
    named(new QLabel(QStringLiteral("Seconds"), this), "lblLogSeconds", 192, 422, 80, 22);
    caption(this, "edtCurrentFile", QStringLiteral("Current file "), 456);
    dspLogfile = named(new QLabel(QStringLiteral("none"), this), "dspLogfile", 10, 484, 455, 22);
}
