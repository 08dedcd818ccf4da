#pragma once

// Abstract node of the project tree: what tasks and packs share.
#include "BaseCalss/model/ArrayDBDocument.h"
#include "BaseCalss/calendar/TimeWindow.h"
#include "BaseCalss/model/LazyArray.h"
#include "foundation/ColorHls.h"
#include "foundation/Uuid.h"
#include "foundation/WinRecords.h"
#include "platform/MapPlus.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

class CArchive;
class CDC;
class CConfig;
class CMapShapes;
class CPack;
class CPeriodCosts;
class CResourceFilter;
class CResourceQuantitys;
class CResourceReference;
class CShapes;
class CTask;
class CXmlNode;
class QPoint;
// Of the chart painters.
class CControlConfig;
class CDC;
struct SItemValueSource;

class CShape
{
public:
    // --- shape ---
    // A node of the project tree: a task (CTask) or a pack (CPack: the project, a subproject
    // or a work package). The parent pack owns it and deletes it; m_pParent is set by whoever
    // inserts it. Model times are seconds since 1970 (UTC); durations and efforts are seconds
    // of work. A user field whose text on the project pack holds "%" is a formula field: its
    // value lives in m_dUserField. The fields are public: the packs, the readers and the
    // scheduling passes work on them directly.
    CShape();
    // A shape whose uuid its reader sets: starts with an empty uuid (drawing a random one
    // costs a read of the system's random source).
    struct SUuidFromReader {
    };
    explicit CShape(SUuidFromReader);
    CShape(const CShape&) = delete;
    CShape& operator=(const CShape&) = delete;
    virtual ~CShape(); // slot 0: deletes the attached documents

    static constexpr int nUserFields = 20;
    static constexpr int nTextPositions = 7;
    static constexpr int nImportSerials = 5;
    static constexpr COLORREF colorrefNone = 0xFFFFFF; // m_colorrefFill: no own colour
    static constexpr qint64 timeNoDate = 32503680000;  // 3000-01-01, "no date"

    QString m_strName;
    QString m_strCode;
    double m_dPriority = 1.0;
    qint64 m_nId = 0;
    qint64 m_timeStart = 0;
    qint64 m_timeFinish = 0;
    qint64 m_timeEarliestStart = 0; // written by the scheduling passes
    qint64 m_timeLatestFinish = 0;  // written by the scheduling passes
    POINT m_pointPert;              // box centre in the network chart, unscaled units
    CArrayDBDocument m_arrDBDocument; // attached server documents, owned
    QString m_strNotes;               // line breaks CR LF
    CPack* m_pParent = nullptr;       // null for the root; not owned
    qint64 m_nWbsCode = 0;            // position among the siblings
    qint32 m_nPlanState = 0;          // baseline comparison: 0 unchanged, 1 moved, 2 changed, 3 new
    qint32 m_nRow = -1;               // row in the current view; -1 when not shown
    qint32 m_nCalendarId = 0;         // 0: inherited from the parent
    qint32 m_bFixTime = 0;
    qint32 m_bSubItem = 0; // sub item of the nearest preceding sibling that is none
    COLORREF m_colorrefFill = colorrefNone;
    // Fields most shapes leave empty are allocated on their first write (CLazyArray).
    CLazyArray<QString, nUserFields> m_strUserField;
    CLazyArray<double, nUserFields> m_dUserField; // values of the formula fields
    CUuid m_strUUID; // a new UUID from the constructor; kept as 16 bytes, read as its text
    CLazyArray<QString, nTextPositions> m_strTextPosition;
    // Import staging of the Microsoft Project XML import: predecessor references per link
    // type 0-4 and references to incompatible tasks.
    CLazyArray<QString, nImportSerials> m_strImportSerial;
    QString m_strImportIncompatibl;
    qint64 m_nSortKey = 0;      // sort key or mark of tree algorithms; kept in the archive
    qint64 m_nViewOrder = 0;    // from the numbering pass (SetViewOrder)
    qint64 m_nScheduleMark = 0; // scheduling passes and build assistant
    qint64 m_nPassValue = 0;    // working value of the scheduling passes
    void* m_pPassLink = nullptr; // working pointer of the scheduling passes
    // Cross-project (server) links, filled by the document's update of those links.
    qint32 m_bDBPreviousMissing = 0;
    qint32 m_bDBNextMissing = 0;
    qint64 m_timeDBReserveBefore = timeNoDate;
    qint64 m_timeDBReserveAfter = timeNoDate;

    // Accessors.
    QString GetName() const { return m_strName; }
    QString GetCode() const { return m_strCode; }
    double GetPriority() const { return m_dPriority; }
    qint64 GetId() const { return m_nId; }
    qint64 GetStartTime() const { return m_timeStart; }
    qint64 GetFinishTime() const { return m_timeFinish; }
    qint64 GetEarliestStart() const { return m_timeEarliestStart; }
    qint64 GetLatestFinish() const { return m_timeLatestFinish; }
    POINT GetPertPosition() const { return m_pointPert; }
    QString GetNotes() const { return m_strNotes; }
    QString GetUUID() const { return m_strUUID; }
    // The attached documents, for reading in place.
    const CArrayDBDocument& GetDocuments() const { return m_arrDBDocument; }

    // Virtual interface, in slot order. Times are model time; windows are null for none.
    // Slots 1-3: hit tests of the chart panes (point in model units, view type, time origin).
    // The pack forms: the bar is the upper half of the row band, the handles the zones at
    // each end (ShapeGeometry.cpp).
    virtual bool HitTestBar(const QPoint& point, int nViewType, qint64 tOrigin) const;
    virtual bool HitTestStart(const QPoint& point, int nViewType, qint64 tOrigin) const;
    virtual bool HitTestFinish(const QPoint& point, int nViewType, qint64 tOrigin) const;
    // Stores the number in m_nViewOrder; returns the next free number.
    virtual qint64 SetViewOrder(qint64 nNumber);
    virtual void SetStartTime(qint64 t);
    virtual void SetFinishTime(qint64 t);
    // Network corridor of a pack (0 here); bGanttRows converts to Gantt rows.
    virtual int GetCorridorTop(bool bGanttRows) const;
    virtual int GetCorridorFirstTop(bool bGanttRows) const;
    virtual int GetCorridorBottom(bool bGanttRows) const;
    virtual bool IsExpanded() const;
    virtual double GetPaymentCost() const;
    virtual qint64 GetPaymentDelay() const;
    // The finish time here; a task adds its payment delay when bAddDelay is set.
    virtual qint64 GetPaymentDate(bool bAddDelay) const;
    // Box width and heights in the network chart, bar heights in the Gantt chart.
    virtual int GetPrtH() const = 0;
    virtual int GetPrtV1() const = 0;
    virtual int GetPrtV2() const = 0;
    virtual int GetGntV1() const = 0;
    virtual int GetGntV2() const = 0;
    // Text colours and fonts inside and outside the bar.
    virtual COLORREF GetColorrefFontIn() const = 0;
    virtual COLORREF GetColorrefFontOut() const = 0;
    virtual LOGFONTW GetLogfontIn() const = 0;
    virtual LOGFONTW GetLogfontOut() const = 0;
    virtual double GetPercent() const = 0;             // completion 0..1
    virtual qint64 GetLabourIntensity() const = 0;     // effort, seconds
    virtual qint64 GetLabourIntensityDone() const = 0; // effort done, seconds
    virtual qint64 GetLabourIntensityRemaining() const;
    virtual qint64 GetLabourIntensityCompensator() const = 0;
    virtual qint64 GetProgressTime() const = 0;
    // Latest finish of the shape and everything below it.
    virtual qint64 GetLastFinishTime() const = 0;
    virtual int GetBuildMark() const = 0; // 4: critical
    virtual bool IsPack() const = 0;
    // The project's view configuration (a child asks its parent).
    virtual CConfig* GetConfig() const = 0;
    // GetConfig, or the program's defaults for a shape outside a project.
    const CConfig& GetConfigOrDefault() const;
    virtual qint64 GetDuration() const = 0; // seconds
    // GetDuration x GetPercent, truncated toward zero.
    virtual qint64 GetDurationDone() const;
    virtual qint64 GetDurationRemaining() const;
    virtual qint64 GetWorkSecondsPerDay() const = 0;
    virtual qint64 GetWorkSecondsPerWeek() const = 0;
    virtual int GetCategoryId() const = 0;
    virtual int GetStatusId() const = 0;
    // The project's resource pool (a child asks its parent).
    virtual CResourceReference* GetReference() const = 0;
    virtual bool IsPlanDifferent() const = 0;
    virtual bool IsResourceTypeEmpty(int nKind) const = 0;
    virtual bool IsAnyResourceInFilter(const CResourceFilter& filter) const = 0;
    virtual bool IsIndirectResourceInFilter(CResourceReference* pReference, int nKind,
                                            const CResourceFilter& filter) const = 0;
    virtual bool IsResourceOverload(const CResourceFilter* pFilter) const = 0;
    // Pure, with the base match as body (Shape.cpp): every word of the text (split at
    // blanks, case ignored) occurs in the name, code, notes, number text, a formatted user
    // field or an attached document's name or description. Derived classes call
    // CShape::IsTextMatch on themselves and their relatives.
    virtual bool IsTextMatch(const QString& strText) const = 0;
    // Earliest start and latest finish per employee id.
    virtual void CollectEmployeeTimes(CMapPlus<int, qint64>& mapStart, CMapPlus<int, qint64>& mapFinish) const = 0;
    virtual void AddResourcesToFilter(CResourceFilter& filter, int nMode) const = 0;
    // GetCost of a filter of the shape's own resources with each kind 0-5 selected or not.
    virtual double GetResourceCost(bool bExtraCost, bool bEmployeeRole, bool bTeam, bool bEmployee, bool bMaterial,
                                   bool bMachineRole, bool bMachine, int nMode = 0,
                                   const STimeWindow* pWindow = nullptr) const;
    virtual double GetCost(const CResourceFilter* pFilter, const STimeWindow* pWindow, int nMode) const = 0;
    // Resource demand curves.
    virtual void GetQuantitys(CResourceQuantitys& curve, const CResourceFilter* pFilter, const STimeWindow* pWindow,
                              double dFactor, int nFlag) const = 0;
    virtual void GetWorkQuantitys(CResourceQuantitys& curve, qint64 tFrom, qint64 tTo) const = 0;
    virtual void GetPlanQuantitys(CResourceQuantitys& curve) const = 0;
    virtual void GetRemainingQuantitys(CResourceQuantitys& curve, int nFlag) const = 0;
    virtual double GetEmployeeBalance(const CResourceFilter* pFilter, int nValue) const = 0;
    virtual double GetMachineBalance(const CResourceFilter* pFilter) const = 0;
    virtual void GetPlanPeriodCosts(CPeriodCosts& list) const = 0;
    virtual void GetPeriodCosts(CPeriodCosts& list, int nFlag) const = 0;
    virtual int GetConflictState(int nKind) const = 0;
    virtual QString GetConflictText(int nKind) const = 0;
    virtual void RenewUUID() = 0;
    // Change the shape's id or uuid; the root's index follows at once, so that lookups of
    // the new key and the largest id are right (write the keys only through these).
    void SetId(qint64 nId);
    void SetUUID(const QString& strUUID);
    // A task ignores bDelete; a pack deletes its contents when it is set.
    virtual void ClearContents(bool bDelete = true) = 0;

    // Tree navigation.
    // The topmost node as a pack; null when that node is a task (a detached copy).
    CPack* GetRootPack() const;
    // The shape's project: the root in a plain project, the pack directly below a portfolio
    // or combined-project root; such a root is its own project. Null for a detached task.
    CPack* GetProject() const;
    // The ancestor directly below the root; the shape itself when its parent is the root;
    // the root for the root.
    CShape* GetTopSubproject() const;
    // m_nCalendarId; with bInherited a 0 is asked of the parent, up to the root.
    int GetCalendarId(bool bInherited) const;
    // The team list (shared resources of kind 1) that applies: from the shape (a task starts
    // at its parent) up through the packs to the first that has one, else the top pack's;
    // null for a detached task.
    const class CResourceShareds* GetTeamShareds() const;
    // What a chart value of the node needs: its pool, inherited calendar id, effort unit in
    // seconds and the time-scale level of its configuration.
    void GetItemValueSource(SItemValueSource& source) const;
    // m_timeStart < tTo and tFrom < GetLastFinishTime.
    bool IsOverlapping(qint64 tFrom, qint64 tTo) const;

    // User fields (nIndex 0-19).
    // Whether the project pack's own text of the field holds "%" (a formula field).
    bool GetUserFieldType(int nIndex) const;
    // The text; formatted formula fields show the value, or the expanded formula when 0.
    QString GetUserFieldText(int nIndex, bool bFormatted) const;

    // Chart geometry (ShapeGeometry.cpp). Model units: x seconds after the time origin
    // (64-bit times clamped to the 32-bit range, never cut), y pixels of the unscrolled row
    // layout; in the network (view type 0) both are network units from m_pointPert, in the
    // Gantt network (1) y is in unscaled network rows. Nothing is cached.
    // Part of a rectangle: 0 whole bar or box, 1 upper part, 2 lower part, 3 pack corridor.
    static constexpr int nRectWhole = 0;
    static constexpr int nRectUpper = 1;
    static constexpr int nRectLower = 2;
    static constexpr int nRectCorridor = 3;
    bool IsMilestone() const { return m_timeStart == m_timeFinish; }
    // Half-size of the milestone diamond of a view type (also a vertical inset).
    int GetMilestoneSize(int nViewType) const;
    // The rectangle of a part; nOriginOrFlag is the time origin for parts 0-2 and the
    // Gantt-rows flag of the corridor for part 3; bBand stretches the bar to its row band.
    void GetRect(RECT& rect, int nViewType, int nPart, qint64 nOriginOrFlag, bool bBand) const;
    // Where a link leaves or reaches the shape; the offset (a link's delay) is applied unless
    // bHidden (the shape lies in a closed pack).
    void GetStartPoint(QPoint& point, int nViewType, qint64 tOrigin, qint64 nOffset, bool bHidden) const;
    void GetFinishPoint(QPoint& point, int nViewType, qint64 tOrigin, qint64 nOffset, bool bHidden) const;
    bool HitTestCorridor(const QPoint& point, int nViewType, bool bGanttRows) const;
    bool HitTestCorridorButton(const QPoint& point, int nViewType, bool bGanttRows) const;
    // A milestone in the timescale pane's strip (x model units, y strip pixels).
    bool HitTestMilestone(const QPoint& point, int nViewType, qint64 tOrigin) const;
    // A milestone without a row of its own, drawn on its nearest rowed ancestor's row.
    bool HitTestHiddenMilestone(const QPoint& point, int nViewType, qint64 tOrigin) const;
    // The markers of cross-project links whose other end is not loaded.
    bool HitTestDBSerialMarker(const QPoint& point, int nViewType, qint64 tOrigin) const;
    // The nearest ancestor with a row (m_nRow != -1); null when none.
    const CShape* GetRowedAncestor() const;
    // The shape's own row, or its nearest rowed ancestor's; -1 when none.
    int GetVisibleRow() const;
    // The middle line of view type 1 from m_pointPert.y, unscaled network rows.
    double GetNetworkMiddle() const;
    // Whether every ancestor up to the root is open (a hidden shape lies in a closed pack).
    bool IsParentOpen() const;

    // Painters (BaseCalss/draw). Each saves the device context's state on entry and restores
    // it on exit. The clip rectangle is in model units as above.
    // The bar (Gantt views) or box (network views) of the shape. The filter's two view
    // values are switched while a demand curve is asked again, and set back.
    void Draw(CDC& dc, QPoint pointScroll, const RECT* pClip, int nViewType, qint64 tOrigin,
              CResourceFilter* pFilter) const;
    // The corridor of a pack: lines only across the clip (bLinesOnly) or the full corridor
    // with its caption in the corridor pane.
    void DrawLabel(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin,
                   bool bLinesOnly) const;
    // Selection frames around the shape (mode 0) and around a pack's corridor (mode 3).
    void DrawSelection(CDC& dc, QPoint pointScroll, const RECT* pClip, int nViewType, qint64 tOrigin) const;
    void DrawSelectionRect(CDC& dc, QPoint pointScroll, const RECT* pClip, int nViewType, qint64 tOrigin,
                           bool bFullWidth) const;

    // Colours (0x00BBGGRR).
    COLORREF GetFillColor() const;
    COLORREF GetPartColor(int nViewType, int nPart, bool bCritical) const;
    // Image of the conflict state of kind 7: 6, 5, 4 or -1 for none.
    int GetConflictImage() const;

    // Whether the shape passes a view filter (pool of the root, the view's filter, the view's
    // time window or null, the filter text).
    bool IsFilterIntersect(CResourceReference* pReference, const CResourceFilter& filter, const STimeWindow* pWindow,
                           const QString& strFilterText) const;

    // Appends the shape and the other members of its sub-item group, ordered by (sort key,
    // id). A task that is not among its parent's children raises CInvalidArgException.
    void GetWithSubItems(CShapes& listShapes);

    // Decorations and value cells of the chart panes (BaseCalss/draw: ShapeLabels.cpp,
    // ShapeIndicators.cpp, ShapeVariance.cpp, ShapeResourceRow.cpp). The clip rectangle is in
    // model units (x seconds after the time origin, y the unscrolled row layout; right and
    // bottom outside). A shape without a row (m_nRow -1), or whose row band misses the clip,
    // draws nothing, except the hidden-milestone diamonds. Each leaves the device context as
    // it found it; times far outside the pane clamp to its edge on their own side.
    // The up to seven labels around the bar (positions 0-6 of the text templates, expanded);
    // a left or right label that would cover another bar of the row is left out unless the
    // shape is the row's first (left) or last (right); position 4 is always written.
    void DrawTexts(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const;
    // The float line from the earliest start to the latest finish, ticks at both ends.
    void DrawReserve(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const;
    // The payment line: down from the payment date to the clip's bottom and along the row to
    // the finish; bAddDelay is handed to GetPaymentDate.
    void DrawPayment(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin,
                     bool bAddDelay) const;
    // The thin strip under a fixed-time shape.
    void DrawFixTime(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const;
    // Pins at the start and finish for cross-project links whose other project is not loaded.
    void DrawMissingLinks(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const;
    // The drop line from the clip's top to a milestone (through the whole height in the
    // resource views); a milestone in a closed pack takes its nearest rowed ancestor's row.
    void DrawMilestoneLine(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const;
    // The diamond of a milestone without a row, on its nearest rowed ancestor's row.
    void DrawMilestoneInPack(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType,
                             qint64 tOrigin) const;
    // The milestone diamond standing on the bottom edge of the timescale pane.
    void DrawMilestoneInCalendar(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType,
                                 qint64 tOrigin) const;
    // The time variance view's baseline bar (bBaseline) or current bar.
    void DrawVarianceBar(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin,
                         bool bBaseline) const;
    // The effort (16) or cost (17) variance cells of the row; with bBaseline those of a
    // baseline task removed since (its whole plan against nothing).
    void DrawVarianceValues(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin,
                            const CControlConfig& viewConfig, bool bBaseline) const;
    // In the resource tables: the range within which the task's links let it move.
    void DrawLinkRange(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const;
    // In the resource tables' value row: the task's demand per visible scale cell.
    void DrawTableValues(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin,
                         const CResourceFilter* pFilter) const;

    // Values in the project's units, rounded to 2 decimals.
    double GetDurationInUnits() const;
    double GetDurationDoneInUnits() const;
    double GetDurationRemainingInUnits() const; // GetDurationInUnits - GetDurationDoneInUnits
    double GetLabourIntensityInUnits() const;
    double GetLabourIntensityDoneInUnits() const;
    double GetLabourIntensityRemainingInUnits() const;
    double GetLabourIntensityCompensatorInUnits() const;
    // Seconds of the project's duration / effort unit: 0 minute 60, 1 hour 3600, 2 day
    // 28800, 3 GetWorkSecondsPerDay, 4 GetWorkSecondsPerWeek, other 1 (defined in Shape.cpp).
    qint64 GetDurationUnitSeconds() const;
    qint64 GetVolumeUnitSeconds() const;
    // Start / finish of the nearest shape upwards, the shape included, with fixed times;
    // the root's when none (defined in Shape.cpp).
    qint64 GetFixedParentStart() const;
    qint64 GetFixedParentFinish() const;
    // Opens the closed ancestors up to the first open one; true when one was closed
    // (defined in Shape.cpp).
    bool ExpandParents();
    // Fraction 0..1 of the duration elapsed at t (defined with the task times).
    double GetPercentAtTime(qint64 t) const;

    // Copy and comparison of the fields common to tasks and packs, used by the working
    // copies: Copy takes name, id, code, priority, WBS code, times, network position, notes,
    // parent, comparison state, row, calendar, flags, UUID, cross-project fields, user-field
    // texts, colour, text positions and documents (copied as new records); not the earliest
    // start, latest finish, user-field values, import texts or working fields.
    void Copy(const CShape& other);
    // True when all the fields that Copy takes agree (texts exactly, doubles by equality).
    bool IsEqualUserFields(const CShape& other) const;

    // XML: the common attributes of "task" and "subproject" elements, and the "notes" child.
    void SaveXML(const CXmlNode& element) const;
    void LoadXML(const CXmlNode& element, CMapShapes& mapShapes);

    // The shape record of the binary project archive (schema of the archive when loading).
    // Loading registers the shape in the map under its id and resolves the parent there.
    void Serialize(CArchive& ar, CMapShapes* pMapShapes);
    // --- end of shape ---

    // --- texts ---
    // Display texts of the shape (ShapeTexts.cpp). Editor.nTypeId picks the number text:
    // 0 the id, 1 the outline number (WBS codes below the root joined by "."), other values
    // nothing; a code whose lower 32 bits are negative shows as "*".
    QString GetNumberText() const;
    // Number text and name joined by one blank.
    QString GetNumberName() const;
    // The template with each of the 64 label placeholders (g_strLabelPlaceholders) replaced
    // by the shape's value, in table order; values inserted earlier are expanded by the later
    // placeholders. bNumbersOnly leaves the units out (formula fields). The separator joins
    // the names of resource lists; a null view means "; ". A formula user field that reaches
    // itself again through the expansion is shown as an empty text there.
    QString ExpandPlaceholders(const QString& strTemplate, bool bNumbersOnly, QStringView strSeparator = {}) const;
    // The display names of the shape's resources of kind nKind (0-5), sorted by name and
    // joined by the separator; for a task's employee and machine roles each name follows the
    // assigned quantity and a blank. bWithRole adds the role to employees and machines.
    QString GetResourcesText(int nKind, QStringView strSeparator, bool bWithRole) const;
    // Label template nIndex (0-6). Unless bOwnOnly, an empty own entry falls back to the
    // project's default for packs (row 1) or tasks (row 0).
    QString GetTextPosition(int nIndex, bool bOwnOnly) const;
    // The chart panes' tooltip: lines "label\r\tvalue\r\r" chosen by the settings
    // bTooltips[0..18], expanded with "\r\t" between resource names.
    QString GetToolTipText() const;
    // --- end of texts ---
};

// Outline order (depth-first by WBS code): a before b when a is an ancestor of b or, at the
// first level where their paths differ, a's node has the smaller WBS code. Never for a == b.
bool ShapeOutlineLess(const CShape* pFirst, const CShape* pSecond);
// a after b: b is an ancestor of a, or a's node has the greater WBS code there.
bool ShapeOutlineGreater(const CShape* pFirst, const CShape* pSecond);
