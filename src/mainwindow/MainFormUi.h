#pragma once
// Builds the controls of the main window, each under its own object name.
#include <QStringList>
class QWidget;

namespace MainFormUi {
void build(QWidget *form);
// The twenty boost labels and their displays, in pairs.
const QStringList &boostLabels();
const QStringList &boostDisplays();
}
