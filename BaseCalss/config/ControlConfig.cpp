#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/config/ControlConfigXml.h"

#include "foundation/Format.h"
#include "foundation/RegistryKey.h"
#include "foundation/TextSplit.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlAttributeReader.h"
#include "foundation/XmlConcurrentReads.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/ArchiveSpan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <unordered_map>

namespace
{
constexpr QStringView strGanttWidths =
    u"100,30,30,240,90,90,90,90,90,90,40,30,40,30,40,30,40,40,30,40,30,30,30,30,30,30,30,50,40,40,40,40,40,95,60,80,"
    u"30,95,60,80,30,95,30,95,30,65,30,65,30,65,30,65,30,65,30,60,30,65,30,30,30,65,65,65,65,65,65,65,65,65,30,30,65,"
    u"60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60";
constexpr QStringView strTableWidths =
    u"80,280,60,90,90,90,50,70,70,70,40,95,60,95,60,40,50,70,70,50,70,50,100,100,70,50,70,90,110,60,60,60,60,60,60,"
    u"60,60,60,60,60,60,60,60,60,60,60,60,60,60";

// Resource structure of each view type after Default.
constexpr int arrDefaultStructure[20] = {103, 103, 103, 103, 0,   3,   6,   17,  20,  23,
                                         6,   103, 34,  37,  103, 103, 103, 103, 103, 103};

bool IsGanttType(int nViewType)
{
    return nViewType == 2 || nViewType == 3 || nViewType == 14 || nViewType == 16 || nViewType == 17;
}

bool IsTableType(int nViewType)
{
    return (nViewType >= 4 && nViewType <= 9) || nViewType == 12 || nViewType == 13;
}

bool IsOneOf(int nValue, std::initializer_list<int> values)
{
    for (int n : values) {
        if (n == nValue)
            return true;
    }
    return false;
}

// The visible columns of the default layout of a view type.
std::initializer_list<int> DefaultVisibleColumns(int nViewType)
{
    static constexpr std::initializer_list<int> gantt = {0, 3, 27, 33, 37, 55};
    static constexpr std::initializer_list<int> ganttVariance = {0, 3, 27, 33, 37};
    static constexpr std::initializer_list<int> table = {0, 1, 20};
    static constexpr std::initializer_list<int> employee = {0, 1, 20, 26};
    static constexpr std::initializer_list<int> material = {0, 1, 17, 20};
    static constexpr std::initializer_list<int> capacity = {0, 1, 20, 25, 26, 27};
    switch (nViewType) {
    case 2:
    case 14:
        return gantt;
    case 3:
    case 16:
    case 17:
        return ganttVariance;
    case 6:
        return employee;
    case 7:
        return material;
    case 12:
    case 13:
        return capacity;
    case 4:
    case 5:
    case 8:
    case 9:
        return table;
    default:
        return {};
    }
}

QStringList SplitList(const QString& strText)
{
    STextTokenizer tokenizer{strText, u',', 0};
    QStringList items;
    SplitTextToList(tokenizer, items);
    return items;
}

QList<quint32> SplitNumbers(const QString& strText)
{
    STextTokenizer tokenizer{strText, u',', 0};
    QList<quint32> numbers;
    SplitTextToNumbers(tokenizer, numbers);
    return numbers;
}

// Sum of the widths of the columns whose visibility is not 0.
int SumVisibleWidths(const QString& strWidths, const QString& strVisibles)
{
    const QList<quint32> widths = SplitNumbers(strWidths);
    const QList<quint32> visibles = SplitNumbers(strVisibles);
    qint64 nSum = 0;
    for (qsizetype i = 0; i < widths.size() && i < visibles.size(); ++i) {
        if (visibles[i] != 0)
            nSum += qint32(widths[i]);
    }
    return int(qBound<qint64>(0, nSum, qint64(0x7FFFFFFF)));
}

// A value or attribute name followed by the caller's suffix.
QString Name(QStringView strBase, const QString& strSuffix)
{
    QString strName;
    strName.reserve(strBase.size() + strSuffix.size());
    strName.append(strBase).append(strSuffix);
    return strName;
}

// "sort_item", the suffix, "_" and the sort mode.
QString SortItemName(const QString& strSuffix, int k)
{
    QString strName;
    strName.reserve(9 + strSuffix.size() + 4);
    strName.append(u"sort_item").append(strSuffix).append(u'_').append(QString::number(k));
    return strName;
}

bool IsAscii(QStringView str)
{
    return std::all_of(str.begin(), str.end(), [](QChar ch) { return ch.unicode() < 0x80; });
}

// The attribute names of the records with one suffix, made once per suffix and thread: a
// project writes them for every pack.
struct SRecordNames {
    explicit SRecordNames(const QString& strSuffix)
        : strWidthLeft(Name(u"width_left", strSuffix)), strHeightBottom(Name(u"height_bottom", strSuffix)),
          strColumnWidths(Name(u"column_widths", strSuffix)), strColumnVisibles(Name(u"column_visibles", strSuffix)),
          strColumnOrders(Name(u"column_orders", strSuffix)), strControl(Name(u"control", strSuffix)),
          strControlAdd(Name(u"control_add", strSuffix)), strStructure(Name(u"structure", strSuffix)),
          strStructureCombination(Name(u"structure_combination", strSuffix)),
          strGroupItem(Name(u"group_item", strSuffix)), strGroupTask(Name(u"group_task", strSuffix)),
          strShowItemTaskChart(Name(u"show_item_task_chart", strSuffix)),
          strShowItemTaskValue(Name(u"show_item_task_value", strSuffix)),
          strShowItemCapacity(Name(u"show_item_capacity", strSuffix)), strShowSumm(Name(u"show_summ", strSuffix)),
          strShowCalendarCycle(Name(u"show_calendar_cycle", strSuffix)),
          strAnalysisCompleted(Name(u"analysis_completed", strSuffix)),
          strAnalysisView(Name(u"analysis_view", strSuffix)), strResourceView(Name(u"resource_view", strSuffix)),
          strChartCtrl(Name(u"chart_ctrl", strSuffix)), strOpenItems(Name(u"open_items", strSuffix))
    {
        for (int k = 0; k < CControlConfig::nSortItems; ++k)
            sortItems[size_t(k)] = SortItemName(strSuffix, k);
        latin1 = {strWidthLeft.toLatin1(),         strHeightBottom.toLatin1(),      strColumnWidths.toLatin1(),
                  strColumnVisibles.toLatin1(),    strColumnOrders.toLatin1(),      strControl.toLatin1(),
                  strControlAdd.toLatin1(),        strStructure.toLatin1(),         strStructureCombination.toLatin1(),
                  strGroupItem.toLatin1(),         strGroupTask.toLatin1(),         strShowItemTaskChart.toLatin1(),
                  strShowItemTaskValue.toLatin1(), strShowItemCapacity.toLatin1(),  strShowSumm.toLatin1(),
                  strShowCalendarCycle.toLatin1(), strAnalysisCompleted.toLatin1(), strAnalysisView.toLatin1(),
                  strResourceView.toLatin1(),      strChartCtrl.toLatin1(),         strOpenItems.toLatin1()};
        for (int k = 0; k < CControlConfig::nSortItems; ++k)
            latin1Sort[size_t(k)] = sortItems[size_t(k)].toLatin1();
        bAscii = IsAscii(strSuffix);
    }

    // The names as Latin-1 bytes for the attribute reader, in the order a record writes them
    // (SaveXML), the sort items apart.
    enum ELatin1 {
        nWidthLeft,
        nHeightBottom,
        nColumnWidths,
        nColumnVisibles,
        nColumnOrders,
        nControl,
        nControlAdd,
        nStructure,
        nStructureCombination,
        nGroupItem,
        nGroupTask,
        nShowItemTaskChart,
        nShowItemTaskValue,
        nShowItemCapacity,
        nShowSumm,
        nShowCalendarCycle,
        nAnalysisCompleted,
        nAnalysisView,
        nResourceView,
        nChartCtrl,
        nOpenItems,
        nLatin1Names
    };
    QLatin1StringView Latin1(ELatin1 n) const { return QLatin1StringView(latin1[size_t(n)]); }
    // The same name as text, for the typed readers.
    const QString& Text(ELatin1 n) const;
    QLatin1StringView Latin1Sort(int k) const { return QLatin1StringView(latin1Sort[size_t(k)]); }

    QString strWidthLeft, strHeightBottom, strColumnWidths, strColumnVisibles, strColumnOrders, strControl,
        strControlAdd, strStructure, strStructureCombination, strGroupItem, strGroupTask, strShowItemTaskChart,
        strShowItemTaskValue, strShowItemCapacity, strShowSumm, strShowCalendarCycle, strAnalysisCompleted,
        strAnalysisView, strResourceView, strChartCtrl, strOpenItems;
    std::array<QString, CControlConfig::nSortItems> sortItems;
    std::array<QByteArray, nLatin1Names> latin1;
    std::array<QByteArray, CControlConfig::nSortItems> latin1Sort;
    // Whether the names are ASCII, as the reader takes them.
    bool bAscii = false;
};

const QString& SRecordNames::Text(ELatin1 n) const
{
    using N = SRecordNames;
    static constexpr QString N::*kTexts[nLatin1Names] = {
        &N::strWidthLeft,         &N::strHeightBottom,      &N::strColumnWidths,
        &N::strColumnVisibles,    &N::strColumnOrders,      &N::strControl,
        &N::strControlAdd,        &N::strStructure,         &N::strStructureCombination,
        &N::strGroupItem,         &N::strGroupTask,         &N::strShowItemTaskChart,
        &N::strShowItemTaskValue, &N::strShowItemCapacity,  &N::strShowSumm,
        &N::strShowCalendarCycle, &N::strAnalysisCompleted, &N::strAnalysisView,
        &N::strResourceView,      &N::strChartCtrl,         &N::strOpenItems};
    return this->*kTexts[size_t(n)];
}

const SRecordNames& RecordNames(const QString& strSuffix)
{
    // Hashed: a project's packs each ask for some thirty suffixes (node-based, so the names
    // stay where they are while new ones are added).
    thread_local std::unordered_map<QString, SRecordNames> cache;
    auto it = cache.find(strSuffix);
    if (it == cache.end())
        it = cache.try_emplace(strSuffix, strSuffix).first;
    return it->second;
}

void ReadFlagXML(const CXmlNode& element, const QString& strName, int& bField)
{
    if (HasAttributXML(element, strName))
        bField = GetAttributBoolXML(element, strName, bField != 0) ? 1 : 0;
}

void ReadInt32(CArchive& ar, int& nField)
{
    qint32 n = 0;
    ar >> n;
    nField = n;
}

void SkipInt32(CArchive& ar, int nCount = 1)
{
    for (int i = 0; i < nCount; ++i) {
        qint32 n = 0;
        ar >> n;
    }
}

// Whether a name may be one of the sort items no record writes (modes 10 and 11):
// "sort_item", the suffix, "_10" or "_11".
bool IsUnwrittenSortItemName(const char* pszName, size_t nSize)
{
    return nSize > 12 && pszName[nSize - 3] == '_' && pszName[nSize - 2] == '1' &&
           (pszName[nSize - 1] == '0' || pszName[nSize - 1] == '1') && std::memcmp(pszName, "sort_item", 9) == 0;
}

// A record's names read through the attribute reader (ASCII names, read in the order a record
// writes them).
class CReaderRecordSource
{
public:
    CReaderRecordSource(CXmlAttributeReader& reader, const SRecordNames& names) : m_reader(reader), m_names(names) {}
    int GetInt(SRecordNames::ELatin1 n, int nDefault) { return m_reader.GetInt(m_names.Latin1(n), nDefault); }
    QString GetString(SRecordNames::ELatin1 n, const QString& strDefault)
    {
        return m_reader.GetString(m_names.Latin1(n), strDefault);
    }
    void ReadFlag(SRecordNames::ELatin1 n, int& bField)
    {
        bool bValue = false;
        if (m_reader.TryGetBool(m_names.Latin1(n), bValue))
            bField = bValue ? 1 : 0;
    }
    int GetSortItem(int k, int nDefault) { return m_reader.GetInt(m_names.Latin1Sort(k), nDefault); }

private:
    CXmlAttributeReader& m_reader;
    const SRecordNames& m_names;
};

// The same through the typed readers, for names that are not ASCII.
class CTypedRecordSource
{
public:
    CTypedRecordSource(const CXmlNode& element, const SRecordNames& names) : m_element(element), m_names(names) {}
    int GetInt(SRecordNames::ELatin1 n, int nDefault) { return GetAttributIntXML(m_element, Name(n), nDefault); }
    QString GetString(SRecordNames::ELatin1 n, const QString& strDefault)
    {
        return GetAttributStringXML(m_element, Name(n), strDefault);
    }
    void ReadFlag(SRecordNames::ELatin1 n, int& bField) { ReadFlagXML(m_element, Name(n), bField); }
    int GetSortItem(int k, int nDefault)
    {
        return GetAttributIntXML(m_element, m_names.sortItems[size_t(k)], nDefault);
    }

private:
    const QString& Name(SRecordNames::ELatin1 n) const { return m_names.Text(n); }

    const CXmlNode& m_element;
    const SRecordNames& m_names;
};

// A record's fields, each read setting its own field, in the order a record writes them
// (SaveXML): the open items' text before the sort items. Returns that text. Of the sort items
// the first nSorts are asked for (an absent one leaves its field as it is).
template <class Source> QString ReadRecord(CControlConfig& config, Source& source, int nSorts)
{
    using N = SRecordNames;
    config.m_nWidthLeft = source.GetInt(N::nWidthLeft, config.m_nWidthLeft);
    config.m_nHeightBottom = source.GetInt(N::nHeightBottom, config.m_nHeightBottom);
    config.m_strColumnWidths = source.GetString(N::nColumnWidths, config.m_strColumnWidths);
    config.m_strColumnVisibles = source.GetString(N::nColumnVisibles, config.m_strColumnVisibles);
    config.m_strColumnOrders = source.GetString(N::nColumnOrders, config.m_strColumnOrders);
    config.m_typeControl = source.GetInt(N::nControl, config.m_typeControl);
    config.m_typeControlAdd = source.GetInt(N::nControlAdd, config.m_typeControlAdd);
    config.m_typeStructure = source.GetInt(N::nStructure, config.m_typeStructure);
    config.m_nStructureCombination = source.GetInt(N::nStructureCombination, config.m_nStructureCombination);
    source.ReadFlag(N::nGroupItem, config.m_bGroupItem);
    source.ReadFlag(N::nGroupTask, config.m_bGroupTask);
    source.ReadFlag(N::nShowItemTaskChart, config.m_bShowItemTaskChart);
    source.ReadFlag(N::nShowItemTaskValue, config.m_bShowItemTaskValue);
    source.ReadFlag(N::nShowItemCapacity, config.m_bShowItemCapacity);
    source.ReadFlag(N::nShowSumm, config.m_bShowSumm);
    source.ReadFlag(N::nShowCalendarCycle, config.m_bShowCalendarCycle);
    source.ReadFlag(N::nAnalysisCompleted, config.m_bAnalysisCompleted);
    config.m_nAnalysisView = source.GetInt(N::nAnalysisView, config.m_nAnalysisView);
    config.m_nResourceView = source.GetInt(N::nResourceView, config.m_nResourceView);
    config.m_typeChartCtrl = source.GetInt(N::nChartCtrl, config.m_typeChartCtrl);
    QString strOpenItems = source.GetString(N::nOpenItems, QString());
    for (int k = 0; k < nSorts; ++k)
        config.m_arrSortItem[k] = source.GetSortItem(k, config.m_arrSortItem[k]);
    return strOpenItems;
}

bool IsViewTypeOrNone(int nType)
{
    return nType >= 0 && nType <= CControlConfig::nViewTypeNone;
}
} // namespace

int CControlConfig::GetColumnCount(int nViewType)
{
    if (IsGanttType(nViewType))
        return nGanttColumns;
    if (IsTableType(nViewType))
        return nTableColumns;
    return 0;
}

QString CControlConfig::GetDefaultColumnWidths(int nViewType)
{
    if (IsGanttType(nViewType))
        return strGanttWidths.toString();
    if (IsTableType(nViewType))
        return strTableWidths.toString();
    return QString();
}

QString CControlConfig::GetDefaultColumnVisibles(int nViewType)
{
    const int nColumns = GetColumnCount(nViewType);
    if (nColumns == 0)
        return QString();
    QStringList items(nColumns, QStringLiteral("0"));
    for (int nColumn : DefaultVisibleColumns(nViewType))
        items[nColumn] = QStringLiteral("1");
    return items.join(u',');
}

QString CControlConfig::GetDefaultColumnOrders(int nViewType)
{
    const int nColumns = GetColumnCount(nViewType);
    QStringList items;
    items.reserve(nColumns);
    for (int i = 0; i < nColumns; ++i)
        items.append(QString::number(i));
    return items.join(u',');
}

void CControlConfig::Default(int nViewType)
{
    CTraceScope scope(u"CControlConfig::Default");
    ApplyDefault(nViewType);
}

void CControlConfig::ApplyDefault(int nViewType)
{
    m_typeControlAdd = nViewTypeNone;
    for (int& nSort : m_arrSortItem)
        nSort = 0;
    m_typeStructure = nViewType >= 0 && nViewType < 20 ? arrDefaultStructure[nViewType] : 103;
    m_nStructureCombination = -1;
    m_bGroupItem = nViewType == 6 ? 1 : 0;
    m_bGroupTask = 0;
    m_bShowItemTaskChart = IsOneOf(nViewType, {12, 13}) ? 0 : 1;
    m_bShowItemTaskValue = 0;
    m_bShowItemCapacity = IsOneOf(nViewType, {12, 13}) ? 1 : 0;
    m_bShowSumm = IsOneOf(nViewType, {4, 5, 6, 8, 9, 12, 13}) ? 1 : 0;
    m_nResourceView = 0;
    m_typeChartCtrl = nViewType == 10 ? 6 : nViewTypeNone;
    m_nHeightBottom = 200;
    m_strColumnWidths = GetDefaultColumnWidths(nViewType);
    m_strColumnVisibles = GetDefaultColumnVisibles(nViewType);
    m_strColumnOrders = GetDefaultColumnOrders(nViewType);
    if (GetColumnCount(nViewType) > 0)
        m_nWidthLeft = SumVisibleWidths(m_strColumnWidths, m_strColumnVisibles);
}

void CControlConfig::Normalize(int nViewType, unsigned nSchema)
{
    CTraceScope scope(u"CControlConfig::Normalize");
    if (nSchema < 85) {
        ApplyDefault(nViewType);
        return;
    }
    if (!m_strColumnWidths.isEmpty() && !m_strColumnVisibles.isEmpty()) {
        m_strColumnWidths.replace(QStringLiteral(",0,"), QStringLiteral(",30,"));
        const qsizetype nWidths = m_strColumnWidths.count(u',') + 1;
        const qsizetype nVisibles = m_strColumnVisibles.count(u',') + 1;
        const int nColumns = GetColumnCount(nViewType);
        if (nColumns > 0 && (nWidths != nVisibles || nWidths != nColumns)) {
            ApplyDefault(nViewType);
            return;
        }
    }
    if (m_typeControlAdd == 17 || m_typeControlAdd == 19)
        m_typeControlAdd = nViewTypeNone;
    if (m_nHeightBottom <= 10)
        m_nHeightBottom = 200;
    // View types index the per-view tables of the document and the panes: a value from a
    // damaged or foreign file must not reach them.
    if (!IsViewTypeOrNone(m_typeControl))
        m_typeControl = nViewTypeNone;
    if (!IsViewTypeOrNone(m_typeControlAdd))
        m_typeControlAdd = nViewTypeNone;
    if (!IsViewTypeOrNone(m_typeChartCtrl))
        m_typeChartCtrl = nViewTypeNone;
    if (m_nWidthLeft < 0)
        m_nWidthLeft = 0;
}

void CControlConfig::Copy(const CControlConfig& other)
{
    if (&other == this)
        return;
    const int nStructureCombination = m_nStructureCombination;
    const int bShowCalendarCycle = m_bShowCalendarCycle;
    const int bAnalysisCompleted = m_bAnalysisCompleted;
    const int nAnalysisView = m_nAnalysisView;
    *this = other;
    m_nStructureCombination = nStructureCombination;
    m_bShowCalendarCycle = bShowCalendarCycle;
    m_bAnalysisCompleted = bAnalysisCompleted;
    m_nAnalysisView = nAnalysisView;
}

bool CControlConfig::IsEqual(const CControlConfig& other) const
{
    if (m_nWidthLeft != other.m_nWidthLeft || m_nHeightBottom != other.m_nHeightBottom ||
        m_strColumnWidths != other.m_strColumnWidths || m_strColumnVisibles != other.m_strColumnVisibles ||
        m_strColumnOrders != other.m_strColumnOrders || m_typeControl != other.m_typeControl ||
        m_typeControlAdd != other.m_typeControlAdd || m_typeStructure != other.m_typeStructure ||
        m_bGroupItem != other.m_bGroupItem || m_bGroupTask != other.m_bGroupTask ||
        m_bShowItemTaskChart != other.m_bShowItemTaskChart || m_bShowItemTaskValue != other.m_bShowItemTaskValue ||
        m_bShowItemCapacity != other.m_bShowItemCapacity || m_nResourceView != other.m_nResourceView ||
        m_typeChartCtrl != other.m_typeChartCtrl || !(m_lstOpenItems == other.m_lstOpenItems))
        return false;
    for (int k = 0; k < nSortItems; ++k) {
        if (m_arrSortItem[k] != other.m_arrSortItem[k])
            return false;
    }
    return true;
}

bool CControlConfig::IsGroupingAllowedForLevels(int nViewType, const QList<int>& lstLevelKinds)
{
    if (nViewType == 6)
        return !lstLevelKinds.contains(0);
    if (nViewType == 9)
        return !lstLevelKinds.contains(4);
    return true;
}

namespace
{
CControlConfig::StructureTypesFn& StructureTypesProvider()
{
    static CControlConfig::StructureTypesFn s_provider;
    return s_provider;
}
} // namespace

void CControlConfig::SetStructureTypesProvider(StructureTypesFn getStructureTypes)
{
    StructureTypesProvider() = std::move(getStructureTypes);
}

bool CControlConfig::IsGroupingAllowed(int nViewType, const StructureTypesFn& getStructureTypes) const
{
    if (nViewType != 6 && nViewType != 9)
        return true;
    const StructureTypesFn& getTypes = getStructureTypes ? getStructureTypes : StructureTypesProvider();
    const QList<int> lstKinds = getTypes ? getTypes(nViewType, m_typeStructure, m_nStructureCombination) : QList<int>();
    return IsGroupingAllowedForLevels(nViewType, lstKinds);
}

void CControlConfig::SetColumnVisible(int nColumn)
{
    QStringList items = SplitList(m_strColumnVisibles);
    if (nColumn < 0 || nColumn >= items.size())
        return;
    items[nColumn] = QStringLiteral("1");
    m_strColumnVisibles = items.join(u',');
}

void CControlConfig::AddOpenItem(const QString& strItem)
{
    if (m_lstOpenItems.Find(strItem) < 0)
        m_lstOpenItems.AddTail(strItem);
}

void CControlConfig::SaveReg(CRegistryKey& key, const QString& strSuffix) const
{
    CTraceScope scope(u"CControlConfig::SaveReg");
    key.WriteInt(Name(u"WidthLeft", strSuffix), m_nWidthLeft);
    key.WriteInt(Name(u"HeightBottom", strSuffix), m_nHeightBottom);
    key.WriteString(Name(u"ColumnWidths", strSuffix), m_strColumnWidths);
    key.WriteString(Name(u"ColumnVisibles", strSuffix), m_strColumnVisibles);
    key.WriteString(Name(u"ColumnOrders", strSuffix), m_strColumnOrders);
    key.WriteInt(Name(u"Control", strSuffix), m_typeControl);
    key.WriteInt(Name(u"ControlAdd", strSuffix), m_typeControlAdd);
    key.WriteInt(Name(u"Structure", strSuffix), m_typeStructure);
    key.WriteInt(Name(u"StructureCombination", strSuffix), m_nStructureCombination);
    key.WriteInt(Name(u"GroupItem", strSuffix), m_bGroupItem);
    key.WriteInt(Name(u"GroupTask", strSuffix), m_bGroupTask);
    key.WriteInt(Name(u"ShowItemTaskChart", strSuffix), m_bShowItemTaskChart);
    key.WriteInt(Name(u"ShowItemTaskValue", strSuffix), m_bShowItemTaskValue);
    key.WriteInt(Name(u"ShowItemCapacity", strSuffix), m_bShowItemCapacity);
    key.WriteInt(Name(u"ShowSumm", strSuffix), m_bShowSumm);
    key.WriteInt(Name(u"ShowCalendarCycle", strSuffix), m_bShowCalendarCycle);
    key.WriteInt(Name(u"AnalysisCompleted", strSuffix), m_bAnalysisCompleted);
    key.WriteInt(Name(u"AnalysisView", strSuffix), m_nAnalysisView);
    key.WriteInt(Name(u"ResourceView", strSuffix), m_nResourceView);
    key.WriteInt(Name(u"ChartCtrl", strSuffix), m_typeChartCtrl);
    // Sort modes 10 and 11 have no registry value.
    for (int k = 0; k < 10; ++k)
        key.WriteInt(FormatText(u"SortItem%s.%d", strSuffix, k), m_arrSortItem[k]);
}

void CControlConfig::LoadReg(CRegistryKey& key, const QString& strSuffix)
{
    CTraceScope scope(u"CControlConfig::LoadReg");
    m_nWidthLeft = key.ReadInt(Name(u"WidthLeft", strSuffix), m_nWidthLeft);
    m_nHeightBottom = key.ReadInt(Name(u"HeightBottom", strSuffix), m_nHeightBottom);
    m_strColumnWidths = key.ReadString(Name(u"ColumnWidths", strSuffix), m_strColumnWidths);
    m_strColumnVisibles = key.ReadString(Name(u"ColumnVisibles", strSuffix), m_strColumnVisibles);
    m_strColumnOrders = key.ReadString(Name(u"ColumnOrders", strSuffix), m_strColumnOrders);
    m_typeControl = key.ReadInt(Name(u"Control", strSuffix), m_typeControl);
    m_typeControlAdd = key.ReadInt(Name(u"ControlAdd", strSuffix), m_typeControlAdd);
    m_typeStructure = key.ReadInt(Name(u"Structure", strSuffix), m_typeStructure);
    m_nStructureCombination = key.ReadInt(Name(u"StructureCombination", strSuffix), m_nStructureCombination);
    m_bGroupItem = key.ReadInt(Name(u"GroupItem", strSuffix), m_bGroupItem);
    m_bGroupTask = key.ReadInt(Name(u"GroupTask", strSuffix), m_bGroupTask);
    m_bShowItemTaskChart = key.ReadInt(Name(u"ShowItemTaskChart", strSuffix), m_bShowItemTaskChart);
    m_bShowItemTaskValue = key.ReadInt(Name(u"ShowItemTaskValue", strSuffix), m_bShowItemTaskValue);
    m_bShowItemCapacity = key.ReadInt(Name(u"ShowItemCapacity", strSuffix), m_bShowItemCapacity);
    m_bShowSumm = key.ReadInt(Name(u"ShowSumm", strSuffix), m_bShowSumm);
    m_bShowCalendarCycle = key.ReadInt(Name(u"ShowCalendarCycle", strSuffix), m_bShowCalendarCycle);
    m_bAnalysisCompleted = key.ReadInt(Name(u"AnalysisCompleted", strSuffix), m_bAnalysisCompleted);
    m_nAnalysisView = key.ReadInt(Name(u"AnalysisView", strSuffix), m_nAnalysisView);
    m_nResourceView = key.ReadInt(Name(u"ResourceView", strSuffix), m_nResourceView);
    m_typeChartCtrl = key.ReadInt(Name(u"ChartCtrl", strSuffix), m_typeChartCtrl);
    for (int k = 0; k < nSortItems; ++k)
        m_arrSortItem[k] = key.ReadInt(FormatText(u"SortItem%s.%d", strSuffix, k), m_arrSortItem[k]);
}

void CControlConfig::SaveXML(const CXmlNode& element, const QString& strSuffix) const
{
    CTraceScope scope(u"CControlConfig::SaveXML");
    const SRecordNames& names = RecordNames(strSuffix);
    SetAttributIntXML(element, names.strWidthLeft, m_nWidthLeft);
    SetAttributIntXML(element, names.strHeightBottom, m_nHeightBottom);
    SetAttributStringXML(element, names.strColumnWidths, m_strColumnWidths);
    SetAttributStringXML(element, names.strColumnVisibles, m_strColumnVisibles);
    SetAttributStringXML(element, names.strColumnOrders, m_strColumnOrders);
    SetAttributIntXML(element, names.strControl, m_typeControl);
    SetAttributIntXML(element, names.strControlAdd, m_typeControlAdd);
    SetAttributIntXML(element, names.strStructure, m_typeStructure);
    SetAttributIntXML(element, names.strStructureCombination, m_nStructureCombination);
    SetAttributBoolXML(element, names.strGroupItem, m_bGroupItem != 0);
    SetAttributBoolXML(element, names.strGroupTask, m_bGroupTask != 0);
    SetAttributBoolXML(element, names.strShowItemTaskChart, m_bShowItemTaskChart != 0);
    SetAttributBoolXML(element, names.strShowItemTaskValue, m_bShowItemTaskValue != 0);
    SetAttributBoolXML(element, names.strShowItemCapacity, m_bShowItemCapacity != 0);
    SetAttributBoolXML(element, names.strShowSumm, m_bShowSumm != 0);
    SetAttributBoolXML(element, names.strShowCalendarCycle, m_bShowCalendarCycle != 0);
    SetAttributBoolXML(element, names.strAnalysisCompleted, m_bAnalysisCompleted != 0);
    SetAttributIntXML(element, names.strAnalysisView, m_nAnalysisView);
    SetAttributIntXML(element, names.strResourceView, m_nResourceView);
    SetAttributIntXML(element, names.strChartCtrl, m_typeChartCtrl);
    SetAttributStringXML(element, names.strOpenItems, m_lstOpenItems.GetList().join(u' '));
    // Sort modes 10 and 11 have no attribute.
    for (int k = 0; k < 10; ++k)
        SetAttributIntXML(element, names.sortItems[size_t(k)], m_arrSortItem[k]);
}

void CControlConfig::LoadXML(const CXmlNode& element, const QString& strSuffix)
{
    CControlConfig* pRecord = this;
    LoadControlConfigsXML(element, &pRecord, &strSuffix, 1);
}

void LoadControlConfigsXML(const CXmlNode& element, CControlConfig* const* ppRecords, const QString* pSuffixes,
                           int nCount)
{
    // A pack's configuration element holds about 1300 attributes, where a name looked for
    // and not there costs a table look-up.
    CXmlAttributeReader reader(element);
    const bool bUnwrittenSortItems = reader.MayHaveName(IsUnwrittenSortItemName);
    for (int i = 0; i < nCount; ++i) {
        CTraceScope scope(u"CControlConfig::LoadXML");
        CControlConfig& record = *ppRecords[i];
        const SRecordNames& names = RecordNames(pSuffixes[i]);
        QString strOpenItems;
        if (!names.bAscii) {
            // Readers of several threads at once use the attribute reader alone.
            if (CXmlConcurrentReads::IsActive()) {
                CXmlConcurrentReads::Refuse();
                continue;
            }
            CTypedRecordSource source(element, names);
            strOpenItems = ReadRecord(record, source, CControlConfig::nSortItems);
        } else {
            CReaderRecordSource source(reader, names);
            strOpenItems = ReadRecord(record, source, bUnwrittenSortItems ? CControlConfig::nSortItems : 10);
        }
        // Open items are added to what the record holds, each key once (AddOpenItem).
        if (!strOpenItems.isEmpty()) {
            for (const QString& strItem : strOpenItems.split(u' ')) {
                if (record.m_lstOpenItems.Find(strItem) < 0)
                    record.m_lstOpenItems.AddTail(strItem);
            }
        }
    }
}

void CControlConfig::StoreArchive(CArchive& ar) const
{
    {
        // 2 + 2 + 6 + 3 + 2 + the sort items + 2 integers of 32 bits, and three texts.
        constexpr qint64 nIntegerBytes = qint64(17 + nSortItems) * qint64(sizeof(qint32));
        CArchiveSpan out(nIntegerBytes + CArchiveSpan::WideTextBytes(quint64(m_strColumnWidths.size())) +
                         CArchiveSpan::WideTextBytes(quint64(m_strColumnVisibles.size())) +
                         CArchiveSpan::WideTextBytes(quint64(m_strColumnOrders.size())));
        out.Put(qint32(m_nWidthLeft), qint32(m_nHeightBottom), m_strColumnWidths, m_strColumnVisibles,
                m_strColumnOrders, qint32(m_typeControl), qint32(m_typeControlAdd), qint32(m_bGroupItem),
                qint32(m_bGroupTask), qint32(m_bShowItemTaskChart), qint32(m_bShowItemTaskValue),
                qint32(m_bShowItemCapacity), qint32(m_bShowSumm), qint32(m_bAnalysisCompleted),
                qint32(m_bShowCalendarCycle), qint32(m_nAnalysisView), qint32(m_nResourceView),
                qint32(m_typeChartCtrl));
        for (int nSort : m_arrSortItem)
            out.Put(qint32(nSort));
        out.Put(qint32(m_typeStructure), qint32(m_nStructureCombination));
        out.WriteTo(ar);
    }
    ar.WriteInt32Count(m_lstOpenItems.GetCount());
    for (const QString& strItem : m_lstOpenItems)
        ar << strItem;
}

void CControlConfig::LoadArchive(CArchive& ar)
{
    const unsigned nSchema = ar.GetSchema();
    ReadInt32(ar, m_nWidthLeft);
    ReadInt32(ar, m_nHeightBottom);
    ar >> m_strColumnWidths >> m_strColumnVisibles;
    if (nSchema > 34)
        ar >> m_strColumnOrders;
    if (nSchema > 95)
        ReadInt32(ar, m_typeControl);
    ReadInt32(ar, m_typeControlAdd);
    if (nSchema < 82) {
        if (nSchema > 27)
            SkipInt32(ar, 2);
        if (nSchema > 30)
            SkipInt32(ar);
    }
    if (nSchema > 28)
        ReadInt32(ar, m_bGroupItem);
    if (nSchema > 70)
        ReadInt32(ar, m_bGroupTask);
    if (nSchema >= 34 && nSchema <= 82)
        SkipInt32(ar);
    if (nSchema > 29)
        ReadInt32(ar, m_bShowItemTaskChart);
    if (nSchema > 111)
        ReadInt32(ar, m_bShowItemTaskValue);
    if (nSchema >= 56 && nSchema <= 59)
        SkipInt32(ar);
    if (nSchema > 30)
        ReadInt32(ar, m_bShowItemCapacity);
    if (nSchema > 65)
        ReadInt32(ar, m_bShowSumm);
    if (nSchema >= 43 && nSchema <= 91)
        SkipInt32(ar);
    if (nSchema > 120) {
        ReadInt32(ar, m_bAnalysisCompleted);
        ReadInt32(ar, m_bShowCalendarCycle);
        ReadInt32(ar, m_nAnalysisView);
    } else if (nSchema >= 105) {
        ReadInt32(ar, m_bAnalysisCompleted);
        ReadInt32(ar, m_nAnalysisView);
    }
    if (nSchema > 31)
        ReadInt32(ar, m_nResourceView);
    if (nSchema > 87)
        ReadInt32(ar, m_typeChartCtrl);
    if (nSchema < 84)
        m_typeControlAdd = nViewTypeNone;
    if (nSchema > 81) {
        const int nSorts = nSchema <= 114 ? 8 : nSchema <= 125 ? 9 : nSortItems;
        for (int k = 0; k < nSorts; ++k)
            ReadInt32(ar, m_arrSortItem[k]);
    }
    if (nSchema > 86)
        ReadInt32(ar, m_typeStructure);
    if (nSchema > 126)
        ReadInt32(ar, m_nStructureCombination);
    if (nSchema > 72) {
        // Each entry is at least a length byte.
        const int nCount = ar.ReadInt32Count(1);
        for (int i = 0; i < nCount; ++i) {
            QString strItem;
            ar >> strItem;
            AddOpenItem(strItem);
        }
    }
}
