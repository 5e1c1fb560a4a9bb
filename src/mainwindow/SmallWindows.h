#pragma once
// The replay's progress window and the time line window (global window objects).
#include "ProgressWindow.h"
#include "TimeLineWindow.h"

extern TProgressForm *ProgressForm;
extern TTimeLine *TimeLine;
