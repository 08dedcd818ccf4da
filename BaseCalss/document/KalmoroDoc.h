#pragma once

// The one document of the process: it owns the shared state CBase (m_pBase), the lock
// record of the open project, the maps that tie the projects of a portfolio to their files,
// server ids, baselines, digests and lock records, the server's link and document lists and
// the hint lines of MCP tool calls. Every change of the project runs through the command
// bracket (BeginCommand / EndCommand), which gives it one undo step and runs the refreshes
// its command kind needs. The document holds no window: it reaches its view, the properties
// panel, the main frame and a running MCP call through the small interfaces of this folder.
// User-interface thread only.
#include "BaseCalss/config/StringListExt.h"
#include "BaseCalss/document/ArrayLink.h"
#include "BaseCalss/files/MapLock.h"
#include "BaseCalss/model/ArrayDBDocument.h"
#include "foundation/XmlDocument.h"
#include "platform/MapPlus.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class CBase;
class CDocumentView;
class CLockExt;
class CPack;
class CShape;
class CTask;

using CMapFixTime = CMapPlus<qint64, qint64>;
using CMapFileName = CMapPlus<qint64, QString>;
using CMapPlanId = CMapPlus<qint64, qint64>;
using CMapProjectId = CMapPlus<qint64, qint32>;
using CMapPortfolioId = CMapPlus<qint64, qint32>;
using CMapProjectMD5 = CMapPlus<qint64, QString>;
using CMapVersionId = CMapPlus<qint32, qint32>;

// A fixed task that moved during a command: the task and its start when the command began.
struct CConflictFixTimeTask {
    CTask* m_pTask = nullptr;
    qint64 m_timeStart = 0;
};
using CConflictFixTimeTasks = QList<CConflictFixTimeTask>;

// An employee assignment removed when a loaded project was fitted to the pool in use.
struct SConflictRecord {
    CTask* pTask = nullptr;
    int nKind = 0;
    int nId = 0;
};

class CKalmoroDoc
{
public:
    // String and message ids of the document.
    static constexpr unsigned nIdsOwnerFormat = 23850;
    static constexpr unsigned nIdsPortfolioRefused = 25863;
    static constexpr unsigned nIdsPortfolioCombined = 31610;
    static constexpr unsigned nIdsPortfolio = 31611;
    static constexpr unsigned nIdsMoveInPackTitle = 25500;
    static constexpr unsigned nIdsMoveOutRefused = 25866;
    static constexpr unsigned nIdsWorkDateConflict = 26575;
    static constexpr unsigned nIdsReadOnlyChanged = 26576;
    static constexpr unsigned nIdsFixTimeQuestion = 26596;
    static constexpr unsigned nIdsFixTimeInfo = 26597;
    static constexpr unsigned nIdsConflictCount = 26598;
    static constexpr unsigned nIdsServerTemplate = 26200;
    static constexpr unsigned nIdsPackTooDeep = 27140;
    static constexpr unsigned nRtfHeaderFooter = 22540;
    static constexpr int nTitleNameLength = 33;
    static constexpr qint64 nNewProjectSeconds = 1814400; // 21 days

    CKalmoroDoc();
    virtual ~CKalmoroDoc();
    CKalmoroDoc(const CKalmoroDoc&) = delete;
    CKalmoroDoc& operator=(const CKalmoroDoc&) = delete;

    // --- framework document: title, path, modified flag, view ---
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& strTitle) { m_strTitle = strTitle; }
    const QString& GetPathName() const { return m_strPathName; }
    // By m_typeSource: 0 a file path (into the recent-file list when asked and it ends in
    // kpj or kpp); 6 and 7 a server document reference whose name becomes the title (kind 6
    // into the recent-file list when asked); any other kind stores no path. Then UpdateTitle.
    void SetPathName(const QString& strPath, bool bAddToMRU = true);
    void SetModifiedFlag(bool bModified = true);
    bool IsModified() const;
    // The first (only) view; null while none is attached.
    CDocumentView* GetFirstView() const { return m_pView; }
    void SetFirstView(CDocumentView* pView) { m_pView = pView; }

    // --- services of the document ---
    void UpdateTitle();
    // The server project id of a project pack of a portfolio, else m_nProjectId; -1 for none.
    int GetProjectId(qint64 nPackId) const;
    // The text of the id (formatted with the argument when given) as a message box, or during
    // an MCP tool call as a hint line (shown as well only when the call publishes its boxes;
    // otherwise the answer is IDOK).
    qint64 McpMessageBox(unsigned nTextId, quint32 nFlags, const QString* pstrArgument = nullptr);
    // The same for a text already formatted.
    qint64 McpMessageBoxText(const QString& strText, quint32 nFlags);
    // Whether a step may nest packs down to nDepth (CPack::nMaxDepth); when not, the reason
    // as a message box (a hint line during an MCP call). Asked before the step changes anything.
    bool AcceptsPackDepth(int nDepth);
    // Shows the shape in the properties panel through the view (1047 pack, 1050 task).
    void EditShapeById(qint64 nId);
    bool UpdateReadOnly();
    bool UpdateMD5();
    bool IsProjectLock(qint64 nPackId) const;
    bool SaveOpenItems();
    bool LoadOpenItems();

    // --- command bracket ---
    // Opens the bracket of a command kind; false when refused (the caller then changes
    // nothing and does not call EndCommand). Brackets never nest: a call while one is open is
    // refused; work that arrives during a bracket goes through RunWhenIdle.
    bool BeginCommand(int nKind);
    // Closes it; false when the project was rolled back to its state before BeginCommand. A
    // bracket that ends as failed or rolled back leaves the change mark as it was at
    // BeginCommand, also when no undo step could be restored.
    bool EndCommand(int nKind, bool bFailed);
    // Closes the bracket of a command that changed nothing (refused, or moved back): its undo
    // step is taken back unread, the redo list and the change mark stay as they were, and
    // only the view refreshes of the kind run.
    void EndCommandUnchanged(int nKind);
    bool IsCommandOpen() const { return m_bCommandOpen; }
    // Runs the work now when no bracket is open, else queues it to run (in arrival order)
    // once the open bracket has ended.
    void RunWhenIdle(std::function<void()> work);
    // Empty operation of the report-print commands.
    void ReportPrint();
    // Starts of the fixed tasks of the main pack, recorded when a fixed-task bracket opens.
    void UpdateMapFixTime();
    // Fixed tasks that moved since UpdateMapFixTime (not the panel's task, not selected ones).
    void GetConflictFixTimeTasks(CConflictFixTimeTasks& list) const;
    void NormalizeScroll();

    // --- pool change (KalmoroDocPoolChange.cpp) ---
    // After the pool in use changed: inside one bracket the project drops its references to
    // calendars and records the pool no longer has and the employee assignments outside the
    // employees' work dates, takes the pool's first calendar when it has none, follows the
    // pool's calendar step, is scheduled forward and its view filters follow the used
    // resources; then the undo and redo history is emptied. False when the bracket was
    // refused or rolled back.
    bool ApplyResourcePoolChange();

    // --- update operations ---
    void UpdateTime();
    void UpdateCriticalPath();
    // UpdateCriticalPath and the reserve pass of UpdateTime as one walk (see
    // BuildCriticalPathAndReserveTime); UpdateTimeFused then ends UpdateTime. The same results
    // as the two calls, when CanFuseFloatPasses allows it for the command kind.
    void UpdateCriticalPathAndTime();
    void UpdateTimeFused();
    bool CanFuseFloatPasses(int nKind) const;
    // Off: the bracket runs the critical path and the reserve pass one after the other.
    bool m_bFuseFloatPasses = true;
    void UpdateResourceInfos(bool bBuild);
    void UpdateDBSerial();
    bool UpdateDocument(bool bRebuild, bool bModified, int nKind);
    bool RestoryMainPlan();
    void RebuildTime();
    void UpdateDialogFocus();
    void UpdateStatusBar();

    // --- element dialogs and change prompts ---
    void DialogPack(CPack* pPack);
    void DialogTask(CTask* pTask);
    void DialogInfo(int nType);
    void DialogSerial(class CSerial* pSerial);
    void DialogIncompatibl(class CIncompatibl* pIncompatibl);
    void DialogUseResource(int nResourceKind, int nValue);
    // nValue != 0: pFirst is unused and nResourceKind names the kind; nValue 0: the tasks of
    // the pack pPack.
    void DialogUseTasks(int nResourceKind, int nValue, CPack* pPack = nullptr);
    // 0 nothing to apply, 1 applied, 2 discarded, 3 a page refused its input.
    unsigned PromptSaveChange();
    void SaveChange();
    void DialogReview();
    // Sends the feedback form; true when the site answered 200 or 301-303.
    bool SendFeedback(const QString& strName, const QString& strEmail, const QString& strNotes);
    // The form's body (fields percent-encoded as URI data) for the site address.
    static QString BuildFeedbackBody(const QString& strSite, const QString& strName, const QString& strEmail,
                                     const QString& strNotes);
    // The maker's web site: the form goes to "submit.php" below it.
    static QString s_strFeedbackSite;

    // --- server links and documents (the server client fills the lists) ---
    bool AddDBLinks(bool bReport);
    bool AddDBDocuments();
    CPack* GetPackByProjectId(int nProjectId) const;

    // The pack of a portfolio pack id: the main pack when its id matches, else the first match
    // in the subtrees of the main pack's subprojects; null when none.
    CPack* FindProjectPack(qint64 nPackId) const;
    // The project pack whose status date the passes start from (see the definition).
    CPack* GetProjectPack() const;
    // The active filter takes up the resources the main pack uses.
    void MergeUsedResourcesIntoFilter();

    // --- project XML (KalmoroDocXml.cpp) ---
    // Writes the main pack as project XML (encoding XML.strEncoding, the stylesheet
    // instruction, root "kalmoro" version 13) through a temporary file; clears the modified
    // flag. Errors are shown ("Save Error:") and answer false.
    bool SaveXML(const QString& strPath);
    // Reads a project XML file into a new main pack, which replaces the open one only when
    // the whole file was read; then the status-date line, source kind 2 and a forward pass.
    // A parse error ("Load Error:" with the line), another root element (message 25675) or
    // a failure while reading leaves the open project as it was and answers false.
    bool LoadXML(const QString& strPath);
    // A text file read by the kind the caller set in g_nSourceHandOver: 4 GAEB 2000 or
    // GAEB 90 into the main pack (source kind 4). An unreadable file shows the system's
    // message, an unrecognised one message 25675; both give false.
    bool LoadTXT(const QString& strPath);
    // The upload form of the pack for the integration server (UTF-8, standalone, no schema
    // reference; the root's times from the project pack). Raises CXmlError.
    CXmlDocument BuildSisProjectXml(CPack* pPack, qint64 nTimeSheetWindow, const QString& strStylesheet = QString());
    // The upload form of the main pack written to the path; false with the "Save Error:"
    // text in *pstrError (when given). Shows nothing, leaves the modified flag.
    bool SaveSisXML(const QString& strPath, QString* pstrError = nullptr);

    // --- undo and redo (KalmoroDocUndo.cpp) ---
    // Restore the newest undo (redo) step in the bracket of kind 23255 (23252); nothing when
    // the list is empty or the bracket is refused. The view switches to the restored view.
    void OnEditUndo();
    void OnEditRedo();

    // --- scheduling and structure commands (KalmoroDocSchedule.cpp) ---
    // Each opens its own bracket and does nothing when it is refused.
    // Splits the selected task at the time and reschedules the main pack.
    void TaskSplit(qint64 time);
    // Takes the task out of its incompatibility group; a group left with one task goes.
    void IncompatiblDetachTask(CTask* pTask);
    // Reschedule only the predecessor chain (backward) or successor chain (forward).
    void BuildLeftChain(CTask* pTask);
    void BuildRightChain(CTask* pTask);
    // Fits the pack's start and finish to its tasks; runs inside the caller's bracket.
    void KeepTimeFromTasks(CPack* pPack);
    void BuildKeepTime(CPack* pPack);
    void BuildLeftTime(CPack* pPack);
    void BuildRightTime(CPack* pPack);
    void BuildControlTime(CPack* pPack);
    void BuildTaskPercent(CPack* pPack);
    void BuildFinishTime(CPack* pPack);
    // Chains the chosen tasks in outline order with links of the current link type, or
    // (type 5) makes them one incompatibility group; then a forward pass.
    void BuildConnects(const QList<CShape*>& listShapes);
    // Resets the chosen parts of the view filter.
    void ResourceFilterDelete(bool bTime, bool bResource, bool bPack, bool bCompleted, bool bText);

    // Resource levelling of the pack's tasks (bracket 23250) with a progress bar: the
    // employees (else teams, else employee roles) and machine roles the tasks use, levelled
    // one after another. A refused extension of the project closes the bracket as failed,
    // so the project is rolled back.
    void BuildOptimization(CPack* pPack);

    // --- arrangement commands (KalmoroDocArrange.cpp) ---
    // Move the one selected shape (with its sub-item tasks) before its preceding or after
    // its following sibling; nothing, and no bracket, when it is already first or last.
    void OnStartShapeMoveWBSCodeUp();
    void OnStartShapeMoveWBSCodeDown();
    // The assistant sheet on a session for the pack in the mode 0-5 (bracket 23203 + mode); a
    // finished sheet runs the session and a forward pass, a cancelled one is rolled back.
    void BuildAssistant(CPack* pPack, int nMode);
    // The position breakdown sheet for the pack (bracket 23275): when finished, the pack's
    // tasks are split by the entered shares into one subpack per position and rescheduled;
    // a cancelled sheet is rolled back.
    void BuildPosition(CPack* pPack);
    // The position breakdown of the pack the views show.
    void OnBuildPosition();
    // The assistant commands on the pack the views show, modes 0-5 in this order.
    void OnBuildAssistantAddEmployee();
    void OnBuildAssistantRemoveEmployee();
    void OnBuildAssistantAddMachine();
    void OnBuildAssistantRemoveMachine();
    void OnBuildAssistantKeepEmployeeRole();
    void OnBuildAssistantKeepMachineRole();

    // --- network layout, renumbering and WBS arrangement (KalmoroDocArrangeShape.cpp,
    // KalmoroDocArrange.cpp) ---
    // Clears the network positions of the main pack's tree and lays out the pack the views
    // show for the effective view type (the bracket runs it for the network views).
    void ArrangeShape();
    // New WBS codes in the mode (0 network, 1 start, 2 id, 3 code, 4 name) for the children
    // of the main pack, then of every pack below it; ids stay. Inside the caller's bracket.
    void ArrangeWBS(int nMode);
    // Renumbering (bracket 23201): WBS codes 1..n in the present order in every pack; outside
    // a portfolio also new ids in network order and the main pack's lists sorted by them.
    void OnBuildArrangeNumber();
    // The WBS arrangements, each one bracket of its own kind: network order (23256), start
    // (23258), id (23257), code (23279), name (23280).
    void OnBuildWBSArrangeNet();
    void OnBuildWBSArrangeTime();
    void OnBuildWBSArrangeNumber();
    void OnBuildWBSArrangeCode();
    void OnBuildWBSArrangeName();

    // --- editing-mode commands (KalmoroDocEdit.cpp) ---
    // The properties panel shows the project, or in the variance views (3, 16, 17) the
    // comparison with the selected baseline.
    void OnStartProject();
    // Insertion commands: the view inserts a shape of the kind at the status date after the
    // last row (new task, task or subproject from a project file or the server).
    void OnStartNewTask();
    void OnStartFileTask();
    void OnStartDBTask();
    void OnStartFilePack();
    void OnStartDBPack();
    // A new subproject, or, when shapes other than one pack are selected, a new subproject
    // around the selection.
    void OnStartNewPack();
    void OnStartShapeMoveInNewPack();
    // Links the selected shapes, or lets the user draw a link.
    void OnStartNewConnect();
    // Moves the selection into a subproject the user picks, or one level up.
    void OnStartShapeMoveInPack();
    void OnStartShapeMoveOutPack();
    // The time-scaled panes scroll to the status date, today, the project start or finish.
    void OnStartShowControlTime();
    void OnStartShowNow();
    void OnStartShowStart();
    void OnStartShowFinish();
    void OnDialogInfo();
    // Saved views: store the view shown, edit the list.
    void OnFavoritCreate();
    void OnFavoritManage();
    // With exactly one task selected: the panel's working copy of the task takes the
    // completion (clamped to 0-1) and the view applies it.
    void SetTaskPercent(double dPercent);

    // --- progress and split (KalmoroDocProgress.cpp) ---
    static constexpr unsigned nIdTaskPercentFirst = 11257;
    static constexpr unsigned nIdTaskPercentLast = 11269;
    static constexpr unsigned nIdTaskSplitTimeFirst = 13000;
    static constexpr unsigned nIdTaskSplitConflictFirst = 13100;
    static constexpr int nMaxTaskSplitEntries = 99;
    // The completion of a command 11257-11269; -1 for any other id.
    static double GetTaskPercentOfCommand(unsigned nId);
    // The one selected shape when it is a task, else null.
    CTask* GetSingleSelectedTask() const;
    // The task's completion at the status date: 0 from its start on, 1 up to its finish.
    double GetShareAtStatusDate(const CTask& task) const;
    void OnTaskPercent(unsigned nId);
    void OnTaskPercentControlTime();
    // The split dialog, then SplitTaskByShares.
    void OnTaskSplit();
    void OnTaskSplitPercent();
    // At split point nId - 13000 of the selected task.
    void OnTaskSplitTime(unsigned nId);
    // Splits the task into parts of the shares (bracket 23254): the last share goes to a
    // new task and the rest is normalised, until one share is left; then a forward pass.
    // Fewer than two shares, or one outside (0, 1], changes nothing.
    bool SplitTaskByShares(CTask* pTask, QList<double> listParts);

    // --- link and incompatibility commands (KalmoroDocLinkCmd.cpp) ---
    // Deletes every incoming (outgoing) link of the selected task (bracket 23286).
    bool TaskSerialDeleteAll(bool bIncoming);
    // The panel's task leaves its incompatibility group.
    void OnTaskDetachIncompatibl();

    // --- commands on the pack under the mouse (KalmoroDocSubproject.cpp) ---
    // Slot of CBase::m_nInteractionMore holding the id of the pack the press hit.
    static constexpr int nHitSlotPack = 0;
    static constexpr int nExpandNextLevel = 0;
    static constexpr int nExpandAll = -1;
    // The pack the context menu opened on; null when none or gone.
    CPack* GetHitPack() const;
    // The project a pack belongs to: its parent's project unless the parent is a portfolio
    // or combined-project root, else the pack itself.
    static CPack* GetProjectOfPack(CPack* pPack);
    // Opens levels of the pack (bracket 23271): nLevel 1-3, nExpandNextLevel or nExpandAll.
    bool SubprojectExpand(CPack* pPack, int nLevel);
    // Closes one level of the pack, or all (bracket 23273); when nothing below closed, the
    // pack itself closes with everything below it.
    bool SubprojectCollapse(CPack* pPack, bool bAll);
    // The file the pack was inserted from; empty when none is recorded.
    QString GetSubprojectFile(const CPack* pPack) const;

    // --- outline commands (KalmoroDocOutline.cpp) ---
    static constexpr int nOutlineNone = 0;
    static constexpr int nOutlineTasks = 1;
    static constexpr int nOutlineResources = 2;
    static constexpr int nMsgOutlineRefresh = 1102;
    static constexpr int nMsgHasCollapsedRow = 1128;
    static constexpr int nMsgHasExpandedRow = 1129;
    static constexpr int nMsgDeleteSelection = 1034;
    static int GetOutlineGroup(int nViewType);
    // The pack the views are restricted to (the main pack when none is set).
    CPack* GetFilterPack() const;
    // Commands 10540-10546 in the current view; false for other ids or a refused bracket.
    bool OnStartOutline(unsigned nId);
    bool CanExpandOutline() const;
    bool CanCollapseOutline() const;
    // Posts the deletion of the selection to the view.
    void OnStartDelete();
    // Enable rules of moving the selection into a pack (bOut false) or one level up, and of
    // moving the one selected shape up or down in WBS order.
    bool CanMoveInOrOutOfPack(bool bOut) const;
    bool CanMoveWbsCode(bool bDown) const;

    // --- baselines (KalmoroDocBaseline.cpp) ---
    // "name (dd.mm.yy hh:mm)".
    static QString GetDefaultPlanName(const QString& strProject, qint64 tNow);
    bool OnBuildAddPlan();
    bool OnBuildSelectPlan();
    bool OnBuildDeletePlan();

    // --- shared resources (KalmoroDocShared.cpp) ---
    // Resource kind of a view type: 4, 12 -> 0; 5 -> 1; 6 -> 2; 7 -> 3; 8, 13 -> 4; 9 -> 5;
    // else 6.
    static int GetResourceKindOfView(int nViewType);
    // Enable rule of 11310 (bShared) and 11311.
    bool CanShareResource(bool bShared) const;
    bool OnResourceShared();
    bool OnResourceExclusive();

    // --- saved views (KalmoroDocFavorit.cpp) ---
    // Stores what the view shows as a new saved view of the main pack, or with bReplace
    // into the saved view shown (0 when none is shown); inside the bracket 23288.
    int FavoritCreate(const QString& strName, bool bReplace);
    // Replaces the main pack's saved views by copies of the edited list; pCurrent is the
    // edited list's element of the saved view shown. 0 when the shown saved view is missing
    // from the list or the bracket is refused. A new name of the shown view renames the
    // ribbon's context through the frame.
    int FavoritApply(const class CArrFavorit& arrEdited, const class CFavorit* pCurrent);
    // The hint after a saved view was stored, unless the pool keeps saved views per project.
    void ShowFavoritHint();

    // --- Microsoft Project XML (KalmoroDocMsp.cpp) ---
    // Writes the project with its calendars and resources as Microsoft Project XML; false
    // after a failure, which was shown (the modified flag then stays).
    bool SaveMSP(const QString& strPath);
    // The "Project" branch of LoadXML for a parsed document: resource kinds from the
    // registered chooser (none in self-test mode), the import into a new main pack that
    // replaces the open one only on success, status date, source kind 3 and the schedule.
    // False when the chooser was cancelled; XML failures are raised to LoadXML.
    bool LoadMSProjectXmlDocument(const CXmlDocument& document);

    // --- opening and saving (KalmoroDocFile.cpp) ---
    // Kinds of m_pBase->m_typeSource that the file forms know.
    static constexpr int nTypeSourceProject = 0;
    static constexpr int nTypeSourceTemplate = 1;
    static constexpr int nTypeSourceXml = 2;
    static constexpr int nTypeSourceMsp = 3;
    static constexpr int nTypeSourceGaeb = 4;
    static constexpr int nTypeSourceArps = 8;
    static constexpr int nTypeSourceText = 9;
    static constexpr int nTypeSourcePortfolioDialog = 10;
    static constexpr int nTypeSourcePortfolio = 11;
    static constexpr int nTypeSourceTestCase = 12;
    // A fresh 21-day project; false (message 25590) when the pool has no calendar.
    bool OnNewDocument();
    // Opens a file by its extension or a server document reference; a failed open leaves
    // the fresh project of ResetToNewProject.
    bool OnOpenDocument(const QString& strPath);
    // Writes the document in the form of m_typeSource.
    bool OnSaveDocument(const QString& strPath);
    // nReplace 0: a copy; 1: the target becomes the document's path; 2: a new server place.
    bool DoSave(const QString& strPath, int nReplace);
    // The document's archive: an mbk backup's path text, then the main pack; loading reads
    // into a new tree that replaces the main pack only when the whole file was read, then
    // repairs what older schemas left. False when the archive is no project (the reader
    // said so); raises CArchiveException on bad data.
    bool Serialize(class CArchive& ar);
    // Writes an auto-save backup (the document path, then the project) through a
    // temporary file; m_strAutoSaveFile names it afterwards.
    bool StoreAutoRecoveryInformation(const QString& strPath);
    bool LoadQPT(const QString& strPath);
    void OnCloseDocument();
    // The document's step of the command routing: a command about to run (not a handler
    // query, notification code 0) first takes the properties panel's pending changes.
    // False: the framework routes the command on.
    bool OnCmdMsg(unsigned nId, int nCode, bool bHandlerQuery);
    // The document template's open: a new document without a path, else OnOpenDocument
    // and SetPathName (which keeps no path for imports); afterwards every source kind but
    // the server's becomes 0.
    bool OpenDocumentFile(const QString& strPath);
    void ResetToNewProject();
    // Gives up the server project or portfolio the document showed before a new project or
    // a file takes its place: its server locks go back and the document names no server
    // item any more, so that no later save writes over it.
    void ForgetServerDocument();
    // False with the message text when a notes text is longer than 2000 characters.
    bool CheckNotesLength(QString& strText);
    // The path of the file the document read or wrote, for the archive's file-path field
    // and the modification time (set by the open and save around Serialize).
    QString m_strArchivePath;

    // --- preparing loaded packs (KalmoroDocPrepare.cpp) ---
    // The results of one load, collected by PreparePack and PrepareLinks and reported by
    // PrepareMainPack; the caller owns them for the duration of the load.
    struct SPrepareResults {
        QList<CPack*> listAdjusted;
        QList<CPack*> listTimeSheet;
        QList<CPack*> listPatched;
        QList<CPack*> listMoved;
        QList<CPack*> listBlocked;
        QList<SConflictRecord> listConflicts;
        int nTimeSheet[3] = {};
        int nPatch[5] = {};
    };
    // False: the pack was rejected and the caller deletes it; otherwise it now belongs to
    // the main pack (or is the main pack). pServerXml is the server's project document.
    bool PreparePack(const CXmlDocument* pServerXml, CPack* pPack, bool& bChanged, SPrepareResults& results,
                     bool bAdjust);
    void PrepareLinks(SPrepareResults& results);
    void PrepareMainPack(SPrepareResults& results);

    // --- portfolio files (KalmoroDocPortfolio.cpp) ---
    bool LoadPortfolio(const QString& strPath);
    bool ReloadPortfolio(const QStringList& listProjects);
    bool SavePortfolio();

    // --- server projects (KalmoroDocServerProject.cpp) ---
    static constexpr int nTypeSourceServerTemplate = 7;
    // Opens one version of a server project, or versions a and b side by side (read-only,
    // time variance view, one baseline); nTypeSource 6 project, 7 template.
    bool OnOpenDBProject(int nClientId, int nProjectId, int bLoadPlans, const QString& strName, int nVersionA,
                         int nVersionB, int nTypeLock, int nTypeSource, int bNewFromTemplate, int bReadOnly,
                         int bReplay);
    // Loads the latest version of m_nClientId/m_nProjectId into the main pack (taking the
    // server lock first when m_nTypeLock is 0); a download that fails leaves the project.
    bool LoadDBProject(class CProgressPosition* pProgress, int nUnused, bool bNewFromTemplate, bool bKeepConfig);
    // Reads one version into the pack; false when the server did not answer with it.
    bool LoadProject(int nClientId, int nProjectId, int nVersionId, CPack* pPack, int& nVersionOut);
    // The root element of a server project document into the pack; false when it carries no
    // "version_id" (nVersionId is then -1).
    static bool ReadServerProject(const class CXmlNode& root, CPack* pPack, int& nVersionId);
    // Uploads the main pack and reloads it; strError receives the pre-save check's text.
    bool SaveDBProjectCore(class CProgressPosition* pProgress, int nFolderId, int nProjectId, int nVersionId,
                           const QString& strNotes, bool bTemplate, QString& strError);
    // Uploads the pack; *pnProjectId (-1: a new project) takes the server's answer.
    bool SaveDBProject(class CProgressPosition* pProgress, int nPercent, const QString& strNotes, int nClientId,
                       int nFolderId, int nVersionId, bool bTemplate, int* pnProjectId, CPack* pPack);
    // Groups the portfolio's project packs under containers of the summary projects they
    // belong to; false only when the server's portfolio list cannot be read.
    bool ReloadDBCombineProject();
    // Save on the server (11503), as a new project (11506), as a template (11444).
    void OnDBSave();
    void OnDBSaveAsProject();
    void OnDBSaveTemplate();

    // --- server links, documents and client defaults (KalmoroDocServerLinks.cpp) ---
    bool ReloadDBLinks();
    // Uploads the confirmed links whose gap is larger than their delay.
    bool SaveDBLinks(class CProgressPosition* pProgress);
    bool ReloadDBDmsFolders(int nClientId);
    bool ReloadDBClientPermissions(int nClientId);
    bool ReloadDBDmsDocuments();
    // Sends the differences of the edited list against the earlier one; stops at the
    // first failure (messages 25834-25836, 25998).
    bool UpdateDBDocuments(const CArrayDBDocument& arrEdited, const CArrayDBDocument& arrEarlier);
    bool HasPermission(const QString& strName) const;
    void OnProjectSISLinks();
    void OnProjectSISDocuments();
    void OnProjectSettingsSave();
    void OnProjectSettingsLoad();
    void OnProjectSISSettingSave();
    void OnProjectSISSignatureSave();
    void OnProjectSISFavoritSave();
    // Enable rules of the server commands 10088, 10089, 10085, 10086, 10007-10009.
    bool IsServerCommandEnabled(unsigned nId) const;

    // --- server portfolios and configuration documents (KalmoroDocServerPortfolio.cpp) ---
    bool OnOpenDBPortfolio(int nClientId, int nPortfolioId, int bLoadPlans, const QString& strName,
                           const QList<quint32>& listProjectIds, const QList<quint32>& listReadOnlyIds, int nTypeLock,
                           int nKind, int bLoadTestCase);
    bool ReloadDBPortfolio(class CProgressPosition* pProgress, int nRange, bool bKeepDisplay);
    bool SaveDBPortfolio(class CProgressPosition* pProgress, const QString& strNotes);
    bool SaveDBPortfolioCore(class CProgressPosition* pProgress, const QString& strNotes);
    // Projects whose pack carries the server's read-only flag join m_arrReadOnlyId.
    void KeepReadOnly();
    bool SaveClientConfig(CPack* pPack);
    bool SaveClientFavorits(const class CArrFavorit& arrFavorit);
    bool LoadPortfolioConfig(int nClientId, int nPortfolioId, CPack* pPack, QList<quint32>& listIds);
    bool LoadPortfolioFavorits(int nClientId, int nPortfolioId, class CArrFavorit& arrFavorit);
    bool SavePortfolioConfig(int nClientId, int nPortfolioId, CPack* pPack, const CMapProjectId& mapProjectId);
    bool SavePortfolioSignatures(int nClientId, int nPortfolioId, CPack* pPack);
    bool SavePortfolioFavorits(int nClientId, int nPortfolioId, const class CArrFavorit& arrFavorit);
    // The ids in the order text first (each once, when in the list), then the rest in order.
    static QList<quint32> OrderProjectIds(const QList<quint32>& listIds, const QString& strOrder);
    // "portfolio_order_ids": the project ids of the sub-packs in outline order, the
    // projects of a summary container in its own outline order.
    static QString GetPortfolioOrderText(CPack* pPack, const CMapProjectId& mapProjectId);

    // --- explode, implode and time sheets (KalmoroDocServerExplode.cpp) ---
    // One stored document moved by explode or implode: the record and its downloaded file.
    struct SMovedDocument {
        const class CDmsDocument* pRecord = nullptr;
        QString strFile;
    };
    void OnProjectSISExplode();
    bool ProjectDBExplode(CPack* pProject);
    void OnProjectSISImplode();
    bool ProjectDBImplode(CPack* pPortfolio);
    void OnProjectSISTimeSheet();
    void ProjectDBTimeSheet(CPack* pPack);

    // --- test cases (KalmoroDocTestCase.cpp) ---
    bool SaveTestCase(const QString& strPath);
    bool LoadTestCase();
    // Replays the test-case archive read from the file.
    bool TestCase(class CFile& file);

    // --- file commands (KalmoroDocFileCommands.cpp) ---
    void OnQuickSaveAs();
    void OnFileSaveAs();
    void OnFileSaveTemplate();
    void OnFileExportMSP();
    void OnFileExportXML();
    void OnFileSaveTestCase();
    void OnSaveTestCase();
    void OnFileExportXLS(bool bCtrlHeld);
    void OnFileSave();

    CBase* m_pBase = nullptr;
    CLockExt* m_pLock = nullptr;
    QString m_strRecoveredPath;
    QString m_strAutoSaveFile;
    int m_nCommand = 0;
    CMapFixTime m_mapFixTime;
    CMapFileName m_mapProjectFile;
    CMapPlanId m_mapPlanSelect;
    CMapPlanId m_mapPlanTemp;
    // The temporary load baselines not copied yet (KalmoroDocPrepare.cpp): a file's project
    // that loading leaves as read gets a snapshot in place of the copy, and PrepareMainPack
    // copies the baseline only when it has to stay.
    std::vector<std::shared_ptr<struct SLoadBaseline>> m_loadBaselines;
    // Off, every load baseline is copied at once (the tests compare both ways).
    bool m_bDeferLoadBaselines = true;
    CMapProjectId m_mapProjectId;
    CMapPortfolioId m_mapPortfolioId;
    CMapProjectId m_mapProjectChanged;
    CMapProjectMD5 m_mapProjectMD5;
    CMapVersionId m_mapVersionId;
    CMapVersionId m_mapCombineVersionId;
    QList<quint32> m_arrProjectId;
    QList<quint32> m_arrReadOnlyId;
    CArrayLink m_aDBLinks;
    CArrayDBDocument m_arrDBDocument;
    CMapLock m_mapProjectLock;
    int m_nClientId = -1;
    int m_nProjectId = -1;
    QString m_strProjectName;
    QString m_strPortfolioName;
    int m_nVersionId = -1;
    int m_nPortfolioId = -1;
    int m_bLoadPlans = 1;
    int m_bReadOnly = 0;
    int m_nTypeLock = 0;
    int m_bCombine = 0;
    CXmlDocument m_pXMLFolders;
    CXmlDocument m_pXMLPermissions;
    CStringListExt m_strlstMcpHinweise;
    CStringListExt m_strlstSkipped;

private:
    // Puts a newly read tree in place of the main pack and deletes the old one, dropping
    // every pointer into it.
    void ReplaceMainPack(CPack* pPack);
    // Chain reschedule and the one-call pack commands; false when the bracket refused.
    bool BuildChain(CTask* pTask, bool bLeft);
    bool RunPackCommand(int nKind, const std::function<void()>& work);
    void MoveSelectedWbsCode(bool bDown);
    void RunAssistantCommand(int nMode);
    void RunWbsArrangeCommand(int nKind, int nMode);
    void StepHistory(bool bUndo);

    // Editing-mode helpers (KalmoroDocEdit.cpp): the insertion of a shape kind, the
    // scrolling of the view to a time, the status date of the project holding the main pack.
    void StartNewShape(int nTypeNewShape);
    void ShowTimeInView(qint64 time);
    qint64 GetStatusDate() const;
    // The GAEB branch of LoadXML: the bill read into the main pack, source kind 4.
    bool LoadGaebDocument(const CXmlDocument& document, const CXmlNode& root);
    // The bracket's parts (KalmoroDocBracket.cpp).
    bool RefusePortfolioCommand(int nKind);
    void RunAfterColumns(int nKind, bool bViewOnly = false);
    void CloseBracket();
    bool RollBack(bool bFailed, const QString& strWorkText, const QString& strChangedText);
    void ReloadPanelPage(bool bRefusal);
    void SendViewMessage(int nMessage, quint64 wParam = 0, bool bPurge = true);
    void PostViewMessage(int nMessage, quint64 wParam = 0);
    void FreezeView();
    void ThawView();
    void RunIdleWork();
    // Tests the working copy of the panel of kind nType: the question text id, 0 for nothing
    // to apply.
    unsigned GetPendingChangeText(int nType) const;
    void FillPanelContext(struct SPropertiesContext& context, bool bMainPack, bool bLineControl) const;

    QString m_strTitle;
    QString m_strPathName;
    bool m_bModified = false;
    CDocumentView* m_pView = nullptr;
    bool m_bCommandOpen = false;
    bool m_bSnapshotTaken = false;
    bool m_bModifiedAtBegin = false;
    QList<std::function<void()>> m_listIdleWork;
    // Opening and saving (KalmoroDocFile.cpp).
    bool OpenByLoader(int nLoader, int nTextKind, const QString& strPath);
    bool OpenProjectFile(const QString& strPath);
    bool ReadArchiveFile(const QString& strPath);
    bool WriteArchiveFile(const QString& strPath);
    // Writes the document in the form of m_typeSource; a project file that does not become
    // the document's own file is a copy, and the document keeps the lock of its own file.
    bool SaveDocumentFile(const QString& strPath, bool bBecomesOwnFile);
    void RepairAfterLoad(unsigned nSchema);
    bool SaveTypedFile(const QString& strPath);
    void SaveWithKind(int nKind, int nReplace);
    // The server branch of OnOpenDocument: a reference of kind project, template,
    // portfolio or combine.
    bool OpenServerReference(const QString& strPath);
    // The last steps of explode and implode, once everything new is stored: the link
    // records with an end in the scope deleted (those leading outside stored again after
    // the projects), the moved documents, the projects and the portfolio (-1: none).
    bool DeleteReplaced(CPack* pScope, const QList<SMovedDocument>& listMoved, const QList<int>& listProjectIds,
                        int nPortfolioId);
    // The server branch of DoSave.
    bool DoSaveServer(int nReplace);
    // A container pack of the summary project of the portfolio node, holding the packs.
    void CombineProjects(const class CXmlNode& node, const QList<CPack*>& listPacks);
    // The project ids whose stored documents the document shows.
    QString GetDmsProjectIds() const;
    // A message by id with its arguments formatted; during an MCP tool call into the hints.
    qint64 ReportMessage(unsigned nTextId, quint32 nFlags, const QString& strText);
};
