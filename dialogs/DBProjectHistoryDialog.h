#pragma once

// The saved versions of a server project in the server's order, read-only: number, time of saving,
// user and notes. The caller fills m_pXMLDocument (its document element holds one element
// "version" per version, as CApiClient::GetProjectHistory writes them) before the dialog runs.
#include "controls/VelmoraxDialog.h"

#include "foundation/XmlDocument.h"

class QTreeWidget;

class CDBProjectHistoryDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20144;
    enum { IDC_VERSIONS = 17630 };
    enum { nColumnVersion, nColumnSaved, nColumnUser, nColumnNotes, nColumnCount };

    explicit CDBProjectHistoryDialog(QWidget* pParent = nullptr);
    ~CDBProjectHistoryDialog() override;

    CXmlDocument m_pXMLDocument = CXmlDocument::Create();

    QTreeWidget* GetVersions() const { return m_pVersions; }

protected:
    bool OnInitDialog() override;

private:
    QTreeWidget* m_pVersions = nullptr;
};
