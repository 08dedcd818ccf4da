#include "BaseCalss/document/DBPortfolioProjects.h"

#include "BaseCalss/document/ServerDocumentClient.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"

bool CDBPortfolioProjects::LoadProjectId(int nClientId, int nPortfolioId, QList<quint32>& listIds)
{
    CTraceScope trace(u"CDBPortfolioDialog::LoadProjectId");
    listIds.clear();
    CServerDocumentClient* pClient = GetServerDocumentClient();
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"clients");
    if (!pClient || !pClient->GetPortfolios(QString(), nClientId, nPortfolioId, false, document))
        return false;
    const CXmlNode portfolio = document.SelectSingleNode(QStringLiteral("//portfolio[ @id = %1 ]").arg(nPortfolioId));
    if (portfolio.IsNull())
        return false;
    for (CXmlNode child = portfolio.GetFirstChild(); child; child = child.GetNextSibling()) {
        if (child.IsElement() && child.GetNodeName() == u"project") {
            const int nId = GetAttributIntXML(child, u"id", -1);
            if (nId != -1)
                listIds.append(quint32(nId));
        }
    }
    return true;
}
