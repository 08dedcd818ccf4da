#include "dialogs/ResourceTextExport.h"

#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceImport.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "foundation/XmlHelpers.h"

namespace
{
// Working dates outside (1970-01-01, 3000-01-01) are "no date" and written empty.
constexpr qint64 nNoFinishDate = 32503680000LL;
constexpr quint16 nLanguageGerman = 1031;
constexpr quint16 nLanguageRussian = 1049;

QString Text(const CXmlNode& node, QStringView strAttribute)
{
    return GetAttributStringXML(node, strAttribute);
}
} // namespace

CResourceTextExport::CResourceTextExport(CResourceReference* pReference) : m_pReference(pReference) {}

unsigned CResourceTextExport::GetCodePage()
{
    switch (g_nLanguageId) {
    case nLanguageGerman:
        return 1252;
    case nLanguageRussian:
        return 1251;
    default:
        return 0;
    }
}

QString CResourceTextExport::CostText(const CXmlNode& item)
{
    return QString::asprintf("%.2f", GetAttributDoubleXML(item, u"cost", 0.0));
}

QString CResourceTextExport::PositiveOrOne(const CXmlNode& item, QStringView strAttribute)
{
    const double dValue = GetAttributDoubleXML(item, strAttribute, 1.0);
    return DoubleToText(dValue > 0.0 ? dValue : 1.0);
}

QString CResourceTextExport::CalendarText(const CXmlNode& owner)
{
    const QString strId = Text(owner, u"idref_calendar");
    return strId.isEmpty() ? QString() : m_pReference->GetCalendarName(strId.toInt());
}

QString CResourceTextExport::ReferenceText(const CXmlNode& item, QStringView strAttribute, int nType)
{
    const QString strId = Text(item, strAttribute);
    return strId.isEmpty() ? QString() : m_pReference->GetResourceName(nType, strId.toInt(), 1, 0);
}

QStringList CResourceTextExport::GetColumns(int nType, const CXmlNode& item)
{
    if (nType < 0 || nType >= g_nPoolKindCount || item.IsNull())
        return {};
    const CXmlNode group = item.GetParentNode();
    const QString strId = FormatResourceId(GetAttributIntXML(item, u"id", 0), m_pReference->m_nStep[nType]);
    switch (nType) {
    case typeResourceEmployeeRole:
        return {strId,
                Text(group, u"name"),
                Text(item, u"code"),
                Text(item, u"rang"),
                CostText(item),
                CResourceReference::GetNodeCostExeption(item),
                Text(item, u"notes")};
    case typeResourceTeam:
        return {strId,
                Text(group, u"name"),
                Text(item, u"code"),
                Text(item, u"email"),
                Text(item, u"name"),
                CalendarText(item),
                CResourceReference::GetNodeCalendarExeption(item),
                QString::number(GetAttributIntXML(item, u"type_productivity", 0)),
                PositiveOrOne(item, u"productivity"),
                CostText(item),
                CResourceReference::GetNodeCostExeption(item),
                Text(item, u"notes")};
    case typeResourceEmployee: {
        const qint64 tStart = GetAttributDateXML(group, u"work_start_date", 0);
        const qint64 tFinish = GetAttributDateXML(group, u"work_finish_date", nNoFinishDate);
        return {strId,
                Text(group, u"first_name"),
                Text(group, u"last_name"),
                Text(item, u"code"),
                Text(group, u"email"),
                CalendarText(group),
                tStart > 0 ? FormatDate(tStart, u"%d.%m.%y") : QString(),
                tFinish < nNoFinishDate ? FormatDate(tFinish, u"%d.%m.%y") : QString(),
                CResourceReference::GetNodeCalendarCycle(group),
                CResourceReference::GetNodeCalendarExeption(group),
                ReferenceText(item, u"idref_team", typeResourceTeam),
                ReferenceText(item, u"idref_employee_role", typeResourceEmployeeRole),
                PositiveOrOne(item, u"efficiency"),
                CostText(item),
                CResourceReference::GetNodeCostExeption(item),
                Text(item, u"notes")};
    }
    case typeResourceMaterial:
    case typeResourceMachineRole:
        return {strId,
                Text(group, u"name"),
                Text(item, u"code"),
                Text(item, u"name"),
                Text(item, u"metric"),
                CostText(item),
                CResourceReference::GetNodeCostExeption(item),
                Text(item, u"notes")};
    case typeResourceMachine:
        return {strId,
                Text(group, u"name"),
                Text(item, u"code"),
                ReferenceText(item, u"idref_team", typeResourceTeam),
                ReferenceText(item, u"idref_machine_role", typeResourceMachineRole),
                CostText(item),
                CResourceReference::GetNodeCostExeption(item),
                Text(item, u"notes")};
    case typeProjectCategory:
    case typeProjectStatus:
        return {strId, Text(group, u"name"), Text(item, u"code"), Text(item, u"name"), Text(item, u"notes")};
    default:
        return {strId,
                Text(group, u"name"),
                Text(item, u"code"),
                Text(group, u"url"),
                Text(group, u"street_address"),
                Text(group, u"postal_code"),
                Text(group, u"city"),
                Text(group, u"state_province"),
                Text(group, u"country"),
                Text(item, u"contact_person"),
                Text(item, u"email"),
                Text(item, u"phone_number"),
                Text(item, u"notes")};
    }
}

int CResourceTextExport::FindBadColumn(const QStringList& arrColumns)
{
    for (int c = 0; c < arrColumns.size(); ++c) {
        const QString& strValue = arrColumns.at(c);
        if (strValue.contains(u'#') || strValue.contains(u'\n') || strValue.contains(u'\r'))
            return c;
    }
    return -1;
}

QString CResourceTextExport::GetColumnText(int nType, int nColumn)
{
    int nCount = 0;
    const QStringView* pKeys = GetImportColumnKeys(nType, nCount);
    QString strText = QString::number(nColumn + 1);
    if (pKeys && nColumn >= 0 && nColumn < nCount && !pKeys[nColumn].isEmpty())
        strText += QStringLiteral(" (") + pKeys[nColumn].toString() + u')';
    return strText;
}
