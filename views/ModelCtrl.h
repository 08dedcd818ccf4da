#pragma once

// The base of the chart panes in which the planner edits shapes with the mouse. It turns
// press, move, release and double-click into posted messages to the main view; the model
// never changes here. While a gesture runs the pane keeps a private working copy of the
// pressed shape and paints the rubber line, the rubber rectangle and the dragged copy as an
// overlay in its paint handler.
//
// The edit context lives in the shared state's interaction words: word 0 the insertion
// point (x low, y high), words 1 and 2 the new start and finish, int 3 the list row of the
// insertion point, and the seven "more" words the ids of the hits in this order: pack, target
// pack, task, target task, (working copy, unused: the pane owns it), link, group. Posted
// messages carry shape ids, never pointers: the view finds the shape again and ignores an id
// that an undo or an MCP call removed in between.
//
// Gesture modes: 0 pressed, nothing hit; 1 cancelled; 2 pressed on a handle, bar or
// connector zone (a working copy exists); 3 move; 4 start; 5 finish; 7 link line; 8 selecting
// rectangle; 9 creating rectangle; 10 pressed on a body (a click); 11 strike-through.
#include "views/BaseCtrl.h"
#include "views/EditCopy.h"

#include <QPointer>
#include <QRect>

#include <memory>

class CCmdTarget;
class CIncompatibl;
class CIncompatibls;
class CInformWnd;
class CPacks;
class CSerial;
class CSerials;
class CTask;
class CTasks;
class QMenu;
class QPainter;

class CModelCtrl : public CBaseCtrl
{
public:
    // Messages to the main view.
    static constexpr unsigned nMsgDeleteIncompatibl = 1035;
    static constexpr unsigned nMsgDeletePack = 1036;
    static constexpr unsigned nMsgDeleteSerial = 1037;
    static constexpr unsigned nMsgDeleteTask = 1038;
    static constexpr unsigned nMsgDialogInfo = 1039;
    static constexpr unsigned nMsgEditIncompatibl = 1045;
    static constexpr unsigned nMsgEditPack = 1047;
    static constexpr unsigned nMsgEditSerial = 1048;
    static constexpr unsigned nMsgEditTask = 1050;
    static constexpr unsigned nMsgMoveShapeFinishGNT = 1058;
    static constexpr unsigned nMsgMoveShapeGNT = 1059;
    static constexpr unsigned nMsgMoveShapeStartGNT = 1061;
    static constexpr unsigned nMsgNewConnect = 1063;
    static constexpr unsigned nMsgNewShape = 1066;
    static constexpr unsigned nMsgCheckSelect = 1076;
    static constexpr unsigned nMsgSuperDialogShow = 1080;
    static constexpr unsigned nMsgOpenPack = 1100;
    // Messages to the view window.
    static constexpr unsigned nMsgDrawSelection = 1069;
    static constexpr unsigned nMsgInvalidateSelection = 1070;
    static constexpr unsigned nMsgShowShape = 1089;

    // The edit context's words of the link and the group hit (their addresses; the main view
    // finds them again in the tree before it uses them).
    static constexpr int nHitSlotSerial = 5;
    static constexpr int nHitSlotIncompatibl = 6;

    // Gesture modes.
    enum EMode {
        modePressed = 0,
        modeCancelled = 1,
        modeArmed = 2,
        modeMove = 3,
        modeStart = 4,
        modeFinish = 5,
        modeLine = 7,
        modeSelectRect = 8,
        modeCreateRect = 9,
        modeClick = 10,
        modeStrike = 11,
    };

    // What lies under the pointer, for the cursor.
    enum EZone {
        zoneNone,
        zoneStrike,       // strike-through line running
        zoneGroup,        // an incompatibility group's connector lines
        zoneLink,         // a link or a task's end mark
        zoneBody,         // a shape's body, a milestone in a closed pack, a corridor
        zoneBar,          // a Gantt bar
        zoneBox,          // a PERT box
        zoneConnector,    // a shape's connector zone
        zoneCreateRect,   // rubber rectangle that creates
        zoneStartHandle,  // a start handle
        zoneFinishHandle, // a finish handle
        zoneSelectRect,   // rubber rectangle that selects
    };
    // The cursor id of a zone (resource ids 15810-15970); 0 for the system arrow.
    static int GetCursorId(EZone zone);

    struct SLineTrack {
        int nWidth = 1;
        unsigned colour = 0xFFFFFF;
        QPoint pointStart;
        QPoint pointEnd;
    };
    struct SRectTrack {
        QPoint pointFirst;
        QPoint pointSecond;
    };

    explicit CModelCtrl(int nViewType, QWidget* pParent = nullptr);
    ~CModelCtrl() override;

    void CancelTracking() override;

    // The shapes the pane shows: tasks and packs whose parent is the filter pack or open.
    void CollectTasks(CTasks& list) const;
    void CollectPacks(CPacks& list) const;
    // The links of the open packs and the links between projects whose common pack is open;
    // the incompatibility groups of the subtree (a group's hit test skips lines not shown).
    void CollectSerials(CSerials& list) const;
    void CollectIncompatibls(CIncompatibls& list) const;
    // Tasks in closed packs whose start equals their finish.
    void CollectClosedMilestones(CTasks& list) const;

    // Fills the insertion members of the edit context from two model points.
    void SetInsertContext(const QPoint& a, const QPoint& b);
    // The nearest point of the network grid (coordinates of 0 or less unchanged).
    static QPoint SnapToPertGrid(const QPoint& point);

    // The link and group search around a model point: a vertical segment of half height
    // (n / 2) x v and a horizontal one of half width h x (n / 2) through the point (n the
    // sensitivity in pixels). A link counts when a segment crosses its drawn path.
    struct SSearchSegments {
        QPoint pointVertical1;
        QPoint pointVertical2;
        QPoint pointHorizontal1;
        QPoint pointHorizontal2;
    };
    static SSearchSegments GetSearchSegments(const QPoint& pointModel, int nSensitivity, double h, double v);
    // The first link (links only while the view type draws them), else the first group that
    // the search around the point finds; false when none.
    bool FindSerialOrGroup(const QPoint& pointModel, CSerial*& pSerial, CIncompatibl*& pGroup, bool bGroupsAlways) const;
    // The search of a release: the found link or group becomes the edit context's hit.
    void SearchSerialAndGroup(const QPoint& pointModel);
    CSerial* GetHitSerial() const;
    CIncompatibl* GetHitIncompatibl() const;

    // Tooltips: the shape under a client point (milestones in closed packs, tasks, packs by
    // their grown rectangles) as its id, else -1. Over a link without a shape the pane shows
    // the link's tooltip (GetSerialToolTipTexts).
    qint64 OnToolHitTest(const QPoint& point) const override;
    static void GetSerialToolTipTexts(const CSerial& serial, QString& strTitle, QString& strDescription);

    // Selection marks: the pixel rectangles InvalidateSelection repaints, one per selected
    // shape the pane shows (at least the tracker's minimum size, inflated by 3).
    QList<QRect> GetSelectionRects() const;
    void InvalidateSelection() override;
    void DrawSelection() override;


    // The edit context.
    qint64 GetHitPackId() const;
    qint64 GetHitPackTargetId() const;
    qint64 GetHitTaskId() const;
    qint64 GetHitTaskTargetId() const;
    QPoint GetPointNew() const;
    qint64 GetTimeNewStart() const;
    qint64 GetTimeNewFinish() const;
    int GetRowNew() const;

    const CShape* GetEditShape() const { return m_pEditShape.get(); }
    const SLineTrack& GetLineTrack() const { return m_lineTrack; }
    const SRectTrack& GetRectTrack() const { return m_rectTrack; }
    // Whether the overlay shows a line, a rectangle or a dragged copy now.
    bool HasOverlay() const;
    // The zone under a client point (also while a gesture runs).
    EZone GetZone(const QPoint& point) const;
    int GetCurrentCursorId() const { return m_nCursorId; }

protected:
    bool event(QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    // Paints the rubber line, the rubber rectangle and the dragged copy over the chart.
    void DrawOverlay(QPainter& painter) const;
    // Hooks of a pane that places its shapes by position rather than by time (the PERT):
    // every move while a shape is armed (mode 2), every move of the move gesture (mode 3)
    // and the release of a move in view type 0. The defaults are the time-scaled drag.
    virtual void OnArmedMove(const QPoint& point);
    virtual void LiveMove(const QPoint& point);
    virtual void ReleaseMove();
    // The working copy, for such a pane's live move (null outside a gesture).
    CShape* GetEditCopy() { return m_pEditShape.get(); }
    // The live drag's copy, the pressed task or pack, and the picture it repaints.
    CShape* GetDragCopy() const override { return m_pEditShape.get(); }
    CTask* GetDragHitTask() const override;
    CPack* GetDragHitPack() const override;
    CPaneContextMenu::SHits GetContextMenuHits() const override;
    QRect DragPixelRect() const override { return OverlayPixelRect(); }

private:
    void SetHit(int nSlot, qint64 nId);
    qint64 GetHit(int nSlot) const;
    void Post(unsigned nMessage, qint64 wParam, qint64 lParam = 0);
    // A link or group request, the element named by its tasks' ids (ElementParams).
    void PostSerial(unsigned nMessage, const CSerial* pSerial);
    void PostGroup(unsigned nMessage, const CIncompatibl* pGroup);
    void SendToWindow(unsigned nMessage, quintptr wParam = 0);
    bool IsRowView() const;
    // The shape's rectangle (kind 0) in model units, grown in the row views.
    QRect ShapeRect(const CShape& shape, bool bGrow) const;
    QRect ConnectorRect(const CShape& shape) const;
    EZone GetTaskZone(const CTask& task, const QPoint& m) const;
    EZone GetPackZone(const CPack& pack, const QPoint& m) const;
    bool BeyondThreshold(const QPoint& point) const;
    void DecideRectMode();
    void SetCursorId(int nId);
    CTask* FindTask(qint64 nId) const;
    CPack* FindPack(qint64 nId) const;
    int CountSelected() const;
    void ReleaseLeft(const QPoint& pointModel);
    void ReleaseRight(const QPoint& pointModel, const QPoint& pointClient);
    void EndGesture();
    void UpdateOverlay();
    QRect OverlayPixelRect() const;

    SLineTrack m_lineTrack;
    SRectTrack m_rectTrack;
    // The marks DrawSelection last asked to be painted.
    QList<QRect> m_listMarksDrawn;
    CEditCopyPtr<CShape> m_pEditShape;
    bool m_bLineShown = false;
    bool m_bRectShown = false;
    int m_nCursorId = 0;
};
