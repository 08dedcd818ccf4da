#pragma once

// A dependency link between two tasks.
#include <QPoint>
#include <QString>
#include <QStringView>
#include <QtGlobal>

class CArchive;
class CMapShapes;
class CPack;
class CSerials;
class CShape;
class CTask;
class CXmlNode;
class QPainter;
class CDC;
struct RECT;

// Link types (the XML stores the number).
enum TYPECONNECTSERIAL : qint32 {
    typeConnectSerial0FS = 0,   // finish_start
    typeConnectSerial1FSW = 1,  // finish_start_no_delay
    typeConnectSerial2SS = 2,   // start_start
    typeConnectSerial3FF = 3,   // finish_finish
    typeConnectSerial4SF = 4,   // start_finish
    typeConnectSerial5 = 5,     // name string only
};

// Delay types (the XML stores the number).
enum TYPEDELAY : qint32 {
    typeDelayAbsolute = 0, // plain seconds
    typeDelayCalendar = 1, // working time of the predecessor
    typeDelayRelative = 2, // a share of the predecessor's duration
};

// String ids of the link type names (types 0..5).
int GetSerialTypeNameId(int nTypeLink);
// The name of a link type (the text of its string id); empty for unknown types.
QString GetSerialTypeName(int nTypeLink);
// The automation keywords of link and delay types ("finish_start", "absolute" ...);
// empty for unknown values.
QString GetSerialTypeKeyword(int nTypeLink);
QString GetDelayTypeKeyword(int nTypeDelay);
// The value of a keyword, or -1.
int ParseSerialTypeKeyword(QStringView strKeyword);
int ParseDelayTypeKeyword(QStringView strKeyword);

// The result of CPack::CheckNewSerial: the message string id (0 = accepted) and the two
// texts that fill the message's placeholders.
struct SSerialCheckMessage {
    qint32 m_nMessageId = 0;
    QString m_strText1;
    QString m_strText2;

    // Empty when the id is 0; otherwise the message text with the two texts filled in.
    QString GetText() const;
};
using SSerialCheck = SSerialCheckMessage;

class CSerial
{
public:
    CSerial();
    // Enters the link in the start task's outgoing and the finish task's incoming list.
    CSerial(CTask* pStart, CTask* pFinish, int nTypeLink);
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;
    // A task-list link leaves its tasks' lists.
    ~CSerial();

    // A task-list link names its ends by pointer and sits in the tasks' lists; a link
    // between projects names them by UUID.
    bool IsTaskListLink() const { return m_strStartUuid.isEmpty() && m_strFinishUuid.isEmpty(); }

    void Copy(const CSerial& other);
    void Detach();
    CPack* GetCommonPack() const;
    qint64 GetDelayTime() const;
    qint64 AddDelayWork(qint64 nValue) const;
    bool CanSetType(int nTypeLink) const;
    qint64 ResolveTasks(CPack* pProject) const;
    QString GetText() const;
    quint32 GetColor(int nViewType) const;
    // The link's own colour, or for the automatic colour the predecessor's fill darkened.
    quint32 GetLineColor() const;
    void DrawArrow(QPainter* pDC, QPoint pointLast, QPoint pointTip, int nViewType) const;
    // The arrowhead on a device context (SerialDraw.cpp); the context's state is restored.
    void DrawArrow(CDC& dc, QPoint pointLast, QPoint pointTip, int nViewType) const;
    // The tip and the two base corners of the arrowhead from pointLast toward pointTip.
    static void GetArrowPoints(QPoint arrPoints[3], QPoint pointLast, QPoint pointTip);
    // Most points a link's polyline has.
    static constexpr int nMaxPoints = 20;
    // The link's polyline in model units (SerialPoints.cpp): x seconds after the time origin
    // (network units in view type 0), y network units in views 0 and 1 and row-layout pixels
    // in the others. Returns the number of points, 0 when the link is not shown in the view.
    int GetPath(QPoint* pPoints, int nViewType, qint64 tOrigin) const;
    // Whether the link's polyline in the view crosses the segment point1-point2 (model units).
    bool HitTestLine(QPoint point1, QPoint point2, int nViewType, qint64 tOrigin) const;
    // Paints the link's segments, arrowhead and delay indicator (SerialDraw.cpp); the clip is
    // in model units. The context's state is restored.
    void Draw(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const;
    static int SimplifyPoints(QPoint* pPoints, int nCount);
    // Whether a polyline of the link crosses the segment [point1, point2]; a polyline
    // whose first and last points coincide never hits.
    static bool HitTestPolyline(const QPoint* pPoints, int nCount, QPoint point1, QPoint point2);
    bool IsBefore(const CSerial& other) const;
    // Whether two links differ in what the properties panel edits: delay, relative delay,
    // link and delay type, colour, bold flag, the two task UUIDs and the stored anchor times
    // and flag. The end-task pointers are not compared.
    static bool IsDifferent(const CSerial& first, const CSerial& second);

    void SaveXML(const CXmlNode& parent) const;
    void LoadXML(const CXmlNode& element, const CMapShapes& mapShapes);
    // A new link read from a "link" element; null (with a trace line) when an end does not
    // resolve, so that no link is kept with a missing end.
    static CSerial* ReadXML(const CXmlNode& element, const CMapShapes& mapShapes);
    // Stores or loads the link's archive record. Loading resolves the task ids through
    // the map and enters the link in the lists of the ends it found.
    void Serialize(CArchive& ar, const CMapShapes* pMapShapes);
    // Both ends are set (task-list link) or both UUIDs are given (link between projects).
    bool HasBothEnds() const;

    static void BuildFromPredecessorText(CSerials& out, CShape* pShape, int nTypeLink,
                                         const CMapShapes& mapShapes, const QString& strText, bool bExpand);

    // The anchor times of the two sides (by link type).
    qint64 GetStartAnchor() const;
    qint64 GetFinishAnchor() const;
    static qint64 GetStartAnchor(const CTask* pStart, int nTypeLink);
    static qint64 GetFinishAnchor(const CTask* pFinish, int nTypeLink);

    qint64 m_nDelayTime = 0;
    double m_dDelayRelative = 0.0;
    CTask* m_pStart = nullptr;
    CTask* m_pFinish = nullptr;
    qint32 m_nTypeLink = 0;
    qint32 m_nTypeDelay = 0;
    quint32 m_colorref = 0xFFFFFF;
    qint32 m_bBold = 0;
    QString m_strStartUuid;
    QString m_strFinishUuid;
    qint64 m_nTimeStored = 0;
    qint64 m_nTimeOtherEnd = 0;
    qint32 m_nStoredFlag = 0;
    qint32 m_nLane = 0;

private:
    qint64 GetRelativeDelay(double dShare) const;
};
