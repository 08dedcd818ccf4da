#pragma once

// What the document's pool commands ask of the window side: the pool comparison dialog
// (CCompareDialog) and the normalisation wizard (CNormalizeSheet), each run modally over the
// working copy of the program's pool and the difference lists of the ten kinds (resource
// kinds 0-8 and the calendars). The dialogs module registers them; tests register a
// recording implementation. While none is registered, a message says so and the dialogs
// count as cancelled.
#include "BaseCalss/pool/ListDiffId.h"

#include <QString>
#include <QStringList>

class CPack;
class CResourceReference;

class IPoolConnectDialogs
{
public:
    // Actions of the comparison dialog.
    static constexpr int nActionConnect = 0;   // connect as the project is
    static constexpr int nActionMapByCode = 1; // references of kinds 0-5 follow the codes
    static constexpr int nActionNormalize = 2; // the normalisation wizard runs

    virtual ~IPoolConnectDialogs() = default;
    // True on OK, with the chosen action.
    virtual bool RunCompareDialog(CResourceReference& pool, CPack* pMainPack, CListDiffId (&arrLists)[10],
                                  int& nAction) = 0;
    // True on OK; the wizard changes pool and project as the user chose. listReplaced gets
    // one line for each project record that a record of the pool now stands for.
    virtual bool RunNormalizeSheet(CResourceReference& pool, CPack* pMainPack, CListDiffId (&arrLists)[10],
                                   QStringList& listReplaced) = 0;
};

// The registered dialogs (never null: the dialog-less stand-in while none is registered).
IPoolConnectDialogs& GetPoolConnectDialogs();
// Registers pDialogs (not owned; nullptr for the stand-in); returns the previous one.
IPoolConnectDialogs* SetPoolConnectDialogs(IPoolConnectDialogs* pDialogs);

// The program's pool lock file and its server lock given back, whichever is held.
void ReleaseResourcePoolLocks();

// Where the command that connects the project to the program's pool stands, as the ribbon
// names it ("Build > Resource Pool > Program Pool"), for the messages that send the user
// there.
QString ProgramPoolCommandText();
