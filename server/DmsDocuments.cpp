#include "server/DmsDocuments.h"

#include "server/ApiClient.h"

#include "BaseCalss/model/ArrayDBDocument.h"
#include "BaseCalss/model/DmsDocument.h"

#include "foundation/XmlHelpers.h"

bool DBLoadDmsDocuments(int nClientId, const QString& strProjectIds, CArrayDBDocument& arrDocuments)
{
    arrDocuments.RemoveAll();
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"documents");
    if (!g_apiClient.GetDmsDocumentsCall(nClientId, strProjectIds, document))
        return false;
    const CXmlNodeList elements = document.GetDocumentElement().SelectNodes(u"document");
    for (int i = 0; i < elements.GetLength(); ++i) {
        const CXmlNode element = elements.GetItem(i);
        auto* pDocument = new CDmsDocument;
        pDocument->m_nId = GetAttributIntXML(element, u"id", 0);
        pDocument->m_nProjectId = GetAttributIntXML(element, u"project_id", 0);
        pDocument->m_nFolderId = GetAttributIntXML(element, u"folder_id", 0);
        pDocument->m_strParentUuid = GetAttributStringXML(element, u"parent_uuid");
        pDocument->m_strName = GetAttributStringXML(element, u"name");
        pDocument->m_strDescription = GetAttributStringXML(element, u"description");
        // 64-bit: a stored file may be larger than 2 GiB.
        pDocument->m_nFileSize = GetAttributInt64XML(element, u"file_size", 0);
        pDocument->m_timeCreated = GetAttributDateTimeXML(element, u"created_at", 0);
        pDocument->m_strCreatedUserId = GetAttributStringXML(element, u"created_user_id");
        pDocument->m_strCreatedUserName = GetAttributStringXML(element, u"created_user_name");
        arrDocuments.Add(pDocument);
    }
    return true;
}
