#pragma once

#include "BaseCalss/capacity/NodeResource.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class CControlConfig;
class CStructureMenu;

// The resource structures of the resource and capacity views: ordered level kinds, top
// first (0 employee role, 1 team, 2 employee, 3 material, 4 machine role, 5 machine,
// 6 category, 7 status, 8 customer, 9 project). Built-in structures 0-87 have fixed levels;
// the composed structures 100, 101 and 102 (two, three, four levels) pick with a
// combination number one leaf path of a tree of allowed sequences per view type. One
// program-wide instance (Instance); its tables never change after construction, except
// that the option lists fill on first request.
class CStructureHelper
{
public:
    static constexpr int nComposedFirst = 100;
    static constexpr int nComposedCount = 3;
    static constexpr int nMenuBuiltIn = 27200;
    static constexpr int nMenuComposed[nComposedCount] = {27300, 27400, 27600};

    CStructureHelper();
    CStructureHelper(const CStructureHelper&) = delete;
    CStructureHelper& operator=(const CStructureHelper&) = delete;

    static CStructureHelper& Instance();

    // The resource kind of a view type (4, 12 -> 0; 5 -> 1; 6 -> 2; 7 -> 3; 8, 13 -> 4;
    // 9 -> 5; else 6).
    static int GetViewResourceKind(int nViewType);
    // The structure the resource chart below a view uses for the resources of a resource view
    // type (4 -> 0, 5 -> 3, 6 -> 6, 7 -> 17, 8 -> 20, 9 -> 23); false, nStructure unchanged,
    // for any other type.
    static bool GetChartStructure(int nControlType, int& nStructure);

    static void SetStructureResources(QMap<int, QList<int>>& map, int nKey, const QList<int>& list);
    // The built-in structure's levels; false when the id has none.
    bool GetStructureResources(int nKey, QList<int>& list) const;
    // The levels of a structure for the view type (built-in, or a composed structure's
    // path number nCombination); empty when there is none.
    void GetStructureTypes(QList<int>& list, int nViewType, int nStructure, int nCombination) const;
    QList<int> GetStructureTypes(int nViewType, int nStructure, int nCombination) const;
    void GetLayoutStructureTypes(QList<int>& list, int nViewType, const CControlConfig& layout) const;
    // The structure and combination of a level list: a built-in one of the view first
    // (combination -1), else the composed structure of that many levels; false when none.
    bool FindStructure(int nViewType, const QList<int>& levels, int& nStructure, int& nCombination) const;
    // The view's options, each level list once: built-in structures first (combination -1).
    void GetStructureOptions(int nViewType, QList<int>& lstIds, QList<int>& lstCombinations);
    // The kinds' texts joined by " > ".
    static QString FormatStructureName(const QList<int>& levels);
    // Replaces the placeholder commands 27200, 27300, 27400 and 27600 by the view's
    // structure commands (27200 + id; 273xx, 274xx, 276xx counting the options).
    void FillStructureMenu(CStructureMenu& menu, int nViewType) const;
    static bool IsDisplayTypeAllowed(int nViewType, int nDisplayType);
    static bool IsViewTypeAvailable(int nViewType, bool bResourceViews);

    // The built-in ids a view offers, in menu order.
    QList<int> GetViewStructures(int nViewType) const { return m_mapViewStructures.value(nViewType); }
    // The tree of a composed structure (100-102) for the view type; null when none.
    const CNodeResource* GetTree(int nStructure, int nViewType) const;

private:
    void BuildTree(int nViewType, const QList<int>& lstKinds, int nIndex);
    static void CollectPaths(const CNodeResource& node, QList<int>& path, QList<QList<int>>& paths);
    QList<QList<int>> GetPaths(int nStructure, int nViewType) const;

    QMap<int, QList<int>> m_mapViewStructures;
    QMap<int, QList<int>> m_mapStructureLevels;
    QMap<int, std::shared_ptr<CNodeResource>> m_mapTrees[nComposedCount];
    QMap<int, QList<int>> m_mapOptionIds;
    QMap<int, QList<int>> m_mapOptionCombinations;
};
