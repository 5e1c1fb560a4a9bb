#pragma once
// The "Logfiles" group of the "Settings / logfiles" page: log file list, "Open", "read external
// logfile", "Browse", the logging switch and period, and the current file's name.
#include <QGroupBox>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TFileListBox;

class TLogfilesGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TLogfilesGroup(QWidget *parent);

    QPushButton *btnOpenLogfile = nullptr;   // "Open"
    QPushButton *Button1 = nullptr;          // "read external logfile"
    QPushButton *btnBrouwse = nullptr;       // "Browse"
    TFileListBox *LogFileListBox = nullptr;  // *.xls of the log folder
    QCheckBox *LogCheckBox = nullptr;        // "Log data into file"
    QSpinBox *Minutes = nullptr;             // period in seconds, 10 to 3600, steps of 10
    QLabel *dspLogfile = nullptr;            // name of the current daily file
};
