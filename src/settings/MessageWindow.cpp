/*
 * Shows the progress and result of long settings operations in a window that stays on top, as a
 * text box whose background colour tells the state. The operations reach it through MessageView:
 * they clear it, set the colour, add lines and show it. The text stays in the box while the window
 * is hidden, so a report can be read back without being seen.
 */
#include "MessageWindow.h"
#include "Colors.h"
#include "Controls.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>


// The window has no parent; centreOn serves for placing it and does not own it.
TForm3::TForm3(QWidget *centreOn)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint),
      m_centreOn(centreOn)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Message"));
    setFont(Ctl::arialFont(11));
    setFixedSize(586, 326);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFont(Ctl::arialFont(16));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // 297 for the text and 29 for the tool bar fill the fixed height of 326.
    Memo1->setFixedHeight(297);
    lay->addWidget(Memo1);
    // Needs Memo1, so it must come after its creation.
    setState(MessageState::Busy);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(29);
    btnExit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Exit"), ToolBar1);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setFixedSize(105, 25);
    ToolBar1->addWidget(btnExit);
    lay->addWidget(ToolBar1);
    connect(btnExit, &QPushButton::clicked, this, &TForm3::btnExitClick);
}

void TForm3::btnExitClick()
{
    hide();
    // Polled by the comparison's wait loop, which ends on it.
    bExitPressed = true;
}

void TForm3::clearReport() { Memo1->clear(); }

void TForm3::setState(MessageState state)
{
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Base, bgr(messageColour(state)));
    Memo1->setPalette(p);
}

void TForm3::addLine(const QString &line)
{
    QString text = line;
    // CR LF pairs go first; replacing single CRs first would turn each pair into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Memo1->appendPlainText(text);
}

QStringList TForm3::reportLines() const
{
    const QString t = Memo1->toPlainText();
    // Splitting an empty text would give one empty line instead of none.
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}

void TForm3::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Placed once, so a window the user has moved stays there at the next report.
    if (m_placed || !m_centreOn) return;
    m_placed = true;
    move(m_centreOn->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}
