#pragma once

// The record pane of the page of machine roles: cost per hour.
#include "dialogs/ResourceMeteredDialog.h"

class CResourceMachineRoleDialog : public CResourceMeteredDialog
{
public:
    static constexpr int nTemplateId = 20007;

    explicit CResourceMachineRoleDialog(CResourcePage* pPage);
};
