#include "dialogs/DialogBeep.h"

#include <QApplication>

void (*g_pfnDialogBeep)() = nullptr;

void DialogBeep()
{
    if (g_pfnDialogBeep)
        g_pfnDialogBeep();
    else
        QApplication::beep();
}
