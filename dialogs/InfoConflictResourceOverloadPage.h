#pragma once

// The conflict list of the tasks with an overloaded resource.
#include "dialogs/BaseInfoConflictPage.h"

class CInfoConflictResourceOverloadPage : public CBaseInfoConflictPage
{
public:
    CInfoConflictResourceOverloadPage() : CBaseInfoConflictPage(23162, 21212) { m_typeConflict = 2; }
};
