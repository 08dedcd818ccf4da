#pragma once

// What the outline and arrangement commands change, taken before and after to know a command
// that changed nothing.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"

#include <vector>

// The open flag of the pack and of every pack below it, in tree order.
inline std::vector<char> ExpandedFlags(const CPack& pack)
{
    CPacks packs;
    pack.GetAllPacks(packs);
    std::vector<char> flags;
    flags.reserve(size_t(packs.GetCount()) + 1);
    flags.push_back(char(pack.m_bExpanded != 0));
    for (const CPack* pPack : packs)
        flags.push_back(char(pPack->m_bExpanded != 0));
    return flags;
}

// Every shape below the pack in list order with its id and WBS code, the pack's own id first.
inline std::vector<qint64> OrderKeys(const CPack& pack)
{
    CShapes shapes;
    pack.GetAllShapes(shapes);
    std::vector<qint64> keys;
    keys.reserve(size_t(shapes.GetCount()) * 3 + 1);
    keys.push_back(pack.m_nId);
    for (const CShape* pShape : shapes) {
        keys.push_back(qint64(reinterpret_cast<quintptr>(pShape)));
        keys.push_back(pShape->m_nId);
        keys.push_back(pShape->m_nWbsCode);
    }
    return keys;
}
