#pragma once

// ARPS estimate import: sections become sub-packs, work items tasks with quantity, time per
// unit, effort and (with the cost option) cost; the machines and materials of each item
// become assignments of pool records, new records going into the project's own pool copy.
#include "BaseCalss/formats/ArpsRecord.h"

class CPack;

// Fills the main pack from the file's lines. Only resources whose code the map holds are
// imported, with the map's kind; the dialect and the cost option come from g_arpsOptions.
// The application's pool is never changed: the main pack ends with its own pool copy
// (mode 0) holding the records the project uses. Codes and names reach the pool's XPath as
// quoted literals only.
void MapArpsResourcesToPool(CPack* pMain, const CMapArpsKinds& mapKinds, const QStringList& lines);
