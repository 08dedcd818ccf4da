#include "BaseCalss/formats/MsProjectExport.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/files/ProjectPool.h"
#include "BaseCalss/formats/MsProjectTreeWriter.h"
#include "BaseCalss/formats/MsProjectXml.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ProgressPosition.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/Format.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace
{

constexpr qint64 nDefaultSecondsPerDay = 8 * 3600;
constexpr qint64 nDefaultSecondsPerWeek = 5 * nDefaultSecondsPerDay;

CCalendar* ProjectCalendar(const CPack* pPack)
{
    CResourceReference* pPool = pPack->GetReference();
    return pPool ? pPool->GetCalendar(pPack->GetCalendarId(true), 1, 6, 0) : nullptr;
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
    SetChildStringXML(root, u"msp:CurrencyCode", GetMsProjectCurrencyCode(g_settings.Editor.strCostMetric));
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
        const CXmlNode definition = root.SelectSingleNode(FormatText(
            u"msp:ExtendedAttributes/msp:ExtendedAttribute[ msp:FieldID = '%d' ]", g_arrMsProjectUserFieldIds[i]));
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

SMspLinkLag GetMsProjectLinkLag(const CSerial& serial)
{
    // Tenths of a minute are seconds / 6, rounded half away from zero; a negative delay
    // gives a negative lag (a lead).
    const auto tenths = [](qint64 nSeconds) { return nSeconds >= 0 ? (nSeconds + 3) / 6 : -((-nSeconds + 3) / 6); };
    switch (serial.m_nTypeDelay) {
    case typeDelayCalendar:
        return {tenths(serial.m_nDelayTime), g_nMsProjectLagWorkingDays};
    case typeDelayRelative: {
        // A share of the predecessor's duration is that much of its working time.
        const qint64 nDuration = serial.m_pStart ? serial.m_pStart->GetDuration() : 0;
        const double dSeconds = serial.m_dDelayRelative * static_cast<double>(nDuration);
        return {tenths(static_cast<qint64>(std::llround(dSeconds))), g_nMsProjectLagWorkingDays};
    }
    default:
        return {tenths(serial.m_nDelayTime), g_nMsProjectLagElapsedDays};
    }
}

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

namespace
{

CXmlDocument LoadTemplate(const QString& strTemplateText)
{
    CXmlDocument templateDocument = CXmlDocument::Create();
    InitMsProjectDocument(templateDocument);
    // The template's indentation is not copied into every element: the file stays compact.
    templateDocument.SetPreserveWhiteSpace(false);
    if (!templateDocument.LoadXml(strTemplateText) || templateDocument.GetDocumentElement().IsNull())
        ThrowXmlPointerError(QStringLiteral("the Microsoft Project template cannot be read"));
    templateDocument.SetSelectionNamespaces(QStringLiteral("xmlns:msp='%1'").arg(g_strMsProjectNamespace));
    return templateDocument;
}

// The written head with each empty list element ("<Tasks/>", "<Assignments/>") replaced by
// the element holding the tree's text for it; a list without children stays empty. Every
// byte is copied once, the long texts in pieces, the progress moving from nFrom to nTo over
// them.
QByteArray SpliceLists(const QByteArray& head, const SMsProjectTree& tree, CProgressPosition* pProgress, int nFrom,
                       int nTo)
{
    struct SSplice {
        qsizetype nAt;
        QByteArray empty;
        QByteArray name;
        const QByteArray* pChildren;
    };
    std::vector<SSplice> splices;
    qsizetype nSize = head.size();
    for (const auto& [pszName, pChildren] :
         {std::pair{"Tasks", &tree.tasks}, std::pair{"Assignments", &tree.assignments}}) {
        if (pChildren->isEmpty())
            continue;
        const QByteArray name(pszName);
        const QByteArray empty = '<' + name + "/>";
        const qsizetype nAt = head.indexOf(empty);
        if (nAt < 0)
            ThrowXmlPointerError(QStringLiteral("the export document has no msp:%1").arg(QLatin1StringView(pszName)));
        splices.push_back({nAt, empty, name, pChildren});
        nSize += 2 * name.size() + 5 - empty.size() + pChildren->size();
    }
    std::sort(splices.begin(), splices.end(), [](const SSplice& a, const SSplice& b) { return a.nAt < b.nAt; });

    constexpr qsizetype nPiece = qsizetype(1) << 20;
    QByteArray bytes;
    bytes.reserve(nSize);
    int nShown = -1;
    const auto append = [&](const char* pData, qsizetype nLength) {
        for (qsizetype nDone = 0; nDone < nLength;) {
            const qsizetype n = std::min(nPiece, nLength - nDone);
            bytes.append(pData + nDone, n);
            nDone += n;
            const int nPos = nFrom + int(qint64(nTo - nFrom) * bytes.size() / std::max<qsizetype>(1, nSize));
            if (pProgress && nPos != nShown)
                pProgress->SetPos(nShown = nPos);
        }
    };
    qsizetype nFromHead = 0;
    for (const SSplice& splice : splices) {
        append(head.constData() + nFromHead, splice.nAt - nFromHead);
        const QByteArray open = '<' + splice.name + '>';
        const QByteArray close = "</" + splice.name + '>';
        append(open.constData(), open.size());
        append(splice.pChildren->constData(), splice.pChildren->size());
        append(close.constData(), close.size());
        nFromHead = splice.nAt + splice.empty.size();
    }
    append(head.constData() + nFromHead, head.size() - nFromHead);
    return bytes;
}

} // namespace

SMsProjectTree SaveMSProjectXml(CPack* pPack, const CXmlNode& root, const CXmlDocument& templateDocument,
                                qint64 timeExport, CProgressPosition* pProgress)
{
    CTraceScope trace(u"SaveMSProjectXml");
    const std::unique_ptr<CResourceReference> pPool = CreateProjectPoolCopy(*pPack);
    pPool->BuildCaches();
    pPool->ExportToMsProject(root, templateDocument, timeExport, pPack->GetCalendarId(true));

    std::array<int, 6> arrOffset = {};
    for (int nKind = 1; nKind < g_nResourceKindCount; ++nKind)
        arrOffset[size_t(nKind)] =
            arrOffset[size_t(nKind - 1)] + pPool->m_nStep[nKind - 1] + pPool->GetMaxId(nKind - 1);
    if (root.SelectSingleNode(u"msp:Tasks").IsNull() || root.SelectSingleNode(u"msp:Assignments").IsNull())
        ThrowXmlPointerError(QStringLiteral("the export document has no msp:Tasks or msp:Assignments"));
    const CXmlDocument output = root.GetOwnerDocument();
    const CXmlNode templateRoot = templateDocument.GetDocumentElement();
    const auto prototype = [&](QStringView strXPath) {
        const CXmlNode node = templateRoot.SelectSingleNode(strXPath);
        if (node.IsNull())
            ThrowXmlPointerError(QStringLiteral("the template has no ") + strXPath.toString());
        return output.ImportNode(node, true);
    };
    const CXmlNode taskPrototype = prototype(u"msp:Tasks/msp:Task");
    const CXmlNode linkPrototype = prototype(u"msp:Tasks/msp:Task/msp:PredecessorLink");
    const CXmlNode assignmentPrototype = prototype(u"msp:Assignments/msp:Assignment");
    RemoveNodesXML(taskPrototype, u"msp:PredecessorLink");
    RemoveNodesXML(assignmentPrototype, u"msp:TimephasedData");

    CMsProjectTreeWriter writer(taskPrototype, linkPrototype, assignmentPrototype, pPack, timeExport, arrOffset);
    SMsProjectTree tree;
    if (pProgress)
        pProgress->SetPos(10);
    writer.WriteTree(tree.tasks, tree.assignments, pProgress, 10, 95);
    return tree;
}

QByteArray BuildMsProjectBytes(CPack* pMainPack, qint64 timeExport, const QString& strTemplateText,
                               CProgressPosition* pProgress)
{
    if (pProgress)
        pProgress->SetPos(0);
    const CXmlDocument templateDocument = LoadTemplate(strTemplateText);
    CXmlDocument output = CXmlDocument::Create();
    InitMsProjectDocument(output);
    const CXmlNode root = output.AppendChild(output.ImportNode(templateDocument.GetDocumentElement(), true));
    for (QStringView strList : {u"msp:Calendars", u"msp:Tasks", u"msp:Resources", u"msp:Assignments"}) {
        if (!ClearChildNodesXML(root, strList))
            ThrowXmlPointerError(QStringLiteral("the template has no ") + strList.toString());
    }
    SetProjectElements(root, pMainPack, timeExport);
    SetExtendedAttributeAliases(root, pMainPack);
    const SMsProjectTree tree = SaveMSProjectXml(pMainPack, root, templateDocument, timeExport, pProgress);
    // The head (project elements, calendars, resources) as the XML layer writes it, the
    // tree's text in its empty lists.
    QByteArray bytes = SpliceLists(output.SaveToBytes(), tree, pProgress, 95, 100);
    if (pProgress)
        pProgress->SetPos(100);
    return bytes;
}

CXmlDocument BuildMsProjectDocument(CPack* pMainPack, qint64 timeExport, const QString& strTemplateText)
{
    CXmlDocument document = CXmlDocument::Create();
    InitMsProjectDocument(document);
    if (!document.LoadBytes(BuildMsProjectBytes(pMainPack, timeExport, strTemplateText)))
        ThrowXmlPointerError(QStringLiteral("the Microsoft Project export cannot be read back"));
    return document;
}
