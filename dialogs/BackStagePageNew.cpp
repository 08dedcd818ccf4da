#include "dialogs/BackStagePageNew.h"

#include "foundation/ResourceStrings.h"

CBackStagePageNew::CBackStagePageNew(QWidget* pParent) : CBackStagePageCommand(pParent) {}

CBackStagePageNew::~CBackStagePageNew() = default;

bool CBackStagePageNew::OnInitDialog()
{
    CBackStagePageCommand::OnInitDialog();
    SetImages(15220, 3);
    return true;
}

void CBackStagePageNew::FillItems(const SState& state)
{
    const QString strNote = ServerNote(state);
    AddCaption(LoadResourceString(28021));
    AddItem(28022, 28023, 0, 57600, true);
    AddItem(28024, 28025, 1, 11283, true);
    AddItem(FormatWithKind(28026, state), FormatWithKind(28027, state) + strNote, 2, 11440, state.bServerPool);
    AddItem(28028, 28029, 3, 11086, true);
    AddItem(28030, 28031, 4, 11501, state.bServerPool);
}
