#pragma once

// The dialogs the document commands on tasks, baselines and shared resources ask, as the
// document sees them: the split dialog (CSplitDialog), the baseline dialog
// (CSelectPlanDialog) and the task multi-selection (CSelectTaskDialog). Each is modal and
// answers true when the user confirmed. The window side registers its implementation
// (SetDocumentCommandDialogs); tests register one that answers. Without one every dialog
// counts as cancelled.
#include <QList>
#include <QString>
#include <QtGlobal>

class CPack;
class CTask;

class CDocumentCommandDialogs
{
public:
    // Templates of the baseline dialog: add (enter a name), select and delete (choose one).
    static constexpr unsigned nTemplateAddPlan = 20011;
    static constexpr unsigned nTemplateSelectPlan = 20099;
    static constexpr unsigned nTemplateDeletePlan = 20030;

    virtual ~CDocumentCommandDialogs() = default;

    // The split dialog for the task: on OK the shares of the parts in order (each above 0,
    // summing to at most 1). Its check boxes write Connect.SplitDialog and
    // SubItem.SplitDialog of the program settings.
    virtual bool SplitTask(const CTask& task, QList<double>& listParts) = 0;
    // The baseline dialog of the template and help id for the main pack. Adding: strName
    // comes in as the proposed name and goes out as entered. Selecting and deleting: on OK
    // nPlanId is the chosen baseline's id.
    virtual bool SelectPlan(unsigned nTemplateId, unsigned nHelpId, const CPack& mainPack, QString& strName,
                            qint64& nPlanId) = 0;
    // The task selection under the caption: the candidates with tick boxes, those named in
    // the ";"-separated number list ticked at first; on OK the ticked tasks.
    virtual bool SelectTasks(const QString& strCaption, const QList<CTask*>& listCandidates,
                             const QString& strPreselect, QList<CTask*>& listTicked) = 0;
};

CDocumentCommandDialogs* GetDocumentCommandDialogs();
// Registers the dialogs; returns the ones registered before.
CDocumentCommandDialogs* SetDocumentCommandDialogs(CDocumentCommandDialogs* pDialogs);
