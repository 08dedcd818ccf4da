#pragma once

#include "foundation/Format.h"

#include <QString>
#include <QStringView>

#include <span>

// The trace log: one line per traced event, appended to "Kalmoro.log" in the program data
// folder. Silent until start-up sets a threshold and a path (it writes m_nCount, m_nLevel
// and m_strPath directly). A call passes its level as a grade times 1000 (4000 entry,
// 5000 exit, 6000/6500/7000 inner steps, 8000 frequent handlers, 1000 information) and is
// written only when level / 1000 does not exceed the threshold, compared as unsigned, so
// -1 lets everything through. A message equal to one of the last two written is dropped
// but counted. UI thread only; no lock is taken and the file is opened for each line.
class CLogger
{
public:
    virtual ~CLogger();

    // The level test comes first: a disabled trace formats nothing.
    template <typename... Args> void Log(unsigned nLevel, QStringView strFormat, const Args&... args)
    {
        if (nLevel / 1000 > static_cast<unsigned>(m_nLevel))
            return;
        if constexpr (sizeof...(Args) == 0) {
            WriteLine(nLevel, strFormat, {});
        } else {
            const CFormatArg argArray[] = {CFormatArg(args)...};
            WriteLine(nLevel, strFormat, argArray);
        }
    }

    // "Kalmoro.log" in the program data folder: the path start-up puts into m_strPath.
    static QString GetLogFilePath();

    int m_nCount = 0;
    int m_nLevel = 0;
    QString m_strPath;
    QString m_strLast;
    QString m_strPrevious;

private:
    void WriteLine(unsigned nLevel, QStringView strFormat, std::span<const CFormatArg> args);
};

extern CLogger theLogger;
