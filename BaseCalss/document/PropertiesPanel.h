#pragma once

// The properties panel (CSuperDialog) as the document drives it: the selection kind it
// shows, the context the document hands it, its working copies and its pages. The panel
// implements it and registers itself at start-up (SetPropertiesPanel); tests use a
// recording implementation. Without a panel the document skips every panel step.
#include <QList>
#include <QtGlobal>

class CIncompatibl;
class CKalmoroDoc;
class CPack;
class CResource;
class CSerial;
class CShape;
class CTask;
class CTaskInfos;
class CTimeLine;
class CUseTaskItems;

// What the document hands the panel before it switches the kind (unset items stay null).
struct SPropertiesContext {
    CKalmoroDoc* pDocument = nullptr;
    CPack* pMainPack = nullptr;
    CTimeLine* pLineControl = nullptr;
    CPack* pPack = nullptr;
    CTask* pTask = nullptr;
    CSerial* pSerial = nullptr;
    CIncompatibl* pIncompatibl = nullptr;
    // A baseline comparison row: the shape as the baseline holds it, and the current one.
    CShape* pPlanShape = nullptr;
    CShape* pCurrentShape = nullptr;
    CTaskInfos* pTaskInfos = nullptr;
    qint64 timeStart = 0;
    qint64 timeFinish = 0;
    int nResourceKind = 6;
    int nValue = 0;
    bool bNoPortfolio = false;
    bool bGroupingActive = false;
};

// One item of a use page: the working copy of an assignment and the task's own record.
struct SPropertiesUseItem {
    const CResource* pCopy = nullptr;
    const CResource* pOriginal = nullptr;
};

class CPropertiesPanel
{
public:
    virtual ~CPropertiesPanel() = default;

    // The current selection kind (TYPESUPERDIALOG).
    virtual int GetType() const = 0;
    // Switches to the kind; nPage -1 keeps the page remembered for the kind.
    virtual void SetType(int nType, int nTypeSource, int nPage) = 0;
    virtual void SetContext(const SPropertiesContext& context) = 0;
    // Renews the baseline-comparison pair (either may be null) after the comparison shapes
    // were rebuilt; the pair's elements in the context follow it, the kind stays.
    virtual void SetPlanPair(CShape* pPlanShape, CShape* pCurrentShape) = 0;
    // Drops the resource selection of the use pages.
    virtual void ClearResource() = 0;
    // Stores every loaded page into the working copy; false when a page refuses its input
    // (the panel has then posted its show message to the view).
    virtual bool Save() = 0;

    // Working copies (null when the kind has none).
    virtual const CTask* GetTaskCopy() const = 0;
    // The task working copy for a change the view then applies (message 1086); null when the
    // panel shows no task.
    virtual CTask* GetTaskCopyForEdit() = 0;
    virtual const CPack* GetPackCopy() const = 0;
    // The pack working copy for a change the view then applies (message 1084); null when the
    // panel shows no pack.
    virtual CPack* GetPackCopyForEdit() = 0;
    // The list's cell edits: the panel's task (pack) becomes pTask (pPack) and its working
    // copy a fresh copy of it; the selection kind stays.
    virtual void TakeTask(CTask* pTask) = 0;
    virtual void TakePack(CPack* pPack) = 0;
    // The time mode of the task page: 0 the start is given, 1 the finish, 2 both.
    virtual int GetTimeMode() const = 0;
    virtual void SetTimeMode(int nMode) = 0;
    // The pages show the working copies again.
    virtual void Load() = 0;
    virtual const CSerial* GetSerialCopy() const = 0;
    virtual QList<SPropertiesUseItem> GetUseItems() const = 0;
    // The use pages' items, which write their working copies back (message 1123).
    virtual CUseTaskItems* GetUseTaskItems() = 0;
    // Kind 23: the time-sheet task copies, naming project tasks by id.
    virtual QList<const CTask*> GetTimeSheetTaskCopies() const = 0;
    // The resource kind of the use pages (TYPERESOURCE 0-5).
    virtual int GetResourceKind() const = 0;

    // Whether the bar hosting the panel is visible, and the focus inside the panel.
    virtual bool IsBarVisible() const = 0;
    virtual void SetRootFocus() = 0;
};

// The registered panel, not owned; nullptr while none is registered.
CPropertiesPanel* GetPropertiesPanel();
// Registers pPanel (nullptr to unregister) and returns the one registered before.
CPropertiesPanel* SetPropertiesPanel(CPropertiesPanel* pPanel);
