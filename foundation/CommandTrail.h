#pragma once

#include <cstdint>

// The trail of the last command kinds the document ran, for the crash report: "*" followed
// by ",id" items, oldest first, in a fixed buffer of 1024 UTF-16 units (terminator
// included) that the crash handler can read without allocating. Written only by the
// user-interface thread (the command bracket).
inline constexpr int g_nCommandHistorySize = 1024;
extern char16_t g_szCommandHistory[g_nCommandHistorySize];

// Appends "," and the decimal text of the id. When the trail with the new item and two
// more units would not fit, the first 2 x (item length + 2) units are dropped first, so
// the most recent items stay (the beginning may then be a cut item).
void AddCommandToHistory(int nCommandId);

// The properties panel's kind shown last, as the crash report prints it ("LastDialog"):
// a 16-bit value the panel sets each time it switches its kind.
extern std::uint16_t g_nLastDialog;
void RecordLastDialog(int nKind);
