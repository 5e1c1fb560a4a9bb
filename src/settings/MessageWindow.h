#pragma once
// The message window: the report of the latest long settings operation.
#include <QWidget>
class QPlainTextEdit;
class QPushButton;

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *btnExit = nullptr;
    bool bExitPressed = false;
};

extern TForm3 *Form3;
