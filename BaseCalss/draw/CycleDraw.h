#pragma once

// Shift cycles of a resource drawn into a row of the resource tables.
#include "foundation/ColorHls.h"
#include "foundation/WinRecords.h"

#include <QPoint>
#include <QtGlobal>

class CConfig;
class CDC;
class CMapPeriods;

// Marks the shift-cycle days of row nRow with a strip along the row's lower edge, a sixth
// of the row high (at least 2 pixels), coloured by the cycle's calendar id so that
// alternating shifts tell apart (20 luminance darker with bDarken). The clip is in model
// units (BaseCalss/draw/CalendarDraw.cpp).
void DrawCyclePeriods(const CMapPeriods& periods, CDC& dc, QPoint pointScroll, const RECT& rectClip,
                      const CConfig& config, int nViewType, qint64 tOrigin, int nRow, bool bDarken);
// The strip colour of a cycle's calendar id.
COLORREF GetCycleColour(int nCalendarId);
