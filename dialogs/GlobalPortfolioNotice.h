#pragma once

// What the panel's portfolio buttons tell the user about a file portfolio: a chosen file that
// is no portfolio file is refused with the reason, and after a load the listed entries that
// did not load are named with theirs (a line naming nothing, a file that is no readable
// project), as is a file that cannot be read or lists nothing. A server portfolio and a pool
// from the server are not checked here.
#include <QString>

class CGlobalPortfolioNotice
{
public:
    static constexpr int nIdsNotPortfolio = 26566;
    static constexpr int nIdsNotRead = 26567;
    static constexpr int nIdsNothingListed = 26568;
    static constexpr int nIdsNotLoaded = 26569;
    static constexpr int nIdsEntryMissing = 26570;
    static constexpr int nIdsEntryUnreadable = 26571;

    // Whether the chosen file may become the global portfolio; when not, the user is told.
    static bool AcceptChoice(const QString& strPath);
    // Tells what of the global portfolio file did not load (nothing when all did).
    static void ReportLoad();
};
