#pragma once

// Shift cycles of a resource drawn into a row of the resource tables.
#include "foundation/ColorHls.h"
#include "foundation/WinRecords.h"

#include <QPoint>
#include <QtGlobal>

class CConfig;
class CDC;
class CMapPeriods;
class CResourceReference;

// Marks the shift-cycle days of row nRow with a strip along the row's lower edge, a sixth
// of the row high (at least 2 pixels), in the colour the pool gives the cycle's calendar
// (20 luminance darker with bDarken). The strip leaves the row's own colour, its weekends and
// its load texts in sight. The clip is in model units (BaseCalss/draw/CalendarDraw.cpp).
void DrawCyclePeriods(const CMapPeriods& periods, CResourceReference& pool, CDC& dc, QPoint pointScroll,
                      const RECT& rectClip, const CConfig& config, int nViewType, qint64 tOrigin, int nRow,
                      bool bDarken);
// The colour of a calendar of the pool ("rgb_color", white when it has none).
COLORREF GetCycleColour(CResourceReference& pool, int nCalendarId);
