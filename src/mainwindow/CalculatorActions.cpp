// The main window's calls that show the calculator and the example graphs.
#include "CalculatorWindows.h"
#include "MainForm.h"

void TForm1::BitBtn4Click()
{
    if (!Calculationform) return;
    Calculationform->show();
    Calculationform->move(pos());
    Calculationform->resize(size());
    Calculationform->raise();
    Calculationform->activateWindow();
}

void TForm1::dspVersionInfo2DblClick()
{
    if (state.nUserLevel != UserLevel::Developer || !GraphExample) return;
    GraphExample->show();
    GraphExample->Button1Click();
}
