#pragma once

// The link values of the insertion context in CBase: the kind of a new link (0-4 the link
// types, 5 an incompatibility group), the delay in seconds, the relative delay, the delay
// kind (0, 1 seconds; 2 relative), the colour (0xFFFFFF for automatic) and the emphasis
// flag. The view creates new links from them; the Gantt list's link cells fill them.
#include <QtGlobal>

class CBase;

struct SLinkValues {
    int nKind = 0;
    qint64 nDelay = 0;
    double dDelayRelative = 0.0;
    int nTypeDelay = 0;
    qint32 nColor = 0xFFFFFF;
    bool bBold = false;

    static SLinkValues Read(const CBase& base);
    void Write(CBase& base) const;
};
