#include "dialogs/CommandListBox.h"

#include "dialogs/DialogBeep.h"

CCommandListBox::CCommandListBox(QWidget* pParent) : CBackStageListBox(pParent) {}

CCommandListBox::~CCommandListBox() = default;

void CCommandListBox::OnClickItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= count() || IsCaption(nIndex))
        return;
    const int nCommand = GetItemCommand(nIndex);
    const bool bEnabled = IsItemEnabled(nIndex);
    if (m_bCloseOnClick)
        ClosePage();
    if (nCommand == nNoCommand)
        return;
    if (!bEnabled) {
        DialogBeep();
        return;
    }
    SendCommand(nCommand);
}
