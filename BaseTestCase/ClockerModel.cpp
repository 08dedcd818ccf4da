#include "BaseTestCase/ClockerModel.h"

#include <cppunit/Test.h>

#include <chrono>
#include <cstdio>

namespace
{
long long MonotonicMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

ClockerModel::ClockerModel() : m_clock(&MonotonicMilliseconds) {}

ClockerModel::ClockerModel(Clock clock) : m_clock(std::move(clock)) {}

ClockerModel::~ClockerModel() = default;

void ClockerModel::OpenEntry(CppUnit::Test* pTest, bool bIsSuite)
{
    m_currentPath.add(pTest);
    const int nIndex = GetEntryCount();
    if (!m_openEntries.empty())
        m_entries[m_openEntries.top()].arrChildren.push_back(nIndex);
    m_openEntries.push(nIndex);
    m_mapIndex.emplace(pTest, nIndex);

    SEntry entry;
    entry.nStartTick = m_clock();
    entry.path = m_currentPath;
    entry.bIsSuite = bIsSuite;
    m_entries.push_back(std::move(entry));
    if (!bIsSuite)
        ++m_nTestCaseCount;
}

void ClockerModel::CloseEntry(bool bIsSuite)
{
    if (m_openEntries.empty())
        return;
    const int nIndex = m_openEntries.top();
    SEntry& entry = m_entries[nIndex];
    entry.dElapsed = double(m_clock() - entry.nStartTick) / 1000.0;
    entry.bClosed = true;
    // A test case opens nothing inside itself, so the last entry is the one just closed.
    if (!bIsSuite)
        m_dTotalTestCaseTime += m_entries.back().dElapsed;
    m_currentPath.up();
    m_openEntries.pop();
}

void ClockerModel::Reserve(int nCount)
{
    if (nCount > 0)
        m_entries.reserve(static_cast<size_t>(nCount));
}

std::string ClockerModel::FormatSeconds(double dSeconds)
{
    const char* pszFormat = "%6f";
    if (dSeconds < 1.0)
        pszFormat = "%2.3f";
    else if (dSeconds < 10.0)
        pszFormat = "%3.2f";
    else if (dSeconds < 100.0)
        pszFormat = "%4.1f";
    char szBuffer[320];
    std::snprintf(szBuffer, sizeof(szBuffer), pszFormat, dSeconds);
    return szBuffer;
}

int ClockerModel::GetIndex(CppUnit::Test* pTest) const
{
    const auto it = m_mapIndex.find(pTest);
    return it == m_mapIndex.end() ? -1 : it->second;
}

double ClockerModel::GetTotalElapsed() const
{
    return m_entries.empty() ? 0.0 : m_entries.front().dElapsed;
}

double ClockerModel::GetAverageTestCaseTime() const
{
    return m_nTestCaseCount > 0 ? m_dTotalTestCaseTime / m_nTestCaseCount : 0.0;
}

std::string ClockerModel::GetName(int nEntry) const
{
    const CppUnit::TestPath& path = GetPath(nEntry);
    return path.getTestCount() > 0 ? path.getChildTest()->getName() : std::string();
}
