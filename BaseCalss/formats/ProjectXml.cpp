// The "subproject" element of the project XML: writer and reader of one pack and its tree.
#include "BaseCalss/formats/ProjectXml.h"

#include "BaseCalss/formats/ImportNesting.h"
#include "BaseCalss/formats/ProjectReadAhead.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/ProjectPool.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/SerialXml.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskWriteProgress.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceXmlNames.h"
#include "BaseCalss/resources/TaskCostMemo.h"
#include "foundation/Format.h"
#include "foundation/XmlElementName.h"
#include "foundation/XmlHelpers.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace
{

constexpr int nKindMachineRole = 4;
constexpr int nKindMachine = 5;

CXmlNode AppendElement(const CXmlNode& parent, QStringView strName)
{
    return parent.AppendChild(parent.GetOwnerDocument().CreateElement(strName));
}

// An element whose qualified name is the name, compared without making texts.
bool IsElementNamed(const CXmlNode& node, const CXmlElementName& name)
{
    return name.IsQualified(node);
}

// The first child element of that name, or an empty handle.
CXmlNode FirstChildElement(const CXmlNode& node, const CXmlElementName& name)
{
    for (CXmlNode child = node.GetFirstChild(); child; child = child.GetNextSibling()) {
        if (IsElementNamed(child, name))
            return child;
    }
    return CXmlNode();
}

// Calls fn for every child element of that name, in document order.
template <class FN> void ForEachChildElement(const CXmlNode& node, const CXmlElementName& name, FN fn)
{
    if (node.IsNull())
        return;
    for (CXmlNode child = node.GetFirstChild(); child; child = child.GetNextSibling()) {
        if (IsElementNamed(child, name))
            fn(child);
    }
}

// Element children "a/b" of node.
template <class FN>
void ForEachPathElement(const CXmlNode& node, const CXmlElementName& group, const CXmlElementName& item, FN fn)
{
    ForEachChildElement(node, group, [&](const CXmlNode& element) { ForEachChildElement(element, item, fn); });
}

// The element names the reader looks for.
constexpr CXmlElementName g_nameNotes(QLatin1StringView("notes"));
constexpr CXmlElementName g_nameSharedResource(QLatin1StringView("shared_resource"));
constexpr CXmlElementName g_nameSubprojects(QLatin1StringView("subprojects"));
constexpr CXmlElementName g_nameSubproject(QLatin1StringView("subproject"));
constexpr CXmlElementName g_nameTasks(QLatin1StringView("tasks"));
constexpr CXmlElementName g_nameTask(QLatin1StringView("task"));
constexpr CXmlElementName g_nameLinks(QLatin1StringView("links"));
constexpr CXmlElementName g_nameLink(QLatin1StringView("link"));
constexpr CXmlElementName g_nameIncompatibles(QLatin1StringView("incompatibles"));
constexpr CXmlElementName g_nameIncompatible(QLatin1StringView("incompatible"));
constexpr CXmlElementName g_nameColors(QLatin1StringView("colors"));
constexpr CXmlElementName g_nameColor(QLatin1StringView("color"));
constexpr CXmlElementName g_namePrint(QLatin1StringView("print"));
constexpr CXmlElementName g_nameSignature(QLatin1StringView("signature"));
constexpr CXmlElementName g_nameConfig(QLatin1StringView("config"));
constexpr CXmlElementName g_nameFavorits(QLatin1StringView("favorits"));
constexpr CXmlElementName g_namePlans(QLatin1StringView("plans"));
constexpr CXmlElementName g_namePlan(QLatin1StringView("plan"));
constexpr CXmlElementName g_nameReference(QLatin1StringView("reference"));
// A text as CDATA; a text holding "]]>" becomes adjacent sections that read back whole.
void AppendCDataText(const CXmlNode& parent, const QString& strText)
{
    const CXmlDocument document = parent.GetOwnerDocument();
    qsizetype nFrom = 0;
    for (qsizetype nAt = strText.indexOf(u"]]>"); nAt >= 0; nAt = strText.indexOf(u"]]>", nAt + 1)) {
        parent.AppendChild(document.CreateCDataSection(QStringView(strText).mid(nFrom, nAt + 2 - nFrom)));
        nFrom = nAt + 2;
    }
    parent.AppendChild(document.CreateCDataSection(QStringView(strText).mid(nFrom)));
}

// A signature's text: its children joined by CR LF (a run of CDATA sections is one text),
// trailing blanks and line breaks cut.
QString SignatureText(const CXmlNode& signature)
{
    QString strText;
    bool bFirst = true;
    bool bPreviousCData = false;
    for (CXmlNode child = signature.GetFirstChild(); child; child = child.GetNextSibling()) {
        const bool bCData = child.GetNodeType() == EXmlNodeType::CData;
        if (!bFirst && !(bCData && bPreviousCData))
            strText += u"\r\n";
        strText += bCData ? child.GetNodeValue() : child.GetText();
        bFirst = false;
        bPreviousCData = bCData;
    }
    qsizetype nLength = strText.size();
    while (nLength > 0) {
        const QChar ch = strText.at(nLength - 1);
        if (ch != u' ' && ch != u'\r' && ch != u'\n')
            break;
        --nLength;
    }
    strText.truncate(nLength);
    return strText;
}

// The names of the user field and text position attributes, made once (every pack reads them).
struct SPackAttributeNames {
    SPackAttributeNames()
    {
        for (int i = 0; i < 20; ++i)
            userFields[size_t(i)] = FormatText(u"user_field_name_%d", i);
        for (int nSet = 0; nSet < 2; ++nSet) {
            for (int i = 0; i < 7; ++i)
                textPositions[size_t(nSet)][size_t(i)] = FormatText(u"text_default_position_%d_%d", nSet, i);
        }
    }
    std::array<QString, 20> userFields;
    std::array<std::array<QString, 7>, 2> textPositions;
};

const SPackAttributeNames& PackAttributeNames()
{
    static const SPackAttributeNames s_names;
    return s_names;
}

void SavePackAttributes(const CPack& pack, const CXmlNode& element)
{
    SetAttributInt64XML(element, u"step_time", pack.GetConfig()->m_nStepTime);
    SetAttributInt64XML(element, u"plan_select", pack.m_nPlanSelect);
    SetAttributIntXML(element, u"type_reference", pack.m_nTypeReference);
    SetAttributBoolXML(element, u"primary_color", pack.m_bPrimaryColor != 0);
    SetAttributBoolXML(element, u"trusted_scheduling", pack.m_bTrustedScheduling != 0);
    SetAttributBoolXML(element, u"redistribution_dynamic", pack.m_bRedistributionDynamic != 0);
    const SPackAttributeNames& names = PackAttributeNames();
    for (int i = 0; i < 20; ++i)
        SetAttributStringXML(element, names.userFields[size_t(i)], pack.m_strUserFieldName[i]);
    for (int nSet = 0; nSet < 2; ++nSet) {
        for (int i = 0; i < 7; ++i)
            SetAttributStringXML(element, names.textPositions[size_t(nSet)][size_t(i)],
                                 pack.m_strTextDefaultPosition[nSet][i]);
    }
    SetAttributIntOrEmptyXML(element, u"idref_category", pack.m_nCategoryId, true);
    SetAttributIntOrEmptyXML(element, u"idref_status", pack.m_nStatusId, true);
    SetAttributIntOrEmptyXML(element, u"idref_customer", pack.m_nCustomerId, true);
}

void LoadPackAttributes(CPack& pack, const CXmlNode& element)
{
    const SPackAttributeNames& names = PackAttributeNames();
    pack.m_nPlanSelect = GetAttributInt64XML(element, u"plan_select", 0);
    pack.m_nTypeReference = GetAttributIntXML(element, u"type_reference", 1);
    pack.m_bPrimaryColor = GetAttributBoolXML(element, u"primary_color", false) ? 1 : 0;
    pack.m_bTrustedScheduling = GetAttributBoolXML(element, u"trusted_scheduling", false) ? 1 : 0;
    pack.m_bRedistributionDynamic = GetAttributBoolXML(element, u"redistribution_dynamic", false) ? 1 : 0;
    for (int i = 0; i < 20; ++i)
        pack.m_strUserFieldName[i] = GetAttributStringXML(element, names.userFields[size_t(i)]);
    for (int nSet = 0; nSet < 2; ++nSet) {
        for (int i = 0; i < 7; ++i)
            pack.m_strTextDefaultPosition[nSet][i] = GetAttributStringXML(
                element, names.textPositions[size_t(nSet)][size_t(i)], pack.m_strTextDefaultPosition[nSet][i]);
    }
    pack.m_nCategoryId = GetAttributIntXML(element, u"idref_category", 0);
    pack.m_nStatusId = GetAttributIntXML(element, u"idref_status", 0);
    pack.m_nCustomerId = GetAttributIntXML(element, u"idref_customer", 0);
}

void SaveSharedResources(const CPack& pack, const CXmlNode& sharedResource)
{
    for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind) {
        const CXmlNode group = AppendElement(sharedResource, g_resourceListNames[nKind]);
        for (const CResourceShared* pShared : pack.m_resourceShareds[nKind]) {
            const CXmlNode item = AppendElement(group, g_resourceItemNames[nKind]);
            SetAttributIntXML(item, u"id", pShared->m_nId);
            if (nKind == nKindMachineRole)
                SetAttributInt64XML(item, u"quantity", pShared->m_nQuantity);
            if (nKind == nKindMachineRole || nKind == nKindMachine) {
                SetAttributDoubleXML(item, u"utilization", pShared->m_dUtilization);
                CShapes shapes;
                for (CTask* pTask : pShared->m_tasks)
                    shapes.AddTail(pTask);
                SetAttributStringXML(item, u"idrefs_tasks", shapes.GetIdsText());
            }
            SetAttributStringXML(item, u"notes", pShared->m_strNotes);
        }
    }
}

void LoadSharedResources(CPack& pack, const CXmlNode& element, const CMapShapes& mapShapes)
{
    const CXmlNode sharedResource = FirstChildElement(element, g_nameSharedResource);
    if (sharedResource.IsNull())
        return;
    for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind) {
        ForEachPathElement(sharedResource, g_resourceListElements[nKind], g_resourceItemElements[nKind],
                           [&](const CXmlNode& item) {
                               auto* pShared = new CResourceShared(GetAttributIntXML(item, u"id", 0), 0, 0.0);
                               pack.m_resourceShareds[nKind].AddTail(pShared);
                               if (nKind == nKindMachineRole)
                                   pShared->m_nQuantity = GetAttributIntXML(item, u"quantity", 0);
                               if (nKind == nKindMachineRole || nKind == nKindMachine) {
                                   pShared->m_dUtilization = GetAttributDoubleXML(item, u"utilization", 0.0);
                                   CShapes shapes;
                                   shapes.AddFromIdsText(GetAttributStringXML(item, u"idrefs_tasks"), mapShapes);
                                   for (CShape* pShape : shapes)
                                       pShared->m_tasks.AddTail(static_cast<CTask*>(pShape));
                               }
                               pShared->m_strNotes = GetAttributStringXML(item, u"notes");
                           });
    }
}

void SaveColors(const CPack& pack, const CXmlNode& colors)
{
    for (const CResourceColor* pColor : pack.m_resourceColors) {
        CResourceFilter filter;
        filter.AddResource(pColor->m_nKind, pColor->m_nId, 1);
        if (!pack.IsAnyResourceInFilter(filter))
            continue;
        const CXmlNode color = AppendElement(colors, u"color");
        SetAttributIntXML(color, u"type_resource", pColor->m_nKind);
        SetAttributIntXML(color, u"idref_resource", pColor->m_nId);
        SetAttributInt64XML(color, u"rgb_color", qint64(pColor->m_nColor));
    }
}

void SavePlans(CPack* pPack, const CXmlNode& parent)
{
    if (pPack->m_plans.IsEmpty())
        return;
    const CXmlNode plans = AppendElement(parent, u"plans");
    for (CPlan* pPlan : pPack->m_plans)
        pPlan->SaveXML(plans);
}

// The "plans" element that directly follows a pack's element (white space between them
// allowed), or an empty handle. Each pack takes only its own baselines.
CXmlNode OwnPlansElement(const CXmlNode& node)
{
    for (CXmlNode next = node.GetNextSibling(); next; next = next.GetNextSibling()) {
        const EXmlNodeType type = next.GetNodeType();
        if (type == EXmlNodeType::Element)
            return g_namePlans.IsQualified(next) ? next : CXmlNode();
        if (type != EXmlNodeType::Text && type != EXmlNodeType::Comment)
            return CXmlNode();
    }
    return CXmlNode();
}

// Links and groups of the whole tree below a pack's element, at any depth, leaving out the
// trees of baselines (which carry their own).
void CollectTreeElements(const CXmlNode& subproject, std::vector<CXmlNode>& links, std::vector<CXmlNode>& incompatibles)
{
    ForEachPathElement(subproject, g_nameLinks, g_nameLink, [&](const CXmlNode& link) { links.push_back(link); });
    ForEachPathElement(subproject, g_nameIncompatibles, g_nameIncompatible,
                       [&](const CXmlNode& group) { incompatibles.push_back(group); });
    ForEachPathElement(subproject, g_nameSubprojects, g_nameSubproject,
                       [&](const CXmlNode& child) { CollectTreeElements(child, links, incompatibles); });
}

// The links and groups collected by CollectTreeElements; read holds the links' values read
// before (by index, or none).
void LoadTreeLinks(CPack* pPack, const std::vector<CXmlNode>& links, const std::vector<CXmlNode>& incompatibles,
                   const CMapShapes& mapShapes, const std::vector<std::optional<SSerialXml>>& read)
{
    for (size_t i = 0; i < links.size(); ++i) {
        const CXmlNode& element = links[i];
        const SSerialXml* pRead = i < read.size() && read[i] ? &*read[i] : nullptr;
        CSerial* pSerial = NewSerialFromXml(element, pRead, mapShapes);
        if (!pSerial)
            continue;
        // A task-list link goes straight to the pack the rehoming below would move it to,
        // at the end of its list as the move puts it; that saves searching the long list of
        // this pack for every link. The rest goes through the rehoming.
        CPack* pCommon =
            pSerial->m_pStart && pSerial->m_pFinish && pSerial->IsTaskListLink() ? pSerial->GetCommonPack() : nullptr;
        (pCommon ? pCommon : pPack)->m_serials.AddTail(pSerial);
    }
    for (const CXmlNode& element : incompatibles) {
        auto* pGroup = new CIncompatibl;
        pGroup->LoadXML(element, mapShapes);
        pPack->m_incompatibls.AddTail(pGroup);
    }
    pPack->RehomeSerials();
}

// The baseline writer and reader carry their trees through these.
void SavePlanTree(CPack* pPack, const CXmlNode& element, bool bReference, bool)
{
    SaveProjectXml(pPack, element, bReference, 0);
}

const bool g_bPlanXmlRegistered = [] {
    g_planTreeIo.pfnSaveProjectXml = &SavePlanTree;
    g_planTreeIo.pfnLoadProjectXml = &LoadProjectXml;
    return true;
}();

} // namespace

void SaveProjectXml(CPack* pPack, const CXmlNode& parent, bool bReference, qint64 nTimeSheetWindow)
{
    // Makes sure that the baseline hook is in place wherever this writer is linked.
    (void)g_bPlanXmlRegistered;
    // Every task and every pack above it carries its cost: each task is costed once.
    const CTaskCostMemo costMemo;

    const CXmlNode element = AppendElement(parent, u"subproject");
    const CXmlNode sharedResource = AppendElement(element, u"shared_resource");
    const CXmlNode colors = AppendElement(element, u"colors");
    const CXmlNode subprojects = AppendElement(element, u"subprojects");
    const CXmlNode tasks = AppendElement(element, u"tasks");
    const CXmlNode links = AppendElement(element, u"links");
    const CXmlNode incompatibles = AppendElement(element, u"incompatibles");
    const CXmlNode print = AppendElement(element, u"print");
    const CXmlNode config = AppendElement(element, u"config");
    const CXmlNode favorits = AppendElement(element, u"favorits");

    // The common attributes; their "notes" child goes after the nine containers.
    pPack->CShape::SaveXML(element);
    const CXmlNode notes = FirstChildElement(element, g_nameNotes);
    if (notes)
        element.AppendChild(notes);

    SavePackAttributes(*pPack, element);
    SaveSharedResources(*pPack, sharedResource);
    SaveColors(*pPack, colors);

    for (CPack* pSub : pPack->m_packs)
        SaveProjectXml(pSub, subprojects, false, nTimeSheetWindow);
    for (CTask* pTask : pPack->m_tasks) {
        pTask->SaveXML(tasks, nTimeSheetWindow);
        CTaskWriteProgress::Step();
    }
    for (const CSerial* pSerial : pPack->m_serials) {
        pSerial->SaveXML(links);
        CTaskWriteProgress::Step();
    }
    for (const CIncompatibl* pGroup : pPack->m_incompatibls)
        pGroup->SaveXML(incompatibles);

    for (const QString& strSignature : pPack->m_strSignature)
        AppendCDataText(AppendElement(print, u"signature"), strSignature);

    pPack->m_config.Peek().SaveXML(config);
    pPack->m_arrFavorit.SaveXML(favorits);

    SavePlans(pPack, parent);

    if (bReference)
        SaveProjectPoolXML(*pPack, element);
    if (!pPack->m_pParent)
        SaveViewCalendarXml(pPack, element);
}

namespace
{

void LoadProjectTree(CPack* pPack, const CXmlNode& node, CMapShapes* pMapShapes, CProjectReadAhead* pReadAhead,
                     bool bTop);

// What the walk reads that can be read ahead: the task elements, and the view configurations
// of the packs below the top, which the walk reads into configurations not made yet.
void CollectReadAhead(const CXmlNode& node, bool bTop, CProjectReadAhead::SElements& elements)
{
    ForEachPathElement(node, g_nameSubprojects, g_nameSubproject,
                       [&](const CXmlNode& child) { CollectReadAhead(child, false, elements); });
    ForEachPathElement(node, g_nameTasks, g_nameTask,
                       [&](const CXmlNode& child) { elements.tasks.push_back(child.GetRaw()); });
    if (const CXmlNode config = FirstChildElement(node, g_nameConfig); config && !bTop)
        elements.configs.push_back(config.GetRaw());
}

} // namespace

void LoadProjectXml(CPack* pPack, const CXmlNode& node, CMapShapes* pMapShapes)
{
    if (pMapShapes) {
        LoadProjectTree(pPack, node, pMapShapes, nullptr, false);
        return;
    }
    // A table sized for large projects: the map is looked up for every task, link and
    // shared resource.
    CMapShapes mapShapes(16411, 10);
    std::vector<CXmlNode> links;
    std::vector<CXmlNode> incompatibles;
    CollectTreeElements(node, links, incompatibles);
    CProjectReadAhead::SElements elements;
    CollectReadAhead(node, true, elements);
    for (const CXmlNode& link : links)
        elements.links.push_back(link.GetRaw());
    // The pool copy reads only its own element: while the rest is read ahead, it is read on
    // this thread, and given to the pack where it would have been read.
    const CXmlNode reference = FirstChildElement(node, g_nameReference);
    SProjectPoolRead pool;
    CProjectReadAhead readAhead;
    const bool bPoolRead = readAhead.Read(std::move(elements), [&] { pool = ReadProjectPoolXML(reference); });
    LoadProjectTree(pPack, node, &mapShapes, &readAhead, true);
    pPack->InvalidateIndex();
    LoadTreeLinks(pPack, links, incompatibles, mapShapes, readAhead.GetLinks());
    if (bPoolRead)
        AdoptProjectPoolXML(*pPack, std::move(pool));
    else
        LoadProjectPoolXML(*pPack, reference);
}

int GetProjectXmlLevels(const CXmlNode& node, int nLimit)
{
    std::vector<std::pair<CXmlNode, int>> pending{{node, 1}};
    int nLevels = 0;
    while (!pending.empty() && nLevels <= nLimit) {
        const CXmlNode element = pending.back().first;
        const int nLevel = pending.back().second;
        pending.pop_back();
        nLevels = std::max(nLevels, nLevel);
        ForEachPathElement(element, g_nameSubprojects, g_nameSubproject,
                           [&](const CXmlNode& child) { pending.emplace_back(child, nLevel + 1); });
    }
    return std::min(nLevels, nLimit + 1);
}

namespace
{

// The pack's tree with its tasks, those read ahead taken as they are met.
void LoadProjectTree(CPack* pPack, const CXmlNode& node, CMapShapes* pMapShapes, CProjectReadAhead* pReadAhead,
                     bool bTop)
{
    pPack->CShape::LoadXML(node, *pMapShapes);
    if (bTop)
        pPack->GetConfig()->m_nStepTime = GetAttributInt64XML(node, u"step_time", 3600);
    LoadPackAttributes(*pPack, node);

    ForEachPathElement(node, g_nameSubprojects, g_nameSubproject, [&](const CXmlNode& child) {
        CheckImportedPackDepth(*pPack, QStringLiteral("LoadProjectXml"));
        auto* pSub = new CPack;
        pSub->m_pParent = pPack;
        pPack->m_packs.AddTail(pSub);
        LoadProjectTree(pSub, child, pMapShapes, pReadAhead, false);
        pSub->m_pParent = pPack;
    });
    ForEachPathElement(node, g_nameTasks, g_nameTask, [&](const CXmlNode& child) {
        if (CTask* pRead = pReadAhead ? pReadAhead->TakeTask(child) : nullptr) {
            // What its read does in the map: registered under its id when it has a WBS code.
            pRead->m_pParent = pPack;
            pPack->m_tasks.AddTail(pRead);
            if (pRead->m_nWbsCode != -1)
                pMapShapes->SetAt(pRead->m_nId, pRead);
            return;
        }
        auto* pTask = new CTask;
        pTask->m_pParent = pPack;
        pPack->m_tasks.AddTail(pTask);
        pTask->LoadXML(child, *pMapShapes);
        pTask->m_pParent = pPack;
    });

    LoadSharedResources(*pPack, node, *pMapShapes);
    ForEachPathElement(node, g_nameColors, g_nameColor, [&](const CXmlNode& color) {
        pPack->m_resourceColors.AddTail(new CResourceColor(GetAttributIntXML(color, u"type_resource", 0),
                                                           GetAttributIntXML(color, u"idref_resource", 0),
                                                           int(GetAttributInt64XML(color, u"rgb_color", 0))));
    });

    if (const CXmlNode print = FirstChildElement(node, g_namePrint)) {
        int nIndex = 0;
        ForEachChildElement(print, g_nameSignature, [&](const CXmlNode& signature) {
            if (nIndex < 6)
                pPack->m_strSignature[nIndex++] = SignatureText(signature);
        });
    }
    if (const CXmlNode config = FirstChildElement(node, g_nameConfig)) {
        if (!pReadAhead || !pReadAhead->TakeConfig(config, pPack->m_config))
            pPack->m_config.Get().LoadXML(config);
    }
    if (const CXmlNode favorits = FirstChildElement(node, g_nameFavorits))
        pPack->m_arrFavorit.LoadXML(favorits);

    ForEachChildElement(OwnPlansElement(node), g_namePlan, [&](const CXmlNode& element) {
        auto* pPlan = new CPlan;
        pPack->m_plans.AddTail(pPlan);
        pPlan->LoadXML(element);
    });
}

} // namespace
