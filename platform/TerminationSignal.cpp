#include "platform/TerminationSignal.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
int s_pipe[2] = {-1, -1};
struct sigaction s_previousTerm;
struct sigaction s_previousHup;
volatile sig_atomic_t s_nArrived = 0;

void OnSignal(int nSignal)
{
    if (s_nArrived == 0)
        s_nArrived = nSignal;
    const unsigned char byte = static_cast<unsigned char>(nSignal);
    [[maybe_unused]] const ssize_t n = ::write(s_pipe[1], &byte, 1);
}
} // namespace

CTerminationSignal::CTerminationSignal(std::function<void(int)> onSignal, QObject* pParent)
    : QObject(pParent), m_onSignal(std::move(onSignal))
{
    if (s_pipe[0] >= 0 || ::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    s_nArrived = 0;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &s_previousTerm);
    sigaction(SIGHUP, &action, &s_previousHup);
    m_pNotifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, [this] { OnReadable(); });
}

CTerminationSignal::~CTerminationSignal()
{
    if (!m_pNotifier)
        return;
    sigaction(SIGTERM, &s_previousTerm, nullptr);
    sigaction(SIGHUP, &s_previousHup, nullptr);
    delete m_pNotifier;
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

int CTerminationSignal::Arrived()
{
    return s_nArrived;
}

QString CTerminationSignal::ArrivedName()
{
    switch (s_nArrived) {
    case 0:
        return QString();
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("signal %1").arg(int(s_nArrived));
    }
}

void CTerminationSignal::OnReadable()
{
    unsigned char byte = 0;
    while (::read(s_pipe[0], &byte, 1) == 1) {
        if (m_onSignal)
            m_onSignal(int(byte));
    }
}
