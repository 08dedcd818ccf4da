#pragma once

// The main view's auto-save: message WM_APP+1 of the frame's auto-save timer writes the
// backup of the document (CAutoSaveBackup), replacing its previous one, never inside an
// open command bracket; a failed write is logged and shown in the status bar. After a
// document was loaded from a backup, the view's initial update gives it the path of the
// project file the backup belongs to.
#include <QtGlobal>

class CKalmoroView;

class CKalmoroViewAutoSave
{
public:
    static constexpr unsigned nIdsAutoSaveFailed = 25974;

    // The handler of WM_APP+1; answers TRUE.
    static qintptr OnAutoSave(CKalmoroView* pView);
    // A document just loaded from a backup takes the backup's project path (none for a
    // project never saved) and counts as modified; false for any other document.
    static bool TakeRecoveredPath(CKalmoroView* pView);
};
