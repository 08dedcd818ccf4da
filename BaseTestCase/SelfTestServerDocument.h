#pragma once

// The server documents of the suites that run on the integration server's test data: the
// id of a project or portfolio of the current client (g_nClientId) found by its name, the
// reference that opens it, and the open itself, into this window while the document is empty,
// else handed to a new instance as the program's open commands do. User-interface thread.
#include <QString>

class CKalmoroAppCommands;

namespace SelfTestServerDocument
{
// The application's command target, reached through the main frame; null without a frame
// (a process without the program's window).
CKalmoroAppCommands* GetAppCommands();
// Whether the running program's document may be replaced in this window; false without one.
bool IsCurrentDocumentEmpty();
// The id of the first project named strName among the folders the current client may read
// with "ProjectRead"; -1 when there is none (or the server could not be asked).
int FindProjectId(const QString& strName);
// The id of the first portfolio named strName of the current client; -1 when none.
int FindPortfolioId(const QString& strName);
// Why no document of that kind and name could be found, for a failure message.
QString DescribeMissing(const char16_t* pszKind, const QString& strName);
// Opens the reference here while the document is empty, else in a new instance; false
// without the program's window.
bool OpenHereOrNew(const QString& strReference);
} // namespace SelfTestServerDocument
