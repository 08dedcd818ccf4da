#pragma once

// Base of the panel pages on which pool resources of one kind (TYPERESOURCE 0-5) are
// attached to the edited object. Side by side the page shows an optional private list (the
// roles the object asks for, each with its open balance; ticked roles restrict the search),
// the enabled list (the pool resources of the kind that match the start filter and the role
// and team restrictions) and the selected list (what the object has, filled by the family).
//
// The enabled list's rows live in a program-wide cache per family and kind
// (CEnabledListCache): a page searches the pool again only when the cache is empty, when the
// start filter, a ticked role or the team filter changes (kinds 2 and 5 compare the filter
// suffix on every load) or after the pool was reloaded. Typing in the start filter reloads
// 500 ms after the last change.
#include "dialogs/BasePage.h"

#include <QString>
#include <QStringList>

class CEnabledListCache;
class CPack;
class CIconEditListCtrlExt;
class CImageList;
class CResourceFilter;
class CResourceReference;
class CVelmoraxComboBox;
class CVelmoraxListCtrlExt;
class CXmlNode;
class QTimer;

class CBaseResourcePage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20111;
    static constexpr unsigned nImagesId = 15204;
    static constexpr int nFilterTimer = 1;
    static constexpr int nStretchTimer = 102;
    static constexpr int nFilterDelayMs = 500;
    static constexpr int nStretchDelayMs = 50;
    static constexpr int nFilterHistoryMax = 10;
    // Notifications of the private list: a click on the image of an unticked or ticked row.
    static constexpr int nNotifySetIconTrue = 1134;
    static constexpr int nNotifySetIconFalse = 1135;
    enum {
        IDC_START_FILTER = 15500,
        IDC_PRIVATE = 17279,
        IDC_ENABLE = 17220,
        IDC_SELECTED = 17260,
        IDC_TEAM_FILTER = 15449,
        IDC_FOUND = 16991,
        IDC_SELECTED_CAPTION = 19120,
        IDC_FILTER_LABEL = 18830,
        IDC_REFERENCE = 15255,
    };

    CBaseResourcePage(int nTemplateId, unsigned nCaptionId, unsigned nSelectedCaptionId, int nHelpId);
    CBaseResourcePage(unsigned nCaptionId, unsigned nSelectedCaptionId, int nHelpId);
    ~CBaseResourcePage() override;

    int GetTypeResource() const override { return m_typeResource; }
    void SetTypeResource(int nType) { m_typeResource = nType; }
    int GetLastId() const override { return m_nLastId; }
    void Load() override;
    // Ends an open cell edit of the selected list, keeping its value.
    bool Save() override;
    void Activate() override {}
    // Clearing the created flag stands for the window going away: the list layouts are kept.
    void SetCreated(bool bCreated) override;
    bool OnSetActive() override;

    virtual int GetTypeResourcePrivate() const { return 6; }
    virtual QString GetBalance(int nId);
    virtual QString GetFilterSuffix();
    virtual void ReloadItemsPrivate() {}
    virtual void UpdateItemsPrivate();
    virtual int GetEnableStretchColumn() const { return -1; }
    virtual int GetSelectedStretchColumn() const { return -1; }
    virtual int GetPrivateStretchColumn() const { return -1; }
    virtual void ReloadItemsEnable();
    virtual void UpdateItemsEnable() {}
    // The family's enabled-list cache of the page's kind.
    virtual CEnabledListCache* GetEnableCache() const = 0;
    // The column widths and visibilities of the page's three lists (0 enabled, 1 selected,
    // 2 private), kept in the settings of the page's family and kind.
    virtual QString& LayoutSetting(bool bWidths, int nList) const = 0;
    QString GetEnableColumnWidths() const { return LayoutSetting(true, 0); }
    void SetEnableColumnWidths(const QString& strText) { LayoutSetting(true, 0) = strText; }
    QString GetSelectedColumnWidths() const { return LayoutSetting(true, 1); }
    void SetSelectedColumnWidths(const QString& strText) { LayoutSetting(true, 1) = strText; }
    QString GetPrivateColumnWidths() const { return LayoutSetting(true, 2); }
    void SetPrivateColumnWidths(const QString& strText) { LayoutSetting(true, 2) = strText; }
    QString GetEnableColumnVisibles() const { return LayoutSetting(false, 0); }
    void SetEnableColumnVisibles(const QString& strText) { LayoutSetting(false, 0) = strText; }
    QString GetSelectedColumnVisibles() const { return LayoutSetting(false, 1); }
    void SetSelectedColumnVisibles(const QString& strText) { LayoutSetting(false, 1) = strText; }
    QString GetPrivateColumnVisibles() const { return LayoutSetting(false, 2); }
    void SetPrivateColumnVisibles(const QString& strText) { LayoutSetting(false, 2) = strText; }
    virtual QStringList& GetFilterHistory() = 0;
    virtual bool CanAddItem(int nId) = 0;
    virtual void AddColumns() = 0;
    virtual void ReloadItemsSelected() = 0;
    virtual void UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter& filter,
                                  const CXmlNode& node) = 0;

    CVelmoraxListCtrlExt* GetEnableList() const;
    CIconEditListCtrlExt* GetPrivateList() const { return m_pListPrivate; }
    CIconEditListCtrlExt* GetSelectedList() const { return m_pListSelected; }
    CVelmoraxComboBox* GetStartFilterCombo() const { return m_pComboStartFilter; }
    const QString& GetStartFilter() const { return m_strStartFilter; }
    int GetFound() const { return m_nFound; }
    // How often the enabled list was searched anew since the page was made.
    int GetEnableReloadCount() const { return m_nEnableReloads; }

    // The handlers of the page's controls.
    void OnStartFilterChange();
    void OnStartFilterSelect(int nIndex);
    void OnStartFilterKillfocus();
    void OnChangeTeamFilter();
    void OnPrivateSetIconTrue();
    void OnPrivateSetIconFalse();
    void OnEnableItemchanged();
    void OnSelectedItemchanged();
    void OnTimer(int nId);
    // Inserts the combo text at the head of the kind's history (see the class comment).
    void AddFilter();
    void StretchColumns();
    // Once the page window has stretched its columns: again, for rows that came or went.
    void RefitStretchColumns();

    // The resource id of a row: the first word of its first cell with the group dots removed.
    static int GetRowId(const CVelmoraxListCtrlExt& list, int nRow);
    // Whether the private row is ticked (its first value, also its image).
    bool IsPrivateTicked(int nRow) const;
    void SetPrivateTicked(int nRow, bool bTicked);

protected:
    bool OnInitDialog() override;
    bool OnListNotify(int nCtrlId, int nCode) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    // Control values into the members (bSave) or back.
    virtual void DoDataExchange(bool bSave);
    // The working copy, the live element and the main pack of the panel.
    CPack* GetMainPack() const;
    // Brings the page's list in line with the cache, when it shows other rows.
    void ShowCachedRows();

    int m_nLastId = 0;
    int m_typeResource = 6;
    QString m_strStartFilter;
    QString m_strFilterSuffix;
    int m_nFound = 0;
    CVelmoraxComboBox* m_pComboStartFilter = nullptr;
    CIconEditListCtrlExt* m_pListPrivate = nullptr;
    CIconEditListCtrlExt* m_pListSelected = nullptr;
    // Found once per window: the row fillers ask for it for every row.
    CVelmoraxListCtrlExt* m_pListEnable = nullptr;
    int m_bTeamFilter = 0;
    unsigned m_nSelectedCaption = 0;
    bool m_bStretched = false;

private:
    void Connect();
    void ApplyLayouts();
    void StoreLayouts();
    void FitStretchColumns();

    CImageList* m_pImages = nullptr;
    QTimer* m_pFilterTimer = nullptr;
    QTimer* m_pStretchTimer = nullptr;
    quint64 m_nShownStamp = 0;
    int m_nEnableReloads = 0;
    bool m_bConnected = false;
};
