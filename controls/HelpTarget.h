#pragma once

#include <QString>

#include <functional>

class QUrl;

// The help of the dialogs, the property sheets and the main window. A help string id names a
// text of the resource module that the desktop opens (a web address or a file); -1 means the
// window has no help. Where the id has no text the user is told plainly that the topic has no
// page of its own and where the program's help is; where the desktop cannot open a target
// (no web browser or viewer), the user is told that and where the help is.
class CHelpTarget
{
public:
    // The program's help address in the resource module.
    static constexpr int kHelpAddressId = 24795;
    // "No help page for this topic", with the help address; an information.
    static constexpr int kNoPageMessage = 26631;
    // "The help could not be opened", with the target.
    static constexpr int kNotOpenedMessage = 26632;

    // Opens the target of the help string id; -1 does nothing.
    static void Open(int nHelpId);
    // Hands a target to the desktop; when nothing opens it, tells the user where the help
    // is. True when it opened.
    static bool OpenTarget(const QString& strTarget);
    // Tells the user that the target could not be opened and where it is.
    static void ReportNotOpened(const QString& strTarget);

    // The desktop's open, replaceable by tests (a machine without a browser).
    static std::function<bool(const QUrl&)>& DesktopOpen();
};
