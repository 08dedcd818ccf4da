// The properties of one subproject.
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"

#include <limits>

namespace
{
constexpr int nKindSubprojectUpdate = 23224;
} // namespace

void McpSubprojectUpdate(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const CMcpJson& arguments = request.arguments;
    CPack& main = *McpMainPack(doc);
    const QString strUuid = McpArgString(arguments, u"uuid");
    CPack* pPack = strUuid.isEmpty() ? &main : main.GetPackByUUID(strUuid);
    if (!pPack) {
        request.strError = CMcpText::Format(34262, strUuid);
        return;
    }
    if (pPack == &main) {
        request.strError = CMcpText::Load(34420);
        return;
    }
    const auto present = [&arguments](const char16_t* pszKey) { return McpArgPresent(arguments, pszKey); };
    const QString strName = McpArgString(arguments, u"name");
    const bool bStart = present(u"start"), bFinish = present(u"finish"), bFixed = present(u"fixed");
    const bool bCalendar = present(u"calendarId"), bColor = present(u"color");
    if (strName.isEmpty() && !bStart && !bFinish && !present(u"notes") && !bFixed && !bCalendar && !bColor &&
        !present(u"primaryColor") && !present(u"code")) {
        request.strError = CMcpText::Load(34421);
        return;
    }
    qint64 nCalendar = 0;
    if (bCalendar) {
        if (!McpArgInteger(request, u"calendarId", 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                           nCalendar))
            return;
        CPack* pRoot = pPack->m_pParent->GetRootPack();
        CResourceReference* pPool = pRoot ? pRoot->GetReference() : nullptr;
        CResourceReference empty;
        if (!McpCheckCalendarId(nCalendar, pPool ? *pPool : empty, request.strError))
            return;
    }
    quint32 nColor = 0;
    if (bColor) {
        if (!McpParseColor(McpArgString(arguments, u"color"), nColor, request.strError))
            return;
        if (nColor == 0xFFFFFFFFu)
            nColor = 0xFFFFFF;
    }
    qint64 timeStart = 0, timeFinish = 0;
    if ((bStart && !McpParseDateTime(McpArgString(arguments, u"start"), QStringLiteral("start"), timeStart,
                                     request.strError)) ||
        (bFinish && !McpParseDateTime(McpArgString(arguments, u"finish"), QStringLiteral("finish"), timeFinish,
                                      request.strError)))
        return;
    if (bStart && bFinish && timeFinish < timeStart) {
        request.strError = CMcpText::Load(34288);
        return;
    }

    const QString strTool = QStringLiteral("velmorax_subproject_update");
    if (!McpBeginCommand(doc, request, nKindSubprojectUpdate, strTool))
        return;
    const QByteArray recordBefore = McpElementRecord(*pPack);
    const int bPrimaryColorBefore = pPack->m_bPrimaryColor;
    if (!strName.isEmpty())
        pPack->m_strName = strName;
    if (bStart)
        pPack->SetStartTime(timeStart);
    if (bFinish)
        pPack->SetFinishTime(timeFinish);
    if (present(u"notes"))
        pPack->m_strNotes = McpArgString(arguments, u"notes");
    if (bFixed)
        pPack->m_bFixTime = McpArgBool(arguments, u"fixed", true) ? 1 : 0;
    if (bCalendar)
        pPack->m_nCalendarId = int(nCalendar);
    if (present(u"code"))
        pPack->m_strCode = McpArgString(arguments, u"code");
    if (bColor)
        pPack->m_colorrefFill = nColor;
    if (present(u"primaryColor"))
        pPack->m_bPrimaryColor = McpArgBool(arguments, u"primaryColor", true) ? 1 : 0;
    // Values the subproject has already: nothing to schedule, no undo step.
    if (McpElementRecord(*pPack) == recordBefore && pPack->m_bPrimaryColor == bPrimaryColorBefore) {
        McpEndCommandUnchanged(doc, request, nKindSubprojectUpdate, McpElementJson(*pPack));
        return;
    }
    if (bStart || bFinish || bFixed) {
        pPack->UpdateTimeFromChildren();
        main.RebuildTime(0, true);
    }
    if (bCalendar) {
        main.RoundDurationsToStep();
        main.ShiftFixedChildren();
        main.RebuildTime(3, true);
        if (main.m_timeStatus < main.m_timeStart)
            main.m_timeStatus = main.m_timeStart;
    }
    if (!doc.EndCommand(nKindSubprojectUpdate, false)) {
        McpSetConflictRolledBack(request, strTool);
        return;
    }
    request.result = McpElementJson(*pPack);
}
