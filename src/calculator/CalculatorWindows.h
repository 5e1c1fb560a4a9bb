#pragma once
// The sizing calculator and the example graph windows, created once by the program entry.
#include "CalculationForm.h"
#include "GraphExampleForm.h"

extern TCalculationform *Calculationform;
extern TGraphExample *GraphExample;
