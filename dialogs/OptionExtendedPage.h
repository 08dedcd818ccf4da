#pragma once

// The options sheet's extended page: one list of on/off items in four groups (the view
// types the program offers, the pages of the task dialog, of the subproject dialog and the
// conflict items), each with a check icon. It edits a copy of the settings record and
// writes the flags back on OK.
#include "controls/VelmoraxPropertyPage.h"
#include "foundation/Settings.h"

class CIconEditListCtrlExt;
class CImageList;

class COptionExtendedPage : public CVelmoraxPropertyPage
{
public:
    static constexpr int nTemplateId = 20255;
    static constexpr int nHelpId = 21978;
    static constexpr int IDC_BANNER = 19610;
    static constexpr int IDC_LIST = 17303;
    static constexpr unsigned nImagesId = 15204;
    // The notifications of the list: an icon set to true or to false.
    static constexpr int nNotifySetTrue = 0x46E;
    static constexpr int nNotifySetFalse = 0x46F;
    // Icon states of the rows.
    static constexpr int nStateHeader = -1;
    static constexpr int nStateOff = 0;
    static constexpr int nStateOn = 1;
    static constexpr int nStateAlways = 2;

    // One option row of a group: its index (the flag's index) and its text id (0: the view
    // type's name).
    struct SOption {
        int nIndex;
        unsigned nTextId;
    };
    struct SGroup {
        unsigned nHeaderId;
        const SOption* pOptions;
        int nOptions;
        int nAlwaysOn; // the index shown always on; -1 none
    };
    static const SGroup s_arrGroups[4];

    COptionExtendedPage();
    ~COptionExtendedPage() override;

    CIconEditListCtrlExt* GetList() const { return m_pList; }
    // Sets an option row's state and its flag; headers and always-on rows stay as they are.
    virtual void SetItemValue(int nRow, int nValue);
    // The flag array of a group (1-4) in a settings record, and its length.
    static bool* GroupFlags(CSettings& settings, int nGroup, int& nCount);

    void OnListSetIconTrue();
    void OnListSetIconFalse();
    bool OnSetActive() override;
    void OnOK() override;

    CSettings m_settings;

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    CIconEditListCtrlExt* m_pList = nullptr;
    CImageList* m_pImages = nullptr;
};
