// GAEB DA XML: the award's bill of quantities read into the pack tree.
#include "BaseCalss/formats/GaebXml.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/formats/ImportNesting.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"

#include <cmath>

QString NormalizeGaebText(QStringView strText)
{
    QString strResult;
    strResult.reserve(strText.size());
    for (const QChar ch : strText) {
        const bool bBlank = ch == u' ' || ch == u'\n' || ch == u'\r';
        if (ch == u'\r')
            continue; // CR LF and a lone LF both give one blank
        if (bBlank) {
            if (!strResult.isEmpty() && !strResult.endsWith(u' '))
                strResult.append(u' ');
            continue;
        }
        strResult.append(ch);
    }
    while (strResult.endsWith(u' '))
        strResult.chop(1);
    return strResult;
}

void PrepareGaebMainPack(CPack* pMain)
{
    // A pool without calendars leaves the pack's calendar as it is.
    if (CResourceReference* pReference = pMain->GetReference()) {
        if (const int nCalendarId = pReference->GetFirstCalendarId(); nCalendarId >= 0)
            pMain->m_nCalendarId = nCalendarId;
    }
    CConfig& config = pMain->m_config.Get();
    config.m_bEditPhysicalVolume = 1;
    config.m_bEditLabourIntensity = 1;
}

CPack* AppendGaebPack(CPack* pMain, CPack* pTarget)
{
    CheckImportedPackDepth(*pTarget, QStringLiteral("AppendGaebPack"));
    auto* pPack = new CPack;
    pPack->SetId(pMain->GetMaxId() + 1);
    pPack->m_nCalendarId = 0;
    if (pPack->m_nReferenceMode == 0)
        delete pPack->m_pReference;
    pPack->m_pReference = nullptr;
    pPack->m_nReferenceMode = 2;
    pPack->RenewUUID();
    pTarget->m_packs.AddTail(pPack);
    pPack->m_pParent = pTarget;
    pTarget->RegisterShape(pPack);
    return pPack;
}

CTask* AppendGaebTask(CPack* pMain, CPack* pTarget, qint64 timeStart, qint64 timeFinish)
{
    auto* pTask = new CTask;
    pTask->m_pParent = pTarget;
    pTask->SetId(pMain->GetMaxId() + 1);
    pTask->m_nCalendarId = 0;
    pTask->m_timeStart = timeStart;
    pTask->m_timeFinish = timeFinish;
    pTask->RenewUUID();
    pTarget->m_tasks.AddTail(pTask);
    pTarget->RegisterShape(pTask);
    pTask->SetDuration(g_settings.Default.nDuration);
    return pTask;
}

int CountGaebTasks(const CPack* pMain)
{
    CTasks listTasks;
    pMain->GetAllTasks(listTasks);
    return int(listTasks.GetCount());
}

void RequireGaebItems(const CPack* pMain, int nTasksBefore)
{
    constexpr unsigned nIdsGaebNoItems = 26753;
    if (CountGaebTasks(pMain) <= nTasksBefore)
        throw CXmlError(Com::E_FAIL, LoadResourceString(nIdsGaebNoItems), QStringLiteral("GAEB"));
}

void ApplyGaebNorm(CTask* pTask, double dNorm)
{
    CResource& resource = pTask->m_resource;
    resource.SetPhysicalNorm(dNorm);
    const qint64 nStep = pTask->GetStepTime();
    const double dVolume = resource.GetPhysicalVolume();
    if (dNorm > 0.0 && dVolume > 0.0) {
        resource.SetLabourIntensity(qint64(RoundDouble(dNorm * dVolume, 0)));
        resource.DistributeLabourIntensity(nStep);
    }
    qint64 nDuration = resource.GetLabourIntensity();
    if (nDuration > 0 && nStep > 0 && nDuration % nStep != 0)
        nDuration = (nDuration / nStep + 1) * nStep;
    resource.SetDuration(nDuration);
}

namespace
{

QString GetGaebText(const CXmlNode& element, QStringView strXPath)
{
    return NormalizeGaebText(GetNodeStringXML(element.SelectSingleNode(strXPath)));
}

double GetGaebNumber(const CXmlNode& element, QStringView strXPath)
{
    return GetNodeDoubleXML(element.SelectSingleNode(strXPath), 0.0);
}

void LoadGaebItem(CPack* pMain, CPack* pTarget, const CXmlNode& item)
{
    if (GetNodeInt64XML(item.SelectSingleNode(u"gaeb:ALNSerNo"), 0) != 0)
        return; // an alternative item
    CTask* pTask = AppendGaebTask(pMain, pTarget, pTarget->m_timeStart, pTarget->m_timeFinish);
    pTask->m_nWbsCode = GetAttributInt64XML(item, u"RNoPart", 0);
    pTask->m_strName = GetGaebText(item, u"gaeb:Description/gaeb:CompleteText/gaeb:OutlineText");
    CResource& resource = pTask->m_resource;
    resource.SetPhysicalVolume(GetGaebNumber(item, u"gaeb:Qty"));
    resource.SetPhysicalMetric(GetGaebText(item, u"gaeb:QU"));
    if (GetNodeStringXML(item.SelectSingleNode(u"gaeb:Provis")) != u"WithoutTotal")
        resource.SetExtraCost(GetGaebNumber(item, u"gaeb:IT"));
    pTask->m_strNotes = QStringLiteral("ID: ") + GetAttributStringXML(item, u"ID");
    const CXmlNode timeQuota = item.SelectSingleNode(u"gaeb:TimeQu");
    if (!timeQuota.IsNull())
        ApplyGaebNorm(pTask, GetNodeDoubleXML(timeQuota, 0.0) * 3600.0);
}

// The first child element of a local name, in whatever namespace the file uses.
CXmlNode FindChildElement(const CXmlNode& parent, QStringView strName)
{
    for (CXmlNode child = parent.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        if (child.IsElement() && child.HasLocalName(strName))
            return child;
    }
    return CXmlNode();
}

// An invoice (data phase 89, "Invoice" instead of "Award") holds no bill of quantities to
// plan from.
bool IsGaebInvoice(const CXmlNode& root)
{
    if (!FindChildElement(root, u"Invoice").IsNull())
        return true;
    const CXmlNode award = FindChildElement(root, u"Award");
    const CXmlNode phase = award.IsNull() ? CXmlNode() : FindChildElement(award, u"DP");
    return !phase.IsNull() && phase.GetText().trimmed() == u"89";
}

} // namespace

void LoadGaebXml(CPack* pMain, const CXmlNode& element, CPack* pPack)
{
    QString strBase;
    CPack* pTarget = pPack;
    const int nTasksBefore = pPack ? 0 : CountGaebTasks(pMain);
    if (!pPack) {
        constexpr unsigned nIdsGaebInvoice = 26754;
        if (IsGaebInvoice(element))
            throw CXmlError(Com::E_FAIL, LoadResourceString(nIdsGaebInvoice), QStringLiteral("GAEB"));
        // A bill without items is refused before the project is touched.
        if (element.SelectNodes(u".//gaeb:Item").GetLength() == 0)
            RequireGaebItems(pMain, CountGaebTasks(pMain));
        // Read first, so that a failing selection leaves the pack as it was.
        const qint64 timeStart =
            GetNodeDateXML(element.SelectSingleNode(u"gaeb:Award/gaeb:AwardInfo/gaeb:CnstStart"), pMain->m_timeStart);
        const qint64 timeFinish =
            GetNodeDateXML(element.SelectSingleNode(u"gaeb:Award/gaeb:AwardInfo/gaeb:CnstEnd"), pMain->m_timeFinish);
        const QString strName = GetGaebText(element, u"gaeb:PrjInfo/gaeb:LblPrj");
        PrepareGaebMainPack(pMain);
        pMain->m_timeStart = timeStart;
        pMain->m_timeFinish = timeFinish;
        pMain->m_strName = strName;
        strBase = QStringLiteral("gaeb:Award/gaeb:BoQ/");
        pTarget = pMain;
    } else {
        pPack->m_nCalendarId = 0;
        pPack->m_nWbsCode = GetAttributInt64XML(element, u"RNoPart", 0);
        pPack->m_strName = GetGaebText(element, u"gaeb:LblTx");
    }

    for (const CXmlNode category : element.SelectNodes(strBase + QStringLiteral("gaeb:BoQBody/gaeb:BoQCtgy")))
        LoadGaebXml(pMain, category, AppendGaebPack(pMain, pTarget));
    for (const CXmlNode item : element.SelectNodes(strBase + QStringLiteral("gaeb:BoQBody/gaeb:Itemlist/gaeb:Item")))
        LoadGaebItem(pMain, pTarget, item);
    if (!pPack)
        RequireGaebItems(pMain, nTasksBefore);
}
