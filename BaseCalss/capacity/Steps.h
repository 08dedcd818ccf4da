#pragma once

#include "BaseCalss/calendar/ResourceQuantitysCache.h"

#include <QtGlobal>

#include <vector>

// One elementary interval of the capacity engine: [m_tStart, m_tStart + m_nLength).
using CStep = SStepSpan;

// The elementary intervals of the last capacity build, sorted by start, consecutive
// without gaps. Owns its steps (values).
class CSteps
{
public:
    void RemoveAll() { m_arrSteps.clear(); }
    void Add(qint64 tStart, qint64 nLength) { m_arrSteps.push_back(CStep{tStart, nLength}); }
    qsizetype GetCount() const { return qsizetype(m_arrSteps.size()); }
    bool IsEmpty() const { return m_arrSteps.empty(); }
    const CStep& operator[](qsizetype nIndex) const { return m_arrSteps[size_t(nIndex)]; }
    const CStep* GetData() const { return m_arrSteps.data(); }
    auto begin() const { return m_arrSteps.begin(); }
    auto end() const { return m_arrSteps.end(); }

private:
    std::vector<CStep> m_arrSteps;
};

// A cache's step volumes for the step list.
inline void BuildStepVolumes(CResourceQuantitysCache& curve, const CSteps& steps)
{
    curve.BuildStepVolumes(steps.GetData(), steps.GetCount());
}
