#include "dialogs/BackStagePageSaveAs.h"

#include "foundation/ResourceStrings.h"

CBackStagePageSaveAs::CBackStagePageSaveAs(QWidget* pParent) : CBackStagePageCommand(pParent) {}

CBackStagePageSaveAs::~CBackStagePageSaveAs() = default;

bool CBackStagePageSaveAs::OnInitDialog()
{
    CBackStagePageCommand::OnInitDialog();
    SetImages(15222, 7);
    return true;
}

void CBackStagePageSaveAs::FillItems(const SState& state)
{
    const QString strNote = ServerNote(state);
    if (!state.bHosted) {
        AddCaption(LoadResourceString(28150));
        AddItem(28160, 28165, 0, 57604, !state.bPortfolioOpen);
        AddItem(28170, 28175, 1, 11281, !state.bPortfolioOpen);
    }
    AddCaption(ServerKind(state));
    const bool bServer = state.bServerPool && !state.bPortfolioOpen;
    AddItem(LoadResourceString(28200), FormatWithKind(28205, state) + strNote, 2, 11506, bServer);
    AddItem(LoadResourceString(28210), FormatWithKind(28215, state) + strNote, 3, 11444, bServer);
}
