#include "BaseMcp/tools/McpWeekdayKeys.h"

#include <QLatin1String>

const char* const g_pszMcpWeekdayKeys[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

int McpWeekdayOfKey(QStringView strKey)
{
    for (int n = 0; n < 7; ++n) {
        if (strKey == QLatin1String(g_pszMcpWeekdayKeys[n]))
            return n + 1;
    }
    return 0;
}
