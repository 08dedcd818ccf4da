#pragma once

// The source of the program's resource pool (g_reference): a pool file or the pool of an
// integration-server client, chosen at start and switched by the frame's pool commands.
// Each answers true on success; failures are told to the user by message boxes.
#include <QString>

class CMainFrame;

// The start step: the configured server client's pool, else the pool file (asking to pick
// another file while it fails to load or is newer than this program, and to convert an
// older one). False stops the start.
bool LoadResourcePoolAtStart();
// The open dialog for another pool file, tested in a pool of its own before it is used.
bool SelectResourcePoolFile();
// Makes the pool file the program's pool and forgets the server client.
bool UseResourcePoolFile(const QString& strPath);
// A new pool file from the empty-pool template (raw resource XML 22595), then used.
bool NewResourcePoolFile();
// Login and client choice, then that client's pool.
bool SelectServerResourcePool();
bool SwitchToServerResourcePool();
// The server pool replaced by the content of a chosen pool file.
bool UploadResourcePoolFile();
// The pool in use written to a chosen file; the pool keeps its own file.
bool SaveResourcePoolFileAs();
// The source type of the frame's document (0 file, 6 server); false without frame or
// document.
bool SetDocumentSourceType(int nType);
// The program-wide portfolio loaded again (the frame's hook): with bLoad always, else only
// when a project file changed since it was loaded. From the portfolio file while the pool
// comes from a file.
void ReloadGlobalPortfolioOfFrame(CMainFrame* pFrame, bool bLoad);
