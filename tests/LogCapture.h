#pragma once

#include "foundation/Logger.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// The trace log of a test's steps, in a file of its own; the log as it was comes back after.
class CLogCapture
{
public:
    CLogCapture()
        : m_nLevel(theLogger.m_nLevel), m_strPath(theLogger.m_strPath), m_strLast(theLogger.m_strLast),
          m_strPrevious(theLogger.m_strPrevious)
    {
        theLogger.m_nLevel = 9;
        theLogger.m_strPath = m_dir.filePath(QStringLiteral("Kalmoro.log"));
        theLogger.m_strLast.clear();
        theLogger.m_strPrevious.clear();
    }
    ~CLogCapture()
    {
        theLogger.m_nLevel = m_nLevel;
        theLogger.m_strPath = m_strPath;
        theLogger.m_strLast = m_strLast;
        theLogger.m_strPrevious = m_strPrevious;
    }
    QString Text() const
    {
        QFile file(m_dir.filePath(QStringLiteral("Kalmoro.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
    int m_nLevel;
    QString m_strPath;
    QString m_strLast;
    QString m_strPrevious;
};
