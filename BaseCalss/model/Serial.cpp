#include "BaseCalss/model/Serial.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/LinkEdits.h"
#include "BaseCalss/model/RowLayoutEdits.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/SerialXml.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/schedule/SerialReach.h"
#include "foundation/ColorHls.h"
#include "foundation/Geometry.h"
#include "foundation/Logger.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/XmlAttributeReader.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "platform/Archive.h"
#include "platform/ArchiveSpan.h"

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{

struct SSerialTypeName {
    int nStringId;
    const char16_t* pszKeyword;
    const char16_t* pszLabel;
};

const SSerialTypeName g_arrSerialTypes[] = {
    {23790, u"finish_start", u""},
    {23800, u"finish_start_no_delay", u"FSW"},
    {23810, u"start_start", u"SS"},
    {23820, u"finish_finish", u"FF"},
    {23830, u"start_finish", u"SF"},
    {23780, u"", u""},
};
constexpr int nSerialTypes = int(std::size(g_arrSerialTypes));

const char16_t* const g_arrDelayKeywords[] = {u"absolute", u"calendar", u"relative"};

// Anchor on the predecessor's finish (types 0, 1, 3) or its start (types 2, 4).
bool IsStartAnchorFinish(int nTypeLink)
{
    return nTypeLink == typeConnectSerial0FS || nTypeLink == typeConnectSerial1FSW ||
           nTypeLink == typeConnectSerial3FF;
}

bool IsStartAnchorStart(int nTypeLink)
{
    return nTypeLink == typeConnectSerial2SS || nTypeLink == typeConnectSerial4SF;
}

int PackDepth(const CPack* pPack)
{
    int nDepth = 0;
    for (; pPack; pPack = pPack->m_pParent)
        ++nDepth;
    return nDepth;
}

// The last pack that the chains from the root down to each shape's parent have in common
// (null when they start at different roots): their deepest common pack.
CPack* DeepestCommonPack(const CShape* pShapeA, const CShape* pShapeB)
{
    CPack* pA = pShapeA ? pShapeA->m_pParent : nullptr;
    CPack* pB = pShapeB ? pShapeB->m_pParent : nullptr;
    int nA = PackDepth(pA);
    int nB = PackDepth(pB);
    for (; nA > nB; --nA)
        pA = pA->m_pParent;
    for (; nB > nA; --nB)
        pB = pB->m_pParent;
    while (pA != pB) {
        pA = pA->m_pParent;
        pB = pB->m_pParent;
    }
    return pA;
}

// Seconds of the unit of an absolute delay in a link label, by the duration unit.
qint64 GetLabelUnitSeconds(int nScalePosDuration)
{
    if (nScalePosDuration <= 0)
        return 60;
    if (nScalePosDuration == 1)
        return 3600;
    if (nScalePosDuration <= 3)
        return 86400;
    return 604800;
}

qint64 GetInputStep(const CShape* pShape)
{
    const CConfig* pConfig = pShape ? pShape->GetConfig() : nullptr;
    return pConfig && pConfig->m_nStepTime > 0 ? pConfig->m_nStepTime : 3600;
}

int Sign(int n)
{
    return (n > 0) - (n < 0);
}

} // namespace

int GetSerialTypeNameId(int nTypeLink)
{
    return nTypeLink >= 0 && nTypeLink < nSerialTypes ? g_arrSerialTypes[nTypeLink].nStringId : 0;
}

QString GetSerialTypeName(int nTypeLink)
{
    const int nId = GetSerialTypeNameId(nTypeLink);
    return nId ? LoadResourceString(unsigned(nId)) : QString();
}

QString GetSerialTypeKeyword(int nTypeLink)
{
    return nTypeLink >= 0 && nTypeLink < nSerialTypes ? QString::fromUtf16(g_arrSerialTypes[nTypeLink].pszKeyword)
                                                       : QString();
}

QString GetDelayTypeKeyword(int nTypeDelay)
{
    return nTypeDelay >= 0 && nTypeDelay < int(std::size(g_arrDelayKeywords))
               ? QString::fromUtf16(g_arrDelayKeywords[nTypeDelay])
               : QString();
}

int ParseSerialTypeKeyword(QStringView strKeyword)
{
    if (strKeyword.isEmpty())
        return -1;
    for (int n = 0; n < nSerialTypes; ++n) {
        if (strKeyword == QStringView(g_arrSerialTypes[n].pszKeyword))
            return n;
    }
    return -1;
}

int ParseDelayTypeKeyword(QStringView strKeyword)
{
    for (int n = 0; n < int(std::size(g_arrDelayKeywords)); ++n) {
        if (strKeyword == QStringView(g_arrDelayKeywords[n]))
            return n;
    }
    return -1;
}

QString SSerialCheckMessage::GetText() const
{
    if (m_nMessageId == 0)
        return QString();
    return FormatResourceString(unsigned(m_nMessageId), m_strText1, m_strText2);
}

CSerial::CSerial()
{
    CRowLayoutEdits::Add();
}

CSerial::CSerial(CTask* pStart, CTask* pFinish, int nTypeLink)
    : m_pStart(pStart), m_pFinish(pFinish), m_nTypeLink(nTypeLink)
{
    CRowLayoutEdits::Add();
    CLinkEdits::Add();
    if (m_pStart)
        m_pStart->m_serialsNext.AddTail(this);
    if (m_pFinish)
        m_pFinish->m_serialsPrevious.AddTail(this);
}

CSerial::~CSerial()
{
    CRowLayoutEdits::Add();
    if (!IsTaskListLink())
        return;
    CLinkEdits::Add();
    if (m_pStart)
        m_pStart->m_serialsNext.Remove(this);
    if (m_pFinish)
        m_pFinish->m_serialsPrevious.Remove(this);
}

void CSerial::Copy(const CSerial& other)
{
    CRowLayoutEdits::Add();
    m_nDelayTime = other.m_nDelayTime;
    m_dDelayRelative = other.m_dDelayRelative;
    m_pStart = other.m_pStart;
    m_pFinish = other.m_pFinish;
    m_nTypeLink = other.m_nTypeLink;
    m_nTypeDelay = other.m_nTypeDelay;
    m_colorref = other.m_colorref;
    m_bBold = other.m_bBold;
    m_strStartUuid = other.m_strStartUuid;
    m_strFinishUuid = other.m_strFinishUuid;
    m_nTimeStored = other.m_nTimeStored;
    m_nTimeOtherEnd = other.m_nTimeOtherEnd;
    m_nStoredFlag = other.m_nStoredFlag;
    m_nLane = other.m_nLane;
}

void CSerial::Detach()
{
    if (!m_pStart || !m_pFinish)
        return;
    const POSITION posNext = m_pStart->m_serialsNext.Find(this);
    const POSITION posPrevious = m_pFinish->m_serialsPrevious.Find(this);
    if (!posNext || !posPrevious)
        return;
    CLinkEdits::Add();
    m_pStart->m_serialsNext.RemoveAt(posNext);
    m_pFinish->m_serialsPrevious.RemoveAt(posPrevious);
}

bool CSerial::HasBothEnds() const
{
    if (IsTaskListLink())
        return m_pStart && m_pFinish;
    return !m_strStartUuid.isEmpty() && !m_strFinishUuid.isEmpty();
}

CPack* CSerial::GetCommonPack() const
{
    CPack* pCommon = DeepestCommonPack(m_pStart ? m_pStart : m_pFinish, m_pFinish ? m_pFinish : m_pStart);
    while (pCommon && pCommon->m_tasks.IsEmpty() && pCommon->m_packs.IsEmpty() && pCommon->m_pParent)
        pCommon = pCommon->m_pParent;
    return pCommon;
}

qint64 CSerial::GetStartAnchor(const CTask* pStart, int nTypeLink)
{
    if (!pStart)
        return 0;
    return IsStartAnchorStart(nTypeLink) ? pStart->m_timeStart : pStart->m_timeFinish;
}

qint64 CSerial::GetFinishAnchor(const CTask* pFinish, int nTypeLink)
{
    if (!pFinish)
        return 0;
    const bool bFinish = nTypeLink == typeConnectSerial3FF || nTypeLink == typeConnectSerial4SF;
    return bFinish ? pFinish->m_timeFinish : pFinish->m_timeStart;
}

qint64 CSerial::GetStartAnchor() const
{
    return GetStartAnchor(m_pStart, m_nTypeLink);
}

qint64 CSerial::GetFinishAnchor() const
{
    return GetFinishAnchor(m_pFinish, m_nTypeLink);
}

// The offset from the start-side anchor at which the given share of the predecessor's work
// is done (positive share) or from which it remains (zero or negative share), measured
// along the predecessor's own work profile.
qint64 CSerial::GetRelativeDelay(double dShare) const
{
    if (!m_pStart || dShare == 0.0 || m_pStart->GetDuration() == 0)
        return 0;
    if (IsStartAnchorFinish(m_nTypeLink)) {
        const qint64 tFinish = m_pStart->m_timeFinish;
        if (dShare > 0.0)
            return m_pStart->GetTimeAtPercent(1.0 + dShare) - tFinish;
        return m_pStart->GetTimeAtRemainingPercent(std::fabs(dShare)) - tFinish;
    }
    if (IsStartAnchorStart(m_nTypeLink)) {
        const qint64 tStart = m_pStart->m_timeStart;
        if (dShare > 0.0)
            return m_pStart->GetTimeAtPercent(dShare) - tStart;
        return m_pStart->GetTimeAtRemainingPercent(1.0 + std::fabs(dShare)) - tStart;
    }
    return 0;
}

qint64 CSerial::GetDelayTime() const
{
    switch (m_nTypeDelay) {
    case typeDelayAbsolute:
        return m_nDelayTime;
    case typeDelayCalendar: {
        if (m_nDelayTime == 0 || !m_pStart)
            return 0;
        const qint64 nDuration = m_pStart->GetDuration();
        if (nDuration != 0)
            return GetRelativeDelay(double(m_nDelayTime) / double(nDuration));
        // A milestone has no work profile: count the delay on its calendar.
        CResourceReference* pReference = m_pStart->GetReference();
        CCalendar* pCalendar = pReference ? pReference->GetCalendar(m_pStart->GetCalendarId(true), 0, 6, 0) : nullptr;
        if (!pCalendar)
            return m_nDelayTime;
        const qint64 nStep = GetInputStep(m_pStart);
        if (m_nDelayTime > 0) {
            const qint64 tFinish = m_pStart->m_timeFinish;
            return pCalendar->GetFinishTime(nullptr, m_nDelayTime, tFinish, nStep, typeTimeAlignRight) - tFinish;
        }
        const qint64 tStart = m_pStart->m_timeStart;
        return pCalendar->GetStartTime(nullptr, -m_nDelayTime, tStart, nStep, typeTimeAlignLeft) - tStart;
    }
    case typeDelayRelative:
        return GetRelativeDelay(m_dDelayRelative);
    default:
        return 0;
    }
}

qint64 CSerial::AddDelayWork(qint64 nValue) const
{
    const qint64 nDelay = GetDelayTime();
    if (nDelay == 0 || !m_pStart || (m_pFinish && m_pFinish->m_dPercent != 0.0))
        return nValue;
    qint64 nWork = 0;
    if (IsStartAnchorFinish(m_nTypeLink)) {
        const qint64 f = m_pStart->m_timeFinish;
        nWork = nDelay >= 0 ? m_pStart->GetWorkDuration(f, f + nDelay) : -m_pStart->GetWorkDuration(f + nDelay, f);
    } else if (IsStartAnchorStart(m_nTypeLink)) {
        const qint64 f = m_pStart->m_timeStart;
        if (nDelay < 0) {
            nWork = -m_pStart->GetWorkDuration(f + nDelay, f);
        } else {
            const qint64 nDone = qint64(m_pStart->m_dPercent * double(m_pStart->GetDuration()));
            nWork = std::max<qint64>(0, m_pStart->GetWorkDuration(f, f + nDelay) - nDone);
            return nValue + nWork;
        }
    }
    if (nWork < 0 && nValue < -nWork)
        return 0;
    return nValue + nWork;
}

bool CSerial::CanSetType(int nTypeLink) const
{
    if (!m_pStart || !m_pFinish)
        return false;
    switch (nTypeLink) {
    case typeConnectSerial0FS:
    case typeConnectSerial2SS:
    case typeConnectSerial3FF:
    case typeConnectSerial4SF:
        return m_pFinish->m_dPercent == 0.0;
    case typeConnectSerial1FSW: {
        if (m_pStart->m_dPercent != 0.0 || m_pFinish->m_dPercent != 0.0)
            return false;
        if (m_pStart->m_pIncompatibl || m_pFinish->m_pIncompatibl)
            return false;
        if (m_nTypeLink == typeConnectSerial1FSW)
            return true;
        for (const CSerial* pSerial : m_pStart->m_serialsNext) {
            if (pSerial->m_nTypeLink == typeConnectSerial1FSW)
                return false;
        }
        for (const CSerial* pSerial : m_pFinish->m_serialsPrevious) {
            if (pSerial->m_nTypeLink == typeConnectSerial1FSW)
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

qint64 CSerial::ResolveTasks(CPack* pProject) const
{
    if (!pProject)
        return 0;
    auto findTask = [pProject](const QString& strUuid) -> CTask* {
        if (strUuid.isEmpty())
            return nullptr;
        for (CTask* pTask : pProject->m_tasks) {
            if (pTask->m_strUUID == strUuid)
                return pTask;
        }
        return pProject->GetTaskByUUID(strUuid);
    };
    const CTask* pStart = findTask(m_strStartUuid);
    const CTask* pFinish = findTask(m_strFinishUuid);
    if (pStart && pFinish)
        return GetFinishAnchor(pFinish, m_nTypeLink) - GetStartAnchor(pStart, m_nTypeLink);
    if (pStart)
        return m_nTimeOtherEnd - GetStartAnchor(pStart, m_nTypeLink);
    if (pFinish)
        return GetFinishAnchor(pFinish, m_nTypeLink) - m_nTimeOtherEnd;
    return 0;
}

QString CSerial::GetText() const
{
    QString strText;
    if (m_nTypeLink >= 0 && m_nTypeLink < nSerialTypes)
        strText = QString::fromUtf16(g_arrSerialTypes[m_nTypeLink].pszLabel);
    const qint64 nDelay = GetDelayTime();
    if (nDelay == 0)
        return strText;
    if (nDelay > 0)
        strText += u'+';
    switch (m_nTypeDelay) {
    case typeDelayAbsolute: {
        const CConfig* pConfig = m_pStart ? m_pStart->GetConfig() : nullptr;
        const qint64 nUnit = GetLabelUnitSeconds(pConfig ? pConfig->m_nScalePosDuration : 3);
        strText += DoubleToText(RoundDouble(double(nDelay) / double(nUnit), 2));
        break;
    }
    case typeDelayCalendar: {
        const CPack* pProject = m_pStart ? m_pStart->GetProject() : nullptr;
        const qint64 nUnit = pProject ? pProject->GetDurationUnitSeconds() : 0;
        // A unit of 0 seconds (a calendar without working time) shows the plain seconds.
        const double dValue = nUnit > 0 ? double(nDelay) / double(nUnit) : double(nDelay);
        strText += DoubleToText(RoundDouble(dValue, 2)) + u'\'';
        break;
    }
    case typeDelayRelative:
        strText += DoubleToText(m_dDelayRelative * 100.0) + u'%';
        break;
    default:
        break;
    }
    return strText;
}

quint32 CSerial::GetColor(int nViewType) const
{
    const bool bView = nViewType >= 0 && nViewType < int(std::size(g_settings.bDrawCritical));
    if (bView && g_settings.bDrawCritical[nViewType] && m_pStart && m_pFinish && m_pStart->GetBuildMark() == 4 &&
        m_pFinish->GetBuildMark() == 4)
        return g_settings.colorrefCritical;
    return GetLineColor();
}

quint32 CSerial::GetLineColor() const
{
    if (m_colorref != 0xFFFFFF)
        return m_colorref;
    if (!m_pStart)
        return 0;
    quint8 nHue = 0;
    quint8 nLuminance = 0;
    quint8 nSaturation = 0;
    RgbToHls(m_pStart->GetFillColor(), nHue, nLuminance, nSaturation);
    // Darker than the bar; very dark fills stay black instead of wrapping around.
    const int nNewLuminance = std::max(0, std::min(int(nLuminance) - 20, 100));
    return HlsToRgb(nHue, nNewLuminance, nSaturation);
}

void CSerial::GetArrowPoints(QPoint arrPoints[3], QPoint pointLast, QPoint pointTip)
{
    QPoint point1 = pointTip;
    QPoint point2 = pointTip;
    if (g_settings.bDrawStraightLine) {
        const double dAngle = std::atan2(double(pointTip.y() - pointLast.y()), double(pointTip.x() - pointLast.x()));
        point1 = QPoint(int(std::lround(pointTip.x() - 6.0 * std::cos(dAngle + 0.17))),
                        int(std::lround(pointTip.y() - 6.0 * std::sin(dAngle + 0.17))));
        point2 = QPoint(int(std::lround(pointTip.x() - 6.0 * std::cos(dAngle - 0.17))),
                        int(std::lround(pointTip.y() - 6.0 * std::sin(dAngle - 0.17))));
        // Move the base points one pixel apart in each coordinate so that the rounded
        // triangle keeps an area.
        const int nStepX = point1.x() >= point2.x() ? 1 : -1;
        const int nStepY = point1.y() >= point2.y() ? 1 : -1;
        point1 += QPoint(nStepX, nStepY);
        point2 -= QPoint(nStepX, nStepY);
    } else if (pointLast.y() == pointTip.y() && pointLast.x() != pointTip.x()) {
        const int dx = Sign(pointTip.x() - pointLast.x());
        point1 = QPoint(pointTip.x() - 4 * dx, pointTip.y() - 4);
        point2 = QPoint(pointTip.x() - 4 * dx, pointTip.y() + 4);
    } else if (pointLast.x() == pointTip.x() && pointLast.y() != pointTip.y()) {
        const int dy = Sign(pointTip.y() - pointLast.y());
        point1 = QPoint(pointTip.x() - 4, pointTip.y() - 4 * dy);
        point2 = QPoint(pointTip.x() + 4, pointTip.y() - 4 * dy);
    }
    arrPoints[0] = pointTip;
    arrPoints[1] = point1;
    arrPoints[2] = point2;
}

void CSerial::DrawArrow(QPainter* pDC, QPoint pointLast, QPoint pointTip, int nViewType) const
{
    if (!pDC)
        return;
    QPoint arrPoints[3];
    GetArrowPoints(arrPoints, pointLast, pointTip);
    const quint32 colour = GetColor(nViewType);
    const QColor qcolour(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    pDC->save();
    pDC->setPen(QPen(qcolour, 1));
    pDC->setBrush(qcolour);
    pDC->drawPolygon(arrPoints, 3);
    pDC->restore();
}

int CSerial::SimplifyPoints(QPoint* pPoints, int nCount)
{
    if (!pPoints || nCount <= 2)
        return std::max(nCount, 0);
    int nKept = 1; // pPoints[0] stays
    for (int n = 1; n < nCount - 1; ++n) {
        const QPoint& pointKept = pPoints[nKept - 1];
        const QPoint& point = pPoints[n];
        const QPoint& pointNext = pPoints[n + 1];
        if (point == pointKept)
            continue;
        const QPoint stepBefore = point - pointKept;
        const QPoint stepAfter = pointNext - point;
        if (stepBefore == stepAfter && std::abs(stepBefore.x()) == std::abs(stepBefore.y()))
            continue;
        pPoints[nKept++] = point;
    }
    pPoints[nKept++] = pPoints[nCount - 1];
    return nKept;
}

bool CSerial::HitTestPolyline(const QPoint* pPoints, int nCount, QPoint point1, QPoint point2)
{
    if (!pPoints || nCount < 2 || pPoints[0] == pPoints[nCount - 1])
        return false;
    for (int n = 0; n + 1 < nCount; ++n) {
        if (SegmentsIntersect(pPoints[n], pPoints[n + 1], point1, point2))
            return true;
    }
    return false;
}

bool CSerial::IsBefore(const CSerial& other) const
{
    const CTask* pMine = m_pStart;
    const CTask* pOther = other.m_pStart;
    if (!pMine || !pOther)
        return pMine == nullptr && pOther != nullptr;
    if (pMine->m_nPassValue != pOther->m_nPassValue)
        return pMine->m_nPassValue < pOther->m_nPassValue;
    if (pMine->m_timeStart != pOther->m_timeStart)
        return pMine->m_timeStart < pOther->m_timeStart;
    auto projectOf = [](const CTask* pTask) -> const CPack* {
        const CPack* pParent = pTask->m_pParent;
        if (!pParent)
            return nullptr;
        if (pParent->m_bPortfolio || pParent->m_bCombine)
            return pParent;
        return pParent->GetProject();
    };
    const CPack* pMineProject = projectOf(pMine);
    const CPack* pOtherProject = projectOf(pOther);
    const qint64 nMineWbs = pMineProject ? pMineProject->m_nWbsCode : 0;
    const qint64 nOtherWbs = pOtherProject ? pOtherProject->m_nWbsCode : 0;
    return nMineWbs < nOtherWbs;
}

void CSerial::SaveXML(const CXmlNode& parent) const
{
    const CXmlNode element = parent.AppendChild(parent.GetOwnerDocument().CreateElement(u"link"));
    auto parentId = [](const CTask* pTask) -> qint64 {
        return pTask && pTask->m_pParent ? pTask->m_pParent->m_nId : 0;
    };
    SetAttributInt64XML(element, u"start_sub_project_id", parentId(m_pStart));
    SetAttributInt64XML(element, u"start_task_id", m_pStart ? m_pStart->m_nId : 0);
    SetAttributInt64XML(element, u"finish_sub_project_id", parentId(m_pFinish));
    SetAttributInt64XML(element, u"finish_task_id", m_pFinish ? m_pFinish->m_nId : 0);
    SetAttributIntXML(element, u"type_link", m_nTypeLink);
    SetAttributIntXML(element, u"type_delay", m_nTypeDelay);
    SetAttributInt64XML(element, u"delay_time", m_nDelayTime);
    SetAttributDoubleXML(element, u"delay_relative", m_dDelayRelative);
    SetAttributIntXML(element, u"rgb_color", int(m_colorref));
    SetAttributBoolXML(element, u"bold", m_bBold != 0);
}

void CSerial::LoadXML(const CXmlNode& element, const CMapShapes& mapShapes)
{
    SSerialXml::Read(element).ApplyTo(*this, mapShapes);
}

CSerial* CSerial::ReadXML(const CXmlNode& element, const CMapShapes& mapShapes)
{
    return NewSerialFromXml(element, nullptr, mapShapes);
}

void CSerial::Serialize(CArchive& ar, const CMapShapes* pMapShapes)
{
    if (ar.IsStoring()) {
        CArchiveSpan out(3 * sizeof(qint64) + sizeof(double) + 4 * sizeof(qint32));
        out.Put(qint64(m_pStart ? m_pStart->m_nId : 0), qint64(m_pFinish ? m_pFinish->m_nId : 0), qint32(m_nTypeLink),
                qint64(m_nDelayTime), double(m_dDelayRelative), qint32(m_nTypeDelay), qint32(m_colorref),
                qint32(m_bBold));
        out.WriteTo(ar);
        return;
    }
    const unsigned nSchema = ar.GetSchema();
    auto readId = [&ar, nSchema]() -> qint64 {
        qint64 nId = 0;
        if (nSchema < 47) {
            quint32 nValue = 0;
            ar >> nValue;
            nId = qint64(nValue);
        } else {
            ar >> nId;
        }
        if (nSchema <= 64 && nId >= 2147483648LL)
            nId -= 4294967296LL;
        return nId;
    };
    const qint64 nStartId = readId();
    const qint64 nFinishId = readId();
    ar >> m_nTypeLink;
    if (nSchema < 47) {
        qint32 nDelay = 0;
        ar >> nDelay;
        m_nDelayTime = nDelay;
    } else {
        ar >> m_nDelayTime;
    }
    m_dDelayRelative = 0.0;
    m_nTypeDelay = 0;
    if (nSchema >= 48) {
        ar >> m_dDelayRelative;
        ar >> m_nTypeDelay;
    }
    if (nSchema >= 58) {
        qint32 nColor = 0;
        ar >> nColor;
        m_colorref = quint32(nColor);
    }
    if (nSchema >= 59)
        ar >> m_bBold;

    auto findTask = [pMapShapes](qint64 nId) -> CTask* {
        CShape* pShape = pMapShapes ? pMapShapes->FindShape(nId) : nullptr;
        return pShape && !pShape->IsPack() ? static_cast<CTask*>(pShape) : nullptr;
    };
    m_strStartUuid.clear();
    m_strFinishUuid.clear();
    m_pStart = findTask(nStartId);
    m_pFinish = findTask(nFinishId);
    if (m_pStart)
        m_pStart->m_serialsNext.AddTail(this);
    if (m_pFinish)
        m_pFinish->m_serialsPrevious.AddTail(this);
}

void CSerial::BuildFromPredecessorText(CSerials& out, CShape* pShape, int nTypeLink, const CMapShapes& mapShapes,
                                       const QString& strText, bool bExpand)
{
    if (!pShape)
        return;
    const bool bStartSide = nTypeLink == typeConnectSerial0FS || nTypeLink == typeConnectSerial1FSW ||
                            nTypeLink == typeConnectSerial2SS;
    CTasks targets;
    if (!pShape->IsPack())
        targets.AddTail(static_cast<CTask*>(pShape));
    else if (bExpand) {
        const CPack* pPack = static_cast<const CPack*>(pShape);
        if (bStartSide)
            pPack->GetStartTasks(targets);
        else
            pPack->GetEndTasks(targets);
    }
    if (targets.IsEmpty())
        return;

    CPack* pRoot = pShape->GetRootPack();
    const qint64 nStep = GetInputStep(pShape);
    const bool bTaskTarget = !pShape->IsPack();
    const QStringList listItems = strText.split(u' ');
    for (const QString& strItem : listItems) {
        if (strItem.isEmpty())
            break;
        const qsizetype nSemicolon = strItem.indexOf(u';');
        bool bIdOk = false;
        const qint64 nId = strItem.left(nSemicolon).toLongLong(&bIdOk);
        if (!bIdOk)
            continue;
        qint64 nDelay = 0;
        if (nSemicolon >= 0)
            nDelay = strItem.mid(nSemicolon + 1).toLongLong();

        CShape* pSource = mapShapes.FindShape(nId);
        if (!pSource)
            continue;
        CTasks sources;
        if (!pSource->IsPack()) {
            if (bTaskTarget && bExpand)
                continue; // task-to-task links were made in the pass without expansion
            sources.AddTail(static_cast<CTask*>(pSource));
        } else if (bExpand) {
            const CPack* pPack = static_cast<const CPack*>(pSource);
            const bool bFinishSide = nTypeLink == typeConnectSerial0FS || nTypeLink == typeConnectSerial1FSW ||
                                     nTypeLink == typeConnectSerial3FF;
            if (bFinishSide)
                pPack->GetEndTasks(sources);
            else
                pPack->GetStartTasks(sources);
        }
        for (CTask* pSourceTask : sources) {
            for (CTask* pTarget : targets) {
                if (pSourceTask == pTarget)
                    continue;
                if (pRoot && IsSerialReachable(pRoot, pSourceTask, pTarget, false))
                    continue; // would close a cycle
                auto* pSerial = new CSerial(pSourceTask, pTarget, nTypeLink);
                if (nDelay != 0) {
                    qint64 nValue = nDelay;
                    if (nValue > 0 && nStep > 0 && nValue % nStep != 0) {
                        // Up to the next step; a delay too near the largest value to
                        // go up stays on the step below it.
                        const qint64 nDown = nValue - nValue % nStep;
                        nValue = nDown <= std::numeric_limits<qint64>::max() - nStep ? nDown + nStep : nDown;
                    }
                    pSerial->m_nDelayTime = nValue;
                    pSerial->m_nTypeDelay = typeDelayAbsolute;
                }
                out.AddTail(pSerial);
            }
        }
    }
}

bool CSerial::IsDifferent(const CSerial& first, const CSerial& second)
{
    return first.m_nDelayTime != second.m_nDelayTime || first.m_dDelayRelative != second.m_dDelayRelative ||
           first.m_nTypeLink != second.m_nTypeLink || first.m_nTypeDelay != second.m_nTypeDelay ||
           first.m_colorref != second.m_colorref || first.m_bBold != second.m_bBold ||
           first.m_strStartUuid != second.m_strStartUuid || first.m_strFinishUuid != second.m_strFinishUuid ||
           first.m_nTimeStored != second.m_nTimeStored || first.m_nTimeOtherEnd != second.m_nTimeOtherEnd ||
           first.m_nStoredFlag != second.m_nStoredFlag;
}
