#pragma once

// The shapes, links and groups that the network panes (the PERT chart and the corridor pane)
// draw and hit-test, collected anew for every paint and every mouse event from the filter
// pack's subtree:
//   tasks           every task whose parent is the filter pack or open;
//   packs           the closed packs whose parent is the filter pack or open (an open pack
//                   is shown as its corridor only);
//   corridor packs  every pack below the filter pack whose parent is the filter pack or
//                   open, in outline order (parents before children, siblings by position);
//   links           the links of the open packs and the links between projects whose
//                   common pack is open, numbered into lanes for the PERT's routing;
//   groups          the incompatibility groups of the subtree.
// The lists refer to the shapes and never own them.
#include <vector>

class CIncompatibl;
class CPack;
class CSerial;
class CShape;
class CTask;

class CNetworkShapes
{
public:
    CNetworkShapes(CPack* pFilterPack, int nViewType);

    const std::vector<CTask*>& GetTasks() const { return m_tasks; }
    const std::vector<CPack*>& GetPacks() const { return m_packs; }
    const std::vector<CPack*>& GetCorridorPacks() const { return m_corridorPacks; }
    const std::vector<CSerial*>& GetSerials() const { return m_serials; }
    const std::vector<CIncompatibl*>& GetIncompatibls() const { return m_incompatibls; }

    // Whether a pack's parent is shown open (the filter pack counts as open).
    static bool IsParentShown(const CPack* pPack, const CPack* pFilterPack);
    // Whether a task is among the tasks shown: below the filter pack, its parent shown open.
    static bool IsTaskShown(const CShape* pTask, const CPack* pFilterPack);

private:
    std::vector<CTask*> m_tasks;
    std::vector<CPack*> m_packs;
    std::vector<CPack*> m_corridorPacks;
    std::vector<CSerial*> m_serials;
    std::vector<CIncompatibl*> m_incompatibls;
};
