#pragma once

// Base of the period editors and the record picker: a dialog with a headline (16460) and
// a year calendar of four rows of three months created over the placeholder 17320. It
// keeps each editor's column widths and window placement between uses.
#include "controls/VelmoraxDialog.h"

#include <QDate>
#include <QString>

using COLORREF = quint32;

class CFPSMiniCalendarCtrl;
class CVelmoraxListCtrlExt;

class CCustomDialog : public CVelmoraxDialog
{
public:
    enum {
        IDC_HEADLINE = 16460,
        IDC_LABEL = 19290,
        IDC_PLACEHOLDER = 17320,
        IDC_CALENDAR = 17350,
        IDC_HELP = 15239,
    };

    CCustomDialog(int nTemplateId, int nHelpId);
    ~CCustomDialog() override;

    QString m_strHeadline;

    // Creates the year calendar over the placeholder: January to December of nYear (the
    // calendar's own year outside 100..9999), one day or ranges by bMultiSel.
    bool InitCalendar(CFPSMiniCalendarCtrl*& pCalendar, int nYear, bool bMultiSel);
    // The current year in model time.
    static int CurrentYear();
    // The selection of the calendar as model days (00:00); false when it is not complete.
    // The selection is cleared either way.
    static bool TakeSelection(CFPSMiniCalendarCtrl* pCalendar, qint64& tS, qint64& tT);
    // The year the calendar shows.
    static int ShownYear(const CFPSMiniCalendarCtrl* pCalendar);

protected:
    // Texts to controls (bSave false) or back (true).
    virtual void DoDataExchange(bool bSave);
    void SetItemText(int nId, const QString& strText) const;
    QString GetItemText(int nId) const;
    // Anchors, then the stored placement and column widths of the editor.
    void InitLayout(CVelmoraxListCtrlExt* pList, const QString& strPlacement, const QString& strWidths);
    // Stores the placement and the column widths into the editor's two settings.
    void StoreLayout(CVelmoraxListCtrlExt* pList, QString& strPlacement, QString& strWidths);
    bool event(QEvent* pEvent) override;
    // The calendar's notifications.
    virtual void OnCalendarClick() {}
    virtual void OnCalendarDblClick() {}
    // The list's end-of-edit notification.
    virtual void OnListChange() {}
    // The editor's list control id.
    virtual int GetListId() const { return 0; }
    void done(int nResult) override;
    virtual void OnDestroy() {}

private:
    bool m_bDestroyed = false;
};
