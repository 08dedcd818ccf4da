#include "dialogs/BackStagePageImport.h"

#include "foundation/ResourceStrings.h"

CBackStagePageImport::CBackStagePageImport(QWidget* pParent) : CBackStagePageCommand(pParent) {}

CBackStagePageImport::~CBackStagePageImport() = default;

bool CBackStagePageImport::OnInitDialog()
{
    CBackStagePageCommand::OnInitDialog();
    SetImages(15223, 5);
    return true;
}

void CBackStagePageImport::FillItems(const SState& state)
{
    AddCaption(LoadResourceString(28245));
    AddItem(28246, 28247, 0, 11287, true);
    AddItem(28250, 28255, 1, 11297, true);
    AddItem(28260, 28262, 2, 11288, true);
    if (state.nLanguage == nLanguageGerman)
        AddItem(28264, 28265, 3, 11289, true);
    else if (state.nLanguage == nLanguageRussian)
        AddItem(28267, 28268, 3, 11290, true);
}
