#include "BaseCalss/draw/VarianceText.h"

#include "foundation/NumberText.h"
#include "foundation/Settings.h"

#include <algorithm>
#include <cmath>

namespace
{
QString ValueOrDash(double dValue)
{
    return dValue == 0 ? QStringLiteral("-") : FormatOneDecimal(dValue);
}
} // namespace

bool CVarianceText::IsSame(double b, double c)
{
    return std::abs(b - c) <= 1e-9 * std::max(1.0, std::abs(b));
}

QString CVarianceText::Format(double b, double c, int nAnalysisView)
{
    if (IsSame(b, c))
        return FormatOneDecimal(b);
    if (nAnalysisView == 0)
        return ValueOrDash(b) + QLatin1Char('\n') + ValueOrDash(c);
    if (nAnalysisView == 1)
        return ValueOrDash(b) + QLatin1Char('\n') + FormatOneDecimal(c - b, true);
    return QString();
}

COLORREF CVarianceText::GetBackground(double b, double c)
{
    if (IsSame(b, c))
        return g_settings.colorrefBGResourceEmployee;
    return c > b ? g_settings.colorrefBGWarning : g_settings.colorrefDifferenz;
}
