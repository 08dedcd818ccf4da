// A resource pool kept on the integration server: loading it and uploading it, through
// the server client that registered itself as the pool's server (foundation/ServerPoolClient.h).
#include "BaseCalss/pool/ResourceReference.h"

#include "foundation/Logger.h"
#include "foundation/McpCallState.h"
#include "foundation/MessageBox.h"
#include "foundation/ServerPoolClient.h"
#include "foundation/SilentMode.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace
{
// The leading decimal digits of a tag's value; 0 when there are none.
int LeadingNumber(const QString& strText)
{
    qsizetype nEnd = 0;
    while (nEnd < strText.size() && strText[nEnd].isDigit() && nEnd < 9)
        ++nEnd;
    return nEnd == 0 ? 0 : strText.left(nEnd).toInt();
}

void ShowServerLoadError(const QString& strText)
{
    theLogger.Log(4000, u"%s", strText);
    if (!g_bSilent && !g_bSuppressMessageBoxes)
        VelmMessageBox(strText, MB_ICONERROR);
}
} // namespace

int CResourceReference::LoadFromServer(int nClientId)
{
    CTraceScope scope(u"CResourceReference::LoadFromServer");
    CServerPoolClient* pServer = GetServerPoolClient();
    if (!pServer)
        return false;
    // Read into a document of its own that replaces ours only when all went well.
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    if (!pServer->GetReference(nClientId, document))
        return false;
    const CXmlNode root = document.GetDocumentElement();
    if (root.IsNull() || root.GetNodeName().compare(u"kalmoro_reference", Qt::CaseInsensitive) != 0) {
        ShowServerLoadError(CXmlError(Com::E_FAIL, QStringLiteral("The document element is not \"kalmoro_reference\""),
                                      QStringLiteral("kalmoro_reference"))
                                .FormatLoadErrorText(g_strWebUrl));
        return false;
    }

    CXmlDocument previous = m_pXmlDocument;
    const int nPreviousVersion = g_nReferenceVersion;
    int nPreviousStep[g_nPoolKindCount];
    std::copy(std::begin(m_nStep), std::end(m_nStep), std::begin(nPreviousStep));
    QString strError;
    try {
        m_pXmlDocument = document;
        Upgrade();
        BuildCaches();
    } catch (const CXmlError& error) {
        strError = error.FormatLoadErrorText(g_strWebUrl);
    } catch (const std::exception& error) {
        theLogger.Log(4000, u"CResourceReference::LoadFromServer %s", error.what());
        strError = CXmlError::FormatUnknownLoadErrorText(g_strWebUrl);
    }
    if (!strError.isEmpty()) {
        m_pXmlDocument = previous;
        g_nReferenceVersion = nPreviousVersion;
        std::copy(std::begin(nPreviousStep), std::end(nPreviousStep), std::begin(m_nStep));
        BuildCaches();
        ShowServerLoadError(strError);
        return false;
    }
    m_strFileName.clear();
    m_nClientId = nClientId;
    m_nVersionId = GetAttributIntXML(root, u"version_id", 0);
    m_nProjectSettings = LeadingNumber(pServer->GetClientTag(nClientId, QStringLiteral("PROJECT_SETTINGS")));
    m_nProjectSignature = LeadingNumber(pServer->GetClientTag(nClientId, QStringLiteral("PROJECT_SIGNATURE")));
    m_nProjectFavorit = LeadingNumber(pServer->GetClientTag(nClientId, QStringLiteral("PROJECT_FAVORIT")));
    m_strClientName = pServer->GetClientNameCall(nClientId);
    return true;
}

int CResourceReference::SaveToServer(int nClientId)
{
    CTraceScope scope(u"CResourceReference::SaveToServer");
    CServerPoolClient* pServer = GetServerPoolClient();
    if (nClientId == -1 || !pServer)
        return false;
    // The record gives the pool lock back when it ends, whatever the upload did.
    CLockExt lock;
    lock.m_nClientId = nClientId;
    lock.m_bReferenceLocked = pServer->LockReference(nClientId) ? 1 : 0;
    if (!lock.m_bReferenceLocked)
        return false;
    return pServer->SetReference(nClientId, m_pXmlDocument) ? true : false;
}

int CResourceReference::SaveServerPool()
{
    CServerPoolClient* pServer = GetServerPoolClient();
    return pServer && pServer->SetReference(m_nClientId, m_pXmlDocument) ? true : false;
}

int CResourceReference::IsServerPoolUpdated() const
{
    CServerPoolClient* pServer = GetServerPoolClient();
    return pServer && pServer->IsUpdatedReference(m_nClientId, m_nVersionId) ? true : false;
}

int CResourceReference::LockServerPool()
{
    CServerPoolClient* pServer = GetServerPoolClient();
    if (m_lock.m_bReferenceLocked || !pServer)
        return false;
    m_lock.m_nClientId = m_nClientId;
    m_lock.m_bReferenceLocked = pServer->LockReference(m_nClientId) ? 1 : 0;
    return m_lock.m_bReferenceLocked;
}
