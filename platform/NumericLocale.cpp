#include "platform/NumericLocale.h"

#include <clocale>

void CNumericLocale::UseDecimalPoint()
{
    std::setlocale(LC_NUMERIC, "C");
}
