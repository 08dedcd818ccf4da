#include "foundation/CrashHandler.h"

#include "foundation/CommandTrail.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>
#if defined(__x86_64__)
#include <cpuid.h>
#endif

extern char** environ;

namespace
{

constexpr int g_nPathSize = 4096;
constexpr int g_nNameSize = 256;
constexpr int g_nItemSize = 1024;
constexpr int g_nFlushAt = 15360;

const int g_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr int g_nSignalCount = int(sizeof g_signals / sizeof g_signals[0]);

// Everything prepared before a fault.
struct SPrepared {
    char szReportPath[g_nPathSize] = "ErrorLog.txt"; // file system bytes
    char szFolder[g_nPathSize] = "";                 // documents folder, "" for the current one
    char szReporterPath[g_nPathSize] = "";
    char szProgramFile[g_nNameSize] = "Unknown";      // file name with extension (reporter argument)
    char16_t szProgramName[g_nNameSize] = u"Unknown"; // without extension
    char16_t szProgramPath[g_nPathSize] = u"Unknown";
    char16_t szUserName[200] = u"Unknown";
    char16_t szComputer[g_nNameSize] = u"";
    char16_t szDomain[g_nNameSize] = u"";
    char16_t szSystemName[g_nNameSize] = u"Linux";
    char16_t szSystemVersion[g_nNameSize] = u"";
    char szCpuVendor[13] = "";
    unsigned nCpuSignature = 0;
    int nProcessors = 0;
    long long nUtcOffsetSeconds = 0;
    int pipeFds[2] = {-1, -1}; // for safe reads of memory and the backtrace's text
};

SPrepared g_prepared;
std::atomic<bool> g_bInstalled{false};
std::atomic<bool> g_bArmed{true};
std::atomic<bool> g_bReportDone{false};
std::atomic<long> g_nHandlerThread{0};
std::atomic<bool> g_bCppException{false};
char g_szWhat[512] = "";
void (*g_pfnProbe)() = nullptr;

const std::uint16_t* g_pBuild = nullptr;
const std::uint16_t* g_pRevision = nullptr;
const std::uint16_t* g_pLanguage = nullptr;
const std::uint16_t* g_pLastView = nullptr;

struct sigaction g_previousActions[g_nSignalCount];
std::terminate_handler g_pfnPreviousTerminate = nullptr;
alignas(16) char g_alternateStack[1 << 16];

// ---- conversions into fixed buffers (used only before a fault) ----

template <int N> void CopyText(char16_t (&szTarget)[N], const QString& str)
{
    const int n = std::min<int>(int(str.size()), N - 1);
    for (int i = 0; i < n; ++i)
        szTarget[i] = str.at(i).unicode();
    szTarget[n] = 0;
}

template <int N> void CopyBytes(char (&szTarget)[N], const QByteArray& bytes)
{
    const int n = std::min<int>(int(bytes.size()), N - 1);
    std::memcpy(szTarget, bytes.constData(), size_t(n));
    szTarget[n] = 0;
}

// ---- the report writer: fixed buffers, write(2) only ----

int g_nReportFd = -1;
char16_t g_report[g_nFlushAt + g_nItemSize + 2];
int g_nReport = 0;
char16_t g_item[g_nItemSize];
int g_nItem = 0;

void FlushReport()
{
    const char* p = reinterpret_cast<const char*>(g_report);
    size_t nLeft = size_t(g_nReport) * 2;
    while (nLeft > 0 && g_nReportFd >= 0) {
        const ssize_t n = ::write(g_nReportFd, p, nLeft);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        p += n;
        nLeft -= size_t(n);
    }
    g_nReport = 0;
}

void Put(char16_t c)
{
    if (g_nItem < g_nItemSize)
        g_item[g_nItem++] = c;
}

void PutText(const char* sz)
{
    for (; *sz; ++sz)
        Put(char16_t(static_cast<unsigned char>(*sz)));
}

void PutText(const char16_t* sz)
{
    for (; *sz; ++sz)
        Put(*sz);
}

void PutNumber(unsigned long long n, int nBase, int nWidth, bool bUpper = false, char cPad = '0')
{
    char sz[32];
    int i = 0;
    const char* pszDigits = bUpper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        sz[i++] = pszDigits[n % unsigned(nBase)];
        n /= unsigned(nBase);
    } while (n != 0 && i < 31);
    while (i < nWidth && i < 31)
        sz[i++] = cPad;
    while (i > 0)
        Put(char16_t(sz[--i]));
}

void PutSigned(long long n)
{
    if (n < 0) {
        Put(u'-');
        PutNumber(0ULL - static_cast<unsigned long long>(n), 10, 0);
    } else {
        PutNumber(static_cast<unsigned long long>(n), 10, 0);
    }
}

// Ends an item: when more than the flush limit has collected before it, the buffer is
// written first; then the item joins the buffer.
void EndItem()
{
    if (g_nReport > g_nFlushAt)
        FlushReport();
    for (int i = 0; i < g_nItem; ++i)
        g_report[g_nReport++] = g_item[i];
    g_nItem = 0;
}

void Line(const char* sz)
{
    PutText(sz);
    EndItem();
}

void DebugText(const char* sz);

// Reads n bytes at an address that may not be mapped: the kernel copies them into our pipe
// or answers EFAULT, so a bad address never faults here.
bool SafeRead(const void* pAddress, void* pTarget, size_t n)
{
    if (g_prepared.pipeFds[0] < 0)
        return false;
    const ssize_t nWritten = ::write(g_prepared.pipeFds[1], pAddress, n);
    if (nWritten != ssize_t(n)) {
        if (nWritten > 0) {
            char sink[64];
            while (::read(g_prepared.pipeFds[0], sink, sizeof sink) > 0) {
            }
        }
        return false;
    }
    return ::read(g_prepared.pipeFds[0], pTarget, n) == ssize_t(n);
}

bool ReadWholeFile(const char* pszPath, char* pBuffer, size_t nSize)
{
    const int fd = ::open(pszPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t nTotal = 0;
    while (nTotal + 1 < nSize) {
        const ssize_t n = ::read(fd, pBuffer + nTotal, nSize - 1 - nTotal);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        nTotal += size_t(n);
    }
    pBuffer[nTotal] = 0;
    ::close(fd);
    return true;
}

bool IsDebuggerPresent()
{
    static char szStatus[4096];
    if (!ReadWholeFile("/proc/self/status", szStatus, sizeof szStatus))
        return false;
    const char* p = std::strstr(szStatus, "TracerPid:");
    if (p == nullptr)
        return false;
    p += 10;
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p != '0';
}

void DebugText(const char* sz)
{
    if (IsDebuggerPresent()) {
        const ssize_t n = ::write(2, sz, std::strlen(sz));
        (void)n;
    }
}

unsigned long long ParseHex(const char*& p)
{
    unsigned long long n = 0;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            n = n * 16 + unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            n = n * 16 + unsigned(c - 'a' + 10);
        else
            return n;
    }
}

// The file name part of the mapped file that holds an address, from /proc/self/maps.
void PutModuleOf(unsigned long long nAddress)
{
    static char buffer[8192];
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        PutText("Unknown");
        return;
    }
    size_t nFill = 0;
    bool bFound = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer + nFill, sizeof buffer - 1 - nFill);
        if (n <= 0)
            break;
        nFill += size_t(n);
        buffer[nFill] = 0;
        char* pLine = buffer;
        char* pEnd;
        while ((pEnd = std::strchr(pLine, '\n')) != nullptr) {
            *pEnd = 0;
            const char* p = pLine;
            const unsigned long long nFrom = ParseHex(p);
            ++p;
            const unsigned long long nTo = ParseHex(p);
            if (nAddress >= nFrom && nAddress < nTo) {
                const char* pszPath = std::strchr(pLine, '/');
                const char* pszName = pszPath != nullptr ? std::strrchr(pszPath, '/') + 1 : nullptr;
                PutText(pszName != nullptr && *pszName ? pszName : "Unknown");
                bFound = true;
                break;
            }
            pLine = pEnd + 1;
        }
        if (bFound)
            break;
        nFill = size_t(buffer + nFill - pLine);
        std::memmove(buffer, pLine, nFill);
        if (nFill + 1 >= sizeof buffer)
            nFill = 0; // a line longer than the buffer: skip it
    }
    ::close(fd);
    if (!bFound)
        PutText("Unknown");
}

// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(long long nDays, long long& nYear, unsigned& nMonth, unsigned& nDay)
{
    nDays += 719468;
    const long long nEra = (nDays >= 0 ? nDays : nDays - 146096) / 146097;
    const unsigned nDayOfEra = unsigned(nDays - nEra * 146097);
    const unsigned nYearOfEra = (nDayOfEra - nDayOfEra / 1460 + nDayOfEra / 36524 - nDayOfEra / 146096) / 365;
    const unsigned nDayOfYear = nDayOfEra - (365 * nYearOfEra + nYearOfEra / 4 - nYearOfEra / 100);
    const unsigned nMonthPart = (5 * nDayOfYear + 2) / 153;
    nDay = nDayOfYear - (153 * nMonthPart + 2) / 5 + 1;
    nMonth = nMonthPart < 10 ? nMonthPart + 3 : nMonthPart - 9;
    nYear = (long long)nYearOfEra + nEra * 400 + (nMonth <= 2 ? 1 : 0);
}

void WriteSystemInfo()
{
    // 1. local time of the fault, 2-second resolution
    PutText("Error occurred at ");
    struct timespec now {
    };
    if (::clock_gettime(CLOCK_REALTIME, &now) == 0) {
        long long nSeconds = (long long)now.tv_sec + g_prepared.nUtcOffsetSeconds;
        long long nDays = nSeconds >= 0 ? nSeconds / 86400 : (nSeconds - 86399) / 86400;
        long long nInDay = nSeconds - nDays * 86400;
        long long nYear = 0;
        unsigned nMonth = 0;
        unsigned nDay = 0;
        CivilFromDays(nDays, nYear, nMonth, nDay);
        PutNumber(nMonth, 10, 0);
        Put(u'/');
        PutNumber(nDay, 10, 0);
        Put(u'/');
        PutSigned(nYear);
        Put(u' ');
        PutNumber(unsigned(nInDay / 3600), 10, 2);
        Put(u':');
        PutNumber(unsigned(nInDay / 60 % 60), 10, 2);
        Put(u':');
        PutNumber(unsigned(nInDay % 60 / 2 * 2), 10, 2);
    }
    Line(".\r\n");
    // 2. program and user
    PutText(g_prepared.szProgramPath);
    PutText(", run by ");
    PutText(g_prepared.szUserName);
    Line(".\r\n");
    // 3. computer and domain
    if (g_prepared.szComputer[0] != 0) {
        PutText("Computer Name: ");
        PutText(g_prepared.szComputer);
        PutText("   Domain: ");
        PutText(g_prepared.szDomain);
        Line(".\r\n");
    }
    // 4. operating system
    PutText("Operating system:  ");
    PutText(g_prepared.szSystemName);
    PutText(" (");
    PutText(g_prepared.szSystemVersion);
    Line(").\r\n");
    // 5. processors
    PutSigned(g_prepared.nProcessors);
#if defined(__x86_64__)
    PutText(" logical processor(s), type 8664");
#else
    PutText(" logical processor(s), type 0");
#endif
    Line(".\r\n");
    // 6. processor identification
    PutText("CPU Vendor: ");
    PutText(g_prepared.szCpuVendor);
    PutText("  Stepping: ");
    PutNumber(g_prepared.nCpuSignature & 0xf, 16, 0, true);
    PutText("  Model: ");
    PutNumber((g_prepared.nCpuSignature >> 4) & 0xf, 16, 0, true);
    PutText("  Family: ");
    PutNumber((g_prepared.nCpuSignature >> 8) & 0xf, 16, 0, true);
    Line(".\r\n");
    // 7. memory
    struct sysinfo info {
    };
    if (::sysinfo(&info) == 0) {
        const unsigned long long nUnit = info.mem_unit != 0 ? info.mem_unit : 1;
        const unsigned long long nTotal = info.totalram * nUnit;
        const unsigned long long nFree = (info.freeram + info.bufferram) * nUnit;
        const unsigned long long nPaging = nTotal + info.totalswap * nUnit;
        const unsigned long long nPagingFree = nFree + info.freeswap * nUnit;
        const unsigned long long nAddressSpace = 1ULL << 47;
        unsigned long long nUsedAddress = 0;
        static char szStatm[256];
        if (ReadWholeFile("/proc/self/statm", szStatm, sizeof szStatm)) {
            for (const char* p = szStatm; *p >= '0' && *p <= '9'; ++p)
                nUsedAddress = nUsedAddress * 10 + unsigned(*p - '0');
            nUsedAddress *= (unsigned long long)::sysconf(_SC_PAGESIZE);
        }
        const unsigned long long nLoad = nTotal != 0 ? (nTotal - std::min(nFree, nTotal)) * 100 / nTotal : 0;
        PutNumber(nLoad, 10, 0);
        Line("% memory in use:\r\n");
        const auto Megabytes = [](unsigned long long n, const char* pszWhat) {
            PutNumber((n + (1ULL << 20) - 1) >> 20, 10, 10, false, ' ');
            PutText(" MB ");
            PutText(pszWhat);
            Line("\r\n");
        };
        Megabytes(nTotal, "physical memory");
        Megabytes(nFree, "physical memory free");
        Megabytes(nPaging, "paging file");
        Megabytes(nPagingFree, "paging file free");
        Megabytes(nAddressSpace, "user address space");
        Megabytes(nAddressSpace - std::min(nUsedAddress, nAddressSpace), "user address space free");
    }
}

void WriteStackDump(unsigned long long nStackPointer)
{
    Line("\r\n\r\nStack:\r\n");
    constexpr int nMaxWords = 4096;
    int nWords = 0;
    while (nWords < nMaxWords) {
        unsigned long long words[2];
        int nInLine = 0;
        const unsigned long long nLineAddress = nStackPointer + (unsigned long long)nWords * 8;
        for (; nInLine < 2 && nWords < nMaxWords; ++nInLine, ++nWords) {
            if (!SafeRead(reinterpret_cast<const void*>(nLineAddress + (unsigned long long)nInLine * 8),
                          &words[nInLine], 8))
                break;
        }
        if (nInLine == 0)
            break;
        PutText("0x");
        PutNumber(nLineAddress, 16, 16);
        PutText(": ");
        for (int i = 0; i < nInLine; ++i) {
            PutNumber(words[i], 16, 16);
            Put(u' ');
        }
        if (nInLine == 1)
            PutText("                 ");
        for (int i = 0; i < nInLine; ++i) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(&words[i]);
            for (int j = 0; j < 8; ++j)
                Put(p[j] < 32 || p[j] >= 128 || p[j] == 127 ? u'.' : char16_t(p[j]));
        }
        Line("\r\n");
        if (nInLine < 2)
            break;
    }
    Line("\r\n\r\n");
}

// The symbolic backtrace: backtrace_symbols_fd writes into our pipe, read back line by line.
void WriteBacktrace()
{
    Line("\r\nBacktrace:\r\n");
    void* frames[64];
    const int nFrames = ::backtrace(frames, 64);
    if (g_prepared.pipeFds[0] < 0 || nFrames <= 0)
        return;
    for (int i = 0; i < nFrames; ++i) {
        ::backtrace_symbols_fd(&frames[i], 1, g_prepared.pipeFds[1]);
        char szLine[g_nItemSize - 4];
        const ssize_t n = ::read(g_prepared.pipeFds[0], szLine, sizeof szLine - 1);
        if (n <= 0)
            continue;
        szLine[n] = 0;
        for (ssize_t j = 0; j < n; ++j) {
            if (szLine[j] == '\n')
                szLine[j] = 0;
        }
        PutText(szLine);
        Line("\r\n");
        char sink[256];
        while (::read(g_prepared.pipeFds[0], sink, sizeof sink) > 0) {
        }
    }
}

void WriteCompilerOptions()
{
    Line("\r\nCompiler Options:\r\n");
#if defined(__clang__)
    PutText("__clang_major__=");
    PutNumber(__clang_major__, 10, 0);
    Line("  ");
#elif defined(__GNUC__)
    PutText("__GNUC__=");
    PutNumber(__GNUC__, 10, 0);
    Line("  ");
    PutText("__GNUC_MINOR__=");
    PutNumber(__GNUC_MINOR__, 10, 0);
    Line("  ");
#endif
    PutText("__cplusplus=");
    PutNumber(__cplusplus, 10, 0);
    Line("  ");
    PutText("QT_VERSION=0x");
    PutNumber(QT_VERSION, 16, 0, true);
    Line("  ");
    Line("\r\n");
#if defined(__linux__)
    Line("__linux__  ");
#endif
#if defined(__x86_64__)
    Line("__x86_64__  ");
#endif
#if defined(__aarch64__)
    Line("__aarch64__  ");
#endif
#if defined(NDEBUG)
    Line("Release  ");
#endif
    Line("\r\n\r\n");
}

void WriteContext(const ucontext_t* pContext)
{
    Line("Context:\r\n");
#if defined(__x86_64__)
    const greg_t* r = pContext != nullptr ? pContext->uc_mcontext.gregs : nullptr;
    const auto Reg = [r](int n) -> unsigned long long { return r != nullptr ? (unsigned long long)r[n] : 0; };
    struct SPair {
        const char* pszFirst;
        int nFirst;
        const char* pszSecond;
        int nSecond;
        bool bBlanks;
    };
    const SPair pairs[] = {
        {"RDI:   0x", REG_RDI, "    RSI:    0x", REG_RSI, false},
        {"RAX:   0x", REG_RAX, "    RBX:    0x", REG_RBX, false},
        {"RCX:   0x", REG_RCX, "    RDX:    0x", REG_RDX, false},
        {"RIP:   0x", REG_RIP, "    RBP:    0x", REG_RBP, true},
        {"R8:    0x", REG_R8, "    R9:     0x", REG_R9, true},
        {"R10:   0x", REG_R10, "    R11:    0x", REG_R11, true},
        {"R12:   0x", REG_R12, "    R13:    0x", REG_R13, true},
        {"R14:   0x", REG_R14, "    R15:    0x", REG_R15, true},
    };
    for (const SPair& pair : pairs) {
        PutText(pair.pszFirst);
        PutNumber(Reg(pair.nFirst), 16, 16);
        PutText(pair.pszSecond);
        PutNumber(Reg(pair.nSecond), 16, 16);
        Line(pair.bBlanks ? "  \r\n" : "\r\n");
    }
    PutText("RSP:   0x");
    PutNumber(Reg(REG_RSP), 16, 16);
    PutText("    EFlags: 0x");
    PutNumber(Reg(REG_EFL) & 0xffffffffULL, 16, 8);
    Line("\r\n");
    const unsigned long long nSegments = Reg(REG_CSGSFS);
    PutText("SegCs: 0x");
    PutNumber(nSegments & 0xffff, 16, 4);
    PutText("    SegDs: 0x0000    SegEs: 0x0000");
    Line("\r\n");
    PutText("SegFs: 0x");
    PutNumber((nSegments >> 32) & 0xffff, 16, 4);
    PutText("    SegGs: 0x");
    PutNumber((nSegments >> 16) & 0xffff, 16, 4);
    PutText("    SegSs: 0x");
    PutNumber((nSegments >> 48) & 0xffff, 16, 4);
    Line("\r\n");
#else
    (void)pContext;
#endif
}

unsigned long long InstructionAddress(const ucontext_t* pContext)
{
#if defined(__x86_64__)
    return pContext != nullptr ? (unsigned long long)pContext->uc_mcontext.gregs[REG_RIP] : 0;
#elif defined(__aarch64__)
    return pContext != nullptr ? (unsigned long long)pContext->uc_mcontext.pc : 0;
#else
    (void)pContext;
    return 0;
#endif
}

unsigned long long StackPointer(const ucontext_t* pContext)
{
#if defined(__x86_64__)
    return pContext != nullptr ? (unsigned long long)pContext->uc_mcontext.gregs[REG_RSP] : 0;
#elif defined(__aarch64__)
    return pContext != nullptr ? (unsigned long long)pContext->uc_mcontext.sp : 0;
#else
    (void)pContext;
    return 0;
#endif
}

unsigned CodeSegment(const ucontext_t* pContext)
{
#if defined(__x86_64__)
    return pContext != nullptr ? unsigned(pContext->uc_mcontext.gregs[REG_CSGSFS] & 0xffff) : 0;
#else
    (void)pContext;
    return 0;
#endif
}

bool IsWriteFault(const ucontext_t* pContext)
{
#if defined(__x86_64__)
    return pContext != nullptr && (pContext->uc_mcontext.gregs[REG_ERR] & 2) != 0;
#else
    (void)pContext;
    return false;
#endif
}

// Starts the reporter: a new process of our own (no fork handlers run), no descriptors
// but the standard ones, our environment and folder. True when the process was created.
bool StartReporter()
{
    if (g_prepared.szReporterPath[0] == 0 || ::access(g_prepared.szReporterPath, X_OK) != 0)
        return false;
    DebugText(g_prepared.szReporterPath);
    DebugText(" \"");
    DebugText(g_prepared.szProgramFile);
    DebugText("\"\r\n");
    char* argv[] = {g_prepared.szReporterPath, g_prepared.szProgramFile, nullptr};
    const pid_t pid = pid_t(::syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, nullptr));
    if (pid < 0)
        return false;
    if (pid == 0) {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::syscall(SYS_close_range, 3U, ~0U, 0U);
        ::execve(g_prepared.szReporterPath, argv, environ);
        ::_exit(127);
    }
    return true;
}

// Handles one fault (see the header). Returns whether the reporter was started.
bool RecordExceptionInfo(int nSignal, const siginfo_t* pInfo, const ucontext_t* pContext)
{
    DebugText("in RecordExceptionInfo\r\n");
    if (!g_bArmed.exchange(false))
        return false;
    g_nHandlerThread.store(long(::syscall(SYS_gettid)));

    if (g_prepared.szFolder[0] != 0)
        ::mkdir(g_prepared.szFolder, 0700);
    g_nReportFd = ::open(g_prepared.szReportPath, O_WRONLY | O_CREAT | O_TRUNC | O_SYNC | O_CLOEXEC, 0600);
    if (g_nReportFd < 0) {
        DebugText("Error creating exception report\r\n");
        return false;
    }
    g_nReport = 0;
    g_nItem = 0;
    Put(char16_t(0xFEFF));
    EndItem();

    const bool bCpp = g_bCppException.load();
    const int nSignalCode = pInfo != nullptr ? pInfo->si_code : 0;
    std::uint32_t nCode = CrashExceptionCode(nSignal, nSignalCode, bCpp);
    const unsigned long long nAddress = InstructionAddress(pContext);
    const unsigned long long nFault = pInfo != nullptr ? (unsigned long long)pInfo->si_addr : 0;
    const unsigned long long nStack = StackPointer(pContext);
    if (nSignal == SIGSEGV && nFault != 0 && nFault + 65536 > nStack && nFault < nStack + 65536 && nFault < nStack)
        nCode = 0xC00000FD; // beneath the stack pointer: the stack ran out

    PutText(g_prepared.szProgramName);
    PutText(" caused ");
    PutText(CrashExceptionText(nCode));
    PutText(" (0x");
    PutNumber(nCode, 16, 8);
    PutText(") \r\nin module ");
    PutModuleOf(nAddress);
    PutText(" at ");
    PutNumber(CodeSegment(pContext), 16, 4);
    Put(u':');
    PutNumber(nAddress & 0xffffffffULL, 16, 8);
    PutText(".(Build:");
    PutNumber(g_pBuild != nullptr ? *g_pBuild : 0, 10, 0);
    PutText(" Revision:");
    PutNumber(g_pRevision != nullptr ? *g_pRevision : 0, 10, 0);
    PutText(" Language:");
    PutNumber(g_pLanguage != nullptr ? *g_pLanguage : 0, 10, 0);
    Line(")\r\n\r\n");
    if (g_pfnProbe != nullptr) {
        FlushReport();
        g_pfnProbe();
    }

    WriteSystemInfo();
    if ((nCode == 0xC0000005 || nCode == 0xC00000FD) && pInfo != nullptr) {
        PutText("\r\n");
        PutText(IsWriteFault(pContext) ? "Write to" : "Read from");
        PutText(" location ");
        PutNumber(nFault & 0xffffffffULL, 16, 8);
        Line(" caused an access violation.\r\n");
    }
    if (bCpp && g_szWhat[0] != 0) {
        PutText("\r\nException: ");
        PutText(g_szWhat);
        Line("\r\n");
    }
    WriteCompilerOptions();
    WriteContext(pContext);
    Line("\r\nBytes at CS:RIP:\r\n");
    for (int i = 0; i < 16; ++i) {
        unsigned char c = 0;
        if (!SafeRead(reinterpret_cast<const void*>(nAddress + unsigned(i)), &c, 1))
            break;
        PutNumber(c, 16, 2);
        Put(u' ');
    }
    EndItem();
    WriteStackDump(nStack);
    WriteBacktrace();
    PutText("\rLastView:");
    PutNumber(g_pLastView != nullptr ? *g_pLastView : 0, 10, 0);
    Line("\r\n");
    PutText("\rLastDialog:");
    PutNumber(g_nLastDialog, 10, 0);
    Line("\r\n");
    Line("\r\nHistory:\r\n");
    g_szCommandHistory[g_nCommandHistorySize - 1] = 0;
    PutText(g_szCommandHistory);
    Line("\r\n");
    FlushReport();
    ::close(g_nReportFd);
    g_nReportFd = -1;

    if (IsDebuggerPresent())
        return false;
    return StartReporter();
}

void RestoreDefaultAndRaise(int nSignal)
{
    struct sigaction action {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(nSignal, &action, nullptr);
    ::raise(nSignal); // pending until the handler returns; a fault repeats at once anyway
}

void OnFatalSignal(int nSignal, siginfo_t* pInfo, void* pContext)
{
    const int nSavedErrno = errno;
    if (!g_bArmed.load()) {
        // A second fault: in the handler's own thread it ends the process at once; another
        // thread waits (bounded) for the report to be complete first.
        if (g_nHandlerThread.load() != long(::syscall(SYS_gettid))) {
            for (int i = 0; i < 3000 && !g_bReportDone.load(); ++i) {
                struct timespec wait {
                    0, 10 * 1000 * 1000
                };
                ::nanosleep(&wait, nullptr);
            }
        }
        RestoreDefaultAndRaise(nSignal);
        return;
    }
    RecordExceptionInfo(nSignal, pInfo, static_cast<const ucontext_t*>(pContext));
    g_bReportDone.store(true);
    errno = nSavedErrno;
    RestoreDefaultAndRaise(nSignal);
}

[[noreturn]] void OnTerminate()
{
    if (std::exception_ptr pException = std::current_exception()) {
        try {
            std::rethrow_exception(pException);
        } catch (const std::exception& e) {
            const char* psz = e.what();
            size_t n = std::min(std::strlen(psz), sizeof g_szWhat - 1);
            std::memcpy(g_szWhat, psz, n);
            g_szWhat[n] = 0;
        } catch (...) {
        }
        g_bCppException.store(true);
    }
    std::abort();
}

} // namespace

const char* CrashExceptionText(std::uint32_t nCode)
{
    switch (nCode) {
    case 0x40010005:
        return "a Control-C";
    case 0x40010008:
        return "a Control-Break";
    case 0x80000002:
        return "a Datatype Misalignment";
    case 0x80000003:
        return "a Breakpoint";
    case 0xC0000005:
        return "an Access Violation";
    case 0xC0000006:
        return "an In Page Error";
    case 0xC0000017:
        return "a No Memory";
    case 0xC000001D:
        return "an Illegal Instruction";
    case 0xC0000025:
        return "a Noncontinuable Exception";
    case 0xC0000026:
        return "an Invalid Disposition";
    case 0xC000008C:
        return "a Array Bounds Exceeded";
    case 0xC000008D:
        return "a Float Denormal Operand";
    case 0xC000008E:
        return "a Float Divide by Zero";
    case 0xC000008F:
        return "a Float Inexact Result";
    case 0xC0000090:
        return "a Float Invalid Operation";
    case 0xC0000091:
        return "a Float Overflow";
    case 0xC0000092:
        return "a Float Stack Check";
    case 0xC0000093:
        return "a Float Underflow";
    case 0xC0000094:
        return "an Integer Divide by Zero";
    case 0xC0000095:
        return "an Integer Overflow";
    case 0xC0000096:
        return "a Privileged Instruction";
    case 0xC00000FD:
        return "a Stack Overflow";
    case 0xC0000142:
        return "a DLL Initialization Failed";
    case 0xE06D7363:
        return "a Microsoft C++ Exception";
    default:
        return "an Unknown exception type";
    }
}

std::uint32_t CrashExceptionCode(int nSignal, int nSignalCode, bool bCppException)
{
    switch (nSignal) {
    case SIGSEGV:
        return 0xC0000005;
    case SIGBUS:
        return nSignalCode == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGILL:
        return nSignalCode == ILL_PRVOPC || nSignalCode == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGTRAP:
        return 0x80000003;
    case SIGINT:
        return 0x40010005;
    case SIGFPE:
        switch (nSignalCode) {
        case FPE_INTDIV:
            return 0xC0000094;
        case FPE_INTOVF:
            return 0xC0000095;
        case FPE_FLTDIV:
            return 0xC000008E;
        case FPE_FLTOVF:
            return 0xC0000091;
        case FPE_FLTUND:
            return 0xC0000093;
        case FPE_FLTRES:
            return 0xC000008F;
        case FPE_FLTINV:
            return 0xC0000090;
        case FPE_FLTSUB:
            return 0xC000008C;
        default:
            return 0xC0000090;
        }
    case SIGABRT:
        return bCppException ? 0xE06D7363 : 0x40000015;
    default:
        return 0x40000015;
    }
}

CXCrashHandler::CXCrashHandler()
{
    if (g_bInstalled.exchange(true))
        return;
    Prepare();
    // Load what the backtrace needs now, not inside the handler.
    void* frames[4];
    ::backtrace(frames, 4);

    stack_t alternate{};
    alternate.ss_sp = g_alternateStack;
    alternate.ss_size = sizeof g_alternateStack;
    ::sigaltstack(&alternate, nullptr);
    for (int i = 0; i < g_nSignalCount; ++i) {
        struct sigaction action {
        };
        action.sa_sigaction = OnFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(g_signals[i], &action, &g_previousActions[i]);
    }
    g_pfnPreviousTerminate = std::set_terminate(OnTerminate);
}

CXCrashHandler::~CXCrashHandler()
{
    if (!g_bInstalled.load() || g_pfnPreviousTerminate == nullptr)
        return;
    for (int i = 0; i < g_nSignalCount; ++i)
        ::sigaction(g_signals[i], &g_previousActions[i], nullptr);
    std::set_terminate(g_pfnPreviousTerminate);
    g_pfnPreviousTerminate = nullptr;
}

void CXCrashHandler::SetProgramValues(const std::uint16_t* pBuild, const std::uint16_t* pRevision,
                                      const std::uint16_t* pLanguage, const std::uint16_t* pLastView)
{
    g_pBuild = pBuild;
    g_pRevision = pRevision;
    g_pLanguage = pLanguage;
    g_pLastView = pLastView;
}

void CXCrashHandler::Prepare(const QString& strReporterFolder)
{
    SPrepared& p = g_prepared;
    const QString strDocuments = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    CopyBytes(p.szFolder, QFile::encodeName(strDocuments));
    CopyBytes(p.szReportPath,
              QFile::encodeName(strDocuments.isEmpty() ? QStringLiteral("ErrorLog.txt")
                                                       : strDocuments + QStringLiteral("/ErrorLog.txt")));

    char szExe[g_nPathSize];
    const ssize_t nExe = ::readlink("/proc/self/exe", szExe, sizeof szExe - 1);
    if (nExe > 0) {
        szExe[nExe] = 0;
        const QString strExe = QFile::decodeName(szExe);
        const QFileInfo info(strExe);
        CopyText(p.szProgramPath, strExe);
        CopyBytes(p.szProgramFile, QFile::encodeName(info.fileName()));
        const QString strFile = info.fileName();
        const qsizetype nPoint = strFile.lastIndexOf(QLatin1Char('.'));
        CopyText(p.szProgramName, nPoint > 0 ? strFile.left(nPoint) : strFile);
        const QString strFolder = strReporterFolder.isEmpty() ? info.absolutePath() : strReporterFolder;
        CopyBytes(p.szReporterPath, QFile::encodeName(QDir(strFolder).filePath(QStringLiteral("VelmCrashReport"))));
    }

    if (const passwd* pUser = ::getpwuid(::getuid()); pUser != nullptr && pUser->pw_name != nullptr)
        CopyText(p.szUserName, QString::fromLocal8Bit(pUser->pw_name));
    struct utsname names {
    };
    if (::uname(&names) == 0) {
        CopyText(p.szComputer, QString::fromLocal8Bit(names.nodename));
        const QString strDomain = QString::fromLocal8Bit(names.domainname);
        CopyText(p.szDomain, strDomain == QStringLiteral("(none)") ? QString() : strDomain);
        CopyText(p.szSystemVersion, QString::fromLocal8Bit(names.release));
    }
    CopyText(p.szSystemName, QSysInfo::prettyProductName());
    p.nProcessors = int(::sysconf(_SC_NPROCESSORS_ONLN));
#if defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(0, &a, &b, &c, &d)) {
        std::memcpy(p.szCpuVendor, &b, 4);
        std::memcpy(p.szCpuVendor + 4, &d, 4);
        std::memcpy(p.szCpuVendor + 8, &c, 4);
        p.szCpuVendor[12] = 0;
    }
    if (__get_cpuid(1, &a, &b, &c, &d))
        p.nCpuSignature = a;
#endif
    p.nUtcOffsetSeconds = QDateTime::currentDateTime().offsetFromUtc();
    if (p.pipeFds[0] < 0) {
        if (::pipe2(p.pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
            p.pipeFds[0] = -1;
            p.pipeFds[1] = -1;
        }
    }
}

bool CXCrashHandler::IsArmed()
{
    return g_bArmed.load();
}

void CXCrashHandler::SetProbeAfterFirstLine(void (*pfnProbe)())
{
    g_pfnProbe = pfnProbe;
}
