/*
 * Fills a read-only table with one row per serial port. Showing the dialog runs refresh, which
 * asks the caller's function for extra device paths, hands them to the platform's port query and
 * rebuilds the rows from the answer. No port data is kept outside the table, so it is a snapshot
 * from the last refresh.
 */
#include "SerialPortsWindow.h"
#include "Platform.h"
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// A negative id gives an empty cell; others are padded to at least four hex digits, so 1027
// becomes "0403".
QString hexId(int id)
{
    return id < 0 ? QString() : QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}
}

TSerialPortsWindow::TSerialPortsWindow(std::function<QStringList()> extraPaths, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), m_extraPaths(std::move(extraPaths))
{
    setObjectName(QStringLiteral("SerialPortsWindow"));
    setWindowTitle(QStringLiteral("Serial ports"));
    resize(720, 240);
    PortTable = new QTableWidget(0, 7, this);
    PortTable->setObjectName(QStringLiteral("PortTable"));
    PortTable->setHorizontalHeaderLabels({QStringLiteral("Port"), QStringLiteral("Device"), QStringLiteral("Description"),
                                          QStringLiteral("Manufacturer"), QStringLiteral("Serial number"),
                                          QStringLiteral("Vendor ID"), QStringLiteral("Product ID")});
    PortTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PortTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    PortTable->verticalHeader()->hide();
    PortTable->horizontalHeader()->setStretchLastSection(true);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(PortTable);
}

void TSerialPortsWindow::refresh()
{
    const QList<Platform::SerialPortDetails> ports = Platform::serialPortDetails(m_extraPaths ? m_extraPaths() : QStringList());
    PortTable->setRowCount(int(ports.size()));
    for (int r = 0; r < ports.size(); ++r) {
        const Platform::SerialPortDetails &p = ports[r];
        // The order must match the header labels set in the constructor, and the number of cells
        // the 7 in the loop.
        const QString cells[] = {p.name, p.location, p.description, p.manufacturer, p.serialNumber, hexId(p.vendorId),
                                 hexId(p.productId)};
        // setItem takes ownership of the new item and deletes the one it replaces.
        for (int c = 0; c < 7; ++c)
            PortTable->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    PortTable->resizeColumnsToContents();
}

void TSerialPortsWindow::showEvent(QShowEvent *e)
{
    refresh();
    QDialog::showEvent(e);
}
