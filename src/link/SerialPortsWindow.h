#pragma once
// "device management": the serial ports with what the system knows of each.
#include <QDialog>
#include <QStringList>
#include <functional>

class QTableWidget;

class TSerialPortsWindow : public QDialog {
    Q_OBJECT
public:
    // extraPaths: device paths to list besides the system's ports (saved or typed ones).
    explicit TSerialPortsWindow(std::function<QStringList()> extraPaths, QWidget *parent = nullptr);

    QTableWidget *PortTable = nullptr;

    // Re-reads the ports into the table (each time the window is shown).
    void refresh();

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::function<QStringList()> m_extraPaths;
};
