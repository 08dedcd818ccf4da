#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

// One velmchild process of the cross-instance suites (tests/ChildMain.cpp). Every wait is
// bounded; the destructor ends the child (closing its input, then SIGKILL).
class CChildProcess
{
public:
    // Each wait is for something that must come (a start, a line, an end) and returns as soon
    // as it does: generous, as a child starts slowly on a busy machine.
    static constexpr int kWaitMs = 60000;

    explicit CChildProcess(const QStringList& args)
    {
        m_process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/velmchild"));
        m_process.setArguments(args);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        m_process.waitForStarted(kWaitMs);
    }

    ~CChildProcess() { Finish(); }

    // The first line the child prints, without its line end; empty after kWaitMs.
    QString ReadLine()
    {
        const QDeadlineTimer deadline(kWaitMs);
        while (!m_process.canReadLine() && !deadline.hasExpired()) {
            if (!m_process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))) &&
                m_process.state() != QProcess::Running)
                break;
        }
        if (!m_process.canReadLine())
            return m_process.readAll().trimmed();
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    // SIGKILL, and wait until the kernel has reaped the child (its locks are gone then).
    void Kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(kWaitMs);
    }

    // Lets a holding child end normally (its input closes).
    void Finish()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(kWaitMs))
            Kill();
    }

    qint64 ProcessId() const { return m_process.processId(); }

private:
    QProcess m_process;
};

// The permission bits of a file as an octal mode (0600), from its owner, group and other
// permissions (not from what the current user may do, which for the superuser is all).
inline int FileMode(const QString& strPath)
{
    const QFileDevice::Permissions permissions = QFileInfo(strPath).permissions();
    const QFileDevice::Permission arrBits[] = {QFileDevice::ReadOwner, QFileDevice::WriteOwner, QFileDevice::ExeOwner,
                                               QFileDevice::ReadGroup, QFileDevice::WriteGroup, QFileDevice::ExeGroup,
                                               QFileDevice::ReadOther, QFileDevice::WriteOther, QFileDevice::ExeOther};
    int nMode = 0;
    for (const QFileDevice::Permission bit : arrBits)
        nMode = (nMode << 1) | (permissions.testFlag(bit) ? 1 : 0);
    return nMode;
}
