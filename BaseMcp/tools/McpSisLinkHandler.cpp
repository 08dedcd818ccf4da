#include "BaseMcp/tools/McpSisLink.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpSisGate.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"
#include "foundation/SisConnectionSettings.h"
#include "server/ApiClient.h"

namespace
{
constexpr unsigned nIdsMissingAfterReload = 34671;
constexpr quint32 nLinkColor = 0xFFFFFF;
} // namespace

void McpSisCreateCrossProjectLink(CKalmoroDoc& doc, SMcpRequest& request, CTask* pStart, CTask* pFinish, int nType,
                                  int nKind, qint64 nSeconds, bool bDistanceGiven)
{
    const QString strTool = QStringLiteral("velmorax_task_dependency_create");
    const qint64 tStart = CSerial::GetStartAnchor(pStart, nType);
    const qint64 tFinish = CSerial::GetFinishAnchor(pFinish, nType);
    if (!bDistanceGiven)
        nSeconds = tFinish - tStart < 0 ? tFinish - tStart : 0;
    if (!RequireSisLogin(request, true))
        return;
    // The bracket first: a refused bracket sends nothing to the server.
    if (!McpBeginCommand(doc, request, nKind, strTool))
        return;
    const QString strStartUuid = pStart->GetUUID();
    const QString strFinishUuid = pFinish->GetUUID();
    McpClearSisError();
    if (!g_apiClient.SetLink(g_nClientId, strStartUuid, strFinishUuid, tStart, tFinish, nType, 0, nSeconds, 0.0,
                             nLinkColor, false)) {
        MapSisError(request);
        doc.EndCommand(nKind, true);
        return;
    }
    McpClearSisError();
    CPack& main = *doc.m_pBase->m_pMainPack;
    const bool bReloaded = doc.ReloadDBLinks();
    if (!bReloaded || !FindDBLink(main, strStartUuid, strFinishUuid)) {
        // The document goes back to its state before the bracket, and the server's link goes
        // again, so that neither side keeps half of the change.
        doc.EndCommand(nKind, true);
        g_apiClient.DeleteLink(g_nClientId, strStartUuid, strFinishUuid);
        request.strError = CMcpText::Format(nIdsMissingAfterReload);
        request.strErrorCode.clear();
        return;
    }
    main.RebuildTime(0, true);
    CMcpJson answer = CMcpJson::object();
    answer["predecessorUuid"] = McpJsonString(strStartUuid);
    answer["successorUuid"] = McpJsonString(strFinishUuid);
    answer["type"] = McpJsonString(McpDependencyTypeName(nType));
    McpEndCommand(doc, request, nKind, strTool, answer);
}
