#include "dialogs/DBDocumentDialog.h"

#include "BaseCalss/model/Pack.h"

#include <QLineEdit>
#include <QTreeWidget>

CDBDocumentDialog::CDBDocumentDialog(CArrayDBDocument* pDocuments, CPack* pMainPack, int nProjectId, int nFolderId,
                                     QWidget* pParent)
    : CVelmoraxDialog(nTemplateId, pParent, nHelpId)
{
    SetElement(pDocuments, pMainPack ? pMainPack->GetUUID() : QString(), nProjectId, nFolderId);
}

CDBDocumentDialog::~CDBDocumentDialog() = default;

bool CDBDocumentDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    auto* pList = qobject_cast<QTreeWidget*>(GetDlgItem(IDC_LIST));
    if (!pList)
        return false;
    AttachList(this, pList, qobject_cast<QLineEdit*>(GetDlgItem(IDC_DESCRIPTION)), GetDlgItem(IDC_DELETE));
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    SetAnchor(IDC_ADD, 1, 0, 1, 0);
    SetAnchor(IDC_DELETE, 1, 0, 1, 0);
    SetAnchor(IDC_DESCRIPTION_TEXT, 0, 1, 0, 1);
    SetAnchor(IDC_DESCRIPTION, 0, 1, 1, 1);
    SetAnchor(1, 1, 1, 1, 1);
    SetAnchor(2, 1, 1, 1, 1);
    SetAnchor(kHelpCommandId, 1, 1, 1, 1);
    Load();
    return true;
}

bool CDBDocumentDialog::OnCmdMsg(int nId, int nCode)
{
    switch (nId) {
    case IDC_ADD:
        OnAdd();
        return true;
    case IDC_DELETE:
        OnDelete();
        return true;
    default:
        return CVelmoraxDialog::OnCmdMsg(nId, nCode);
    }
}
