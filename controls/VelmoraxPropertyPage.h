#pragma once

#include "controls/Resize.h"

#include <QString>
#include <QWidget>

class CVelmoraxPropertySheet;

// Base of every property page and wizard page: built from its template in the resource
// module when the sheet first shows it, resizable by anchors, with a help string id.
// The sheet drives the page protocol through the virtual handlers below; each has the
// framework's default. Pages belong to their owner (usually the derived sheet), never to
// the sheet that shows them.
class CVelmoraxPropertyPage : public QWidget, public CResize
{
public:
    // OnWizardNext and OnWizardBack: go to the neighbouring page, or stay.
    static constexpr int kNeighbourPage = 0;
    static constexpr int kStay = -1;

    CVelmoraxPropertyPage(int nTemplateId, unsigned nCaptionId = 0, int nHelpId = -1, int nResizeFlags = 1);
    ~CVelmoraxPropertyPage() override;

    // Builds the page from its template and runs OnInitDialog; once only. False when a
    // template present in the module does not load.
    bool Create();
    bool IsCreated() const { return m_bCreated; }
    // Whether the sheet showing the page has shown it once; only such pages apply or cancel.
    bool WasActivated() const { return m_bActivated; }

    virtual int GetHelpId() const { return m_nHelpId; }
    virtual void SetHelpId(int nHelpId) { m_nHelpId = nHelpId; }
    int GetTemplateId() const { return m_nTemplateId; }
    // The tab text: the caption string, else the template's title.
    QString GetCaption() const;

    CVelmoraxPropertySheet* GetSheet() const { return m_pSheet; }
    // Marks the page changed, enabling the sheet's Apply button.
    void SetModified(bool bChanged = true);
    bool IsModified() const { return m_bModified; }

    // The page protocol. OnSetActive: the page is about to show (false refuses it);
    // OnKillActive: it is about to be left or the sheet applied (false keeps it);
    // OnWizardNext/OnWizardBack: kNeighbourPage, kStay, or the template id of the page to
    // go to; OnWizardFinish: false keeps the wizard open; OnApply: false keeps the sheet
    // open (the default calls OnOK); OnQueryCancel: false refuses Cancel.
    virtual bool OnSetActive();
    virtual bool OnKillActive();
    virtual int OnWizardNext();
    virtual int OnWizardBack();
    virtual bool OnWizardFinish();
    virtual bool OnApply();
    virtual void OnOK();
    virtual void OnCancel();
    virtual bool OnQueryCancel();

protected:
    virtual bool OnInitDialog();
    void resizeEvent(QResizeEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

private:
    friend class CVelmoraxPropertySheet;

    int m_nTemplateId;
    unsigned m_nCaptionId;
    int m_nHelpId;
    bool m_bCreated = false;
    bool m_bModified = false;
    bool m_bActivated = false;
    CVelmoraxPropertySheet* m_pSheet = nullptr;
};
