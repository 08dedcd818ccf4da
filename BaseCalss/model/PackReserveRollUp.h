#pragma once

// The earliest starts and latest finishes of a pack and the packs below it, rolled up from
// their tasks as CPack::UpdateTimeFromChildren rolls them up, with every start and finish
// left as it is: a project read back from an undo step has its dates, but no pack has these
// two fields (the archive holds none of them) until they are rolled up again.
class CPack;

void UpdateReserveFromChildren(CPack* pPack);
