#pragma once
// The communication box: port and line settings, open and close, link lamp and text, and the
// traffic and information memos. Thin: it forwards to LinkController and shows its state.
#include <QDialog>

class LinkController;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TRS232 : public QDialog {
    Q_OBJECT
public:
    explicit TRS232(LinkController &link, QWidget *parent = nullptr);

    QComboBox *dspComport = nullptr;
    QComboBox *dspBaudrate = nullptr;
    QComboBox *dspParity = nullptr;
    QComboBox *dspDatabits = nullptr;
    QComboBox *dspStopBits = nullptr;
    QLineEdit *comEdit = nullptr;
    QFrame *ComStatus = nullptr;
    QPushButton *OpenRelaisBoxCommunictionPort = nullptr;
    QPushButton *CloseRelaisBoxCommunictionPort = nullptr;
    QPlainTextEdit *ComMemo = nullptr;
    QPlainTextEdit *MessageMemo = nullptr;   // instruction texts; lies over the traffic memo
    QPlainTextEdit *ComInfo = nullptr;
    QCheckBox *CheckBox1 = nullptr;   // the poll switch, mirrored with the main window's


    // "Open Com": opens the port named in dspComport with the box's line settings.
    void OpenRelaisBoxCommunictionPortClick();
    // "Close com".
    void CloseRelaisBoxCommunictionPortClick();
    // Refills dspComport with the machine's serial ports (and the given device paths).
    void FillComportList(const QStringList &extraPaths = {});

    // The poll switch changed here: the link's switch takes this state.
    void CheckBox1Click();

private:
    void showPollSwitch(bool on);
    void setLinkText(const QString &text, quint32 colour);
    void setLamp(quint32 colour);

    LinkController &m_link;
};
