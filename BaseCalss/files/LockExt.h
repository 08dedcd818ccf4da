#pragma once

#include "foundation/Lock.h"

#include <QString>

// The lock record of a document: at most one lock file (the CLock part) and the record of
// the server-side lock taken for the same document, either of one server project, of the
// projects of a server portfolio, or of a client's resource pool. The callers take the
// server locks themselves (through the server client), fill the record and store the
// server's answer in the flags; the record gives back what it holds when it is unlocked
// or destroyed. The callers never set both flags.
class CLockExt : public CLock
{
public:
    CLockExt();
    // Gives back the server lock, then the lock file.
    ~CLockExt() override;

    // Gives back the server lock the record holds (the pool's first, else the projects')
    // and clears both flags, whatever the server answers. Ids and list stay. The lock file
    // is given back by CLock::Unlock.
    void Unlock();
    // Gives back one project of a portfolio lock and takes it out of m_strProjectIds.
    void UnlockProject(int nProjectId);

    QString m_strProjectIds;    // server projects locked together, decimal ids separated by single blanks
    int m_nClientId = -1;       // the server client whose project or pool is locked
    int m_nProjectId = -1;      // the server project locked alone
    int m_bReferenceLocked = 0; // the client's resource pool lock is held
    int m_bProjectLocked = 0;   // the project lock, or that of all projects of m_strProjectIds, is held
};
