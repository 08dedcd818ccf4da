#include "dialogs/BackStagePageOpen.h"

#include "foundation/ResourceStrings.h"

CBackStagePageOpen::CBackStagePageOpen(QWidget* pParent) : CBackStagePageCommand(pParent) {}

CBackStagePageOpen::~CBackStagePageOpen() = default;

bool CBackStagePageOpen::OnInitDialog()
{
    CBackStagePageCommand::OnInitDialog();
    SetImages(15221, 5);
    return true;
}

void CBackStagePageOpen::FillItems(const SState& state)
{
    const QString strNote = ServerNote(state);
    if (!state.bHosted && !state.bServerPool) {
        AddCaption(LoadResourceString(28034));
        AddItem(28035, 28036, 0, 57601, true);
        AddItem(28040, 28045, 1, 11282, true);
        AddItem(28050, 28055, 2, 11286, true);
        if (state.bLogOn)
            AddItem(28060, 28065, 3, 11314, true);
    }
    AddCaption(ServerKind(state));
    AddItem(LoadResourceString(28080), FormatWithKind(28085, state) + strNote, 4, 11500, state.bServerPool);
    AddItem(LoadResourceString(28090), FormatWithKind(28095, state) + strNote, 5, 11442, state.bServerPool);
    AddItem(LoadResourceString(28100), FormatWithKind(28105, state) + strNote, 6, 11504, state.bServerPool);
    AddItem(LoadResourceString(28107), FormatWithKind(28108, state) + strNote, 7, 11505, state.bServerPool);
    if (!state.bHosted && state.bLogOn) {
        AddItem(LoadResourceString(28110), LoadResourceString(28115) + strNote, 8, 11317, state.bServerPool);
        AddItem(LoadResourceString(28120), LoadResourceString(28125) + strNote, 9, 11318, state.bServerPool);
    }
}
