/*
 * Defines the two global window pointers, which start out null.
 */
#include "CalculatorWindows.h"

TCalculationform *Calculationform = nullptr;
TGraphExample *GraphExample = nullptr;
