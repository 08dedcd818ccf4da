#pragma once

#include <cppunit/TestPath.h>

#include <functional>
#include <map>
#include <stack>
#include <string>
#include <vector>

namespace CppUnit
{
class Test;
}

// The timings of one self-test run: one entry per test case or suite entered, in the order
// of entry, each with its path, its elapsed time and the entries opened directly inside it.
// Entry 0 is the outermost suite. Times come from a monotonic millisecond clock and are kept
// in seconds (resolution 0.001 s). The creator (the run function or the plug-in) owns the
// model; it serves one run and only accumulates.
class ClockerModel
{
public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<long long()>;

    ClockerModel();
    // A model reading another clock (tests count their own milliseconds).
    explicit ClockerModel(Clock clock);
    virtual ~ClockerModel();
    ClockerModel(const ClockerModel&) = delete;
    ClockerModel& operator=(const ClockerModel&) = delete;

    // Adds the test to the current path and opens its entry as a child of the innermost
    // open entry. A test entered again keeps the index of its first entry in the lookup.
    void OpenEntry(CppUnit::Test* pTest, bool bIsSuite);
    // Closes the innermost open entry; a test case's time joins the total test-case time.
    void CloseEntry(bool bIsSuite);
    void Reserve(int nCount);

    // The text of a time: "%2.3f" below 1 s, "%3.2f" below 10 s, "%4.1f" below 100 s,
    // else "%6f".
    static std::string FormatSeconds(double dSeconds);

    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    double GetElapsed(int nEntry) const { return m_entries.at(nEntry).dElapsed; }
    bool IsSuite(int nEntry) const { return m_entries.at(nEntry).bIsSuite; }
    bool IsClosed(int nEntry) const { return m_entries.at(nEntry).bClosed; }
    const CppUnit::TestPath& GetPath(int nEntry) const { return m_entries.at(nEntry).path; }
    int GetChildCount(int nEntry) const { return static_cast<int>(m_entries.at(nEntry).arrChildren.size()); }
    int GetChild(int nEntry, int nPosition) const { return m_entries.at(nEntry).arrChildren.at(nPosition); }
    // The index of the test's first entry, or -1.
    int GetIndex(CppUnit::Test* pTest) const;
    // The elapsed time of entry 0; 0.0 before any entry was opened.
    double GetTotalElapsed() const;
    // Total test-case time by the number of test cases; 0.0 without test cases.
    double GetAverageTestCaseTime() const;
    // The name of the last test of the entry's path.
    std::string GetName(int nEntry) const;

private:
    struct SEntry {
        CppUnit::TestPath path;
        long long nStartTick = 0;
        double dElapsed = 0.0;
        bool bIsSuite = false;
        bool bClosed = false;
        std::vector<int> arrChildren;
    };

    Clock m_clock;
    CppUnit::TestPath m_currentPath;
    int m_nTestCaseCount = 0;
    double m_dTotalTestCaseTime = 0.0;
    std::map<CppUnit::Test*, int> m_mapIndex;
    std::stack<int> m_openEntries;
    std::vector<SEntry> m_entries;
};
