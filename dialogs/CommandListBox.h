#pragma once

// A command list of the start page: like the backstage's list, but a click closes the start
// screen first when the close flag is set, whatever the item; an item without a command
// then does nothing more and a disabled one beeps.
#include "dialogs/BackStageListBox.h"

class CCommandListBox : public CBackStageListBox
{
public:
    explicit CCommandListBox(QWidget* pParent = nullptr);
    ~CCommandListBox() override;

    void OnClickItem(int nIndex) override;
};
