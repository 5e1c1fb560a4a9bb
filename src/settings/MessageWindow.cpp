#include "MessageWindow.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Message"));
    resize(586, 326);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    lay->addWidget(Memo1);
    btnExit = new QPushButton(QStringLiteral("Exit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setFixedSize(105, 25);
    lay->addWidget(btnExit);
    connect(btnExit, &QPushButton::clicked, this, [this] {
        hide();
        bExitPressed = true;
    });
}
