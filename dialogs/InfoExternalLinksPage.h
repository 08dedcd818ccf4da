#pragma once

// Every link to an outside document or address written into the notes of the project, its
// subprojects and tasks, listed under the element whose notes hold it. A double click on a
// link opens it; on an element it shows that element on its last page. Read-only.
#include "dialogs/BasePage.h"
#include "foundation/ColorHls.h"

class CInfoExternalLinksPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20305;
    static constexpr int nHelpId = 21277;
    enum { IDC_LIST = 17292 };

    CInfoExternalLinksPage();
    ~CInfoExternalLinksPage() override;

    void Load() override;
    void OnExternalLinksDblClick();
    // The background of a selected element row: the highlight with its luminance lowered by
    // 46, kept within 0 to 160.
    static COLORREF SelectedElementColor(COLORREF colour);

protected:
    bool OnInitDialog() override;
    bool OnListNotify(int nCtrlId, int nCode) override;

private:
    static void CellColour(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                           void* pContext);
};
