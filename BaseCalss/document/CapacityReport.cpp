#include "BaseCalss/document/CapacityReport.h"

#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/ResourceNode.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentFileDialogs.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "foundation/FileUtil.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"

#include <QDateTime>

#include <algorithm>

namespace
{
// The report's lists, in their order, with the element of one entry; the first six are
// the pool kinds 0-5 by kind number.
constexpr const char16_t* s_lists[][2] = {
    {u"employee_roles", u"employee_role"},
    {u"teams", u"team"},
    {u"employees", u"employee"},
    {u"materials", u"material"},
    {u"machine_roles", u"machine_role"},
    {u"machines", u"machine"},
    {u"projects", u"project"},
    {u"portfolios", u"portfolio"},
    {u"items", u"item"},
};
constexpr int nListProjects = 6;
constexpr int nListPortfolios = 7;
constexpr int nListItems = 8;

// The item attribute of each context slot (empty: not written).
constexpr const char16_t* s_itemIds[] = {
    u"employee_role_id", u"team_id", u"employee_id", u"material_id", u"machine_role_id",
    u"machine_id",       nullptr,    nullptr,        nullptr,        u"project_id",
    u"portfolio_id",     nullptr};

QString DateTimeText(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// A floating-point value as the XML DOM writes a double: up to 15 significant digits.
QString DoubleText(double d)
{
    return QString::number(d, 'g', 15);
}

CXmlNode ListElement(const CXmlDocument& report, int nList)
{
    return report.GetDocumentElement().GetFirstChildElement(s_lists[nList][0]);
}

bool IsNonZero(double d)
{
    return d != 0.0; // a value that is not a number is not 0 either
}
} // namespace

CCapacityReport::CCapacityReport(CKalmoroDoc& doc) : m_doc(doc) {}

CXmlDocument CCapacityReport::Build()
{
    CTraceScope trace(u"CCapacityReport::Build");
    CBase* pBase = m_doc.m_pBase;
    CResourceInfos* pInfos = pBase ? pBase->m_pResourceInfos : nullptr;
    if (!pInfos || pInfos->GetSize() == 0)
        return CXmlDocument();
    const CPack* pFilterPack = m_doc.GetFilterPack();
    qint64 timeStart = pFilterPack->m_timeStart;
    qint64 timeFinish = pFilterPack->GetLastFinishTime();
    if (pBase->m_pSnippet && pBase->m_pSnippet[0] != 0 && pBase->m_pSnippet[1] != 0) {
        timeStart = pBase->m_pSnippet[0];
        timeFinish = pBase->m_pSnippet[1];
    }
    m_nViewType = pBase->GetControl();
    const CControlConfig* pLayout = pBase->GetControlConfig(false);
    m_nDisplayType = pLayout ? pLayout->m_nResourceView : 0;

    CXmlDocument report = CXmlDocument::Create();
    CXmlNode root = report.CreateElement(u"report");
    report.AppendChild(root);
    root.SetAttribute(u"reference_version_id", QString::number(Pool()->m_nVersionId));
    root.SetAttribute(u"start_datetime", DateTimeText(timeStart));
    root.SetAttribute(u"finish_datetime", DateTimeText(timeFinish));
    for (const auto& list : s_lists)
        root.AppendChild(report.CreateElement(list[0]));
    CIdContext ids{};
    AddReportRows(timeStart, timeFinish, report, ids, pInfos->m_mapResourceNodes, 0);
    return report;
}

bool CCapacityReport::OnProjectSISReportSave()
{
    CTraceScope trace(u"CCapacityReport::OnProjectSISReportSave");
    const CXmlDocument report = Build();
    if (report.IsNull())
        return false;
    CDocumentFileDialogs* pDialogs = GetDocumentFileDialogs();
    QString strPath = m_doc.m_pBase->m_pMainPack->m_strName;
    if (!pDialogs || !pDialogs->PromptSaveFileName(nKindSaveReport, strPath))
        return false;
    QString strError;
    if (!WriteFileReplacing(strPath, report.SaveToBytes(), &strError)) {
        theLogger.Log(1000, u"Writing the report %s failed: %s", strPath, strError);
        VelmMessageBoxId(int(nIdsReportNotWritten), MB_OK | MB_ICONEXCLAMATION, strPath);
        return false;
    }
    return true;
}

bool CCapacityReport::OnUpdateProjectSISReportSave()
{
    return g_reference.IsDB() != 0;
}

void CCapacityReport::AddReportResource(const CXmlDocument& report, int nKind, int nId)
{
    if (nKind < 0 || nKind > typeResourceMachine)
        return;
    const QString strPath = QStringLiteral("%1/%2[ @id='%3' ]")
                                .arg(QString::fromUtf16(s_lists[nKind][0]), QString::fromUtf16(s_lists[nKind][1]))
                                .arg(nId);
    if (!report.GetDocumentElement().SelectSingleNode(strPath).IsNull())
        return;
    CXmlNode entry = report.CreateElement(s_lists[nKind][1]);
    entry.SetAttribute(u"id", QString::number(nId));
    CResourceReference* pPool = Pool();
    entry.SetAttribute(u"name", pPool->GetResourceName(nKind, nId, 0, 0));
    if (nKind == typeResourceEmployee || nKind == typeResourceMachine) {
        const int nTeam = pPool->GetTeamId(nKind, nId);
        if (nTeam != -1) {
            AddReportResource(report, typeResourceTeam, nTeam);
            entry.SetAttribute(u"team_id", QString::number(nTeam));
        }
    }
    ListElement(report, nKind).AppendChild(entry);
}

CResourceReference* CCapacityReport::Pool() const
{
    const CPack* pMain = m_doc.m_pBase->m_pMainPack;
    return pMain && pMain->m_pReference ? pMain->m_pReference : &g_reference;
}

CPack* CCapacityReport::FindPack(qint64 nPackId) const
{
    CPack* pMain = m_doc.m_pBase->m_pMainPack;
    if (pMain->m_nId == nPackId)
        return pMain;
    for (CPack* pPack : pMain->m_packs) {
        if (pPack->m_nId == nPackId)
            return pPack;
        if (CPack* pFound = pPack->GetPackById(nPackId))
            return pFound;
    }
    return nullptr;
}

void CCapacityReport::AddReportProject(const CXmlNode& list, int nProjectId, qint64 nPackId)
{
    if (!list.SelectSingleNode(QStringLiteral("project[ @id='%1' ]").arg(nProjectId)).IsNull())
        return;
    const CPack* pPack = FindPack(nPackId);
    qint32 nVersion = -1;
    if (!m_doc.m_mapVersionId.Lookup(nProjectId, nVersion))
        nVersion = -1;
    CXmlNode entry = list.GetOwnerDocument().CreateElement(u"project");
    entry.SetAttribute(u"id", QString::number(nProjectId));
    entry.SetAttribute(u"version_id", QString::number(nVersion));
    entry.SetAttribute(u"name", pPack ? pPack->m_strName : QString());
    list.AppendChild(entry);
}

void CCapacityReport::AddReportPortfolio(const CXmlNode& list, int nPortfolioId, qint64 nPackId)
{
    if (!list.SelectSingleNode(QStringLiteral("portfolio[ @id='%1' ]").arg(nPortfolioId)).IsNull())
        return;
    const CPack* pPack = FindPack(nPackId);
    qint32 nVersion = -1;
    if (!m_doc.m_mapCombineVersionId.Lookup(nPortfolioId, nVersion))
        nVersion = -1;
    CXmlNode entry = list.GetOwnerDocument().CreateElement(u"portfolio");
    entry.SetAttribute(u"id", QString::number(nPortfolioId));
    entry.SetAttribute(u"version_id", QString::number(nVersion));
    entry.SetAttribute(u"name", pPack ? pPack->m_strName : QString());
    list.AppendChild(entry);
    if (!pPack)
        return;
    for (const CPack* pSub : pPack->m_packs) {
        qint32 nProjectId = -1;
        if (!m_doc.m_mapProjectId.Lookup(pSub->m_nId, nProjectId))
            nProjectId = -1;
        AddReportProject(entry, nProjectId, pSub->m_nId);
    }
}

void CCapacityReport::AddReportRows(qint64 timeStart, qint64 timeFinish, const CXmlDocument& report, CIdContext& ids,
                                    const CMapResourceNode2D& rows, int nDepth)
{
    // The keys ascending, so that the report does not depend on the map's hashing.
    QList<qint64> keys;
    for (const auto& entry : rows)
        keys.append(entry.key);
    std::sort(keys.begin(), keys.end());
    const CPack* pMain = m_doc.m_pBase->m_pMainPack;
    for (const qint64 nKey : keys) {
        CMapResourceNode* pEntry = nullptr;
        rows.Lookup(nKey, pEntry);
        QList<CResourceNode*> nodes;
        pEntry->GetSortedList(nodes);
        for (const CResourceNode* pNode : nodes) {
            if (nDepth == 0)
                ids.fill(0);
            if (pNode->m_nLevelKind == 9) {
                const int nProjectId = m_doc.GetProjectId(nKey);
                if (nProjectId != -1) {
                    AddReportProject(ListElement(report, nListProjects), nProjectId, nKey);
                    ids[nSlotProject] = nProjectId;
                } else {
                    qint32 nPortfolioId = -1;
                    if (pMain->m_bPortfolio) {
                        if (!m_doc.m_mapPortfolioId.Lookup(nKey, nPortfolioId))
                            nPortfolioId = -1;
                    } else {
                        nPortfolioId = m_doc.m_nPortfolioId;
                    }
                    if (nPortfolioId != -1) {
                        AddReportPortfolio(ListElement(report, nListPortfolios), nPortfolioId, nKey);
                        ids[nSlotPortfolio] = nPortfolioId;
                    }
                }
            } else if (pNode->m_nLevelKind >= 0 && pNode->m_nLevelKind < 9) {
                AddReportResource(report, pNode->m_nLevelKind, int(nKey));
                ids[size_t(pNode->m_nLevelKind)] = nKey;
            }
            if (!pNode->m_pInfo)
                AddReportRows(timeStart, timeFinish, report, ids, pNode->m_children, nDepth + 1);
            else
                AddReportItems(timeStart, timeFinish, report, ids, *pNode->m_pInfo);
        }
    }
}

void CCapacityReport::AddReportItems(qint64 timeStart, qint64 timeFinish, const CXmlDocument& report,
                                     const CIdContext& ids, const CResourceInfo& info)
{
    const CConfig* pConfig = m_doc.m_pBase->m_pMainPack->GetConfig();
    if (!pConfig)
        return;
    CResourceInfos& infos = *m_doc.m_pBase->m_pResourceInfos;
    SItemValueSource source;
    m_doc.GetFilterPack()->GetItemValueSource(source);
    const bool bCapacity = m_nViewType == 12 || m_nViewType == 13;
    const int nMemberKind = m_nViewType == 12 ? typeResourceEmployee : typeResourceMachine;
    const QString strMemberId = m_nViewType == 12 ? QStringLiteral("employee_id") : QStringLiteral("machine_id");
    const qint64 nStep = CConfig::GetScaleStep(2, pConfig->GetScalePosTime());
    qint64 tEnd = pConfig->GetNextScaleTime(timeStart, 2);
    qint64 tStart = pConfig->GetPrevScaleTime(timeStart, 2);
    CXmlNode items = ListElement(report, nListItems);
    while (tStart < timeFinish) {
        const double dDemand =
            info.m_quantitysDemand.GetItemValue(source, m_nDisplayType, tStart, tEnd, info.m_nKind, info.m_nResourceId);
        const double dOffer =
            info.m_mapMemberQuantitys.GetItemValue(infos.m_steps, source, m_nDisplayType, tStart, tEnd);
        if (IsNonZero(dDemand) || IsNonZero(dOffer)) {
            CXmlNode item = report.CreateElement(u"item");
            item.SetAttribute(u"start_datetime", DateTimeText(tStart));
            item.SetAttribute(u"finish_datetime", DateTimeText(tEnd));
            item.SetAttribute(u"demand", DoubleText(dDemand));
            for (size_t nSlot = 0; nSlot < ids.size(); ++nSlot) {
                if (s_itemIds[nSlot] && ids[nSlot] != 0)
                    item.SetAttribute(s_itemIds[nSlot], QString::number(ids[nSlot]));
            }
            items.AppendChild(item);
            if (bCapacity) {
                for (const int nMember : info.m_mapMemberQuantitys.GetSortedIds()) {
                    const CResourceQuantitysCache* pCurve = info.m_mapMemberQuantitys.Find(nMember);
                    const double dValue = pCurve ? pCurve->GetItemValue(source, CResourceQuantitys::displayFte, tStart,
                                                                        tEnd, nMemberKind, nMember)
                                                 : 0.0;
                    if (!IsNonZero(dValue))
                        continue;
                    AddReportResource(report, nMemberKind, nMember);
                    CXmlNode offer = report.CreateElement(u"offer");
                    offer.SetAttribute(u"offer", DoubleText(dValue));
                    offer.SetAttribute(strMemberId, DoubleText(double(nMember)));
                    item.AppendChild(offer);
                }
            }
        }
        tStart = tEnd;
        tEnd = pConfig->GetNextScaleTime(tEnd + nStep, -1);
    }
}
