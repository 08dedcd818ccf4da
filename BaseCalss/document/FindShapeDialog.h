#pragma once

// The find dialog as the find command sees it: modal, with a prompt string and the
// candidate tasks and packs; on OK the id of the chosen element (-1 when none). The window
// side registers its dialog (SetFindShapeDialog), which filters its rows through
// CFindShapeController; tests register one that answers. Without one find is cancelled.
#include <QList>
#include <QtGlobal>

class CPack;
class CTask;

class CFindShapeDialog
{
public:
    virtual ~CFindShapeDialog() = default;
    virtual bool Find(unsigned nPromptId, const QList<CTask*>& listTasks, const QList<CPack*>& listPacks,
                      qint64& nChosenId) = 0;
};

CFindShapeDialog* GetFindShapeDialog();
// Registers the dialog; returns the one registered before.
CFindShapeDialog* SetFindShapeDialog(CFindShapeDialog* pDialog);
