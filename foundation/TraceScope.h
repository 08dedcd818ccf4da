#pragma once

#include <QStringView>

class QString;

// Writes the entry line "< name" when constructed and the exit line " >name" when it goes
// out of scope, so every return path is traced. The levels default to 4000 and 5000; inner
// calculation steps pass 6000 and 7000, frequent handlers 8000 for the entry. The name is
// not copied: pass a string literal or a text that outlives the scope.
class CTraceScope
{
public:
    explicit CTraceScope(QStringView strName, unsigned nEntryLevel = 4000, unsigned nExitLevel = 5000);
    CTraceScope(QString&& strName, unsigned nEntryLevel = 4000, unsigned nExitLevel = 5000) = delete;
    ~CTraceScope();
    CTraceScope(const CTraceScope&) = delete;
    CTraceScope& operator=(const CTraceScope&) = delete;
    // The scope ends without its exit line.
    void DropExit() { m_nExitLevel = ~0u; }

private:
    QStringView m_strName;
    unsigned m_nExitLevel;
};
