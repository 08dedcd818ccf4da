#pragma once

#include <cstdint>

#include <QString>

// The process-wide crash handler. A fatal signal (segmentation fault, bus error, illegal
// instruction, arithmetic fault, abort, trap) or an exception that leaves a thread makes it
// write "ErrorLog.txt" into the user's documents folder and start the crash reporter
// "VelmCrashReport" beside the executable with the program's file name as its argument.
//
// Everything the report needs that cannot be had safely inside a signal handler (paths,
// names, the system's fixed facts) is prepared when the handler is installed; the handler
// itself uses fixed buffers and async-signal-safe calls only. It runs once per process: a
// second fault, in the handler or in another thread, writes nothing more.
//
// The report is UTF-16 little-endian text with a byte-order mark and CR LF line ends.
// Linux has no minidump; the report carries a symbolic backtrace instead.
class CXCrashHandler
{
public:
    // Installs the handler for this process (once; later objects do nothing).
    CXCrashHandler();
    // Puts the previous signal actions and terminate handler back.
    ~CXCrashHandler();
    CXCrashHandler(const CXCrashHandler&) = delete;
    CXCrashHandler& operator=(const CXCrashHandler&) = delete;

    // Values the report reads at the time of the fault, owned by the application: build,
    // revision and language (16-bit) and the view type last switched to. Null pointers
    // read as 0.
    static void SetProgramValues(const std::uint16_t* pBuild, const std::uint16_t* pRevision,
                                 const std::uint16_t* pLanguage, const std::uint16_t* pLastView);

    // Prepares the report's folder (the user's documents folder) and the reporter's path
    // again, for example after the application changed the environment. The reporter is
    // looked for in strReporterFolder when it is given, else beside the executable.
    static void Prepare(const QString& strReporterFolder = QString());

    // Whether the handler is still armed (no fault handled yet).
    static bool IsArmed();

    // For the crash tests only: a function the handler calls right after the report's first
    // line, to plant a second fault inside the handler.
    static void SetProbeAfterFirstLine(void (*pfnProbe)());
};

// The report's text for an exception code (the Windows exception codes the report names).
const char* CrashExceptionText(std::uint32_t nCode);

// The exception code a fatal signal is reported with; nSignalCode is the signal's si_code
// and bCppException tells whether an exception left a thread (the abort comes from
// std::terminate).
std::uint32_t CrashExceptionCode(int nSignal, int nSignalCode, bool bCppException);
