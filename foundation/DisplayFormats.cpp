#include "foundation/DisplayFormats.h"

char16_t g_szDateFormat[DISPLAY_FORMAT_SIZE] = u"%d.%m.%y";
char16_t g_szTimeFormat[DISPLAY_FORMAT_SIZE] = u"%H:%M";
char16_t g_szWeekFormat[DISPLAY_FORMAT_SIZE] = u"%n/%yy";

namespace
{
void CopyFormat(char16_t (&szBuffer)[DISPLAY_FORMAT_SIZE], QStringView strFormat)
{
    if (strFormat.isEmpty())
        return;
    const qsizetype nLength = qMin<qsizetype>(strFormat.size(), DISPLAY_FORMAT_SIZE - 1);
    for (qsizetype i = 0; i < nLength; ++i)
        szBuffer[i] = strFormat[i].unicode();
    szBuffer[nLength] = u'\0';
}
} // namespace

void SetDisplayFormats(QStringView strDateFormat, QStringView strTimeFormat, QStringView strWeekFormat)
{
    CopyFormat(g_szDateFormat, strDateFormat);
    CopyFormat(g_szTimeFormat, strTimeFormat);
    CopyFormat(g_szWeekFormat, strWeekFormat);
}

void ResetDisplayFormats()
{
    SetDisplayFormats(u"%d.%m.%y", u"%H:%M", u"%n/%yy");
}
