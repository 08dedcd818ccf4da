#include "BaseCalss/capacity/StructureHelper.h"

#include "BaseCalss/capacity/StructureMenu.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/model/EnumTexts.h"

#include <functional>

namespace
{
constexpr int nKindRoot = 12;
constexpr int nKindProject = 9;

// Category, status and customer above X, alone and with project between: the six
// structures of each kind from 40 on.
QList<QList<int>> ProjectKindStructures(int nKind)
{
    return {{6, nKind}, {6, 9, nKind}, {7, nKind}, {7, 9, nKind}, {8, nKind}, {8, 9, nKind}};
}

bool IsProjectGroupKind(int nKind)
{
    return nKind == 6 || nKind == 7 || nKind == 8;
}

// Removes, below the node, every descendant whose kind an ancestor (or the node) has, and
// below a project node every category, status and customer node.
void RemoveRepetitions(CNodeResource& node, QList<int>& lstAbove)
{
    lstAbove.append(node.m_nKind);
    const bool bBelowProject = lstAbove.contains(nKindProject);
    auto& children = node.m_children;
    for (auto it = children.begin(); it != children.end();) {
        const int nKind = (*it)->m_nKind;
        if (lstAbove.contains(nKind) || (bBelowProject && IsProjectGroupKind(nKind))) {
            it = children.erase(it);
            continue;
        }
        RemoveRepetitions(**it, lstAbove);
        ++it;
    }
    lstAbove.removeLast();
}

// Removes, from the leaves up, nodes that are not of the resource kind and have no
// children left; a node of the resource kind keeps its whole subtree.
void RemoveDeadEnds(CNodeResource& node, int nResourceKind)
{
    auto& children = node.m_children;
    for (auto it = children.begin(); it != children.end();) {
        CNodeResource& child = **it;
        if (child.m_nKind != nResourceKind) {
            RemoveDeadEnds(child, nResourceKind);
            if (child.m_children.empty()) {
                it = children.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void AddLevels(CNodeResource& node, const QList<int>& lstKinds, int nDepth)
{
    if (nDepth == 0)
        return;
    for (const int nKind : lstKinds) {
        node.m_children.push_back(std::make_unique<CNodeResource>(nKind));
        AddLevels(*node.m_children.back(), lstKinds, nDepth - 1);
    }
}

void AppendMenuEntries(const CNodeResource& node, QList<CStructureMenuItem>& items, int& nNextId)
{
    for (const auto& pChild : node.m_children) {
        CStructureMenuItem item;
        if (pChild->m_children.empty()) {
            item.m_nCommand = nNextId++;
            item.m_strText = GetResourceKindText(pChild->m_nKind);
        } else if (pChild->m_children.size() == 1 && pChild->m_children.front()->m_children.empty()) {
            item.m_nCommand = nNextId++;
            item.m_strText = GetResourceKindText(pChild->m_nKind) + QStringLiteral(" > ") +
                             GetResourceKindText(pChild->m_children.front()->m_nKind);
        } else {
            item.m_strText = GetResourceKindText(pChild->m_nKind);
            AppendMenuEntries(*pChild, item.m_items, nNextId);
        }
        items.append(item);
    }
}
} // namespace

bool CStructureMenu::FindCommand(int nCommand, QList<CStructureMenuItem>*& pList, qsizetype& nIndex)
{
    std::function<bool(QList<CStructureMenuItem>&)> find = [&](QList<CStructureMenuItem>& items) {
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (!items[i].IsSubmenu() && items[i].m_nCommand == nCommand) {
                pList = &items;
                nIndex = i;
                return true;
            }
            if (items[i].IsSubmenu() && find(items[i].m_items))
                return true;
        }
        return false;
    };
    return find(m_items);
}

CStructureHelper::CStructureHelper()
{
    const QList<QList<int>> lstBuiltIn = {
        {0},    {0, 9},    {9, 0},    // 0-2 employee role
        {1},    {1, 9},    {9, 1},    // 3-5 team
        {2},    {2, 9},               // 6-7 employee
        {1, 2}, {1, 9, 2}, {1, 0, 2}, // 8-10
        {0, 2}, {0, 9, 2}, {0, 1, 2}, // 11-13
        {9, 2}, {9, 0, 2}, {9, 1, 2}, // 14-16
        {3},    {3, 9},    {9, 3},    // 17-19 material
        {4},    {4, 9},    {9, 4},    // 20-22 machine role
        {5},    {5, 9},               // 23-24 machine
        {1, 5}, {1, 9, 5}, {1, 4, 5}, // 25-27
        {4, 5}, {4, 9, 5}, {4, 1, 5}, // 28-30
        {9, 5}, {9, 4, 5}, {9, 1, 5}, // 31-33
        {0},    {0, 9},    {9, 0},    // 34-36 employee capacity
        {4},    {4, 9},    {9, 4},    // 37-39 machine capacity
    };
    int nId = 0;
    for (const QList<int>& levels : lstBuiltIn)
        m_mapStructureLevels.insert(nId++, levels);
    for (const int nKind : {0, 1, 2, 3, 4, 5, 0, 4}) {
        for (const QList<int>& levels : ProjectKindStructures(nKind))
            m_mapStructureLevels.insert(nId++, levels);
    }

    const auto range = [](int nFirst, int nLast) {
        QList<int> lst;
        for (int n = nFirst; n <= nLast; ++n)
            lst.append(n);
        return lst;
    };
    m_mapViewStructures.insert(4, QList<int>{0, 1, 2} + range(40, 45));
    m_mapViewStructures.insert(5, QList<int>{3, 4, 5} + range(46, 51));
    m_mapViewStructures.insert(6, range(6, 16) + range(52, 57));
    m_mapViewStructures.insert(7, QList<int>{17, 18, 19} + range(58, 63));
    m_mapViewStructures.insert(8, QList<int>{20, 21, 22} + range(64, 69));
    m_mapViewStructures.insert(9, range(23, 33) + range(70, 75));
    m_mapViewStructures.insert(12, QList<int>{34, 35, 36} + range(76, 81));
    m_mapViewStructures.insert(13, QList<int>{37, 38, 39} + range(82, 87));

    const QList<QPair<int, QList<int>>> lstLevelSets = {
        {4, {0, 9, 6, 7, 8}}, {12, {0, 9, 6, 7, 8}}, {5, {1, 9, 6, 7, 8}},  {6, {2, 0, 1, 9, 6, 7, 8}},
        {7, {3, 9, 6, 7, 8}}, {8, {4, 9, 6, 7, 8}},  {13, {4, 9, 6, 7, 8}}, {9, {5, 4, 1, 9, 6, 7, 8}},
    };
    for (const auto& set : lstLevelSets) {
        for (int i = 0; i < nComposedCount; ++i)
            BuildTree(set.first, set.second, i);
    }
}

CStructureHelper& CStructureHelper::Instance()
{
    static CStructureHelper s_helper;
    return s_helper;
}

namespace
{
// The view layouts answer IsGroupingAllowed from these tables.
const bool s_bProviderInstalled = [] {
    CControlConfig::SetStructureTypesProvider([](int nViewType, int nStructure, int nCombination) {
        return CStructureHelper::Instance().GetStructureTypes(nViewType, nStructure, nCombination);
    });
    return true;
}();
} // namespace

void CStructureHelper::BuildTree(int nViewType, const QList<int>& lstKinds, int nIndex)
{
    auto pRoot = std::make_shared<CNodeResource>(nKindRoot);
    AddLevels(*pRoot, lstKinds, nIndex + 2);
    QList<int> lstAbove;
    for (auto& pChild : pRoot->m_children)
        RemoveRepetitions(*pChild, lstAbove);
    RemoveDeadEnds(*pRoot, GetViewResourceKind(nViewType));
    m_mapTrees[nIndex].insert(nViewType, pRoot);
}

bool CStructureHelper::GetChartStructure(int nControlType, int& nStructure)
{
    static constexpr int nStructures[] = {0, 3, 6, 17, 20, 23};
    if (nControlType < 4 || nControlType > 9)
        return false;
    nStructure = nStructures[nControlType - 4];
    return true;
}

int CStructureHelper::GetViewResourceKind(int nViewType)
{
    switch (nViewType) {
    case 4:
    case 12:
        return 0;
    case 5:
        return 1;
    case 6:
        return 2;
    case 7:
        return 3;
    case 8:
    case 13:
        return 4;
    case 9:
        return 5;
    default:
        return 6;
    }
}

void CStructureHelper::SetStructureResources(QMap<int, QList<int>>& map, int nKey, const QList<int>& list)
{
    map.insert(nKey, list);
}

bool CStructureHelper::GetStructureResources(int nKey, QList<int>& list) const
{
    const auto it = m_mapStructureLevels.constFind(nKey);
    if (it == m_mapStructureLevels.constEnd())
        return false;
    list = *it;
    return true;
}

const CNodeResource* CStructureHelper::GetTree(int nStructure, int nViewType) const
{
    const int nIndex = nStructure - nComposedFirst;
    if (nIndex < 0 || nIndex >= nComposedCount)
        return nullptr;
    const auto it = m_mapTrees[nIndex].constFind(nViewType);
    return it == m_mapTrees[nIndex].constEnd() ? nullptr : it->get();
}

void CStructureHelper::CollectPaths(const CNodeResource& node, QList<int>& path, QList<QList<int>>& paths)
{
    for (const auto& pChild : node.m_children) {
        path.append(pChild->m_nKind);
        if (pChild->m_children.empty())
            paths.append(path);
        else
            CollectPaths(*pChild, path, paths);
        path.removeLast();
    }
}

QList<QList<int>> CStructureHelper::GetPaths(int nStructure, int nViewType) const
{
    QList<QList<int>> paths;
    if (const CNodeResource* pRoot = GetTree(nStructure, nViewType)) {
        QList<int> path;
        CollectPaths(*pRoot, path, paths);
    }
    return paths;
}

void CStructureHelper::GetStructureTypes(QList<int>& list, int nViewType, int nStructure, int nCombination) const
{
    list.clear();
    if (nStructure < nComposedFirst || nStructure >= nComposedFirst + nComposedCount) {
        GetStructureResources(nStructure, list);
        return;
    }
    const QList<QList<int>> paths = GetPaths(nStructure, nViewType);
    if (nCombination >= 0 && nCombination < paths.size())
        list = paths[nCombination];
}

QList<int> CStructureHelper::GetStructureTypes(int nViewType, int nStructure, int nCombination) const
{
    QList<int> list;
    GetStructureTypes(list, nViewType, nStructure, nCombination);
    return list;
}

void CStructureHelper::GetLayoutStructureTypes(QList<int>& list, int nViewType, const CControlConfig& layout) const
{
    GetStructureTypes(list, nViewType, layout.m_typeStructure, layout.m_nStructureCombination);
}

bool CStructureHelper::FindStructure(int nViewType, const QList<int>& levels, int& nStructure, int& nCombination) const
{
    for (const int nId : m_mapViewStructures.value(nViewType)) {
        if (m_mapStructureLevels.value(nId) == levels) {
            nStructure = nId;
            nCombination = -1;
            return true;
        }
    }
    const qsizetype nLevels = levels.size();
    if (nLevels < 2 || nLevels > 4)
        return false;
    const int nComposed = 98 + int(nLevels);
    const QList<QList<int>> paths = GetPaths(nComposed, nViewType);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (paths[i] == levels) {
            nStructure = nComposed;
            nCombination = int(i);
            return true;
        }
    }
    return false;
}

void CStructureHelper::GetStructureOptions(int nViewType, QList<int>& lstIds, QList<int>& lstCombinations)
{
    if (m_mapOptionIds.contains(nViewType)) {
        lstIds = m_mapOptionIds.value(nViewType);
        lstCombinations = m_mapOptionCombinations.value(nViewType);
        return;
    }
    lstIds.clear();
    lstCombinations.clear();
    QList<QString> lstTaken;
    const auto take = [&](int nStructure, int nCombination) {
        QString strKey;
        for (const int nKind : GetStructureTypes(nViewType, nStructure, nCombination))
            strKey += QString::asprintf("%d,", nKind);
        if (lstTaken.contains(strKey))
            return;
        lstTaken.append(strKey);
        lstIds.append(nStructure);
        lstCombinations.append(nCombination);
    };
    for (const int nId : m_mapViewStructures.value(nViewType))
        take(nId, -1);
    for (int nStructure = nComposedFirst; nStructure < nComposedFirst + nComposedCount; ++nStructure) {
        const qsizetype nPaths = GetPaths(nStructure, nViewType).size();
        for (qsizetype i = 0; i < nPaths; ++i)
            take(nStructure, int(i));
    }
    m_mapOptionIds.insert(nViewType, lstIds);
    m_mapOptionCombinations.insert(nViewType, lstCombinations);
}

QString CStructureHelper::FormatStructureName(const QList<int>& levels)
{
    QString strName;
    for (const int nKind : levels)
        strName += GetResourceKindText(nKind) + QStringLiteral(" > ");
    qsizetype nEnd = strName.size();
    while (nEnd > 0 && (strName[nEnd - 1] == u' ' || strName[nEnd - 1] == u'>'))
        --nEnd;
    strName.truncate(nEnd);
    return strName;
}

void CStructureHelper::FillStructureMenu(CStructureMenu& menu, int nViewType) const
{
    QList<CStructureMenuItem>* pList = nullptr;
    qsizetype nIndex = 0;
    if (menu.FindCommand(nMenuBuiltIn, pList, nIndex)) {
        QList<CStructureMenuItem> items;
        for (const int nId : m_mapViewStructures.value(nViewType)) {
            CStructureMenuItem item;
            item.m_nCommand = nMenuBuiltIn + nId;
            item.m_strText = FormatStructureName(m_mapStructureLevels.value(nId));
            items.append(item);
        }
        pList->remove(nIndex);
        for (qsizetype i = 0; i < items.size(); ++i)
            pList->insert(nIndex + i, items[i]);
    }
    for (int i = 0; i < nComposedCount; ++i) {
        if (!menu.FindCommand(nMenuComposed[i], pList, nIndex))
            continue;
        QList<CStructureMenuItem> items;
        int nNextId = nMenuComposed[i];
        if (const CNodeResource* pRoot = GetTree(nComposedFirst + i, nViewType))
            AppendMenuEntries(*pRoot, items, nNextId);
        pList->remove(nIndex);
        for (qsizetype n = 0; n < items.size(); ++n)
            pList->insert(n, items[n]);
    }
}

bool CStructureHelper::IsDisplayTypeAllowed(int nViewType, int nDisplayType)
{
    const auto in = [nViewType](std::initializer_list<int> views) {
        for (const int n : views) {
            if (n == nViewType)
                return true;
        }
        return false;
    };
    switch (nDisplayType) {
    case 0:
    case 1:
    case 4:
        return in({4, 5, 6, 8, 9, 12, 13});
    case 2:
    case 3:
        return in({12, 13});
    case 5:
        return in({4, 5, 6, 8, 9});
    case 6:
        return nViewType == 4;
    default:
        return false;
    }
}

bool CStructureHelper::IsViewTypeAvailable(int nViewType, bool bResourceViews)
{
    if (nViewType >= 0 && nViewType <= 2)
        return true;
    if ((nViewType >= 4 && nViewType <= 9) || nViewType == 12 || nViewType == 13)
        return bResourceViews;
    return false;
}
