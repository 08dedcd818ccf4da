#include "BaseCalss/formats/MsProjectTreeWriter.h"

#include "BaseCalss/calendar/ResourceQuantity.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/formats/MsProjectExport.h"
#include "BaseCalss/pool/ProgressPosition.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/ShapeHelperInt.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/CivilTime.h"
#include "foundation/XmlError.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace
{

using EField = CMsProjectTreeWriter::EField;

// The local names of the fields, in the order of EField.
constexpr const char16_t* g_arrFieldNames[CMsProjectTreeWriter::fieldCount] = {
    u"UID",
    u"ID",
    u"Name",
    u"Type",
    u"CreateDate",
    u"WBS",
    u"OutlineNumber",
    u"OutlineLevel",
    u"Priority",
    u"Start",
    u"Finish",
    u"Duration",
    u"Notes",
    u"FixedCost",
    u"PercentComplete",
    u"PercentWorkComplete",
    u"ActualStart",
    u"ActualDuration",
    u"ActualWork",
    u"RemainingDuration",
    u"RegularWork",
    u"RemainingWork",
    u"Cost",
    u"ConstraintType",
    u"ConstraintDate",
    u"Rollup",
    u"Milestone",
    u"Summary",
    u"Work",
    u"PredecessorUID",
    u"Type",
    u"LinkLag",
    u"LagFormat",
    u"TaskUID",
    u"ResourceUID",
    u"Stop",
    u"Resume",
    u"CreationDate",
};

// One field's text for the element being written: escaped bytes, or a text still to
// escape, or the child left out.
struct SValue {
    enum EKind : char { kindNone, kindBytes, kindText, kindRemoved };
    EKind nKind = kindNone;
    int nSize = 0;
    char szBytes[48];
    QString strText;

    void Int(qint64 nValue)
    {
        nKind = kindBytes;
        nSize = int(std::to_chars(szBytes, szBytes + sizeof szBytes, nValue).ptr - szBytes);
    }
    // "%Y-%m-%dT%H:%M:%S"; a time outside the years 1 to 9999 has no form.
    void DateTime(qint64 t)
    {
        const SCivilTime civil = SplitModelTime(t);
        if (civil.nYear < 1 || civil.nYear > 9999)
            throw std::invalid_argument("date-time outside the years 1 to 9999");
        nKind = kindBytes;
        nSize = std::snprintf(szBytes, sizeof szBytes, "%04d-%02d-%02dT%02d:%02d:%02d", int(civil.nYear), civil.nMonth,
                              civil.nDay, civil.nHour, civil.nMinute, civil.nSecond);
    }
    // "PT%dH%dM%dS": whole hours, then the minutes and seconds of the rest.
    void Duration(qint64 nSeconds)
    {
        const qint64 nHours = nSeconds / 3600;
        const qint64 nMinutes = (nSeconds - nHours * 3600) / 60;
        const qint64 nRest = nSeconds - (nSeconds / 60) * 60;
        nKind = kindBytes;
        nSize = std::snprintf(szBytes, sizeof szBytes, "PT%lldH%lldM%lldS", static_cast<long long>(nHours),
                              static_cast<long long>(nMinutes), static_cast<long long>(nRest));
    }
    void Text(const QString& str)
    {
        nKind = kindText;
        strText = str;
    }
};

using CValues = std::array<SValue, CMsProjectTreeWriter::fieldCount>;

bool IsForbiddenInXml(char16_t c)
{
    return (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF;
}

void AppendEscapedUtf8(QByteArray& out, const char* p, qsizetype n)
{
    const char* pRun = p;
    const char* pEnd = p + n;
    for (; p != pEnd; ++p) {
        const char* pszRef;
        switch (*p) {
        case '<':
            pszRef = "&lt;";
            break;
        case '>':
            pszRef = "&gt;";
            break;
        case '&':
            pszRef = "&amp;";
            break;
        case '\r':
            pszRef = "&#13;";
            break;
        default:
            continue;
        }
        out.append(pRun, p - pRun);
        out.append(pszRef);
        pRun = p + 1;
    }
    out.append(pRun, pEnd - pRun);
}

// A text as the XML layer stores and writes it: the characters XML forbids left out, UTF-8,
// '<', '>', '&' and carriage returns as references.
void AppendText(QByteArray& out, QStringView str)
{
    bool bAscii = true;
    for (QChar ch : str) {
        const char16_t c = ch.unicode();
        if (c >= 0x80 || IsForbiddenInXml(c)) {
            bAscii = false;
            break;
        }
    }
    if (bAscii) {
        char szBuffer[256];
        if (str.size() <= qsizetype(sizeof szBuffer)) {
            for (qsizetype i = 0; i < str.size(); ++i)
                szBuffer[i] = char(str[i].unicode());
            AppendEscapedUtf8(out, szBuffer, str.size());
            return;
        }
        const QByteArray latin = str.toLatin1();
        AppendEscapedUtf8(out, latin.constData(), latin.size());
        return;
    }
    QString strClean;
    strClean.reserve(str.size());
    for (QChar ch : str) {
        if (!IsForbiddenInXml(ch.unicode()))
            strClean.append(ch);
    }
    const QByteArray utf8 = strClean.toUtf8();
    AppendEscapedUtf8(out, utf8.constData(), utf8.size());
}

bool IsEmptyText(QStringView str)
{
    for (QChar ch : str) {
        if (!IsForbiddenInXml(ch.unicode()))
            return false;
    }
    return true;
}

// An element of a set text: "<a/>" when the text is empty, as the writer gives an element
// without children.
void AppendElement(QByteArray& out, const QByteArray& open, const QByteArray& close, const QByteArray& empty,
                   const SValue& value)
{
    if (value.nKind == SValue::kindBytes) {
        if (value.nSize == 0) {
            out.append(empty);
            return;
        }
        out.append(open);
        out.append(value.szBytes, value.nSize);
        out.append(close);
        return;
    }
    if (IsEmptyText(value.strText)) {
        out.append(empty);
        return;
    }
    out.append(open);
    AppendText(out, value.strText);
    out.append(close);
}

QByteArray Utf8Xml(const CXmlNode& node)
{
    return node.GetXml().toUtf8();
}

QByteArray Tag(const CXmlNode& element, const char* pszForm)
{
    const QByteArray name = element.GetNodeName().toUtf8();
    return QByteArray(pszForm).replace("%", name);
}

CMsProjectTreeWriter::SLayout MakeLayout(const CXmlNode& prototype, std::initializer_list<EField> fields)
{
    CMsProjectTreeWriter::SLayout layout;
    layout.arrSlot.fill(-1);
    layout.open = Tag(prototype, "<%>");
    layout.close = Tag(prototype, "</%>");
    for (CXmlNode child = prototype.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        if (!child.IsElement())
            continue;
        CMsProjectTreeWriter::SSlot slot;
        slot.fixed = Utf8Xml(child);
        slot.open = Tag(child, "<%>");
        slot.close = Tag(child, "</%>");
        slot.empty = Tag(child, "<%/>");
        const QString strName = child.GetBaseName();
        for (EField nField : fields) {
            if (strName == QStringView(g_arrFieldNames[nField]) && layout.arrSlot[size_t(nField)] < 0) {
                slot.nField = nField;
                layout.arrSlot[size_t(nField)] = int(layout.slots.size());
                break;
            }
        }
        if (strName == u"ExtendedAttribute") {
            // The parts before and after the first "Value" child; the field id of the first
            // "FieldID".
            slot.bExtended = true;
            if (layout.nFirstExtended < 0)
                layout.nFirstExtended = int(layout.slots.size());
            bool bFieldId = false;
            for (CXmlNode part = child.GetFirstChild(); !part.IsNull(); part = part.GetNextSibling()) {
                if (part.IsElement() && !bFieldId && part.GetBaseName() == u"FieldID") {
                    slot.nFieldId = part.GetText().trimmed().toInt();
                    bFieldId = true;
                }
                if (part.IsElement() && !slot.bHasValue && part.GetBaseName() == u"Value") {
                    slot.bHasValue = true;
                    slot.valueOpen = Tag(part, "<%>");
                    slot.valueClose = Tag(part, "</%>");
                    slot.valueEmpty = Tag(part, "<%/>");
                    continue;
                }
                (slot.bHasValue ? slot.afterValue : slot.beforeValue).append(Utf8Xml(part));
            }
        }
        layout.slots.push_back(std::move(slot));
    }
    return layout;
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

// The children of one element in the layout's order, with the values set.
template <class TExtended>
void WriteElement(QByteArray& out, const CMsProjectTreeWriter::SLayout& layout, const CValues& values,
                  TExtended&& writeExtended)
{
    out.append(layout.open);
    for (size_t i = 0; i < layout.slots.size(); ++i) {
        const CMsProjectTreeWriter::SSlot& slot = layout.slots[i];
        writeExtended(int(i), slot);
        if (slot.bExtended)
            continue;
        const SValue* pValue = slot.nField >= 0 ? &values[size_t(slot.nField)] : nullptr;
        if (!pValue || pValue->nKind == SValue::kindNone)
            out.append(slot.fixed);
        else if (pValue->nKind != SValue::kindRemoved)
            AppendElement(out, slot.open, slot.close, slot.empty, *pValue);
    }
    writeExtended(int(layout.slots.size()), CMsProjectTreeWriter::SSlot());
    out.append(layout.close);
}

} // namespace

CMsProjectTreeWriter::CMsProjectTreeWriter(const CXmlNode& taskPrototype, const CXmlNode& linkPrototype,
                                           const CXmlNode& assignmentPrototype, const CPack* pPack, qint64 timeExport,
                                           const std::array<int, 6>& arrOffset)
    : m_pPack(pPack), m_timeExport(timeExport), m_arrOffset(arrOffset)
{
    m_task = MakeLayout(taskPrototype, {fieldUid,
                                        fieldId,
                                        fieldName,
                                        fieldType,
                                        fieldCreateDate,
                                        fieldWbs,
                                        fieldOutlineNumber,
                                        fieldOutlineLevel,
                                        fieldPriority,
                                        fieldStart,
                                        fieldFinish,
                                        fieldDuration,
                                        fieldNotes,
                                        fieldFixedCost,
                                        fieldPercentComplete,
                                        fieldPercentWorkComplete,
                                        fieldActualStart,
                                        fieldActualDuration,
                                        fieldActualWork,
                                        fieldRemainingDuration,
                                        fieldRegularWork,
                                        fieldRemainingWork,
                                        fieldCost,
                                        fieldConstraintType,
                                        fieldConstraintDate,
                                        fieldRollup,
                                        fieldMilestone,
                                        fieldSummary,
                                        fieldWork});
    m_link = MakeLayout(linkPrototype, {fieldPredecessorUid, fieldLinkType, fieldLinkLag, fieldLagFormat});
    m_assignment = MakeLayout(assignmentPrototype, {fieldUid, fieldTaskUid, fieldResourceUid, fieldPercentWorkComplete,
                                                    fieldActualWork, fieldFinish, fieldRegularWork, fieldRemainingWork,
                                                    fieldStart, fieldStop, fieldResume, fieldWork, fieldCreationDate});
}

void CMsProjectTreeWriter::Require(const SLayout& layout, std::initializer_list<EField> fields,
                                   const char* pszElement) const
{
    for (EField nField : fields) {
        if (layout.arrSlot[size_t(nField)] < 0)
            ThrowXmlPointerError(QStringLiteral("the template's %1 has no msp:%2")
                                     .arg(QLatin1StringView(pszElement), QStringView(g_arrFieldNames[nField])));
    }
}

void CMsProjectTreeWriter::RequireExtendedValues() const
{
    const auto has = [this](int nFieldId) {
        for (const SSlot& slot : m_task.slots) {
            if (slot.bExtended && slot.bHasValue && slot.nFieldId == nFieldId)
                return true;
        }
        return false;
    };
    std::vector<int> listIds(std::begin(g_arrMsProjectUserFieldIds), std::end(g_arrMsProjectUserFieldIds));
    listIds.push_back(g_nMsProjectUuidFieldId);
    listIds.push_back(g_nMsProjectEmployeeFieldId);
    for (int nFieldId : listIds) {
        if (!has(nFieldId))
            ThrowXmlPointerError(QStringLiteral("the template has no extended attribute %1").arg(nFieldId));
    }
}

void CMsProjectTreeWriter::WriteTree(QByteArray& tasks, QByteArray& assignments, CProgressPosition* pProgress,
                                     int nFrom, int nTo)
{
    CShapes listShapes;
    m_pPack->GetAllShapes(listShapes);
    SortShapesByOutline(listShapes);
    if (listShapes.IsEmpty())
        return;
    Require(m_task,
            {fieldUid,
             fieldId,
             fieldName,
             fieldType,
             fieldCreateDate,
             fieldWbs,
             fieldOutlineNumber,
             fieldOutlineLevel,
             fieldPriority,
             fieldStart,
             fieldFinish,
             fieldDuration,
             fieldNotes,
             fieldFixedCost,
             fieldPercentComplete,
             fieldPercentWorkComplete,
             fieldActualStart,
             fieldActualDuration,
             fieldActualWork,
             fieldRemainingDuration,
             fieldRegularWork,
             fieldRemainingWork,
             fieldCost,
             fieldConstraintType,
             fieldConstraintDate,
             fieldRollup},
            "task");
    tasks.reserve(listShapes.GetCount() * 1600);
    const qint64 nCount = listShapes.GetCount();
    int nNumber = 1;
    int nShown = -1;
    for (const CShape* pShape : listShapes) {
        WriteTask(tasks, assignments, pShape, nNumber++);
        if (!pProgress)
            continue;
        const int nPos = nFrom + int(qint64(nTo - nFrom) * (nNumber - 1) / nCount);
        if (nPos != nShown)
            pProgress->SetPos(nShown = nPos);
    }
}

void CMsProjectTreeWriter::WriteTask(QByteArray& out, QByteArray& assignments, const CShape* pShape, int nNumber)
{
    const bool bPack = pShape->IsPack();
    const auto* pTask = bPack ? nullptr : static_cast<const CTask*>(pShape);
    if (pTask) {
        Require(m_task, {fieldMilestone, fieldSummary, fieldWork}, "task");
        RequireExtendedValues();
    }
    // The assignments first: the employee among them is a field of the task.
    const qint64 nEmployeeUid = pTask ? WriteAssignments(assignments, pTask) : 0;

    CValues values;
    values[fieldUid].Int(pShape->m_nId);
    values[fieldId].Int(nNumber);
    values[fieldName].Text(pShape->m_strName);
    values[fieldType].Int(bPack ? 1 : 0);
    values[fieldCreateDate].DateTime(m_timeExport);
    values[fieldWbs].Int(pShape->m_nWbsCode);
    values[fieldOutlineNumber].Text(pShape->GetNumberText());
    values[fieldOutlineLevel].Int(OutlineLevel(pShape, m_pPack));
    values[fieldPriority].Int(static_cast<int>(pShape->m_dPriority * 500));
    values[fieldStart].DateTime(pShape->m_timeStart);
    values[fieldFinish].DateTime(pShape->m_timeFinish);
    values[fieldDuration].Duration(pShape->GetDuration());
    if (pShape->m_strNotes.isEmpty())
        values[fieldNotes].nKind = SValue::kindRemoved;
    else
        values[fieldNotes].Text(pShape->m_strNotes);
    values[fieldFixedCost].Int(
        static_cast<qint64>(pShape->GetResourceCost(true, false, false, false, false, false, false)));
    const double dPercent = pShape->GetPercent();
    values[fieldPercentComplete].Int(static_cast<int>(dPercent * 100));
    values[fieldPercentWorkComplete].Int(static_cast<int>(dPercent * 100));
    // The schema's actual start belongs to started tasks only.
    if (dPercent > 0)
        values[fieldActualStart].DateTime(pShape->m_timeStart);
    else
        values[fieldActualStart].nKind = SValue::kindRemoved;
    values[fieldActualDuration].Duration(pShape->GetDurationDone());
    values[fieldActualWork].Duration(pShape->GetLabourIntensityDone());
    values[fieldRemainingDuration].Duration(pShape->GetDurationRemaining());
    values[fieldRegularWork].Duration(pShape->GetLabourIntensity());
    values[fieldRemainingWork].Duration(pShape->GetLabourIntensityRemaining());
    values[fieldCost].Int(static_cast<qint64>(pShape->GetResourceCost(true, true, true, true, true, true, true)));
    values[fieldConstraintType].Int(4);
    values[fieldConstraintDate].DateTime(pShape->m_timeStart);
    values[fieldRollup].Int(bPack ? 1 : 0);
    if (pTask) {
        values[fieldMilestone].Int(pShape->m_timeStart == pShape->m_timeFinish ? 1 : 0);
        values[fieldSummary].Int(0);
        values[fieldWork].Duration(pShape->GetLabourIntensity());
    }

    // A task's links come before its extended attributes, as the schema orders them.
    const int nLinksAt = m_task.nFirstExtended >= 0 ? m_task.nFirstExtended : int(m_task.slots.size());
    WriteElement(out, m_task, values, [&](int nSlot, const SSlot& slot) {
        if (pTask && nSlot == nLinksAt)
            WriteLinks(out, pTask);
        if (!slot.bExtended)
            return;
        if (pTask)
            WriteExtended(out, slot, pTask, nEmployeeUid);
        else
            out.append(slot.fixed);
    });
}

void CMsProjectTreeWriter::WriteExtended(QByteArray& out, const SSlot& slot, const CTask* pTask,
                                         qint64 nEmployeeUid) const
{
    SValue value;
    bool bSet = false;
    for (int i = 0; i < int(std::size(g_arrMsProjectUserFieldIds)) && !bSet; ++i) {
        if (slot.nFieldId == g_arrMsProjectUserFieldIds[i]) {
            value.Text(pTask->GetUserFieldText(i, true));
            bSet = true;
            // An empty text leaves the template's value as it is.
            if (IsEmptyText(value.strText)) {
                out.append(slot.fixed);
                return;
            }
        }
    }
    if (!bSet && slot.nFieldId == g_nMsProjectUuidFieldId) {
        value.Text(pTask->m_strUUID);
        bSet = true;
    }
    if (!bSet && slot.nFieldId == g_nMsProjectEmployeeFieldId) {
        value.Int(nEmployeeUid);
        bSet = true;
    }
    if (!bSet || !slot.bHasValue) {
        if (bSet)
            ThrowXmlPointerError(QStringLiteral("the template has no extended attribute %1").arg(slot.nFieldId));
        out.append(slot.fixed);
        return;
    }
    out.append(slot.open);
    out.append(slot.beforeValue);
    AppendElement(out, slot.valueOpen, slot.valueClose, slot.valueEmpty, value);
    out.append(slot.afterValue);
    out.append(slot.close);
}

void CMsProjectTreeWriter::WriteLinks(QByteArray& out, const CTask* pTask) const
{
    bool bChecked = false;
    for (const CSerial* pSerial : pTask->m_serialsPrevious) {
        if (!pSerial->m_pStart)
            continue;
        if (!bChecked) {
            Require(m_link, {fieldPredecessorUid, fieldLinkType, fieldLinkLag, fieldLagFormat}, "predecessor link");
            bChecked = true;
        }
        CValues values;
        values[fieldPredecessorUid].Int(pSerial->m_pStart->m_nId);
        values[fieldLinkType].Int(MsProjectLinkType(pSerial->m_nTypeLink));
        const SMspLinkLag lag = GetMsProjectLinkLag(*pSerial);
        values[fieldLinkLag].Int(lag.nLag);
        values[fieldLagFormat].Int(lag.nFormat);
        WriteElement(out, m_link, values, [&](int, const SSlot& slot) {
            if (slot.bExtended)
                out.append(slot.fixed);
        });
    }
}

qint64 CMsProjectTreeWriter::WriteAssignments(QByteArray& out, const CTask* pTask)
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
            Require(m_assignment,
                    {fieldUid, fieldTaskUid, fieldResourceUid, fieldPercentWorkComplete, fieldActualWork, fieldFinish,
                     fieldRegularWork, fieldRemainingWork, fieldStart, fieldStop, fieldResume, fieldWork,
                     fieldCreationDate},
                    "assignment");
            CResourceQuantitys curve;
            BuildAssignmentCurve(curve, pTask, *pVirtual, nKind);
            const qint64 timeStart = curve.IsEmpty() ? pTask->m_timeStart : curve.GetFirst()->m_nTime;
            const qint64 timeFinish = curve.IsEmpty() ? pTask->m_timeFinish : curve.GetLast()->m_nTime;
            const qint64 nWork =
                static_cast<qint64>(static_cast<double>(WorkedSeconds(curve)) * pVirtual->GetCapacityWeight(nKind));
            const qint64 nActualWork = static_cast<qint64>(dPercent * static_cast<double>(nWork));
            const qint64 nResourceUid = static_cast<qint64>(pVirtual->m_nId) + m_arrOffset[size_t(nKind)];
            if (nKind == typeResourceEmployee && (nEmployeeUid == 0 || pVirtual->m_nOwner))
                nEmployeeUid = nResourceUid;

            CValues values;
            values[fieldUid].Int(m_nAssignmentUid);
            values[fieldTaskUid].Int(pTask->m_nId);
            values[fieldResourceUid].Int(nResourceUid);
            values[fieldPercentWorkComplete].Int(static_cast<int>(dPercent * 100));
            values[fieldActualWork].Duration(nActualWork);
            values[fieldFinish].DateTime(timeFinish);
            values[fieldRegularWork].Duration(nWork);
            values[fieldRemainingWork].Duration(nWork - nActualWork);
            values[fieldStart].DateTime(timeStart);
            values[fieldStop].DateTime(timeStart);
            values[fieldResume].DateTime(timeStart);
            values[fieldWork].Duration(nWork);
            values[fieldCreationDate].DateTime(m_timeExport);
            ++m_nAssignmentUid;
            WriteElement(out, m_assignment, values, [&](int, const SSlot& slot) {
                if (slot.bExtended)
                    out.append(slot.fixed);
            });
        }
    }
    return nEmployeeUid;
}
