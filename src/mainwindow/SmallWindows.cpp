/*
 * Holds the two global window pointers, null until a window is assigned.
 */
#include "SmallWindows.h"

TProgressForm *ProgressForm = nullptr;
TTimeLine *TimeLine = nullptr;
