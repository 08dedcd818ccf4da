#pragma once

// A read-only list of the pool record of the resource selected in a resource view together
// with the other records of its pool group (the other employments of the person, the other
// machines of the group, ...). The row of the selected resource is highlighted and selected.
// The concrete pages add their columns and cells; the two team pages their own query.
#include "dialogs/BasePage.h"

#include <QString>

using COLORREF = quint32;

class CResourceReference;
class CVelmoraxListCtrlExt;
class CXmlNode;

class CUseResourcePage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20400;
    enum { IDC_LIST = 17230, IDC_REFERENCE = 15255 };

    CUseResourcePage(unsigned nCaptionId, int nHelpId);
    ~CUseResourcePage() override;

    int GetTypeResource() const override { return m_typeResource; }
    int GetLastId() const override;
    void Load() override;
    virtual QString GetColumnWidths() const;
    virtual void SetColumnWidths(const QString& strText);
    // The XPath of the page's pool records.
    virtual QString GetResourceQuery() const;
    virtual void AddColumns() = 0;
    virtual void UpdateItem(int nRow, CResourceReference* pPool, const CXmlNode& node) = 0;

    CVelmoraxListCtrlExt* GetList() const;
    // The highlight of the selected resource's row, darker while that row is selected.
    static COLORREF SelectedShade(COLORREF colourHighlight);

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;
    void OnDestroy();
    int GetResourceId() const;
    // Helpers of the concrete pages' cells.
    void SetCell(int nRow, int nColumn, const QString& strText) const;
    static QString IdText(CResourceReference* pPool, int nKind, const CXmlNode& node);
    static QString CostText(const CXmlNode& node);
    static QString EfficiencyText(const CXmlNode& node);

    static void CellColour(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                           void* pContext);

    int m_typeResource = 6;
};
