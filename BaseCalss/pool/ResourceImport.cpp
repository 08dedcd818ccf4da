// CResourceImport: pool records from "#"-separated column texts, and the single-element
// operations on column arrays. Every text that goes into an XPath expression is quoted as a
// string literal (QuoteXPathLiteral), so codes and names match exactly and cannot change a
// query.
#include "BaseCalss/pool/ResourceImport.h"

#include "BaseCalss/pool/ImportTexts.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/McpText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StaticTables.h"
#include "foundation/TextSplit.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

#include <QSet>

#include <algorithm>

namespace
{
constexpr int nMaxTextLength = 255;

constexpr int nColumnCounts[g_nPoolKindCount] = {7, 12, 16, 8, 8, 8, 5, 5, 13};

constexpr QStringView arrKeysRole[] = {u"", u"group", u"code", u"rank", u"cost", u"costChange", u"notes"};
constexpr QStringView arrKeysTeam[] = {u"", u"group",        u"code",     u"email", u"name",       u"calendarId",
                                       u"", u"capacityType", u"capacity", u"cost",  u"costChange", u"notes"};
constexpr QStringView arrKeysEmployee[] = {
    u"", u"firstName", u"lastName", u"code",   u"email",        u"calendarId", u"employedFrom", u"employedTo",
    u"", u"",          u"teamId",   u"roleId", u"productivity", u"cost",       u"costChange",   u"notes"};
constexpr QStringView arrKeysMaterial[] = {u"",       u"group", u"code",       u"name",
                                           u"metric", u"cost",  u"costChange", u"notes"};
constexpr QStringView arrKeysMachine[] = {u"",     u"group",      u"code", u"teamId", u"machineRoleId",
                                          u"cost", u"costChange", u"notes"};
constexpr QStringView arrKeysCategory[] = {u"", u"group", u"code", u"name", u"notes"};
constexpr QStringView arrKeysCustomer[] = {u"",           u"name",  u"code",   u"url",     u"street",
                                           u"postalCode", u"city",  u"region", u"country", u"contactPerson",
                                           u"email",      u"phone", u"notes"};

const QStringView* const arrColumnKeys[g_nPoolKindCount] = {arrKeysRole,     arrKeysTeam,     arrKeysEmployee,
                                                            arrKeysMaterial, arrKeysMaterial, arrKeysMachine,
                                                            arrKeysCategory, arrKeysCategory, arrKeysCustomer};

bool IsKind(int nType)
{
    return nType >= 0 && nType < g_nPoolKindCount;
}

QString Column(const QStringList& arrColumns, int nColumn)
{
    return nColumn < arrColumns.size() ? arrColumns.at(nColumn) : QString();
}

QString Cut(const QString& strText)
{
    return strText.left(nMaxTextLength);
}

// Writes a non-empty column into an attribute, cut to the stored length.
void WriteText(const CXmlNode& node, QStringView strAttribute, const QString& strColumn)
{
    if (!strColumn.isEmpty())
        SetAttributStringXML(node, strAttribute, Cut(strColumn));
}

// The C run-time's decimal conversion with "." only: reading ends at the first character
// that does not continue the number (so a comma ends it).
double DecimalPointOnly(const QString& strText)
{
    return ReadLeadingDouble(strText);
}

// The first character of the text that a pool text cannot hold: a control character other
// than the tab (C0, DEL and C1), a non-character U+FFFE or U+FFFF, or a lone surrogate; -1
// when there is none. XML cannot store most of them (nor can an XPath literal hold them),
// and none belongs in a name or a code.
qsizetype FindUnstorableChar(QStringView strText)
{
    for (qsizetype i = 0; i < strText.size(); ++i) {
        const char16_t ch = strText[i].unicode();
        if (QChar::isHighSurrogate(ch) && i + 1 < strText.size() && QChar::isLowSurrogate(strText[i + 1].unicode())) {
            ++i;
            continue;
        }
        const bool bControl = (ch < 0x20 && ch != u'\t') || (ch >= 0x7F && ch <= 0x9F);
        if (bControl || ch == 0xFFFE || ch == 0xFFFF || QChar::isSurrogate(ch))
            return i;
    }
    return -1;
}

// Message of a record that holds a character no pool text can hold.
constexpr unsigned nIdsUnstorableChar = 31650;

// The message for a record whose columns hold a character a pool text cannot hold (it
// would break the pool's XPath lookups and its file), naming the line from 1; empty when
// every column can be stored.
QString UnstorableColumnsText(const QStringList& arrColumns, int nRecord)
{
    for (const QString& strColumn : arrColumns) {
        const qsizetype nAt = FindUnstorableChar(strColumn);
        if (nAt >= 0) {
            const QString strHex = QStringLiteral("%1").arg(uint(strColumn[nAt].unicode()), 4, 16, QLatin1Char('0'));
            return FormatResourceString(nIdsUnstorableChar, nRecord + 1, QStringLiteral("U+") + strHex.toUpper());
        }
    }
    return QString();
}

QString JoinIds(const QList<int>& ids)
{
    QStringList arrTexts;
    for (const int nId : ids)
        arrTexts += QString::number(nId);
    return arrTexts.join(QStringLiteral(", "));
}
} // namespace

// ---------------------------------------------------------------------------------------
// Report and callback

int CImportReport::GetCount(TYPEIMPORTRESULT typeResult) const
{
    return static_cast<int>(std::count_if(
        begin(), end(), [typeResult](const SImportRecord& record) { return record.m_typeResult == typeResult; }));
}

int CImportReport::IsError() const
{
    return GetCount(typeImportResultError) > 0;
}

CResourceImportCallback::~CResourceImportCallback() = default;

int CResourceImportCallback::OnRecordError(int, int, const QString&)
{
    return 1;
}

int CResourceImportCallback::AskCostExeptionChange(const QString&, const QString&, const QString&)
{
    return 0;
}

void CResourceImportCallback::OnWarning(int, int, const QString&) {}

int CResourceImportCallback::OnRecordRefused(int, int, const QString&)
{
    return 1;
}

void CResourceImportCallback::OnProgress(int, int) {}

// ---------------------------------------------------------------------------------------
// Column keys

const QStringView* GetImportColumnKeys(int nType, int& nCount)
{
    if (!IsKind(nType)) {
        nCount = 0;
        return nullptr;
    }
    nCount = nColumnCounts[nType];
    return arrColumnKeys[nType];
}

int FindImportColumn(int nType, QStringView strKey)
{
    int nCount = 0;
    const QStringView* pKeys = GetImportColumnKeys(nType, nCount);
    if (strKey.isEmpty())
        return -1;
    for (int i = 0; i < nCount; ++i)
        if (pKeys[i] == strKey)
            return i;
    return -1;
}

QString GetImportColumnKeyList(int nType)
{
    int nCount = 0;
    const QStringView* pKeys = GetImportColumnKeys(nType, nCount);
    QStringList arrKeys;
    for (int i = 0; i < nCount; ++i)
        if (!pKeys[i].isEmpty())
            arrKeys += pKeys[i].toString();
    return arrKeys.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------------------------
// Record lists

CResourceImport::CResourceImport(CResourceReference* pReference, CResourceImportCallback* pCallback)
    : m_pReference(pReference), m_pCallback(pCallback ? pCallback : &m_callbackDefault)
{
}

void CResourceImport::AddReportLine(int nRecord, const CXmlNode& node, TYPEIMPORTRESULT typeResult,
                                    const QString& strError)
{
    SImportRecord record;
    record.m_nRecord = nRecord;
    record.m_nId = node.IsNull() ? -1 : GetAttributIntXML(node, u"id", -1);
    record.m_strCode = node.IsNull() ? QString() : GetAttributStringXML(node, u"code");
    record.m_typeResult = typeResult;
    record.m_strError = strError;
    m_callbackDefault.m_arrayReport.append(record);
    if (m_pCallback != &m_callbackDefault)
        m_pCallback->m_arrayReport.append(record);
}

int CResourceImport::ImportRecords(int nType, const QStringList& arrRecords)
{
    CTraceScope scope(u"CResourceImport::ImportRecords");
    const int nRecords = static_cast<int>(arrRecords.size());
    if (nRecords == 0)
        return 1;
    const int nExpected = IsKind(nType) ? nColumnCounts[nType] : 0;
    int bStop = 0;
    for (int i = 0; i < nRecords && !bStop; ++i) {
        const QString& strRecord = arrRecords.at(i);
        if (!strRecord.isEmpty()) {
            STextTokenizer tokenizer;
            tokenizer.strText = strRecord;
            tokenizer.chSeparator = u'#';
            QStringList arrColumns;
            const int nColumns = SplitTextToArray(tokenizer, arrColumns, true);
            const QString strRefused = nColumns == nExpected ? UnstorableColumnsText(arrColumns, i) : QString();
            if (nColumns != nExpected) {
                AddReportLine(i, CXmlNode(), typeImportResultSkipped,
                              FormatText(u"Ungültige Spaltenzahl: %d statt %d", nColumns, nExpected));
                if (!m_pCallback->OnRecordError(nType, i, strRecord))
                    bStop = 1;
            } else if (!strRefused.isEmpty()) {
                AddReportLine(i, CXmlNode(), typeImportResultSkipped, strRefused);
                if (!m_pCallback->OnRecordRefused(nType, i, strRefused))
                    bStop = 1;
            } else {
                ImportRecord(nType, arrColumns, strRecord, i, bStop);
            }
        }
        if (!bStop)
            m_pCallback->OnProgress(i + 1, nRecords);
    }
    return !bStop;
}

void CResourceImport::ImportRecord(int nType, const QStringList& arrColumns, const QString& strRecord, int nRecord,
                                   int& bStop)
{
    int nWantedId = -1;
    CXmlNode node = FindExistingNode(nType, arrColumns, nWantedId);
    const bool bCreated = node.IsNull();
    QString strBefore;
    if (bCreated)
        node = CreateNode(nType, arrColumns, nWantedId);
    else
        strBefore = node.GetParentNode().GetXml();
    QString strError;
    FillNode(nType, node, arrColumns, strRecord, nRecord, bStop, strError);
    m_pReference->InvalidateSearchIndex();
    TYPEIMPORTRESULT typeResult = typeImportResultCreated;
    if (!strError.isEmpty())
        typeResult = typeImportResultError;
    else if (!bCreated)
        typeResult = node.GetParentNode().GetXml() == strBefore ? typeImportResultUnchanged : typeImportResultUpdated;
    AddReportLine(nRecord, node, typeResult, strError);
}

// ---------------------------------------------------------------------------------------
// Finding and creating elements

CXmlNode CResourceImport::FindExistingNode(int nType, const QStringList& arrColumns, int& nWantedId)
{
    nWantedId = -1;
    if (!IsKind(nType))
        return CXmlNode();
    const CXmlNode root = m_pReference->m_pXmlDocument.GetDocumentElement();
    const QString strItemPath = g_strItemPaths[nType].toString();
    QString strId = Column(arrColumns, 0);
    strId.remove(u'\'').remove(u'.');
    strId = strId.trimmed();
    if (!strId.isEmpty()) {
        const int nId = ReadLeadingInt(strId);
        if (nId > m_pReference->m_nStep[nType]) {
            nWantedId = nId;
            return root.SelectSingleNode(FormatText(u"%s[ @id = '%d' ]", strItemPath, nId));
        }
        return CXmlNode();
    }
    const QString strCode = Column(arrColumns, nType == typeResourceEmployee ? 3 : 2);
    if (strCode.isEmpty())
        return CXmlNode();
    const CXmlNodeList nodes =
        root.SelectNodes(FormatText(u"%s[ @code = %s ]", strItemPath, QuoteXPathLiteral(strCode)));
    return nodes.GetLength() == 1 ? nodes.GetItem(0) : CXmlNode();
}

CXmlNode CResourceImport::FindGroup(int nType, const QStringList& arrColumns, int nGroupId)
{
    const CXmlNode root = m_pReference->m_pXmlDocument.GetDocumentElement();
    const QString strRoot = g_strRootNames[nType].toString();
    const QString strGroup = g_strGroupNames[nType].toString();
    if (nGroupId > 0) {
        const CXmlNode group = root.SelectSingleNode(FormatText(u"%s/%s[ @id = '%d' ]", strRoot, strGroup, nGroupId));
        if (!group.IsNull())
            return group;
    }
    const QString strFirst = Column(arrColumns, 1);
    const QString strSecond = Column(arrColumns, 2);
    if (nType == typeResourceEmployee) {
        if (strFirst.isEmpty() || strSecond.isEmpty())
            return CXmlNode();
        return root.SelectSingleNode(FormatText(u"%s/%s[ @first_name = %s and @last_name = %s ]", strRoot, strGroup,
                                                QuoteXPathLiteral(Cut(strFirst)), QuoteXPathLiteral(Cut(strSecond))));
    }
    if (strFirst.isEmpty())
        return CXmlNode();
    return root.SelectSingleNode(
        FormatText(u"%s/%s[ @name = %s ]", strRoot, strGroup, QuoteXPathLiteral(Cut(strFirst))));
}

CXmlNode CResourceImport::CreateNode(int nType, const QStringList& arrColumns, int nWantedId)
{
    CTraceScope scope(u"CResourceImport::CreateNode");
    if (!IsKind(nType))
        return CXmlNode();
    const int nStep = m_pReference->m_nStep[nType];
    const CXmlNode root = m_pReference->m_pXmlDocument.GetDocumentElement().SelectSingleNode(g_strRootNames[nType]);
    const int nGroupId = nWantedId > 0 && nStep > 0 ? nWantedId - nWantedId % nStep : -1;
    CXmlNode group = FindGroup(nType, arrColumns, nGroupId);
    const auto newGroup = [&](int nId) {
        const CXmlNode created = m_pReference->CreateGroupElement(nType);
        UpdateAttributIntXML(created, u"id", nId);
        UpdateAttributIntXML(created, u"max_id", nId);
        const CXmlNode next = root.SelectSingleNode(
            FormatText(u"%s[ @id > %d ][ position() = 1 ]", g_strGroupNames[nType].toString(), nId));
        const CXmlNode inserted = next.IsNull() ? root.AppendChild(created) : root.InsertBefore(created, next);
        if (GetAttributIntXML(root, u"max_id", 0) < nId)
            SetAttributIntXML(root, u"max_id", nId);
        return inserted;
    };
    if (group.IsNull())
        group = newGroup(nGroupId > 0 ? nGroupId : GetAttributIntXML(root, u"max_id", 0) + nStep);

    const QString strItemName = g_strItemNames[nType].toString();
    const CXmlNode item = m_pReference->CreateItemElement(nType);
    if (nGroupId > 0 && CResourceReference::GetNodeId(group) == nGroupId) {
        UpdateAttributIntXML(item, u"id", nWantedId);
        const CXmlNode next =
            group.SelectSingleNode(FormatText(u"%s[ @id > %d ][ position() = 1 ]", strItemName, nWantedId));
        const CXmlNode inserted = next.IsNull() ? group.AppendChild(item) : group.InsertBefore(item, next);
        if (CResourceReference::GetNodeMaxId(group) < nWantedId)
            UpdateAttributIntXML(group, u"max_id", nWantedId);
        return inserted;
    }
    int nId = CResourceReference::GetNodeMaxId(group) + 1;
    // A full group would hand out the first id of the next group: the item gets a group of
    // its own instead, so ids stay unique.
    if (nStep > 0 && nId - CResourceReference::GetNodeId(group) >= nStep) {
        group = newGroup(GetAttributIntXML(root, u"max_id", 0) + nStep);
        nId = CResourceReference::GetNodeMaxId(group) + 1;
    }
    UpdateAttributIntXML(item, u"id", nId);
    UpdateAttributIntXML(group, u"max_id", nId);
    return group.AppendChild(item);
}

// ---------------------------------------------------------------------------------------
// Filling

void CResourceImport::WriteReference(const CXmlNode& node, QStringView strAttribute, int nType,
                                     const QString& strColumn)
{
    if (strColumn.isEmpty())
        return;
    const QString strWord = GetFirstWord(strColumn);
    const int nId = ReadLeadingInt(strWord);
    const CXmlNode target = nType < 0 ? m_pReference->GetNodeCalendar(nId) : m_pReference->GetNodeResource(nType, nId);
    SetAttributStringXML(node, strAttribute, target.IsNull() ? QString() : Cut(strWord));
}

void CResourceImport::WriteCost(int nType, const CXmlNode& item, const QStringList& arrColumns, int nColumn, int& bStop)
{
    QString strCost = Column(arrColumns, nColumn);
    if (!strCost.isEmpty())
        SetAttributDoubleXML(item, u"cost", DecimalPointOnly(strCost.replace(u',', u'.')));

    QString strNew = Column(arrColumns, nColumn + 1);
    if (!strNew.isEmpty()) {
        strNew.replace(u',', u'.');
        const QString strPresent = CResourceReference::GetNodeCostExeption(item);
        if (strPresent.isEmpty()) {
            CResourceReference::SetNodeCostExeption(item, strNew);
        } else {
            const QString strName = m_pReference->GetResourceName(nType, CResourceReference::GetNodeId(item), 1, 0);
            switch (m_pCallback->AskCostExeptionChange(strName, strPresent, strNew)) {
            case 0:
                CResourceReference::SetNodeCostExeption(item, strNew);
                break;
            case 1:
                CResourceReference::SetNodeCostExeption(item, strPresent + u';' + strNew);
                break;
            default:
                bStop = 1;
                return;
            }
        }
    }
    WriteText(item, u"notes", Column(arrColumns, nColumn + 2));
}

void CResourceImport::FillNode(int nType, const CXmlNode& node, const QStringList& arrColumns, const QString& strRecord,
                               int nRecord, int& bStop, QString& strError)
{
    if (!IsKind(nType) || node.IsNull())
        return;
    const auto col = [&arrColumns](int nColumn) { return Column(arrColumns, nColumn); };
    const CXmlNode group = node.GetParentNode();
    // Period lists: a valid list is written as it stands, anything else empties the list.
    const auto writePeriods = [](const CXmlNode& target, const QString& strText, bool bCycles) {
        if (strText.isEmpty())
            return;
        QString strCheck = strText;
        const QString strList = NormalizeDatedListText(strCheck) >= 1 ? strText : QString();
        if (bCycles)
            CResourceReference::SetNodeCalendarCycle(target, strList);
        else
            CResourceReference::SetNodeCalendarExeption(target, strList);
    };
    if (nType != typeResourceEmployee) {
        WriteText(group, u"name", col(1));
        WriteText(node, u"code", col(2));
    }
    switch (nType) {
    case typeResourceEmployeeRole:
        WriteText(node, u"rang", col(3));
        WriteCost(nType, node, arrColumns, 4, bStop);
        break;
    case typeResourceTeam:
        WriteText(node, u"email", col(3));
        WriteText(node, u"name", col(4));
        WriteReference(node, u"idref_calendar", -1, col(5));
        writePeriods(node, col(6), false);
        if (!col(7).isEmpty())
            SetAttributIntXML(node, u"type_productivity", std::clamp(ReadLeadingInt(col(7)), 0, 3));
        if (!col(8).isEmpty())
            SetAttributDoubleXML(node, u"productivity", DecimalPointOnly(col(8)));
        WriteCost(nType, node, arrColumns, 9, bStop);
        break;
    case typeResourceEmployee: {
        WriteText(group, u"first_name", col(1));
        WriteText(group, u"last_name", col(2));
        WriteText(node, u"code", col(3));
        WriteText(group, u"email", col(4));
        WriteReference(group, u"idref_calendar", -1, col(5));
        if (!col(6).isEmpty())
            CResourceReference::SetNodeWorkStartDate(group, MakeDate(col(6)));
        if (!col(7).isEmpty())
            CResourceReference::SetNodeWorkFinishDate(group, MakeDate(col(7)));
        writePeriods(group, col(8), true);
        const QString strExeptions = col(9);
        if (!strExeptions.isEmpty()) {
            QString strCheck = strExeptions;
            if (NormalizeDatedListText(strCheck) >= 1) {
                CResourceReference::SetNodeCalendarExeption(group, strExeptions);
            } else {
                strError = CMcpText::Format(34584, strExeptions);
                m_pCallback->OnWarning(typeResourceEmployee, nRecord, strRecord);
            }
        }
        WriteReference(node, u"idref_team", typeResourceTeam, col(10));
        WriteReference(node, u"idref_employee_role", typeResourceEmployeeRole, col(11));
        if (!col(12).isEmpty())
            SetAttributDoubleXML(node, u"efficiency", DecimalPointOnly(col(12)));
        WriteCost(nType, node, arrColumns, 13, bStop);
        break;
    }
    case typeResourceMaterial:
    case typeResourceMachineRole:
        WriteText(node, u"name", col(3));
        WriteText(node, u"metric", col(4));
        WriteCost(nType, node, arrColumns, 5, bStop);
        break;
    case typeResourceMachine:
        WriteReference(node, u"idref_team", typeResourceTeam, col(3));
        WriteReference(node, u"idref_machine_role", typeResourceMachineRole, col(4));
        WriteCost(nType, node, arrColumns, 5, bStop);
        break;
    case typeProjectCategory:
    case typeProjectStatus:
        WriteText(node, u"name", col(3));
        WriteText(node, u"notes", col(4));
        break;
    case typeProjectCustomer: {
        static constexpr QStringView arrGroupAttributes[] = {u"url",  u"street_address", u"postal_code",
                                                             u"city", u"state_province", u"country"};
        static constexpr QStringView arrItemAttributes[] = {u"contact_person", u"email", u"phone_number", u"notes"};
        for (int i = 0; i < 6; ++i)
            WriteText(group, arrGroupAttributes[i], col(3 + i));
        for (int i = 0; i < 4; ++i)
            WriteText(node, arrItemAttributes[i], col(9 + i));
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Single elements

int CResourceImport::CheckIdOrCode(int nId, const QString& strCode, QString& strError)
{
    if (nId == -1 && strCode.isEmpty()) {
        strError = CMcpText::Load(34585);
        return 0;
    }
    if (nId != -1 && !strCode.isEmpty()) {
        strError = CMcpText::Load(34586);
        return 0;
    }
    return 1;
}

CXmlNode CResourceImport::FindElement(int nType, int nId, const QString& strCode, QString& strError)
{
    if (!CheckIdOrCode(nId, strCode, strError))
        return CXmlNode();
    if (nId != -1) {
        const CXmlNode node = m_pReference->GetNodeResource(nType, nId);
        if (node.IsNull())
            strError = CMcpText::Format(34587, nId);
        return node;
    }
    const QList<int>* pIds = m_pReference->FindResourceIdsByCode(nType, strCode);
    if (pIds == nullptr || pIds->isEmpty()) {
        strError = CMcpText::Format(34588, strCode);
        return CXmlNode();
    }
    if (pIds->size() > 1) {
        strError = CMcpText::Format(34589, strCode, JoinIds(*pIds));
        return CXmlNode();
    }
    return m_pReference->GetNodeResource(nType, pIds->first());
}

CXmlNode CResourceImport::FindAbsenceNode(int nType, int nId, const QString& strCode, QString& strError)
{
    if (nType != typeResourceEmployee)
        return FindElement(nType, nId, strCode, strError);
    if (!CheckIdOrCode(nId, strCode, strError))
        return CXmlNode();
    const CXmlNode root = m_pReference->m_pXmlDocument.GetDocumentElement();
    const auto person = [&root](int nPersonId) {
        return root.SelectSingleNode(FormatText(u"%s/%s[ @id = '%d' ]", g_strRootNames[typeResourceEmployee].toString(),
                                                g_strGroupNames[typeResourceEmployee].toString(), nPersonId));
    };
    if (nId != -1) {
        const int nPersonId = m_pReference->GetEmployeeGroupId(nId);
        if (nPersonId == -1) {
            strError = CMcpText::Format(34590, nId);
            return CXmlNode();
        }
        return person(nPersonId);
    }
    QList<int> arrPersons;
    if (const QList<int>* pIds = m_pReference->FindResourceIdsByCode(nType, strCode)) {
        for (const int nEmployee : *pIds) {
            const int nPersonId = m_pReference->GetEmployeeGroupId(nEmployee);
            if (nPersonId != -1 && !arrPersons.contains(nPersonId))
                arrPersons += nPersonId;
        }
    }
    if (arrPersons.isEmpty()) {
        strError = CMcpText::Format(34591, strCode);
        return CXmlNode();
    }
    if (arrPersons.size() > 1) {
        QStringList arrNames;
        for (const int nPersonId : std::as_const(arrPersons))
            arrNames += CResourceReference::GetNodePersonName(person(nPersonId));
        const QString strNames = arrNames.join(QStringLiteral(", "));
        strError = CMcpText::Format(34592, strCode, strNames);
        return CXmlNode();
    }
    return person(arrPersons.first());
}

CXmlNode CResourceImport::CreateElement(int nType, const QStringList& arrColumns)
{
    CTraceScope scope(u"CResourceImport::CreateElement");
    const CXmlNode node = CreateNode(nType, arrColumns, -1);
    if (node.IsNull())
        return node;
    int bStop = 0;
    QString strError;
    FillNode(nType, node, arrColumns, QString(), -1, bStop, strError);
    m_pReference->InvalidateSearchIndex();
    AddReportLine(-1, node, strError.isEmpty() ? typeImportResultCreated : typeImportResultError, strError);
    return node;
}

void CResourceImport::UpdateElement(int nType, const CXmlNode& node, const QStringList& arrColumns)
{
    CTraceScope scope(u"CResourceImport::UpdateElement");
    const QString strBefore = node.GetParentNode().GetXml();
    int bStop = 0;
    QString strError;
    FillNode(nType, node, arrColumns, QString(), -1, bStop, strError);
    m_pReference->InvalidateSearchIndex();
    TYPEIMPORTRESULT typeResult = typeImportResultError;
    if (strError.isEmpty())
        typeResult = node.GetParentNode().GetXml() == strBefore ? typeImportResultUnchanged : typeImportResultUpdated;
    AddReportLine(-1, node, typeResult, strError);
}

void CResourceImport::DeleteElement(int nType, const CXmlNode& node)
{
    CTraceScope scope(u"CResourceImport::DeleteElement");
    if (!IsKind(nType))
        return;
    const CXmlNode group = node.GetParentNode();
    if (group.SelectNodes(g_strItemNames[nType]).GetLength() <= 1)
        group.GetParentNode().RemoveChild(group);
    else
        group.RemoveChild(node);
    m_pReference->InvalidateSearchIndex();
    AddReportLine(-1, node, typeImportResultUpdated, QString());
}
