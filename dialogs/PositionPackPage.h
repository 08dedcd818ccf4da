#pragma once

// First page of the position sheet: the position names, one row each, and a last "*" row in
// which a typed name makes a new position.
#include "dialogs/PositionPage.h"

class CPositionPackPage : public CPositionPage
{
public:
    static constexpr int nTemplateId = 20447;
    static constexpr int nHelpId = 21700;

    explicit CPositionPackPage(CPositionSheet* pSheet);

    bool OnSetActive() override;
    void ReloadItems();

protected:
    void OnListChange() override;
};
