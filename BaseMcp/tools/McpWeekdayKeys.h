#pragma once

#include <QStringView>

// The weekday keys of the calendar tools' arguments and answers: "sun", "mon", "tue", "wed",
// "thu", "fri" and "sat" for the weekday numbers 1 (Sunday) to 7.
extern const char* const g_pszMcpWeekdayKeys[7];

// The weekday number (1 to 7) of a key; 0 for any other text.
int McpWeekdayOfKey(QStringView strKey);
