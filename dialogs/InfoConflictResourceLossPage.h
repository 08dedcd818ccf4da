#pragma once

// The conflict list of the tasks whose effort compensator is negative (lost resources).
#include "dialogs/BaseInfoConflictPage.h"

class CInfoConflictResourceLossPage : public CBaseInfoConflictPage
{
public:
    CInfoConflictResourceLossPage() : CBaseInfoConflictPage(23163, 21213) { m_typeConflict = 3; }
};
