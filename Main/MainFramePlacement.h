#pragma once

// Where the main window opens when no placement is stored (MainFrmLayout.cpp).
#include <QRect>

class QWidget;

// Nine tenths of the work area each way (rounded down), centred in it; empty for an empty
// work area.
QRect GetDefaultMainFramePlacement(const QRect& rectWork);
// Puts the window at that rectangle of its screen's work area; nothing without a screen. A
// window manager then maximises it; without one the window stays there instead of at its
// small size hint.
void ApplyDefaultMainFramePlacement(QWidget* pWindow);
