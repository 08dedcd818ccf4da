#pragma once

// The filter command's dialog in the window: runs the view filter dialog over the command's
// data and hands the edited values back on OK.
#include "BaseCalss/document/FilterDialog.h"

class CFilterDialogRunner : public CFilterDialog
{
public:
    bool Edit(int nViewType, SFilterDialogData& data) override;
};
