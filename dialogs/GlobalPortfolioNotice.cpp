#include "dialogs/GlobalPortfolioNotice.h"

#include "BaseCalss/document/GlobalPortfolio.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"

#include <QStringList>

namespace
{
// At most this many entries are named; the box says how many more there are.
constexpr qsizetype nMaxNamed = 12;
constexpr int nIdsMoreEntries = 26572;
} // namespace

bool CGlobalPortfolioNotice::AcceptChoice(const QString& strPath)
{
    const CGlobalPortfolio::SFileReport report = CGlobalPortfolio::ReportFile(strPath);
    if (!report.bRead || report.bList)
        return true;
    VelmMessageBoxId(nIdsNotPortfolio, MB_OK | MB_ICONWARNING, strPath);
    return false;
}

void CGlobalPortfolioNotice::ReportLoad()
{
    const QString& strPath = g_globalPortfolio.strFile;
    if (g_reference.m_nClientId != -1 || strPath.isEmpty())
        return;
    const CGlobalPortfolio::SFileReport report = CGlobalPortfolio::ReportFile(strPath);
    if (!report.bRead) {
        VelmMessageBoxId(nIdsNotRead, MB_OK | MB_ICONWARNING, strPath);
        return;
    }
    if (!report.bList) {
        VelmMessageBoxId(nIdsNotPortfolio, MB_OK | MB_ICONWARNING, strPath);
        return;
    }
    QStringList lines;
    for (const QString& strEntry : report.listSkipped)
        lines.append(FormatResourceString(nIdsEntryMissing, strEntry));
    for (const QString& strEntry : report.listNotLoaded)
        lines.append(FormatResourceString(nIdsEntryUnreadable, strEntry));
    if (lines.isEmpty()) {
        if (report.nLoaded == 0)
            VelmMessageBoxId(nIdsNothingListed, MB_OK | MB_ICONWARNING, strPath);
        return;
    }
    const qsizetype nAll = lines.size();
    if (nAll > nMaxNamed) {
        lines = lines.mid(0, nMaxNamed);
        lines.append(FormatResourceString(nIdsMoreEntries, int(nAll - nMaxNamed)));
    }
    VelmMessageBoxId(nIdsNotLoaded, MB_OK | MB_ICONWARNING, strPath, lines.join(u'\n'));
}
