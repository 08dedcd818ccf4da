#pragma once

// The phases of the program's start with their times: where the time from the start of the
// process to the first paint goes (file read, model build, passes at load, view set-up, list
// rows, chart shapes, first paint). A phase is a scope (CStartPhase) or a single mark; each
// keeps the time it was first entered (milliseconds since the clock started, which the
// program starts first thing) and the time spent in it, summed over every entry until the
// record is closed. Closing happens once, after the first paint; later work is not counted.
// With the environment variable VELM_START_PHASES set, the program writes the record to the
// standard error output when it closes.
#include <QString>
#include <QStringView>

#include <vector>

class CStartPhases
{
public:
    struct SPhase {
        QString strName;
        double dFirstMs = 0; // since the clock started, at the first entry
        double dTotalMs = 0; // time inside the phase over every entry
        int nEntries = 0;
    };

    // Starts the clock (a second call keeps the first start).
    static void StartClock();
    // Milliseconds since the clock started.
    static double Now();
    // Adds a span to a phase while the record is open.
    static void Add(QStringView strName, double dFromMs, double dToMs);
    // A point in time (a span of nothing).
    static void Mark(QStringView strName);
    // Ends recording; writes the record when VELM_START_PHASES is set. Later calls do nothing.
    static void Close();
    static bool IsOpen();
    // Told the name of each phase as it is entered while the record is open (a display of
    // the start's progress); null for nobody. Gives the one it replaces.
    using FEntered = void (*)(QStringView strName);
    static FEntered SetEnteredListener(FEntered pListener);
    static void Entered(QStringView strName);
    static std::vector<SPhase> GetPhases();
    // "name first total count" per phase, one line each, in the order of first entry.
    static QString Text();
};

// Adds the time from its construction to its destruction to a phase of the start.
class CStartPhase
{
public:
    explicit CStartPhase(QStringView strName) : m_strName(strName), m_dFrom(CStartPhases::IsOpen() ? CStartPhases::Now() : -1)
    {
        if (m_dFrom >= 0)
            CStartPhases::Entered(strName);
    }
    ~CStartPhase()
    {
        if (m_dFrom >= 0)
            CStartPhases::Add(m_strName, m_dFrom, CStartPhases::Now());
    }
    CStartPhase(const CStartPhase&) = delete;
    CStartPhase& operator=(const CStartPhase&) = delete;

private:
    QStringView m_strName;
    double m_dFrom;
};
