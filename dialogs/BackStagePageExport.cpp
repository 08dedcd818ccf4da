#include "dialogs/BackStagePageExport.h"

#include "foundation/ResourceStrings.h"

CBackStagePageExport::CBackStagePageExport(QWidget* pParent) : CBackStagePageCommand(pParent) {}

CBackStagePageExport::~CBackStagePageExport() = default;

bool CBackStagePageExport::HasExcelTable(int nViewType)
{
    switch (nViewType) {
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 13:
    case 14:
        return true;
    default:
        return false;
    }
}

bool CBackStagePageExport::OnInitDialog()
{
    CBackStagePageCommand::OnInitDialog();
    SetImages(15224, 5);
    return true;
}

void CBackStagePageExport::FillItems(const SState& state)
{
    AddCaption(LoadResourceString(28270));
    AddItem(28280, 28285, 0, 11292, true);
    AddItem(28307, 28308, 1, 11389, HasExcelTable(state.nViewType));
    AddItem(28300, 28305, 2, 11293, true);
}
