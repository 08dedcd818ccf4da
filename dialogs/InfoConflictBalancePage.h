#pragma once

// The conflict list of the tasks with a negative employee or machine balance.
#include "dialogs/BaseInfoConflictPage.h"

class CInfoConflictBalancePage : public CBaseInfoConflictPage
{
public:
    CInfoConflictBalancePage() : CBaseInfoConflictPage(23161, 21211) { m_typeConflict = 4; }
};
