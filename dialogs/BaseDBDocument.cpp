#include "dialogs/BaseDBDocument.h"

#include "BaseCalss/model/ArrayDBDocument.h"
#include "BaseCalss/model/DmsDocument.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"

#include <QFileInfo>

CBaseDBDocument::CBaseDBDocument() : m_dropTarget(this) {}

CBaseDBDocument::~CBaseDBDocument() = default;

void CBaseDBDocument::SetElement(CArrayDBDocument* pDocuments, const QString& strUuid, int nProjectId, int nFolderId)
{
    m_pDocuments = pDocuments;
    m_strUuid = strUuid;
    m_nProjectId = nProjectId;
    m_nFolderId = nFolderId;
}

bool CBaseDBDocument::AddDocument(const QString& strPath, bool bLoad)
{
    CTraceScope trace(u"CBaseDBDocument::AddDocument");
    if (!m_pDocuments || m_nProjectId == -1) {
        VelmMessageBoxId(int(nIdsNotOnServer), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    auto* pDocument = new CDmsDocument;
    pDocument->m_nId = -1;
    pDocument->m_nProjectId = m_nProjectId;
    pDocument->m_nFolderId = m_nFolderId;
    pDocument->m_strParentUuid = m_strUuid;
    pDocument->m_strName = QFileInfo(strPath).fileName();
    pDocument->m_strLocalFile = strPath;
    m_pDocuments->Add(pDocument);
    if (bLoad)
        Load();
    return true;
}
