#include "BaseTestCase/SelfTestServerDocument.h"

#include "BaseTestCase/SimulationTestCase.h"
#include "Main/KalmoroAppCommands.h"
#include "Main/MainFrm.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlHelpers.h"
#include "platform/ui/CommandRouter.h"
#include "server/ApiClient.h"

namespace SelfTestServerDocument
{
CKalmoroAppCommands* GetAppCommands()
{
    CMainFrame* pFrame = CSimulationTestCase::FindMainFrame();
    CCommandRouter* pRouter = pFrame ? pFrame->GetCommandRouter() : nullptr;
    return pRouter ? dynamic_cast<CKalmoroAppCommands*>(pRouter->GetTarget(CCommandRouter::targetApplication))
                   : nullptr;
}

bool IsCurrentDocumentEmpty()
{
    const CKalmoroAppCommands* pCommands = GetAppCommands();
    return pCommands && pCommands->IsCurrentDocumentEmpty();
}

namespace
{
// The name as an XPath string literal; a name holding both quote kinds is joined by concat().
QString XPathLiteral(const QString& strName)
{
    if (!strName.contains(u'\''))
        return u'\'' + strName + u'\'';
    if (!strName.contains(u'"'))
        return u'"' + strName + u'"';
    QStringList parts;
    for (const QString& strPart : strName.split(u'\''))
        parts << u'\'' + strPart + u'\'';
    return QStringLiteral("concat(%1)").arg(parts.join(QStringLiteral(", \"'\", ")));
}

int FirstId(const CXmlDocument& document, const QString& strPath)
{
    const CXmlNode node = document.GetDocumentElement().SelectSingleNode(strPath);
    return node.IsNull() ? -1 : GetAttributIntXML(node, u"id", -1);
}
} // namespace

int FindProjectId(const QString& strName)
{
    const CXmlDocument folders = CXmlDocument::Create();
    InitDocumentXML(folders, u"clients");
    g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, folders);
    return FirstId(folders, QStringLiteral("//project[ @name = %1 ]").arg(XPathLiteral(strName)));
}

int FindPortfolioId(const QString& strName)
{
    const CXmlDocument portfolios = CXmlDocument::Create();
    InitDocumentXML(portfolios, u"clients");
    g_apiClient.GetPortfolios(QStringLiteral("ProjectRead"), g_nClientId, -1, false, portfolios);
    return FirstId(portfolios, QStringLiteral("//portfolio[ @name = %1 ]").arg(XPathLiteral(strName)));
}

QString DescribeMissing(const char16_t* pszKind, const QString& strName)
{
    const QString strServer = g_strWebUrl.isEmpty() ? QStringLiteral("(kein Server eingestellt)") : g_strWebUrl;
    return QStringLiteral("Integration Server %1, Mandant %2: kein lesbares %3 \"%4\"")
        .arg(strServer)
        .arg(g_nClientId)
        .arg(QString::fromUtf16(pszKind), strName);
}

bool OpenHereOrNew(const QString& strReference)
{
    CKalmoroAppCommands* pCommands = GetAppCommands();
    if (!pCommands)
        return false;
    pCommands->OpenHereOrNew(strReference);
    return true;
}
} // namespace SelfTestServerDocument
