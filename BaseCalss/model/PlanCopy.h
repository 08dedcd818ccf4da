#pragma once

// What is known of the copies CPack::AddPlan takes for new baselines: the room a copy may
// take and why the last copy failed. User-interface thread only, like the commands.
#include <QString>
#include <QtGlobal>

class CPlanCopy
{
public:
    // The most bytes a copy may take; 0 (the default) sets no limit. Tests set it to make
    // a copy fail.
    static qint64 s_nLimit;
    // The reason the last failed copy gave; empty after one that succeeded.
    static QString s_strLastError;
};
