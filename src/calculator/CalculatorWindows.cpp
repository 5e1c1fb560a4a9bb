#include "CalculatorWindows.h"

TCalculationform *Calculationform = nullptr;
TGraphExample *GraphExample = nullptr;

TCalculationform::TCalculationform(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Calculationform"));
    setWindowTitle(QStringLiteral("Calculation"));
    resize(1207, 683);
}

TGraphExample::TGraphExample(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("GraphExample"));
    setWindowTitle(QStringLiteral("Graph example"));
    resize(1000, 600);
}
