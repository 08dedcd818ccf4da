#pragma once

// The project's resource colours: one row per resource the project uses, the coloured ones
// first in the stored order (a task without a colour of its own takes the colour of the
// first entry whose resource it uses), then the others by kind and name. Save keeps the
// coloured rows in list order.
#include "dialogs/BasePage.h"
#include "foundation/ColorHls.h"

#include <QList>

#include <array>

class CResourceReference;

class CColorPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20452;
    static constexpr int nHelpId = 21274;
    static constexpr COLORREF colorNone = 0xFFFFFF;
    static constexpr int nColorColumn = 5;
    enum {
        IDC_LIST = 17230,
        IDC_RESET = 15281,
        IDC_AUTOMATIC = 15251,
        IDC_UP = 15297,
        IDC_DOWN = 15298,
    };

    CColorPage();
    ~CColorPage() override;

    void Load() override;
    bool Save() override;
    void AddColumns();
    void AddResurce(int nKind, int nId, COLORREF colour, CResourceReference* pPool);
    void OnListResourceSelect();
    void OnResourceReset();
    void OnResourceAutomatic();
    void OnResourceUp();
    void OnResourceDown();
    // The colour dialog's choice as the page keeps it: hue and saturation, luminance 180.
    static COLORREF ChosenColor(COLORREF colour);
    // The colour chooser of a row (the custom editor of the colour column).
    void ChooseColor(int nRow);
    // (kind, id, colour) of every row, in list order.
    QList<std::array<int, 3>> GetRows() const;
    COLORREF GetRowColor(int nRow) const;
    void SetRowColor(int nRow, COLORREF colour);

protected:
    bool OnInitDialog() override;
    bool OnListNotify(int nCtrlId, int nCode) override;

private:
    void MoveSelected(int nStep);
    static void CellColour(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                           void* pContext);
    static void CustomEdit(QString& strText, int nRow, int nColumn, void* pContext);

    bool m_bConnected = false;
    // Kind, id and colour of each row since the last load; a row's item data is its index.
    QList<std::array<int, 3>> m_rows;
};
