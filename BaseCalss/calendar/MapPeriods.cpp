#include "BaseCalss/calendar/MapPeriods.h"

#include "BaseCalss/calendar/Periods.h"
#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/TextSplit.h"

#include <QList>

#include <algorithm>
#include <optional>

namespace
{
CPeriods* NewList(const QString& strName)
{
    auto* pPeriods = new CPeriods;
    pPeriods->m_strName = strName;
    return pPeriods;
}

CPeriods* CopyList(const CPeriods& periods)
{
    auto* pPeriods = new CPeriods;
    pPeriods->Copy(periods);
    return pPeriods;
}
} // namespace

CMapPeriods::~CMapPeriods()
{
    RemoveAll();
}

CPeriods* CMapPeriods::GetDay(qint64 tDay) const
{
    if (const CPair* pPair = PLookup(tDay))
        return pPair->value;
    auto it = m_runs.upper_bound(tDay);
    if (it == m_runs.begin())
        return nullptr;
    --it;
    return tDay <= it->second.tLastDay ? it->second.pPeriods : nullptr;
}

void CMapPeriods::RemoveAll()
{
    RemoveAllDelete();
    for (auto& [tFirst, run] : m_runs)
        delete run.pPeriods;
    m_runs.clear();
}

void CMapPeriods::CutRuns(qint64 tFirstDay, qint64 tLastDay)
{
    auto it = m_runs.upper_bound(tFirstDay);
    if (it != m_runs.begin() && std::prev(it)->second.tLastDay >= tFirstDay)
        --it;
    std::vector<std::pair<qint64, SRun>> cut;
    while (it != m_runs.end() && it->first <= tLastDay) {
        cut.emplace_back(*it);
        it = m_runs.erase(it);
    }
    for (auto& [tRunFirst, run] : cut) {
        CPeriods* pPeriods = run.pPeriods;
        if (tRunFirst < tFirstDay) {
            m_runs.emplace(tRunFirst, SRun{tFirstDay - SECONDS_PER_DAY, pPeriods});
            pPeriods = nullptr;
        }
        if (run.tLastDay > tLastDay) {
            m_runs.emplace(tLastDay + SECONDS_PER_DAY,
                           SRun{run.tLastDay, pPeriods ? pPeriods : CopyList(*run.pPeriods)});
            pPeriods = nullptr;
        }
        delete pPeriods;
    }
}

void CMapPeriods::Append(const CMapPeriods& other)
{
    if (&other == this)
        return;
    for (const CPair& pair : static_cast<const CMapPlus<qint64, CPeriods*>&>(other)) {
        CPeriods*& pPeriods = (*this)[pair.key];
        if (!pPeriods) {
            CutRuns(pair.key, pair.key); // a run of this map covering the day gives way
            pPeriods = new CPeriods;
        }
        pPeriods->Copy(*pair.value);
    }
    for (const auto& [tFirst, run] : other.m_runs) {
        // The other's run replaces whatever this map has on its days.
        CutRuns(tFirst, run.tLastDay);
        std::vector<qint64> days;
        for (const CPair& pair : static_cast<const CMapPlus<qint64, CPeriods*>&>(*this)) {
            if (pair.key >= tFirst && pair.key <= run.tLastDay && !other.PLookup(pair.key))
                days.push_back(pair.key);
        }
        for (qint64 tDay : days) {
            delete GetDay(tDay);
            RemoveKey(tDay);
        }
        m_runs.emplace(tFirst, SRun{run.tLastDay, CopyList(*run.pPeriods)});
    }
}

bool CMapPeriods::IsSameAs(const CMapPeriods& other) const
{
    if (&other == this)
        return true;
    if (GetCount() != other.GetCount() || m_runs.size() != other.m_runs.size())
        return false;
    for (const CPair& pair : static_cast<const CMapPlus<qint64, CPeriods*>&>(*this)) {
        const CPair* pOther = other.PLookup(pair.key);
        if (!pOther || !pair.value->IsEqual(*pOther->value))
            return false;
    }
    for (auto it = m_runs.begin(), itOther = other.m_runs.begin(); it != m_runs.end(); ++it, ++itOther) {
        if (it->first != itOther->first || it->second.tLastDay != itOther->second.tLastDay ||
            !it->second.pPeriods->IsEqual(*itOther->second.pPeriods))
            return false;
    }
    return true;
}

void CMapPeriods::AddRange(qint64 tFirstDay, qint64 tLastDay, const QString& strName)
{
    if (tFirstDay > tLastDay)
        return;
    // The gaps between the days already held (single days and runs) get new runs.
    std::vector<std::pair<qint64, qint64>> held;
    for (const CPair& pair : static_cast<const CMapPlus<qint64, CPeriods*>&>(*this)) {
        if (pair.key >= tFirstDay && pair.key <= tLastDay)
            held.emplace_back(pair.key, pair.key);
    }
    auto it = m_runs.upper_bound(tFirstDay);
    if (it != m_runs.begin() && std::prev(it)->second.tLastDay >= tFirstDay)
        --it;
    for (; it != m_runs.end() && it->first <= tLastDay; ++it)
        held.emplace_back(it->first, it->second.tLastDay);
    std::sort(held.begin(), held.end());
    qint64 tNext = tFirstDay;
    for (const auto& [tHeldFirst, tHeldLast] : held) {
        if (tHeldFirst > tNext)
            m_runs.emplace(tNext, SRun{tHeldFirst - SECONDS_PER_DAY, NewList(strName)});
        tNext = qMax(tNext, tHeldLast + SECONDS_PER_DAY);
    }
    if (tNext <= tLastDay)
        m_runs.emplace(tNext, SRun{tLastDay, NewList(strName)});
}

void CMapPeriods::ParseText(QStringView strText)
{
    (void)TryParseText(strText);
}

CStatus CMapPeriods::TryParseText(QStringView strText)
{
    QString strProblem;
    for (QStringView strItem : SplitTextUpToEmpty(strText, u';')) {
        const qsizetype nSlash = strItem.indexOf(u'/');
        const QStringView strDates = nSlash < 0 ? strItem : strItem.left(nSlash);
        QStringView strValue = nSlash < 0 ? QStringView() : strItem.mid(nSlash + 1);
        if (const qsizetype nSecond = strValue.indexOf(u'/'); nSecond >= 0)
            strValue = strValue.left(nSecond);
        const qsizetype nDash = strDates.indexOf(u'-');
        const QStringView strFrom = nDash < 0 ? strDates : strDates.left(nDash);
        const QStringView strTo = nDash < 0 ? QStringView() : strDates.mid(nDash + 1);
        const std::optional<qint64> tFrom = TryMakeDate(strFrom);
        const std::optional<qint64> tTo = strTo.isEmpty() ? tFrom : TryMakeDate(strTo);
        if (!tFrom || !tTo) {
            if (strProblem.isEmpty())
                strProblem = FormatText(u"\"%s\" holds no valid date", strItem.toString());
            continue;
        }
        if (*tFrom > *tTo && strProblem.isEmpty())
            strProblem = FormatText(u"\"%s\" ends before it starts", strItem.toString());
        AddRange(*tFrom, *tTo, strValue.toString());
    }
    return strProblem.isEmpty() ? CStatus() : CStatus::Failure(strProblem);
}

qint64 CMapPeriods::GetTimeStep() const
{
    qint64 nStep = 3600;
    ForEachRun([&nStep](qint64, qint64, const CPeriods& periods) { nStep = qMin(nStep, periods.GetTimeStep()); });
    return nStep;
}

qint64 CMapPeriods::GetDayCount() const
{
    qint64 nDays = GetCount();
    for (const auto& [tFirst, run] : m_runs)
        nDays += (run.tLastDay - tFirst) / SECONDS_PER_DAY + 1;
    return nDays;
}

void CMapPeriods::ForEachRun(const std::function<void(qint64, qint64, const CPeriods&)>& fn) const
{
    for (const CPair& pair : static_cast<const CMapPlus<qint64, CPeriods*>&>(*this))
        fn(pair.key, pair.key, *pair.value);
    for (const auto& [tFirst, run] : m_runs)
        fn(tFirst, run.tLastDay, *run.pPeriods);
}

std::vector<std::pair<qint64, qint64>> CMapPeriods::GetCoveredDays(qint64 tFrom, qint64 tTo) const
{
    std::vector<std::pair<qint64, qint64>> runs;
    ForEachRun([&](qint64 tFirst, qint64 tLast, const CPeriods&) {
        // The days of the run (tFirst + k days) that lie in the window.
        const qint64 tStart =
            tFrom <= tFirst ? tFirst : tFirst + (FloorDiv(tFrom - tFirst - 1, SECONDS_PER_DAY) + 1) * SECONDS_PER_DAY;
        const qint64 tEnd = tTo >= tLast ? tLast : tFirst + FloorDiv(tTo - tFirst, SECONDS_PER_DAY) * SECONDS_PER_DAY;
        if (tStart <= tEnd)
            runs.emplace_back(tStart, tEnd);
    });
    std::sort(runs.begin(), runs.end());
    std::vector<std::pair<qint64, qint64>> joined;
    for (const auto& run : runs) {
        if (!joined.empty() && run.first <= joined.back().second + SECONDS_PER_DAY)
            joined.back().second = qMax(joined.back().second, run.second);
        else
            joined.push_back(run);
    }
    return joined;
}
