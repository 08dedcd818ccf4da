#include "foundation/StartPhases.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cstdio>

namespace
{
struct SRecord {
    QMutex mutex;
    QElapsedTimer clock;
    bool bClosed = false;
    std::vector<CStartPhases::SPhase> phases;
};

std::atomic<CStartPhases::FEntered> s_pEntered{nullptr};

SRecord& Record()
{
    static SRecord record;
    return record;
}
} // namespace

void CStartPhases::StartClock()
{
    SRecord& record = Record();
    QMutexLocker lock(&record.mutex);
    if (!record.clock.isValid())
        record.clock.start();
}

double CStartPhases::Now()
{
    SRecord& record = Record();
    if (!record.clock.isValid())
        StartClock();
    return double(record.clock.nsecsElapsed()) / 1e6;
}

bool CStartPhases::IsOpen()
{
    SRecord& record = Record();
    QMutexLocker lock(&record.mutex);
    return !record.bClosed;
}

void CStartPhases::Add(QStringView strName, double dFromMs, double dToMs)
{
    SRecord& record = Record();
    QMutexLocker lock(&record.mutex);
    if (record.bClosed)
        return;
    for (SPhase& phase : record.phases) {
        if (phase.strName == strName) {
            phase.dTotalMs += dToMs - dFromMs;
            ++phase.nEntries;
            return;
        }
    }
    record.phases.push_back(SPhase{strName.toString(), dFromMs, dToMs - dFromMs, 1});
}

CStartPhases::FEntered CStartPhases::SetEnteredListener(FEntered pListener)
{
    return s_pEntered.exchange(pListener);
}

void CStartPhases::Entered(QStringView strName)
{
    if (const FEntered pListener = s_pEntered.load())
        pListener(strName);
}

void CStartPhases::Mark(QStringView strName)
{
    if (!IsOpen())
        return;
    Entered(strName);
    const double dNow = Now();
    Add(strName, dNow, dNow);
}

void CStartPhases::Close()
{
    {
        SRecord& record = Record();
        QMutexLocker lock(&record.mutex);
        if (record.bClosed)
            return;
        record.bClosed = true;
    }
    if (!qEnvironmentVariableIsEmpty("VELM_START_PHASES")) {
        std::fputs(qPrintable(Text()), stderr);
        std::fflush(stderr);
    }
}

std::vector<CStartPhases::SPhase> CStartPhases::GetPhases()
{
    SRecord& record = Record();
    QMutexLocker lock(&record.mutex);
    return record.phases;
}

QString CStartPhases::Text()
{
    QString strText;
    for (const SPhase& phase : GetPhases())
        strText += QStringLiteral("phase %1 at %2 ms, %3 ms in %4\n")
                       .arg(phase.strName)
                       .arg(phase.dFirstMs, 0, 'f', 1)
                       .arg(phase.dTotalMs, 0, 'f', 1)
                       .arg(phase.nEntries);
    return strText;
}
