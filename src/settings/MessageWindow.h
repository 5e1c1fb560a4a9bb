#pragma once
// The message window: the report of the latest long settings operation. Hidden until a
// report shows it; Exit and the close box hide it (Exit also sets bExitPressed).
#include "MessageReport.h"
#include <QPointer>
#include <QWidget>
class QPlainTextEdit;
class QPushButton;
class QToolBar;

class TForm3 : public QWidget, public MessageView {
    Q_OBJECT
public:
    // centreOn: the window it opens centred on (the main window).
    explicit TForm3(QWidget *centreOn = nullptr);
    QPlainTextEdit *Memo1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QPushButton *btnExit = nullptr;
    bool bExitPressed = false;

    void btnExitClick();

    // MessageView
    void clearReport() override;
    void setState(MessageState state) override;
    void addLine(const QString &line) override;
    QStringList reportLines() const override;
    void showReport() override { show(); }
    void hideReport() override { hide(); }
    bool reportShown() const override { return isVisible(); }
    bool exitPressed() const override { return bExitPressed; }
    void setExitPressed(bool on) override { bExitPressed = on; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    QPointer<QWidget> m_centreOn;
    bool m_placed = false;
};

