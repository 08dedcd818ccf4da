#pragma once

// The view filter: which pool resources, project categories, statuses and customers pass the
// shown view, which pack is shown, an optional period, the filter text and three switches.
// Edits a copy of the view's filter; the caller reads the members back after OK. What is
// active and which kinds are listed follow from the view type.
#include "BaseCalss/pool/ResourceFilter.h"
#include "controls/VelmoraxDialog.h"

#include <QString>

using COLORREF = quint32;

class CIconEditListCtrlExt;
class CImageList;
class CPack;

class CViewFilterDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20040;
    enum {
        IDC_LIST = 17230,
        IDC_PACK = 15570,
        IDC_START_DATE = 16890,
        IDC_START_TIME = 16910,
        IDC_FINISH_DATE = 16380,
        IDC_FINISH_TIME = 16400,
        IDC_TEXT = 17127,
        IDC_TEXT_LABEL = 18835,
        IDC_PERIOD = 15456,
        IDC_HIDE_COMPLETED = 15428,
        IDC_USE_RESOURCE = 15445,
        IDC_PROBLEM_RESOURCE = 15446,
        IDC_HELP = 15239,
    };
    // Item value of the extra-cost row.
    static constexpr int nExtraCostRow = -3;

    // What a view type allows; see the table in the source.
    struct SViewType {
        int nHelpId;
        bool bPackAndDates, bPeriod, bText, bHideCompleted, bUseResource, bProblemResource, bExtraCost, bOneKind;
        quint16 nKinds; // bit k: kind k is listed
    };
    static const SViewType& GetViewType(int nType);

    explicit CViewFilterDialog(int nTypeControl);
    ~CViewFilterDialog() override;

    int m_typeControl;
    CPack* m_pMainPack = nullptr;
    CPack* m_pPack = nullptr;
    CResourceFilter m_filter;
    qint64 m_timeStart = 0;
    qint64 m_timeFinish = 0;
    int m_bPeriod = 0;
    QString m_strFilterText;
    int m_bHideTaskCompleted = 0;
    int m_bUseResource = 0;
    int m_bProblemResource = 0;

    CIconEditListCtrlExt* GetList() const { return m_pList; }

    void LoadItems();
    int AddResource(int nType, int nId, int nSelected);
    int GetParentImage(int nFirst) const;
    void SetStatus(int nRow, int nValue);
    // The id a resource row shows: first word of its first cell without ".".
    int GetRowId(int nRow) const;
    // The highlight colour of a row without indentation, darker when it is the selected row.
    static COLORREF HeaderColor(COLORREF colour, bool bSelected);

    bool OnCmdMsg(int nId, int nCode) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void done(int nResult) override;
    bool event(QEvent* pEvent) override;

private:
    // Controls to members (bSave) or members to controls.
    bool UpdateData(bool bSave);
    // The four date and time fields follow the period box; bByPeriodAlone leaves the view
    // type's "pack and dates" out.
    void EnableDates(bool bByPeriodAlone);
    void OnDestroy();
    static void RowColor(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                         void* pContext);

    CIconEditListCtrlExt* m_pList = nullptr;
    CImageList* m_pImages = nullptr;
    bool m_bDestroyed = false;
};
