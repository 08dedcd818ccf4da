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

// Fills, in each time-scale step of row nRow, the step's first day that has a shift cycle
// across the row's band, in the colour the pool gives the cycle's calendar (20 luminance
// darker with bDarken); a step shorter than a day is filled as a whole when its day has one.
// It paints before the row's load texts, which stay on top. The clip is in model units
// (BaseCalss/draw/CalendarDraw.cpp).
void DrawCyclePeriods(const CMapPeriods& periods, CResourceReference& pool, CDC& dc, QPoint pointScroll,
                      const RECT& rectClip, const CConfig& config, int nViewType, qint64 tOrigin, int nRow,
                      bool bDarken);
// The colour of a calendar of the pool ("rgb_color", white when it has none).
COLORREF GetCycleColour(CResourceReference& pool, int nCalendarId);
