#pragma once

// The record pane of the page of materials: cost per unit.
#include "dialogs/ResourceMeteredDialog.h"

class CResourceMaterialDialog : public CResourceMeteredDialog
{
public:
    static constexpr int nTemplateId = 20006;

    explicit CResourceMaterialDialog(CResourcePage* pPage);
};
