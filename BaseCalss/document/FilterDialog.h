#pragma once

// The filter dialog as the filter command sees it: filled with the project, the view pack,
// the time window, the text and a copy of the current view filter; on OK the edited values.
// The window side registers its dialog (SetFilterDialog); tests register one that answers.
// Without one the command takes the dialog as cancelled.
#include "BaseCalss/pool/ResourceFilter.h"

#include <QString>
#include <QtGlobal>

class CPack;

struct SFilterDialogData {
    CPack* pMainPack = nullptr;
    CPack* pPack = nullptr;
    qint64 timeStart = 0;
    qint64 timeFinish = 0;
    QString strText;
    CResourceFilter filter;
};

class CFilterDialog
{
public:
    virtual ~CFilterDialog() = default;
    // Modal for the effective view type; true on OK with data holding the edited values.
    virtual bool Edit(int nViewType, SFilterDialogData& data) = 0;
};

CFilterDialog* GetFilterDialog();
// Registers the dialog; returns the one registered before.
CFilterDialog* SetFilterDialog(CFilterDialog* pDialog);
