#pragma once

// The colour of a resource's shift cycle in the resource tables (CMapPeriods::DrawCycles
// paints the cycle days).
#include "foundation/ColorHls.h"

class CResourceReference;

// The colour of a calendar of the pool ("rgb_color", white when it has none).
COLORREF GetCycleColour(CResourceReference& pool, int nCalendarId);
