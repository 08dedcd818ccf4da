#pragma once

// Base of every page of the properties panel. A page shows and edits the panel's working
// copy: Load fills the controls from it, Save writes them back and may refuse. Loading is
// deferred: the panel marks every page load-pending when the selection changes and the page
// loads when it next becomes active. The page window is built once from its template; when
// the panel adds the page again its created flag is cleared and the page initialises its
// controls anew the next time it shows.
#include "controls/VelmoraxPropertyPage.h"

#include <QStringList>

class CResourceReference;
class CSuperDialog;
class QComboBox;

// Set while the panel removes and adds pages: pages skip Activate and Load meanwhile.
extern bool g_bSwitchingPages;

class CBasePage : public CVelmoraxPropertyPage
{
public:
    CBasePage(int nTemplateId, unsigned nCaptionId = 0, int nHelpId = -1);
    ~CBasePage() override;

    virtual void SetCreated(bool bCreated) { m_bCreated = bCreated; }
    virtual void SetLoadPending(bool bPending) { m_bLoadPending = bPending; }
    virtual void SetSuperDialog(CSuperDialog* pSuperDialog) { m_pSuperDialog = pSuperDialog; }
    virtual bool IsLoadPending() const { return m_bLoadPending; }
    // The resource kind the page edits; 6 for none.
    virtual int GetTypeResource() const { return 6; }
    // The pool record the pool-reference button opens; 0 for none.
    virtual int GetLastId() const { return 0; }
    // Runs each time the page becomes active, before a pending load.
    virtual void Activate() {}
    virtual void Load() {}
    // Writes the controls into the working copy; false keeps the panel from applying.
    virtual bool Save() { return true; }
    // Caption of the pool-reference button 15255 by the project's pool mode.
    virtual void SetReferenceText();
    // Opens the pool editor at the page's kind and record.
    virtual void OnReference();

    bool IsPageCreated() const { return m_bCreated; }
    CSuperDialog* GetSuperDialog() const { return m_pSuperDialog; }
    // Return in a page list applies the panel like its OK button (message 1072).
    void OnReturn();

    // Combo-box fillers shared by the pages and some dialogs; the item data holds the value.
    static void LoadCalendar(QComboBox* pCombo, CResourceReference* pPool, int nCalendarId, bool bInherited,
                             bool bEmpty);
    static void LoadProperty(QComboBox* pCombo, CResourceReference* pPool, int nKind, int nId);
    static void LoadTypeProductivity(QComboBox* pCombo, int nType);
    static void LoadTypeFixed(QComboBox* pCombo, int nTypeFixed);
    static void LoadFilter(QComboBox* pCombo, const QStringList& lstHistory);
    // Selects the entry whose item data is nValue; false when there is none.
    static bool SelectByData(QComboBox* pCombo, qint64 nValue);
    // Item data of the selected entry, 0 without a selection.
    static qint64 GetSelectedData(const QComboBox* pCombo);

    bool OnSetActive() override;

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    // A list notification (WM_COMMAND from a list with code LVEN_*); true when handled.
    virtual bool OnListNotify(int nCtrlId, int nCode);
    // The page's control with that id, of the type asked.
    template <class T> T* Item(int nId) const { return dynamic_cast<T*>(FindItem(nId)); }
    QWidget* FindItem(int nId) const;
    // Whether the keyboard focus is in the control with that id.
    bool HasFocusIn(int nId) const;
    // The pool of the panel's main pack, or null.
    CResourceReference* GetPool() const;
    // The main view of the panel's document takes the message (posted).
    void PostToView(int nMessage, quint64 wParam = 0) const;
    // The panel shows the element whose id the list's selected row holds as its data.
    void GoToSelected(int nListId);

    CSuperDialog* m_pSuperDialog = nullptr;
    bool m_bCreated = false;
    bool m_bLoadPending = false;
    bool m_bValidate = false;
};
