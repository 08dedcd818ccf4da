#pragma once

// The forward and backward passes of one pack run over and over while its tree and links
// stay as they are (the levelling cycles): each pass network is built once, on the first
// pass, and restarted for every later one instead of built anew (a build walks the tree
// and every link). Between passes only dates, build marks, fixed flags and percents may
// change. The passes give what BuildLeftTime and BuildRightTime give.
#include <QtGlobal>

#include <memory>

class CPack;
class CPassNetwork;
struct SPassReport;

class CRepeatedPasses
{
public:
    explicit CRepeatedPasses(CPack* pPack);
    ~CRepeatedPasses();
    CRepeatedPasses(const CRepeatedPasses&) = delete;
    CRepeatedPasses& operator=(const CRepeatedPasses&) = delete;

    qint64 BuildLeftTime(int nMode, qint64 timeStart, SPassReport* pReport = nullptr);
    qint64 BuildRightTime(int nMode, SPassReport* pReport = nullptr);

private:
    // The network of one direction, built or restarted for the next pass.
    CPassNetwork& Prepare(std::unique_ptr<CPassNetwork>& pNetwork, bool bForward);

    CPack* m_pPack;
    std::unique_ptr<CPassNetwork> m_pForward;
    std::unique_ptr<CPassNetwork> m_pBackward;
};
