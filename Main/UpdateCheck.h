#pragma once

#include "server/RestLimits.h"

#include <QByteArray>
#include <QString>

#include <functional>

class CMainFrame;

// The program's version as the update service's queries name it.
struct SUpdateVersion {
    int nMajor = 0;
    int nMinor = 0;
    int nBuild = 0;
    int nLanguage = 0;
    int nType = 0;
};

// A notice of the update document: its text and the address of its page.
struct SUpdateNotice {
    bool bFound = false;
    QString strText;
    QString strUrl;
};

// The installation type this program reports to the update service.
inline constexpr int kUpdateInstallationType = 1;
// Registry value of the earliest time of the next check (seconds since 1970, 4 bytes).
inline constexpr char16_t kCheckUpdateTimeValue[] = u"nCheckUpdateTime";

// Reads the update document (root "qp" with "upgrade" and "update" elements): the first
// upgrade to a newer major or minor version, else the first update of this version with a
// newer build, each for this language and installation type. A document that cannot be
// read gives no notice.
SUpdateNotice FindUpdateNotice(const QByteArray& document, const SUpdateVersion& version);

// The next check time after an attempt at now: midnight UTC seven days after now's day,
// kept to 32 bits.
qint32 NextUpdateCheckTime(qint64 nNow);

// The weekly check for a newer version (the frame's message 1141). Reads the stored next
// check time in the user's settings key, fetches the update document over HTTP(S), shows
// the notice found with a link to its page, and stores the next check time.
class CUpdateCheck
{
public:
    enum EOutcome {
        NoSettingsKey, // the settings key does not exist: nothing read or written
        NotDue,        // the stored time lies ahead: nothing done
        FirstTime,     // no stored time yet: only the next time was written
        Unreadable,    // the document could not be fetched or read
        NoNotice,      // the document holds nothing for this version
        Shown,         // a notice was shown
    };

    // The program's own version, the service address of string 26551, the clock.
    CUpdateCheck();

    EOutcome Run();

    QString m_strUrl;
    SUpdateVersion m_version;
    CRestLimits m_limits;
    std::function<qint64()> m_now;
};

// The frame's handler: runs the check.
void OnCheckUpdate(CMainFrame* pFrame);

// Fetches a document over HTTP(S) within the limits: no redirect is followed and an answer
// that is not 200 or too large counts as a failure (empty result, bOk false).
QByteArray FetchUpdateDocument(const QString& strUrl, const CRestLimits& limits, bool& bOk);
