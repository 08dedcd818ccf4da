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
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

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

QString ExtendedValuePath(int nFieldId)
{
    return FormatText(u"msp:ExtendedAttribute[ msp:FieldID = '%d' ]/msp:Value", nFieldId);
}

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
    qint64 timeExport = 0;
    qint64 nSecondsPerDay = nDefaultSecondsPerDay;
    int arrOffset[g_nResourceKindCount] = {};
    int nAssignmentUid = 1;
};

void SetTaskFields(const SExportState& state, const CXmlNode& element, const CShape* pShape, int nNumber)
{
    const bool bPack = pShape->IsPack();
    SetChildInt64XML(element, u"msp:UID", pShape->m_nId);
    SetChildIntXML(element, u"msp:ID", nNumber);
    SetChildStringXML(element, u"msp:Name", pShape->m_strName);
    SetChildIntXML(element, u"msp:Type", bPack ? 1 : 0);
    SetChildDateTimeXML(element, u"msp:CreateDate", state.timeExport);
    SetChildInt64XML(element, u"msp:WBS", pShape->m_nWbsCode);
    SetChildStringXML(element, u"msp:OutlineNumber", pShape->GetNumberText());
    SetChildIntXML(element, u"msp:OutlineLevel", OutlineLevel(pShape, state.pPack));
    SetChildIntXML(element, u"msp:Priority", static_cast<int>(pShape->m_dPriority * 500));
    SetChildDateTimeXML(element, u"msp:Start", pShape->m_timeStart);
    SetChildDateTimeXML(element, u"msp:Finish", pShape->m_timeFinish);
    SetChildDurationXML(element, u"msp:Duration", pShape->GetDuration());
    SetChildStringXML(element, u"msp:Notes", pShape->m_strNotes);
    SetChildInt64XML(element, u"msp:FixedCost",
                     static_cast<qint64>(pShape->GetResourceCost(true, false, false, false, false, false, false)));
    const double dPercent = pShape->GetPercent();
    SetChildIntXML(element, u"msp:PercentComplete", static_cast<int>(dPercent * 100));
    SetChildIntXML(element, u"msp:PercentWorkComplete", static_cast<int>(dPercent * 100));
    // The schema's actual start belongs to started tasks only.
    if (dPercent > 0)
        SetChildDateTimeXML(element, u"msp:ActualStart", pShape->m_timeStart);
    else
        RemoveNodesXML(element, u"msp:ActualStart");
    SetChildDurationXML(element, u"msp:ActualDuration", pShape->GetDurationDone());
    SetChildDurationXML(element, u"msp:ActualWork", pShape->GetLabourIntensityDone());
    SetChildDurationXML(element, u"msp:RemainingDuration", pShape->GetDurationRemaining());
    SetChildDurationXML(element, u"msp:RegularWork", pShape->GetLabourIntensity());
    SetChildDurationXML(element, u"msp:RemainingWork", pShape->GetLabourIntensityRemaining());
    SetChildInt64XML(element, u"msp:Cost",
                     static_cast<qint64>(pShape->GetResourceCost(true, true, true, true, true, true, true)));
    SetChildIntXML(element, u"msp:ConstraintType", 4);
    SetChildDateTimeXML(element, u"msp:ConstraintDate", pShape->m_timeStart);
    SetChildIntXML(element, u"msp:Rollup", bPack ? 1 : 0);
    if (!bPack) {
        SetChildIntXML(element, u"msp:Milestone", pShape->m_timeStart == pShape->m_timeFinish ? 1 : 0);
        SetChildIntXML(element, u"msp:Summary", 0);
        SetChildDurationXML(element, u"msp:Work", pShape->GetLabourIntensity());
    }
}

// The links ending at the task, before the extended attributes as the schema orders them.
void AppendPredecessorLinks(const SExportState& state, const CXmlNode& element, const CTask* pTask)
{
    const CXmlNode before = element.SelectSingleNode(u"msp:ExtendedAttribute");
    for (const CSerial* pSerial : pTask->m_serialsPrevious) {
        if (!pSerial->m_pStart)
            continue;
        const CXmlNode link = state.linkPrototype.CloneNode(true);
        SetChildInt64XML(link, u"msp:PredecessorUID", pSerial->m_pStart->m_nId);
        SetChildIntXML(link, u"msp:Type", MsProjectLinkType(pSerial->m_nTypeLink));
        // Whole days of the delay in tenths of a minute of working time; a negative delay
        // gives a negative lag (a lead).
        const qint64 nDays = pSerial->GetDelayTime() / nDaySeconds;
        SetChildInt64XML(link, u"msp:LinkLag", nDays * state.nSecondsPerDay / 6);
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
            SetChildIntXML(assignment, u"msp:UID", state.nAssignmentUid);
            SetChildInt64XML(assignment, u"msp:TaskUID", pTask->m_nId);
            SetChildInt64XML(assignment, u"msp:ResourceUID", nResourceUid);
            SetChildIntXML(assignment, u"msp:PercentWorkComplete", static_cast<int>(dPercent * 100));
            SetChildDurationXML(assignment, u"msp:ActualWork", nActualWork);
            SetChildDateTimeXML(assignment, u"msp:Finish", timeFinish);
            SetChildDurationXML(assignment, u"msp:RegularWork", nWork);
            SetChildDurationXML(assignment, u"msp:RemainingWork", nWork - nActualWork);
            SetChildDateTimeXML(assignment, u"msp:Start", timeStart);
            SetChildDateTimeXML(assignment, u"msp:Stop", timeStart);
            SetChildDateTimeXML(assignment, u"msp:Resume", timeStart);
            SetChildDurationXML(assignment, u"msp:Work", nWork);
            SetChildDateTimeXML(assignment, u"msp:CreationDate", state.timeExport);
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

    CShapes listShapes;
    pPack->GetAllShapes(listShapes);
    SortShapesByOutline(listShapes);
    int nNumber = 1;
    for (CShape* pShape : listShapes) {
        const CXmlNode element = state.taskPrototype.CloneNode(true);
        SetTaskFields(state, element, pShape, nNumber);
        if (!pShape->IsPack()) {
            const auto* pTask = static_cast<const CTask*>(pShape);
            AppendPredecessorLinks(state, element, pTask);
            for (int i = 0; i < CShape::nUserFields; ++i)
                SetChildStringXML(element, ExtendedValuePath(g_arrUserFieldIds[i]), pTask->GetUserFieldText(i, true));
            SetChildStringXML(element, ExtendedValuePath(nUuidFieldId), pTask->m_strUUID);
            const qint64 nEmployeeUid = WriteAssignments(state, pTask);
            SetChildInt64XML(element, ExtendedValuePath(nEmployeeFieldId), nEmployeeUid);
        }
        if (pShape->m_strNotes.isEmpty())
            RemoveNodesXML(element, u"msp:Notes");
        state.tasks.AppendChild(element);
        ++nNumber;
    }
}

CXmlDocument BuildMsProjectDocument(CPack* pMainPack, qint64 timeExport, const QString& strTemplateText)
{
    CXmlDocument templateDocument = CXmlDocument::Create();
    InitMsProjectDocument(templateDocument);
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
