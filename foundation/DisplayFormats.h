#pragma once

#include <QStringView>

// The program-wide display formats of dates, times of day and weeks. The start-up may
// fill them from the user's settings through SetDisplayFormats; afterwards they are only
// read, so the forms dd.mm.yy, HH:MM and ww/yyyy are the display texts of the program.
// Each is a buffer of 12 characters, 11 usable, always zero-terminated.
constexpr int DISPLAY_FORMAT_SIZE = 12;

extern char16_t g_szDateFormat[DISPLAY_FORMAT_SIZE]; // "%d.%m.%y"
extern char16_t g_szTimeFormat[DISPLAY_FORMAT_SIZE]; // "%H:%M"
extern char16_t g_szWeekFormat[DISPLAY_FORMAT_SIZE]; // "%n/%yy"

// Copies the given formats into the buffers, cut to 11 characters; an empty text keeps
// the buffer's current format.
void SetDisplayFormats(QStringView strDateFormat, QStringView strTimeFormat, QStringView strWeekFormat);
// Back to the initial formats.
void ResetDisplayFormats();

inline QStringView DateFormat()
{
    return QStringView(g_szDateFormat);
}
inline QStringView TimeFormat()
{
    return QStringView(g_szTimeFormat);
}
inline QStringView WeekFormat()
{
    return QStringView(g_szWeekFormat);
}
