#pragma once

#include "BaseCalss/config/StringListExt.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

class CArchive;
class CRegistryKey;
class CXmlNode;

// The layout of one view: the width of its left (list) pane and the height of its lower
// pane in pixels, the widths, visibility and display order of the list's columns (decimal
// items separated by ","), the resource structure and row switches of the table and
// capacity views, the sort mode per resource kind, the view types shown in the lower pane
// and the keys of the expanded rows. CConfig holds two sets of 20 records indexed by view
// type; a saved view holds one of each kind. Views and panes read and change the fields
// directly. Flags are 32-bit integers (0 or not 0), as all stored forms keep them.
class CControlConfig
{
public:
    static constexpr int nSortItems = 12;    // one per resource kind (TYPERESOURCE index)
    static constexpr int nViewTypeNone = 20; // "no view" in the view-type fields
    static constexpr int nGanttColumns = 93;
    static constexpr int nTableColumns = 49;

    // The resource kinds of the grouping levels of a structure: (view type, structure,
    // combination) -> kinds, as the program's structure tables answer them.
    using StructureTypesFn = std::function<QList<int>(int nViewType, int nStructure, int nCombination)>;

    CControlConfig() = default;

    // Resets the record to the defaults of view type nViewType; m_typeControl, the calendar
    // cycle switch, the analysis fields and the open items keep their values.
    void Default(int nViewType);
    // Repairs the record as the layout of view type nViewType: when the stored form was read
    // from an archive older than schema 85, or the column lists do not fit the view type,
    // the defaults are applied; otherwise zero widths become 30 and stale lower-pane
    // choices, sizes and view types are fixed. nSchema is the schema of the archive the
    // record was read from (the newest form for the registry and XML forms).
    void Normalize(int nViewType, unsigned nSchema = 0xFFFFFFFFu);
    // Assigns every field of the other record except the structure combination, the
    // calendar cycle switch and the two analysis fields; the open items are copied.
    void Copy(const CControlConfig& other);
    // Compares what the views show; the total-row switch, the structure combination, the
    // calendar cycle switch and the analysis fields are not compared.
    bool IsEqual(const CControlConfig& other) const;
    // Whether the rows of view type 6 (employee) or 9 (machine) may be grouped with the
    // record's structure: not when a level is the view's own role kind (0 or 4). Without a
    // function the program's structure tables answer (SetStructureTypesProvider).
    bool IsGroupingAllowed(int nViewType, const StructureTypesFn& getStructureTypes = {}) const;
    // The program's structure tables, installed once by their owner at start-up.
    static void SetStructureTypesProvider(StructureTypesFn getStructureTypes);
    static bool IsGroupingAllowedForLevels(int nViewType, const QList<int>& lstLevelKinds);
    // Sets item nColumn of the visibility list to "1"; a column outside the list changes
    // nothing.
    void SetColumnVisible(int nColumn);

    // Registry form: value names with the caller's suffix (".3", ".3.add").
    void SaveReg(CRegistryKey& key, const QString& strSuffix) const;
    void LoadReg(CRegistryKey& key, const QString& strSuffix);
    // XML form: attributes of element with the caller's suffix ("_3", "_3_add", or empty).
    void SaveXML(const CXmlNode& element, const QString& strSuffix) const;
    void LoadXML(const CXmlNode& element, const QString& strSuffix);
    // Archive form (schema 127 written; older schemas read by the archive's schema).
    void StoreArchive(CArchive& ar) const;
    void LoadArchive(CArchive& ar);

    // Default column lists of a view type (empty for views without a column list).
    static QString GetDefaultColumnWidths(int nViewType);
    static QString GetDefaultColumnVisibles(int nViewType);
    static QString GetDefaultColumnOrders(int nViewType);
    // Number of columns of the view type's list: 93, 49 or 0.
    static int GetColumnCount(int nViewType);

    int m_nWidthLeft = 0;
    int m_nHeightBottom = 0;
    QString m_strColumnWidths;
    QString m_strColumnVisibles;
    QString m_strColumnOrders;
    int m_typeControl = nViewTypeNone;
    int m_typeControlAdd = nViewTypeNone;
    int m_arrSortItem[nSortItems] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    int m_typeStructure = 103;
    int m_nStructureCombination = -1;
    int m_bGroupItem = 0;
    int m_bGroupTask = 0;
    int m_bShowItemTaskChart = 0;
    int m_bShowItemTaskValue = 0;
    int m_bShowItemCapacity = 0;
    int m_bShowSumm = 0;
    int m_bShowCalendarCycle = 0;
    int m_bAnalysisCompleted = 0;
    int m_nAnalysisView = 0;
    int m_nResourceView = 0;
    int m_typeChartCtrl = nViewTypeNone;
    CStringListExt m_lstOpenItems;

private:
    friend class CConfig;
    // Default without the trace lines: the program-wide default configuration is built
    // before the trace log exists.
    void ApplyDefault(int nViewType);
    void AddOpenItem(const QString& strItem);
};
