#include "dialogs/FilterDialogRunner.h"

#include "dialogs/ViewFilterDialog.h"

bool CFilterDialogRunner::Edit(int nViewType, SFilterDialogData& data)
{
    CViewFilterDialog dialog(nViewType);
    dialog.m_pMainPack = data.pMainPack;
    dialog.m_pPack = data.pPack;
    dialog.m_timeStart = data.timeStart;
    dialog.m_timeFinish = data.timeFinish;
    dialog.m_strFilterText = data.strText;
    dialog.m_filter = data.filter;
    if (dialog.DoModal() != 1)
        return false;
    data.pPack = dialog.m_pPack;
    data.timeStart = dialog.m_timeStart;
    data.timeFinish = dialog.m_timeFinish;
    data.strText = dialog.m_strFilterText;
    data.filter = dialog.m_filter;
    return true;
}
