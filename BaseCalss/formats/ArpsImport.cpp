// ARPS estimate import into sections, work items, assignments and pool records.
#include "BaseCalss/formats/ArpsImport.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/formats/ImportNesting.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/Format.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

#include <QHash>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{

// A pack of the section stack with the ARPS level of its section (the main pack lies
// below every level).
struct SArpsSection {
    CPack* pPack = nullptr;
    int nLevel = std::numeric_limits<int>::min();
    qint64 nMaxWbs = 0; // largest WBS code among the pack's children (they arrive only
                        // while the pack is on the stack)
};

// A machine or material line of the current work item.
struct SArpsResourceLine {
    QString strCode;
    QString strName;
    QString strUnit;
    double dQuantity = 0.0;
    double dCost = 0.0;
};

// The working state of one import.
struct SArpsImport {
    CPack* pMain = nullptr;
    const CMapArpsKinds* pKinds = nullptr;
    SArpsOptions options;
    CResourceReference pool; // working copy of the project's pool
    std::vector<SArpsSection> listSections;
    CTask* pTask = nullptr; // the current work item
    QHash<QString, int> mapPoolIds;
    qint64 nStep = 3600;
};

// Whole seconds (cut) raised to the next multiple of the step.
qint64 SecondsOnStep(double dSeconds, qint64 nStep)
{
    if (!std::isfinite(dSeconds))
        return 0;
    const double dLimit = 1.0e15;
    const qint64 nSeconds = qint64(std::clamp(dSeconds, -dLimit, dLimit));
    const qint64 nRemainder = nSeconds % nStep;
    return nRemainder > 0 ? nSeconds + nStep - nRemainder : nSeconds;
}

void ReadSection(SArpsImport& state, const QStringList& fields)
{
    // A section hangs below the last open section of a lower level, so that sections of
    // one level stand side by side whether the estimate counts its levels from 0 or 1.
    const int nLevel = ReadArpsInteger(fields[1]);
    while (state.listSections.size() > 1 && state.listSections.back().nLevel >= nLevel)
        state.listSections.pop_back();
    SArpsSection& parent = state.listSections.back();
    CPack* pParent = parent.pPack;
    CheckImportedPackDepth(*pParent, QStringLiteral("MapArpsResourcesToPool"));
    auto* pPack = new CPack;
    pPack->SetId(state.pMain->GetMaxId() + 1);
    pPack->m_nWbsCode = ++parent.nMaxWbs;
    pPack->m_nCalendarId = 0;
    pPack->SetReference(2, nullptr); // a new pack holds no pool copy of its own
    pPack->m_timeStart = state.pMain->m_timeStart;
    pPack->m_timeFinish = state.pMain->m_timeFinish;
    pPack->m_strName = fields[3];
    pPack->RenewUUID();
    pParent->m_packs.AddTail(pPack);
    pPack->m_pParent = pParent;
    pParent->RegisterShape(pPack);
    state.listSections.push_back({pPack, nLevel, 0});
}

void ReadWorkItem(SArpsImport& state, const QStringList& fields)
{
    const double dQuantity = ReadArpsDecimal(fields[26]);
    const double dNorm = ReadArpsDecimal(fields[23]) * 3600.0;
    if (dQuantity < 0.0) {
        state.pTask = nullptr;
        return;
    }
    SArpsSection& parent = state.listSections.back();
    CPack* pParent = parent.pPack;
    auto* pTask = new CTask;
    pTask->m_pParent = pParent;
    pTask->SetId(state.pMain->GetMaxId() + 1);
    pTask->m_nWbsCode = ++parent.nMaxWbs;
    pTask->m_nCalendarId = 0;
    pTask->m_timeStart = state.pMain->m_timeStart;
    pTask->m_timeFinish = state.pMain->m_timeFinish;
    pTask->m_bPrimaryCalendar = g_settings.Default.bPrimaryCalendar ? 1 : 0;
    pTask->m_bPrimaryStart = g_settings.Default.bPrimaryStart ? 1 : 0;
    pTask->m_strName = fields[4];
    pTask->m_strCode = fields[2];
    pTask->RenewUUID();
    CResource& resource = pTask->m_resource;
    if (state.options.bCost)
        resource.SetExtraCost(RoundDouble(ReadArpsDecimal(fields[16]) * dQuantity, 2));
    resource.SetPhysicalMetric(fields[3]);
    resource.SetPhysicalNorm(dNorm);
    resource.SetPhysicalVolume(dQuantity);
    resource.SetTypeFixed(1);
    resource.SetLabourIntensity(SecondsOnStep(dQuantity * dNorm, state.nStep));
    resource.SetDuration(g_settings.Default.nDuration);
    pParent->m_tasks.AddTail(pTask);
    pParent->RegisterShape(pTask);
    state.pTask = pTask;
}

void ReadLabourLine(SArpsImport& state, const QStringList& fields)
{
    if (!state.pTask)
        return;
    CResource& resource = state.pTask->m_resource;
    const qint64 nCandidate =
        SecondsOnStep(ReadArpsDecimal(fields[5]) * 3600.0 * resource.GetPhysicalVolume(), state.nStep);
    if (resource.GetLabourIntensity() < nCandidate)
        resource.SetLabourIntensity(nCandidate);
}

// The text without the characters that an XML document cannot hold (controls other than
// tab, LF and CR, unpaired surrogates, U+FFFE and U+FFFF): no pool record can carry them.
QString XmlText(const QString& strText)
{
    QString strResult;
    strResult.reserve(strText.size());
    for (qsizetype i = 0; i < strText.size(); ++i) {
        const QChar ch = strText[i];
        const char16_t c = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < strText.size() && strText[i + 1].isLowSurrogate()) {
            strResult += ch;
            strResult += strText[++i];
            continue;
        }
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || ch.isSurrogate() || c == 0xFFFE || c == 0xFFFF)
            continue;
        strResult += ch;
    }
    return strResult;
}

// The pool id of a code: resolved before in this import, found in the working pool, or a
// new record in a group of its own. -1 when the pool cannot take one.
int ResolvePoolId(SArpsImport& state, const SArpsResourceLine& fileLine, int nKind)
{
    if (const auto it = state.mapPoolIds.constFind(fileLine.strCode); it != state.mapPoolIds.constEnd())
        return it.value();
    const SArpsResourceLine line = {XmlText(fileLine.strCode), XmlText(fileLine.strName), XmlText(fileLine.strUnit),
                                    fileLine.dQuantity, fileLine.dCost};
    if (line.strCode.isEmpty())
        return -1; // a code of nothing but such characters names no record
    // The code goes into the XPath as a literal, whatever quotes or brackets it holds.
    const QString strXPath =
        FormatText(u"%s[ @code = %s ]", g_strItemPaths[nKind].toString(), QuoteXPathLiteral(line.strCode));
    CXmlNode record = state.pool.GetNode(strXPath);
    if (record.IsNull()) {
        CXmlNode group;
        record = state.pool.AddResourceNode(nKind, group);
        if (record.IsNull())
            return -1;
        SetAttributStringXML(group, u"name", line.strName);
        SetAttributStringXML(record, u"name", line.strName);
        SetAttributStringXML(record, u"code", line.strCode);
        SetAttributStringXML(record, u"metric", line.strUnit);
        SetAttributDoubleXML(record, u"cost", line.dCost);
    }
    const int nId = GetAttributIntXML(record, u"id", -1);
    state.mapPoolIds.insert(fileLine.strCode, nId);
    return nId;
}

void ReadResourceLine(SArpsImport& state, const SArpsResourceLine& line)
{
    if (line.strCode.isEmpty() || !state.pTask)
        return;
    const auto itKind = state.pKinds->constFind(line.strCode);
    if (itKind == state.pKinds->constEnd())
        return;
    const int nKind = itKind.value();
    if (nKind < 0 || nKind >= g_nResourceKindCount)
        return;
    const int nId = ResolvePoolId(state, line, nKind);
    if (nId < 0)
        return;
    auto* pVirtual = new CResourceVirtual(nId);
    if (nKind == typeResourceMaterial) {
        pVirtual->SetTypeCalculate(3);
        pVirtual->SetAmount(line.dQuantity);
    } else if (nKind == typeResourceMachineRole) {
        pVirtual->SetQuantity(1);
        pVirtual->SetUtilization(1.0);
    }
    state.pTask->m_resource.EditResourceVirtuals(nKind).InsertSorted(pVirtual);
}

void ReadLine(SArpsImport& state, const QString& strLine)
{
    const QStringList fields = SplitArpsRecord(strLine);
    if (fields.size() <= 3)
        return;
    const qsizetype nFields = fields.size();
    switch (ReadArpsInteger(fields[0])) {
    case ArpsRecord::Project:
        if (nFields >= 6)
            state.pMain->m_strName = fields[5];
        break;
    case ArpsRecord::Section:
        ReadSection(state, fields);
        break;
    case ArpsRecord::Item:
        if (nFields < ArpsRecord::ItemFields)
            break;
        if (ReadArpsInteger(fields[27]) == 0)
            ReadWorkItem(state, fields);
        else
            ReadResourceLine(
                state, {fields[2], fields[4], fields[3], ReadArpsDecimal(fields[27]), ReadArpsDecimal(fields[9])});
        break;
    case ArpsRecord::Resource: {
        if (nFields < ArpsRecord::ResourceFields)
            break;
        const int nKindCode = ReadArpsInteger(fields[4]);
        if (nKindCode == state.options.nLabourCode)
            ReadLabourLine(state, fields);
        else if (nKindCode == state.options.nMachineCode || nKindCode == state.options.nMaterialCode)
            ReadResourceLine(state,
                             {fields[1], fields[3], fields[2], ReadArpsDecimal(fields[5]), ReadArpsDecimal(fields[6])});
        break;
    }
    default:
        break;
    }
}

// The project's own pool: the records it uses and what they refer to, sorted by id.
void AttachOwnPool(SArpsImport& state)
{
    CPack* pMain = state.pMain;
    CResourceFilter filter;
    pMain->AddResourcesToFilter(filter, 0);
    if (pMain->m_nCalendarId == 0 && state.pool.GetFirstCalendarId() >= 0)
        filter.AddCalendar(state.pool.GetFirstCalendarId());
    filter.AddReferencedEntries(&state.pool, nullptr, 0);
    auto pOwn = std::make_unique<CResourceReference>();
    pOwn->LoadFilteredCopy(state.pool.m_pXmlDocument.AsNode(), filter);
    pOwn->SortById();
    pOwn->BuildCaches();
    if (pMain->m_nReferenceMode == 0 && pMain->m_pReference != &g_reference)
        delete pMain->m_pReference;
    pMain->m_nReferenceMode = 0;
    pMain->m_pReference = pOwn.release();
    pMain->m_nCalendarId = pMain->m_pReference->GetFirstCalendarId();
    CConfig& config = pMain->m_config.Get();
    config.m_bEditPhysicalVolume = 1;
    config.m_bEditLabourIntensity = 1;
}

} // namespace

void MapArpsResourcesToPool(CPack* pMain, const CMapArpsKinds& mapKinds, const QStringList& lines)
{
    CTraceScope trace(u"MapArpsResourcesToPool");
    SArpsImport state;
    state.pMain = pMain;
    state.pKinds = &mapKinds;
    state.options = g_arpsOptions;
    if (const CResourceReference* pPool = pMain->GetReference())
        state.pool.CopyFrom(*pPool);
    state.pool.BuildCaches();
    const CConfig* pConfig = pMain->GetConfig();
    state.nStep = pConfig && pConfig->m_nStepTime > 0 ? pConfig->m_nStepTime : 3600;
    state.listSections.push_back({pMain, std::numeric_limits<int>::min(), pMain->GetMaxChildWbsCode()});
    for (const QString& strLine : lines)
        ReadLine(state, strLine);
    AttachOwnPool(state);
}
