#include "BaseCalss/formats/MsProjectExport.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/ResourceQuantity.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/files/ProjectPool.h"
#include "BaseCalss/formats/MsProjectXml.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/ShapeHelperInt.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

#include <QHash>

#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{

constexpr qint64 nDaySeconds = 86400;
constexpr qint64 nDefaultSecondsPerDay = 8 * 3600;
constexpr qint64 nDefaultSecondsPerWeek = 5 * nDefaultSecondsPerDay;

// Task text fields Text1-Text20 for the user fields, Text21 for the UUID, Number1 for the
// employee resource.
constexpr int g_arrUserFieldIds[CShape::nUserFields] = {
    188743731, 188743734, 188743737, 188743740, 188743743, 188743746, 188743747,
    188743748, 188743749, 188743750, 188743997, 188743998, 188743999, 188744000,
    188744001, 188744002, 188744003, 188744004, 188744005, 188744006,
};
constexpr int nUuidFieldId = 188744007;
constexpr int nEmployeeFieldId = 188743767;

// Where the children that the export sets sit in a prototype: every copy of it has the same
// element children in the same order, so a copy is filled by position instead of one XPath
// per child. A child the prototype lacks is an error of the template (E_POINTER).
class CPrototypeLayout
{
public:
    CPrototypeLayout() = default;
    explicit CPrototypeLayout(const CXmlNode& prototype)
    {
        int nIndex = 0;
        for (CXmlNode child = prototype.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
            if (!child.IsElement())
                continue;
            const QString strName = child.GetBaseName();
            if (!m_mapIndex.contains(strName))
                m_mapIndex.insert(strName, nIndex);
            if (strName == u"ExtendedAttribute") {
                int nValue = 0;
                int nFieldId = 0;
                int nValueIndex = -1;
                for (CXmlNode part = child.GetFirstChild(); !part.IsNull(); part = part.GetNextSibling()) {
                    if (!part.IsElement())
                        continue;
                    if (part.GetBaseName() == u"FieldID")
                        nFieldId = part.GetText().trimmed().toInt();
                    else if (part.GetBaseName() == u"Value")
                        nValueIndex = nValue;
                    ++nValue;
                }
                if (nValueIndex >= 0 && !m_mapValues.contains(nFieldId))
                    m_mapValues.insert(nFieldId, {nIndex, nValueIndex});
            }
            ++nIndex;
        }
    }
    // The element children of a copy, in order.
    static std::vector<CXmlNode> Children(const CXmlNode& element)
    {
        std::vector<CXmlNode> children;
        children.reserve(64);
        for (CXmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
            if (child.IsElement())
                children.push_back(child);
        }
        return children;
    }
    bool Has(QStringView strName) const { return m_mapIndex.contains(strName.toString()); }
    CXmlNode Child(const std::vector<CXmlNode>& children, const QString& strName) const
    {
        // The writers ask for the same literal names for every task: a small memo keyed by
        // the text's address (and checked against the name) spares hashing each time.
        SMemo& memo = m_memo[(reinterpret_cast<quintptr>(strName.constData()) >> 4) % std::size(m_memo)];
        int nIndex = -1;
        if (memo.pszName == strName.constData() && memo.strName == strName) {
            nIndex = memo.nIndex;
        } else {
            const auto it = m_mapIndex.constFind(strName);
            if (it != m_mapIndex.cend()) {
                nIndex = *it;
                memo = SMemo{strName.constData(), strName, nIndex};
            }
        }
        if (nIndex < 0 || size_t(nIndex) >= children.size())
            ThrowXmlPointerError(QStringLiteral("the template has no msp:") + strName);
        return children[size_t(nIndex)];
    }
    CXmlNode ExtendedValue(const std::vector<CXmlNode>& children, int nFieldId) const
    {
        const auto it = m_mapValues.constFind(nFieldId);
        if (it == m_mapValues.cend() || size_t(it->first) >= children.size())
            ThrowXmlPointerError(QStringLiteral("the template has no extended attribute %1").arg(nFieldId));
        int nPart = 0;
        for (CXmlNode part = children[size_t(it->first)].GetFirstChild(); !part.IsNull(); part = part.GetNextSibling()) {
            if (part.IsElement() && nPart++ == it->second)
                return part;
        }
        ThrowXmlPointerError(QStringLiteral("the template has no extended attribute %1").arg(nFieldId));
    }

private:
    struct SMemo {
        const QChar* pszName = nullptr;
        QString strName;
        int nIndex = -1;
    };
    mutable SMemo m_memo[64];
    QHash<QString, int> m_mapIndex;
    QHash<int, std::pair<int, int>> m_mapValues; // field id -> (element, Value among its children)
};

// The text forms of the XML services, written without the general formatter: the export
// writes some twenty of them per task. A time outside the years 1 to 9999 has no form, as
// there.
QString IsoDateTimeText(qint64 t)
{
    const SCivilTime civil = SplitModelTime(t);
    if (civil.nYear < 1 || civil.nYear > 9999)
        throw std::invalid_argument("date-time outside the years 1 to 9999");
    char szText[32];
    const int nLength = std::snprintf(szText, sizeof(szText), "%04d-%02d-%02dT%02d:%02d:%02d", int(civil.nYear),
                                      civil.nMonth, civil.nDay, civil.nHour, civil.nMinute, civil.nSecond);
    return QString::fromLatin1(szText, nLength);
}

QString DurationText(qint64 nSeconds)
{
    const qint64 nHours = nSeconds / 3600;
    const qint64 nMinutes = (nSeconds - nHours * 3600) / 60;
    const qint64 nRest = nSeconds - (nSeconds / 60) * 60;
    char szText[64];
    const int nLength = std::snprintf(szText, sizeof(szText), "PT%lldH%lldM%lldS", static_cast<long long>(nHours),
                                      static_cast<long long>(nMinutes), static_cast<long long>(nRest));
    return QString::fromLatin1(szText, nLength);
}

// The writers of one child's text, in the forms of the XML services.
struct CChildWriter {
    const CPrototypeLayout& layout;
    const std::vector<CXmlNode>& children;
    void Text(const QString& strName, const QString& strText) const
    {
        QString strClean = strText;
        strClean.remove(QChar(0x1D)).remove(QChar(0x1E)).remove(QChar(0x1F));
        layout.Child(children, strName).SetText(strClean);
    }
    void Int(const QString& strName, qint64 nValue) const { layout.Child(children, strName).SetText(QString::number(nValue)); }
    void DateTime(const QString& strName, qint64 t) const { layout.Child(children, strName).SetText(IsoDateTimeText(t)); }
    void Duration(const QString& strName, qint64 n) const { layout.Child(children, strName).SetText(DurationText(n)); }
    void Remove(const QString& strName) const
    {
        const CXmlNode child = layout.Child(children, strName);
        child.GetParentNode().RemoveChild(child);
    }
};

CCalendar* ProjectCalendar(const CPack* pPack)
{
    CResourceReference* pPool = pPack->GetReference();
    return pPool ? pPool->GetCalendar(pPack->GetCalendarId(true), 1, 6, 0) : nullptr;
}

// Schema link types: 0 finish-to-finish, 1 finish-to-start, 2 start-to-finish, 3 start-to-start.
int MsProjectLinkType(int nTypeLink)
{
    switch (nTypeLink) {
    case typeConnectSerial2SS:
        return 3;
    case typeConnectSerial3FF:
        return 0;
    case typeConnectSerial4SF:
        return 2;
    default:
        return 1;
    }
}

// The number of ancestors up to the exported pack (1 for its children).
int OutlineLevel(const CShape* pShape, const CPack* pPack)
{
    int nLevel = 0;
    for (const CPack* pParent = pShape->m_pParent; pParent; pParent = pParent->m_pParent) {
        ++nLevel;
        if (pParent == pPack)
            break;
    }
    return nLevel;
}

struct SExportState {
    CPack* pPack = nullptr;
    CXmlNode tasks;
    CXmlNode assignments;
    CXmlNode taskPrototype;
    CXmlNode linkPrototype;
    CXmlNode assignmentPrototype;
    CPrototypeLayout taskLayout;
    CPrototypeLayout linkLayout;
    CPrototypeLayout assignmentLayout;
    qint64 timeExport = 0;
    qint64 nSecondsPerDay = nDefaultSecondsPerDay;
    int arrOffset[g_nResourceKindCount] = {};
    int nAssignmentUid = 1;
};

void SetTaskFields(const SExportState& state, const CChildWriter& set, const CShape* pShape, int nNumber)
{
    const bool bPack = pShape->IsPack();
    set.Int(QStringLiteral("UID"), pShape->m_nId);
    set.Int(QStringLiteral("ID"), nNumber);
    set.Text(QStringLiteral("Name"), pShape->m_strName);
    set.Int(QStringLiteral("Type"), bPack ? 1 : 0);
    set.DateTime(QStringLiteral("CreateDate"), state.timeExport);
    set.Int(QStringLiteral("WBS"), pShape->m_nWbsCode);
    set.Text(QStringLiteral("OutlineNumber"), pShape->GetNumberText());
    set.Int(QStringLiteral("OutlineLevel"), OutlineLevel(pShape, state.pPack));
    set.Int(QStringLiteral("Priority"), static_cast<int>(pShape->m_dPriority * 500));
    set.DateTime(QStringLiteral("Start"), pShape->m_timeStart);
    set.DateTime(QStringLiteral("Finish"), pShape->m_timeFinish);
    set.Duration(QStringLiteral("Duration"), pShape->GetDuration());
    set.Text(QStringLiteral("Notes"), pShape->m_strNotes);
    set.Int(QStringLiteral("FixedCost"),
            static_cast<qint64>(pShape->GetResourceCost(true, false, false, false, false, false, false)));
    const double dPercent = pShape->GetPercent();
    set.Int(QStringLiteral("PercentComplete"), static_cast<int>(dPercent * 100));
    set.Int(QStringLiteral("PercentWorkComplete"), static_cast<int>(dPercent * 100));
    // The schema's actual start belongs to started tasks only.
    if (dPercent > 0)
        set.DateTime(QStringLiteral("ActualStart"), pShape->m_timeStart);
    else
        set.Remove(QStringLiteral("ActualStart"));
    set.Duration(QStringLiteral("ActualDuration"), pShape->GetDurationDone());
    set.Duration(QStringLiteral("ActualWork"), pShape->GetLabourIntensityDone());
    set.Duration(QStringLiteral("RemainingDuration"), pShape->GetDurationRemaining());
    set.Duration(QStringLiteral("RegularWork"), pShape->GetLabourIntensity());
    set.Duration(QStringLiteral("RemainingWork"), pShape->GetLabourIntensityRemaining());
    set.Int(QStringLiteral("Cost"), static_cast<qint64>(pShape->GetResourceCost(true, true, true, true, true, true, true)));
    set.Int(QStringLiteral("ConstraintType"), 4);
    set.DateTime(QStringLiteral("ConstraintDate"), pShape->m_timeStart);
    set.Int(QStringLiteral("Rollup"), bPack ? 1 : 0);
    if (!bPack) {
        set.Int(QStringLiteral("Milestone"), pShape->m_timeStart == pShape->m_timeFinish ? 1 : 0);
        set.Int(QStringLiteral("Summary"), 0);
        set.Duration(QStringLiteral("Work"), pShape->GetLabourIntensity());
    }
}

// The links ending at the task, before the extended attributes as the schema orders them.
void AppendPredecessorLinks(const SExportState& state, const CXmlNode& element, const CXmlNode& before,
                            const CTask* pTask)
{
    for (const CSerial* pSerial : pTask->m_serialsPrevious) {
        if (!pSerial->m_pStart)
            continue;
        const CXmlNode link = state.linkPrototype.CloneNode(true);
        const std::vector<CXmlNode> children = CPrototypeLayout::Children(link);
        const CChildWriter set{state.linkLayout, children};
        set.Int(QStringLiteral("PredecessorUID"), pSerial->m_pStart->m_nId);
        set.Int(QStringLiteral("Type"), MsProjectLinkType(pSerial->m_nTypeLink));
        // Whole days of the delay in tenths of a minute of working time; a negative delay
        // gives a negative lag (a lead).
        const qint64 nDays = pSerial->GetDelayTime() / nDaySeconds;
        set.Int(QStringLiteral("LinkLag"), nDays * state.nSecondsPerDay / 6);
        if (before.IsNull())
            element.AppendChild(link);
        else
            element.InsertBefore(link, before);
    }
}

// Rate factor of the work of an assignment, by kind.
double WorkRate(const CResourceVirtual& virt, int nKind)
{
    return virt.GetCapacityWeight(nKind);
}

// The assignment's working-time step function: laid out from the task's start for the time
// a team or employee needs, the task's own otherwise (and when the rate gives no time).
void BuildAssignmentCurve(CResourceQuantitys& curve, const CTask* pTask, const CResourceVirtual& virt, int nKind)
{
    if (nKind == typeResourceTeam || nKind == typeResourceEmployee) {
        const double dRate = nKind == typeResourceTeam ? virt.m_dProductivity * virt.m_dUtilization
                                                       : virt.m_dUtilization * virt.m_dEfficiency;
        if (dRate > 0) {
            const qint64 nNeeded = static_cast<qint64>(static_cast<double>(virt.m_nVolume) / dRate);
            virt.BuildWorkQuantitys(curve, nKind, pTask, pTask->m_timeStart, nNeeded);
            return;
        }
    }
    pTask->GetWorkQuantitys(curve, 0, 0);
}

qint64 WorkedSeconds(const CResourceQuantitys& curve)
{
    qint64 nSeconds = 0;
    for (const CResourceQuantity* pPoint = curve.GetFirst(); pPoint && pPoint->m_pNext; pPoint = pPoint->m_pNext) {
        if (pPoint->m_dValue > 0)
            nSeconds += pPoint->m_pNext->m_nTime - pPoint->m_nTime;
    }
    return nSeconds;
}

// The assignments of one task; the UID of its employee resource (0 for none).
qint64 WriteAssignments(SExportState& state, const CTask* pTask)
{
    const CResource& resource = pTask->GetResource();
    bool arrExport[g_nResourceKindCount] = {};
    for (int nKind : {typeResourceEmployee, typeResourceTeam, typeResourceEmployeeRole}) {
        if (!resource.GetResourceVirtuals(nKind).IsEmpty()) {
            arrExport[nKind] = true;
            break;
        }
    }
    arrExport[typeResourceMaterial] = true;
    for (int nKind : {typeResourceMachine, typeResourceMachineRole}) {
        if (!resource.GetResourceVirtuals(nKind).IsEmpty()) {
            arrExport[nKind] = true;
            break;
        }
    }

    const double dPercent = pTask->GetPercent();
    qint64 nEmployeeUid = 0;
    for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind) {
        if (!arrExport[nKind])
            continue;
        for (const CResourceVirtual* pVirtual : resource.GetResourceVirtuals(nKind)) {
            CResourceQuantitys curve;
            BuildAssignmentCurve(curve, pTask, *pVirtual, nKind);
            const qint64 timeStart = curve.IsEmpty() ? pTask->m_timeStart : curve.GetFirst()->m_nTime;
            const qint64 timeFinish = curve.IsEmpty() ? pTask->m_timeFinish : curve.GetLast()->m_nTime;
            const qint64 nWork = static_cast<qint64>(static_cast<double>(WorkedSeconds(curve)) * WorkRate(*pVirtual, nKind));
            const qint64 nActualWork = static_cast<qint64>(dPercent * static_cast<double>(nWork));
            const qint64 nResourceUid = static_cast<qint64>(pVirtual->m_nId) + state.arrOffset[nKind];
            if (nKind == typeResourceEmployee && (nEmployeeUid == 0 || pVirtual->m_nOwner))
                nEmployeeUid = nResourceUid;

            const CXmlNode assignment = state.assignmentPrototype.CloneNode(true);
            const std::vector<CXmlNode> children = CPrototypeLayout::Children(assignment);
            const CChildWriter set{state.assignmentLayout, children};
            set.Int(QStringLiteral("UID"), state.nAssignmentUid);
            set.Int(QStringLiteral("TaskUID"), pTask->m_nId);
            set.Int(QStringLiteral("ResourceUID"), nResourceUid);
            set.Int(QStringLiteral("PercentWorkComplete"), static_cast<int>(dPercent * 100));
            set.Duration(QStringLiteral("ActualWork"), nActualWork);
            set.DateTime(QStringLiteral("Finish"), timeFinish);
            set.Duration(QStringLiteral("RegularWork"), nWork);
            set.Duration(QStringLiteral("RemainingWork"), nWork - nActualWork);
            set.DateTime(QStringLiteral("Start"), timeStart);
            set.DateTime(QStringLiteral("Stop"), timeStart);
            set.DateTime(QStringLiteral("Resume"), timeStart);
            set.Duration(QStringLiteral("Work"), nWork);
            set.DateTime(QStringLiteral("CreationDate"), state.timeExport);
            ++state.nAssignmentUid;
            state.assignments.AppendChild(assignment);
        }
    }
    return nEmployeeUid;
}

void SetProjectElements(const CXmlNode& root, CPack* pMainPack, qint64 timeExport)
{
    const CPack* pProject = pMainPack->GetProject() ? pMainPack->GetProject() : pMainPack;
    SetChildStringXML(root, u"msp:Name", pMainPack->m_strName);
    SetChildDateTimeXML(root, u"msp:CreationDate", timeExport);
    SetChildDateTimeXML(root, u"msp:LastSaved", timeExport);
    SetChildDateTimeXML(root, u"msp:StartDate", pMainPack->m_timeStart);
    SetChildDateTimeXML(root, u"msp:FinishDate", pMainPack->m_timeFinish);
    SetChildStringXML(root, u"msp:CurrencySymbol", g_settings.Editor.strCostMetric);
    SetChildInt64XML(root, u"msp:MinutesPerDay", GetMsProjectSecondsPerDay(pMainPack) / 60);
    SetChildInt64XML(root, u"msp:MinutesPerWeek", GetMsProjectSecondsPerWeek(pMainPack) / 60);
    SetChildDateTimeXML(root, u"msp:StatusDate", pProject->m_timeStatus);
    SetChildDateTimeXML(root, u"msp:CurrentDate", pProject->m_timeStatus);
}

// The project-level definitions of the task fields: a user field's name becomes the alias;
// an unnamed field keeps the schema's field name (an empty alias would blank its title).
void SetExtendedAttributeAliases(const CXmlNode& root, const CPack* pMainPack)
{
    for (int i = 0; i < CShape::nUserFields; ++i) {
        const CXmlNode definition =
            root.SelectSingleNode(FormatText(u"msp:ExtendedAttributes/msp:ExtendedAttribute[ msp:FieldID = '%d' ]",
                                             g_arrUserFieldIds[i]));
        if (definition.IsNull())
            continue;
        const QString strName = pMainPack->m_strUserFieldName[i].trimmed();
        if (strName.isEmpty())
            RemoveNodesXML(definition, u"msp:Alias");
        else if (!definition.SelectSingleNode(u"msp:Alias").IsNull())
            SetChildStringXML(definition, u"msp:Alias", strName);
    }
    for (const CXmlNode& definition : root.SelectNodes(u"msp:ExtendedAttributes/msp:ExtendedAttribute")) {
        const CXmlNode alias = definition.SelectSingleNode(u"msp:Alias");
        if (!alias.IsNull() && alias.GetText().isEmpty())
            definition.RemoveChild(alias);
    }
}

} // namespace

qint64 GetMsProjectSecondsPerDay(const CPack* pPack)
{
    CCalendar* pCalendar = ProjectCalendar(pPack);
    const qint64 nSeconds = pCalendar ? pCalendar->GetWorkSecondsPerDay() : 0;
    return nSeconds > 0 ? nSeconds : nDefaultSecondsPerDay;
}

qint64 GetMsProjectSecondsPerWeek(const CPack* pPack)
{
    CCalendar* pCalendar = ProjectCalendar(pPack);
    if (!pCalendar)
        return nDefaultSecondsPerWeek;
    qint64 nSeconds = 0;
    for (qsizetype i = 0; i < pCalendar->m_arrWeek.GetSize(); ++i) {
        const CPeriods* pPeriods = pCalendar->m_arrWeek.GetAt(i);
        for (const CPeriod* pPeriod = pPeriods ? pPeriods->GetHead() : nullptr; pPeriod; pPeriod = pPeriod->GetNext())
            nSeconds += pPeriod->GetFinishTime() - pPeriod->GetStartTime();
    }
    return nSeconds;
}

void SaveMSProjectXml(CPack* pPack, const CXmlNode& root, const CXmlDocument& templateDocument, qint64 timeExport)
{
    CTraceScope trace(u"SaveMSProjectXml");
    const CXmlDocument output = root.GetOwnerDocument();
    const std::unique_ptr<CResourceReference> pPool = CreateProjectPoolCopy(*pPack);
    pPool->BuildCaches();
    pPool->ExportToMsProject(root, templateDocument, timeExport, pPack->GetCalendarId(true));

    SExportState state;
    state.pPack = pPack;
    state.timeExport = timeExport;
    state.nSecondsPerDay = GetMsProjectSecondsPerDay(pPack);
    for (int nKind = 1; nKind < g_nResourceKindCount; ++nKind) {
        state.arrOffset[nKind] =
            state.arrOffset[nKind - 1] + pPool->m_nStep[nKind - 1] + pPool->GetMaxId(nKind - 1);
    }
    state.tasks = root.SelectSingleNode(u"msp:Tasks");
    state.assignments = root.SelectSingleNode(u"msp:Assignments");
    if (state.tasks.IsNull() || state.assignments.IsNull())
        ThrowXmlPointerError(QStringLiteral("the export document has no msp:Tasks or msp:Assignments"));
    const CXmlNode templateRoot = templateDocument.GetDocumentElement();
    const auto prototype = [&](QStringView strXPath) {
        const CXmlNode node = templateRoot.SelectSingleNode(strXPath);
        if (node.IsNull())
            ThrowXmlPointerError(QStringLiteral("the template has no ") + strXPath.toString());
        return output.ImportNode(node, true);
    };
    state.taskPrototype = prototype(u"msp:Tasks/msp:Task");
    state.linkPrototype = prototype(u"msp:Tasks/msp:Task/msp:PredecessorLink");
    state.assignmentPrototype = prototype(u"msp:Assignments/msp:Assignment");
    RemoveNodesXML(state.taskPrototype, u"msp:PredecessorLink");
    RemoveNodesXML(state.assignmentPrototype, u"msp:TimephasedData");
    state.taskLayout = CPrototypeLayout(state.taskPrototype);
    state.linkLayout = CPrototypeLayout(state.linkPrototype);
    state.assignmentLayout = CPrototypeLayout(state.assignmentPrototype);

    CShapes listShapes;
    pPack->GetAllShapes(listShapes);
    SortShapesByOutline(listShapes);
    int nNumber = 1;
    for (CShape* pShape : listShapes) {
        const CXmlNode element = state.taskPrototype.CloneNode(true);
        const std::vector<CXmlNode> children = CPrototypeLayout::Children(element);
        const CChildWriter set{state.taskLayout, children};
        SetTaskFields(state, set, pShape, nNumber);
        if (!pShape->IsPack()) {
            const auto* pTask = static_cast<const CTask*>(pShape);
            const CXmlNode firstExtended =
                state.taskLayout.Has(u"ExtendedAttribute") ? state.taskLayout.Child(children, QStringLiteral("ExtendedAttribute")) : CXmlNode();
            AppendPredecessorLinks(state, element, firstExtended, pTask);
            for (int i = 0; i < CShape::nUserFields; ++i) {
                QString strText = pTask->GetUserFieldText(i, true);
                strText.remove(QChar(0x1D)).remove(QChar(0x1E)).remove(QChar(0x1F));
                const CXmlNode value = state.taskLayout.ExtendedValue(children, g_arrUserFieldIds[i]);
                if (!strText.isEmpty() || value.HasChildNodes()) // an empty value stays as it is
                    value.SetText(strText);
            }
            state.taskLayout.ExtendedValue(children, nUuidFieldId).SetText(pTask->m_strUUID);
            const qint64 nEmployeeUid = WriteAssignments(state, pTask);
            state.taskLayout.ExtendedValue(children, nEmployeeFieldId).SetText(QString::number(nEmployeeUid));
        }
        if (pShape->m_strNotes.isEmpty())
            set.Remove(QStringLiteral("Notes"));
        state.tasks.AppendChild(element);
        ++nNumber;
    }
}

CXmlDocument BuildMsProjectDocument(CPack* pMainPack, qint64 timeExport, const QString& strTemplateText)
{
    CXmlDocument templateDocument = CXmlDocument::Create();
    InitMsProjectDocument(templateDocument);
    // The template's indentation is not copied into every element: the file stays compact.
    templateDocument.SetPreserveWhiteSpace(false);
    if (!templateDocument.LoadXml(strTemplateText) || templateDocument.GetDocumentElement().IsNull())
        ThrowXmlPointerError(QStringLiteral("the Microsoft Project template cannot be read"));
    templateDocument.SetSelectionNamespaces(QStringLiteral("xmlns:msp='%1'").arg(g_strMsProjectNamespace));

    CXmlDocument output = CXmlDocument::Create();
    InitMsProjectDocument(output);
    const CXmlNode root = output.AppendChild(output.ImportNode(templateDocument.GetDocumentElement(), true));
    for (QStringView strList : {u"msp:Calendars", u"msp:Tasks", u"msp:Resources", u"msp:Assignments"}) {
        if (!ClearChildNodesXML(root, strList))
            ThrowXmlPointerError(QStringLiteral("the template has no ") + strList.toString());
    }
    SetProjectElements(root, pMainPack, timeExport);
    SetExtendedAttributeAliases(root, pMainPack);
    SaveMSProjectXml(pMainPack, root, templateDocument, timeExport);
    return output;
}
