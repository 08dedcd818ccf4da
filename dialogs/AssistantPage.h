#pragma once

// Base of the build assistant's pages: the page's intro text and list, the list's stored
// column widths, and the cell-changed notice of its check boxes.
#include "controls/ImageList.h"
#include "controls/VelmoraxPropertyPage.h"

#include <QString>

class CAssistantSession;
class CAssistantSheet;
class CVelmoraxListCtrlExt;

class CAssistantPage : public CVelmoraxPropertyPage
{
public:
    enum { IDC_TEXT = 15700 };
    // The check box images: 0 off, 1 on.
    static constexpr unsigned nCheckImagesId = 15204;
    // The check box column, first in every page's list; its box is centred in it.
    static constexpr int nCheckColumnWidth = 40;

    // pWidths: the setting that keeps the list's column widths.
    CAssistantPage(CAssistantSheet* pSheet, int nTemplateId, unsigned nListId, QString* pWidths);

    CVelmoraxListCtrlExt* GetList() const { return m_list; }
    unsigned GetListId() const { return m_nListId; }
    CAssistantSession* GetSession() const;

    bool OnKillActive() override;
    bool OnWizardFinish() override;
    void OnCancel() override;

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;
    // A check box of the list changed.
    virtual void OnListChange() = 0;
    // Columns defined: applies the stored widths.
    void RestoreColumnWidths();
    void StoreColumnWidths();
    void SetIntroText(const QString& strText);

    CAssistantSheet* m_pAssistantSheet;
    CVelmoraxListCtrlExt* m_list = nullptr;

private:
    unsigned m_nListId;
    QString* m_pWidths;
    CImageList m_images;
};
