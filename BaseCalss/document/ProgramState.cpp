#include "BaseCalss/document/ProgramState.h"

#include <QDateTime>

bool g_bTestMode = false;
int g_nSourceHandOver = -1;
qint64 g_timeTestFixedStart = 0;
double g_dDpiScaleX = 1.0;
double g_dDpiScaleY = 1.0;
quint16 g_nBuildNumber = 0;
quint16 g_nLanguageId = 1033;

qint64 GetNowModelTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.toSecsSinceEpoch() + now.offsetFromUtc();
}

qint64 GetTodayModelTime()
{
    if (g_timeTestFixedStart != 0)
        return g_timeTestFixedStart;
    const qint64 timeNow = GetNowModelTime();
    return timeNow - ((timeNow % 86400) + 86400) % 86400;
}
