#include "controls/HelpTarget.h"

#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void CHelpTarget::Open(int nHelpId)
{
    if (nHelpId == -1)
        return;
    const QString strTarget = nHelpId > 0 ? LoadResourceString(unsigned(nHelpId)) : QString();
    if (strTarget.isEmpty()) {
        // A topic without a page of its own is no error of the user's: no internal id.
        VelmMessageBoxId(kNoPageMessage, MB_ICONINFORMATION, LoadResourceString(kHelpAddressId));
        return;
    }
    OpenTarget(strTarget);
}

bool CHelpTarget::OpenTarget(const QString& strTarget)
{
    const QUrl url = QFileInfo::exists(strTarget) ? QUrl::fromLocalFile(strTarget) : QUrl::fromUserInput(strTarget);
    const std::function<bool(const QUrl&)>& fnOpen = DesktopOpen();
    if (url.isValid() && fnOpen && fnOpen(url))
        return true;
    ReportNotOpened(strTarget);
    return false;
}

void CHelpTarget::ReportNotOpened(const QString& strTarget)
{
    VelmMessageBoxId(kNotOpenedMessage, MB_ICONEXCLAMATION, strTarget);
}

std::function<bool(const QUrl&)>& CHelpTarget::DesktopOpen()
{
    static std::function<bool(const QUrl&)> fnOpen = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return fnOpen;
}
