#pragma once

#include "BaseCalss/calendar/ResourceQuantitys.h"

#include <algorithm>
#include <memory>
#include <vector>

// Sums many curves with Add. The curves are added in the order of their first point, each
// from a cursor on the sum that only moves forward, so an addition walks only the part of
// the sum that the curve overlaps: near-linear in the points instead of one walk from the
// head per curve. Every point of the result is a sum of values in force, as with
// successive Adds (not of deltas), so zero stretches stay exactly 0.
class CCurveSum
{
public:
    // Takes a copy of the curve and empties it.
    void Add(CResourceQuantitys& curve)
    {
        if (curve.IsEmpty())
            return;
        auto pPart = std::make_unique<CResourceQuantitys>();
        pPart->Add(curve);
        curve.RemoveAll();
        m_parts.push_back(std::move(pPart));
    }
    void Add(std::unique_ptr<CResourceQuantitys> pCurve)
    {
        if (pCurve && !pCurve->IsEmpty())
            m_parts.push_back(std::move(pCurve));
    }
    // Adds the sum into the target and empties the summer.
    void AddInto(CResourceQuantitys& target)
    {
        std::stable_sort(m_parts.begin(), m_parts.end(),
                         [](const auto& a, const auto& b) { return a->GetFirst()->m_nTime < b->GetFirst()->m_nTime; });
        // The last point of the target at or before the current curve's first point; no
        // point is ever inserted before it, since the curves come in order of their starts.
        CResourceQuantity* pCursor = nullptr;
        for (const auto& pPart : m_parts) {
            const qint64 t = pPart->GetFirst()->m_nTime;
            if (!pCursor)
                pCursor = target.GetFirst();
            while (pCursor && pCursor->m_pNext && pCursor->m_pNext->m_nTime <= t)
                pCursor = pCursor->m_pNext;
            CResourceQuantity* pStart = pCursor && pCursor->m_nTime <= t ? pCursor : target.GetFirst();
            target.Add(pStart, pPart->GetFirst(), 1.0, 0, INT64_MAX);
        }
        m_parts.clear();
    }
    bool IsEmpty() const { return m_parts.empty(); }

private:
    std::vector<std::unique_ptr<CResourceQuantitys>> m_parts;
};
