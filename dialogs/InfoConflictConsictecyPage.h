#pragma once

// The conflict list of the tasks with a negative balance of a kind assigned directly.
#include "dialogs/BaseInfoConflictPage.h"

class CInfoConflictConsictecyPage : public CBaseInfoConflictPage
{
public:
    CInfoConflictConsictecyPage() : CBaseInfoConflictPage(23165, 21215) { m_typeConflict = 5; }
};
