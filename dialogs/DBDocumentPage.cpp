#include "dialogs/DBDocumentPage.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "dialogs/SuperDialog.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTreeWidget>

CDBDocumentPage::CDBDocumentPage() : CBasePage(nTemplateId, 0, -1) {}

CDBDocumentPage::~CDBDocumentPage() = default;

CShape* CDBDocumentPage::Shape() const
{
    if (!m_pSuperDialog)
        return nullptr;
    const int nType = m_pSuperDialog->GetType();
    if (nType == 0)
        return m_pSuperDialog->m_pTaskCopy;
    return nType >= 1 && nType <= 3 ? m_pSuperDialog->m_pPackCopy : nullptr;
}

bool CDBDocumentPage::OnInitDialog()
{
    CTraceScope trace(u"CDBDocumentPage::OnInitDialog");
    CBasePage::OnInitDialog();
    AttachList(this, Item<QTreeWidget>(IDC_LIST), Item<QLineEdit>(IDC_DESCRIPTION), FindItem(IDC_DELETE));
    static const char* const pszConnected = "documentsConnected";
    if (auto* pAdd = Item<QAbstractButton>(IDC_ADD); pAdd && !pAdd->property(pszConnected).toBool()) {
        pAdd->setProperty(pszConnected, true);
        connect(pAdd, &QAbstractButton::clicked, this, [this] { OnAdd(); });
        if (auto* pDelete = Item<QAbstractButton>(IDC_DELETE))
            connect(pDelete, &QAbstractButton::clicked, this, [this] { OnDelete(); });
    }
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    SetAnchor(IDC_ADD, 1, 0, 1, 0);
    SetAnchor(IDC_DELETE, 1, 0, 1, 0);
    SetAnchor(IDC_DESCRIPTION_TEXT, 0, 1, 0, 1);
    SetAnchor(IDC_DESCRIPTION, 0, 1, 1, 1);
    return true;
}

void CDBDocumentPage::Load()
{
    CTraceScope trace(u"CDBDocumentPage::Load");
    m_bLoadPending = false;
    CShape* pShape = Shape();
    const CKalmoroDoc* pDoc = m_pSuperDialog ? m_pSuperDialog->m_pDoc : nullptr;
    // The server project of the element: in a portfolio the project the element belongs to.
    const CShape* pLive = nullptr;
    if (m_pSuperDialog)
        pLive = m_pSuperDialog->GetType() == 0 ? static_cast<const CShape*>(m_pSuperDialog->m_pTask)
                                               : m_pSuperDialog->m_pPack;
    const CPack* pProject = pLive ? pLive->GetProject() : nullptr;
    const int nProjectId = pDoc && pDoc->m_pBase ? pDoc->GetProjectId(pProject ? pProject->m_nId : 0) : -1;
    SetElement(pShape ? &pShape->m_arrDBDocument : nullptr, pShape ? pShape->GetUUID() : QString(), nProjectId,
               g_settings.LastFolderId.DBDocumentPage);
    CBaseDBDocument::Load();
}

bool CDBDocumentPage::Save()
{
    return true;
}
