#include "dialogs/BackStagePageReferenceGlobal.h"

#include "foundation/ResourceStrings.h"

CBackStagePageReferenceGlobal::CBackStagePageReferenceGlobal(QWidget* pParent) : CBackStagePageCommand(pParent) {}

CBackStagePageReferenceGlobal::~CBackStagePageReferenceGlobal() = default;

bool CBackStagePageReferenceGlobal::OnInitDialog()
{
    CBackStagePageCommand::OnInitDialog();
    SetImages(15226, 5);
    return true;
}

void CBackStagePageReferenceGlobal::FillItems(const SState& state)
{
    const QString strNote = ServerNote(state);
    if (!state.bHosted) {
        AddCaption(LoadResourceString(28231));
        AddItem(28234, 28235, 0, 11295, true);
        AddItem(28232, 28233, 1, 11296, true);
    }
    AddCaption(ServerKind(state));
    AddItem(LoadResourceString(28237), FormatWithKind(28238, state), 2, 11510, true);
    AddItem(LoadResourceString(28239), FormatWithKind(28240, state) + strNote, 3, 11511, state.bServerPool);
    AddItem(LoadResourceString(28241), FormatWithKind(28242, state) + strNote, 4, 11512, state.bServerPool);
}
