/*
 * Sets up a plain window titled with computer and user name, with one centred label as its central
 * widget.
 */
#include "MainWindow.h"
#include "Platform.h"
#include <QLabel>

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Platform::computerName() + QStringLiteral(" - ") + Platform::userName());
    auto *label = new QLabel(QStringLiteral("HXQ PRO"), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(1024, 740);
}
