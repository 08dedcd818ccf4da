#pragma once

// The conflict list of the late tasks.
#include "dialogs/BaseInfoConflictPage.h"

class CInfoConflictPercentPage : public CBaseInfoConflictPage
{
public:
    CInfoConflictPercentPage() : CBaseInfoConflictPage(23164, 21214) { m_typeConflict = 1; }
};
