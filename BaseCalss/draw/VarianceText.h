#pragma once

#include "foundation/ColorHls.h"

#include <QString>

// The text and background of a variance cell with the baseline value b and the current
// value c (efforts in the project's effort unit, costs in whole units). Stateless.
class CVarianceText
{
public:
    // One value when b equals c; otherwise two lines: b and c (0 shown as "-") for the
    // layout's "analysis_view" 0, b and the signed difference c - b for 1; empty for others.
    static QString Format(double b, double c, int nAnalysisView);
    // colorrefBGResourceEmployee when equal, colorrefBGWarning when c is greater,
    // colorrefDifferenz when c is smaller.
    static COLORREF GetBackground(double b, double c);
    // Equal to display precision: sums of volumes differ in their last bits.
    static bool IsSame(double b, double c);
};
