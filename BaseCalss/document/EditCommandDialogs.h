#pragma once

// The dialogs the editing-mode commands of the document ask, as the document sees them:
// the pack search (CSearchShapeDialog), the naming of a new saved view
// (CCustomControlDialog), the naming of a saved view while one is shown
// (CCustomControlExtDialog) and the list of saved views (CCustomControlManageDialog). Each
// is modal and answers true when the user confirmed. The window side registers its
// implementation (SetEditCommandDialogs); tests register a recording one. Without one the
// commands take every dialog as cancelled.
#include <QList>
#include <QString>
#include <QtGlobal>

class CArrFavorit;
class CFavorit;
class CPack;
class CTask;

class CEditCommandDialogs
{
public:
    // Choices of the naming dialog while a saved view is shown.
    static constexpr int nChoiceReplace = 0;
    static constexpr int nChoiceNew = 1;

    virtual ~CEditCommandDialogs() = default;

    // The search over the packs under the title of string nTitleId; on OK the chosen pack's
    // id.
    virtual bool SearchPack(unsigned nTitleId, const QList<CPack*>& listPacks, qint64& nChosenId) = 0;
    // The same over tasks; on OK the chosen task's id (-1 when no row was chosen).
    virtual bool SearchTask(unsigned nTitleId, const QList<CTask*>& listTasks, qint64& nChosenId) = 0;
    // A new saved view: strName comes in as the proposed name and goes out as entered.
    virtual bool NameFavorit(QString& strName) = 0;
    // While the saved view strShownName is shown: on OK the choice (nChoiceReplace,
    // nChoiceNew or another value for neither) and the name entered.
    virtual bool NameFavoritExt(const QString& strShownName, int& nChoice, QString& strName) = 0;
    // Edits the copies of the saved views in place. pCurrent comes in as the copy of the
    // saved view shown (null for none) and goes out as that copy in the edited list (null
    // when it was removed); removed copies are deleted by the dialog.
    virtual bool ManageFavorits(CArrFavorit& arrCopy, const CFavorit*& pCurrent) = 0;
};

CEditCommandDialogs* GetEditCommandDialogs();
// Registers the dialogs; returns the ones registered before.
CEditCommandDialogs* SetEditCommandDialogs(CEditCommandDialogs* pDialogs);
