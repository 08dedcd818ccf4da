#pragma once

// The simple beep of a refused step in a dialog (a move past the end, a fixed row). Tests
// put a counter in g_pfnDialogBeep; null plays the system's beep.
extern void (*g_pfnDialogBeep)();

void DialogBeep();
