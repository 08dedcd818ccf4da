#pragma once

#include "BaseCalss/calendar/ResourceQuantitys.h"

#include <memory>
#include <vector>

// Sums many curves with Add, pairing equal-sized partial sums like a merge sort, so that k
// curves of N points in all cost O(N log k) instead of O(N k) for one running sum. Every
// point of the result is a sum of values in force, as with successive Adds (not of deltas),
// so zero stretches stay exactly 0.
class CCurveSum
{
public:
    // Takes the curve (emptied afterwards).
    void Add(CResourceQuantitys& curve)
    {
        if (curve.IsEmpty())
            return;
        auto pPart = std::make_unique<CResourceQuantitys>();
        pPart->Add(curve);
        curve.RemoveAll();
        Push(std::move(pPart), 1);
    }
    void Add(std::unique_ptr<CResourceQuantitys> pCurve)
    {
        if (pCurve && !pCurve->IsEmpty())
            Push(std::move(pCurve), 1);
    }
    // Adds the sum into the target and empties the summer.
    void AddInto(CResourceQuantitys& target)
    {
        std::unique_ptr<CResourceQuantitys> pTotal;
        while (!m_parts.empty()) {
            std::unique_ptr<CResourceQuantitys> pPart = std::move(m_parts.back().first);
            m_parts.pop_back();
            if (pTotal)
                pPart->Add(*pTotal);
            pTotal = std::move(pPart);
        }
        if (pTotal)
            target.Add(*pTotal);
    }
    bool IsEmpty() const { return m_parts.empty(); }

private:
    void Push(std::unique_ptr<CResourceQuantitys> pPart, int nRank)
    {
        while (!m_parts.empty() && m_parts.back().second == nRank) {
            m_parts.back().first->Add(*pPart);
            pPart = std::move(m_parts.back().first);
            m_parts.pop_back();
            ++nRank;
        }
        m_parts.emplace_back(std::move(pPart), nRank);
    }

    std::vector<std::pair<std::unique_ptr<CResourceQuantitys>, int>> m_parts;
};
