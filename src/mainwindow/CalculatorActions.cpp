// The main window's calls that show the calculator and the example graphs.
#include "CalculationForm.h"
#include "GraphExampleForm.h"
#include "MainForm.h"
#include "ProgramWindows.h"

void TForm1::BitBtn4Click()
{
    TCalculationform &calc = m_windows.calculator();
    calc.show();
    calc.move(pos());
    calc.resize(size());
    calc.raise();
    calc.activateWindow();
}

void TForm1::dspVersionInfo2DblClick()
{
    if (state.nUserLevel != UserLevel::Developer) return;
    TGraphExample &graphs = m_windows.graphs();
    graphs.show();
    graphs.Button1Click();
}
