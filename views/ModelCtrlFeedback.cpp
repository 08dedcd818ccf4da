// The feedback of the model panes before and around a gesture: the cursor by zone, the
// tooltips of shapes and links, the selection marks, the link and group search around a
// point and the context menu.
#include "views/ModelCtrl.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Incompatibls.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Packs.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CmdUI.h"
#include "views/InformWnd.h"
#include "views/PaneContextMenu.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

namespace
{
bool InRect(const QRect& rect, const QPoint& point)
{
    return rect.left() <= point.x() && point.x() < rect.right() && rect.top() <= point.y() && point.y() < rect.bottom();
}

bool IsOneOf(int n, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), n) != values.end();
}

bool DrawsConnect(int nType)
{
    return nType >= 0 && nType < CSettings::nViewTypes && g_settings.bDrawConnect[nType];
}

// Widened one pixel at a time on both sides to the tracker's minimum, inflated by 3 and one
// pixel wider and taller, as the selection mark is painted.
QRect SelectionMarkRect(QRect rect, bool bKeepHorizontal)
{
    while (!bKeepHorizontal && rect.width() < CBaseCtrl::nTrackerMinimum)
        rect.adjust(-1, 0, 1, 0);
    while (rect.height() < CBaseCtrl::nTrackerMinimum)
        rect.adjust(0, -1, 0, 1);
    return rect.adjusted(-3, -3, 4, 4);
}
} // namespace

// --- the shapes shown: links and groups ---

void CModelCtrl::CollectSerials(CSerials& list) const
{
    const CBase* pBase = GetBase();
    const CPack* pFilter = pBase ? pBase->m_pPack : nullptr;
    if (!pFilter)
        return;
    pFilter->GetAllSerials(list, 6, true);
    CSerials between;
    pFilter->GetAllSortSerials(between);
    for (CSerial* pSerial : between) {
        const CPack* pCommon = pSerial->GetCommonPack();
        if (pCommon && pCommon->IsExpanded())
            list.AddTail(pSerial);
    }
}

void CModelCtrl::CollectIncompatibls(CIncompatibls& list) const
{
    const CBase* pBase = GetBase();
    if (const CPack* pFilter = pBase ? pBase->m_pPack : nullptr)
        pFilter->GetAllIncompatibls(list);
}

// --- link and group search ---

CModelCtrl::SSearchSegments CModelCtrl::GetSearchSegments(const QPoint& m, int nSensitivity, double h, double v)
{
    const int nHalf = nSensitivity / 2;
    const int dy = int(nHalf * v);
    const int dx = int(h * nHalf);
    return {QPoint(m.x(), m.y() - dy), QPoint(m.x(), m.y() + dy), QPoint(m.x() - dx, m.y()), QPoint(m.x() + dx, m.y())};
}

bool CModelCtrl::FindSerialOrGroup(const QPoint& m, CSerial*& pSerial, CIncompatibl*& pGroup, bool bGroupsAlways) const
{
    pSerial = nullptr;
    pGroup = nullptr;
    if (!GetBase())
        return false;
    const int nType = GetTypeCtrl();
    const bool bLinks = DrawsConnect(nType);
    if (!bLinks && !bGroupsAlways)
        return false;
    const qint64 tOrigin = GetScrollOrigin();
    CSerials serials;
    if (bLinks)
        CollectSerials(serials);
    CIncompatibls groups;
    CollectIncompatibls(groups);
    const SSearchSegments search =
        GetSearchSegments(m, g_settings.Editor.nSensitivity, GetScaleFactor(), GetVerticalFactor());
    const QPoint passes[2][2] = {{search.pointVertical1, search.pointVertical2},
                                 {search.pointHorizontal1, search.pointHorizontal2}};
    for (const auto& pass : passes) {
        for (CSerial* pCandidate : serials)
            if (pCandidate->HitTestLine(pass[0], pass[1], nType, tOrigin)) {
                pSerial = pCandidate;
                return true;
            }
        for (CIncompatibl* pCandidate : groups)
            if (pCandidate->HitTest(pass[0], pass[1], nType, tOrigin)) {
                pGroup = pCandidate;
                return true;
            }
    }
    return false;
}

void CModelCtrl::SearchSerialAndGroup(const QPoint& m)
{
    CBase* pBase = GetBase();
    if (!pBase)
        return;
    CSerial* pSerial = nullptr;
    CIncompatibl* pGroup = nullptr;
    FindSerialOrGroup(m, pSerial, pGroup, true);
    pBase->m_nInteractionMore[nHitSlotSerial] = qint64(reinterpret_cast<quintptr>(pSerial));
    pBase->m_nInteractionMore[nHitSlotIncompatibl] = qint64(reinterpret_cast<quintptr>(pGroup));
}

CSerial* CModelCtrl::GetHitSerial() const
{
    const CBase* pBase = GetBase();
    return pBase ? reinterpret_cast<CSerial*>(quintptr(pBase->m_nInteractionMore[nHitSlotSerial])) : nullptr;
}

CIncompatibl* CModelCtrl::GetHitIncompatibl() const
{
    const CBase* pBase = GetBase();
    return pBase ? reinterpret_cast<CIncompatibl*>(quintptr(pBase->m_nInteractionMore[nHitSlotIncompatibl])) : nullptr;
}

// --- cursor ---

CModelCtrl::EZone CModelCtrl::GetTaskZone(const CTask& task, const QPoint& m) const
{
    const int nType = GetTypeCtrl();
    const qint64 tOrigin = GetScrollOrigin();
    const bool bVariance = IsOneOf(nType, {3, 16, 17});
    if (nType != 0 && !bVariance) {
        if (task.HitTestStart(m, nType, tOrigin))
            return zoneStartHandle;
        if (task.HitTestFinish(m, nType, tOrigin))
            return zoneFinishHandle;
    }
    if (!bVariance && task.HitTestBar(m, nType, tOrigin))
        return nType == 0 ? zoneBox : zoneBar;
    if (InRect(ConnectorRect(task), m))
        return bVariance ? zoneBody : zoneConnector;
    if (InRect(ShapeRect(task, true), m))
        return zoneBody;
    if (DrawsConnect(nType) && (nType == 2 || nType == 14) && task.HitTestDBSerialMarker(m, nType, tOrigin))
        return zoneLink;
    return zoneNone;
}

CModelCtrl::EZone CModelCtrl::GetPackZone(const CPack& pack, const QPoint& m) const
{
    const int nType = GetTypeCtrl();
    const qint64 tOrigin = GetScrollOrigin();
    const bool bFixed = pack.m_bFixTime;
    if (!IsOneOf(nType, {0, 1, 3, 16, 17}) && bFixed) {
        if (pack.HitTestStart(m, nType, tOrigin))
            return zoneStartHandle;
        if (pack.HitTestFinish(m, nType, tOrigin))
            return zoneFinishHandle;
    }
    if (!IsOneOf(nType, {3, 16, 17}) && pack.HitTestBar(m, nType, tOrigin))
        return nType == 0 ? zoneBox : (bFixed ? zoneBar : zoneBody);
    if (InRect(ConnectorRect(pack), m))
        return nType == 3 ? zoneBody : zoneConnector;
    return zoneNone;
}

CModelCtrl::EZone CModelCtrl::GetZone(const QPoint& point) const
{
    switch (m_nGestureMode) {
    case modeStrike:
        if (m_bRightButton)
            return zoneStrike;
        break;
    case modeSelectRect:
        if (m_bLeftButton)
            return zoneSelectRect;
        break;
    case modeCreateRect:
        if (m_bLeftButton)
            return zoneCreateRect;
        break;
    default:
        break;
    }
    if (!GetBase())
        return zoneNone;
    const QPoint m = PixelToModel(point);
    const int nType = GetTypeCtrl();
    if (g_settings.bDrawMilestoneInPack && IsOneOf(nType, {1, 2, 3, 16, 17})) {
        CTasks milestones;
        CollectClosedMilestones(milestones);
        for (const CTask* pTask : milestones)
            if (pTask->HitTestHiddenMilestone(m, nType, GetScrollOrigin()))
                return zoneBody;
    }
    CTasks tasks;
    CollectTasks(tasks);
    for (const CTask* pTask : tasks)
        if (const EZone zone = GetTaskZone(*pTask, m); zone != zoneNone)
            return zone;
    CPacks packs;
    CollectPacks(packs);
    for (const CPack* pPack : packs)
        if (const EZone zone = GetPackZone(*pPack, m); zone != zoneNone)
            return zone;
    CSerial* pSerial = nullptr;
    CIncompatibl* pGroup = nullptr;
    if (FindSerialOrGroup(m, pSerial, pGroup, false))
        return pSerial ? zoneLink : zoneGroup;
    return zoneNone;
}

// --- tooltips ---

qint64 CModelCtrl::OnToolHitTest(const QPoint& point) const
{
    const CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pMainPack)
        return -1;
    const QPoint m = PixelToModel(point);
    const int nType = GetTypeCtrl();
    if (g_settings.bDrawMilestoneInPack && IsOneOf(nType, {1, 2, 3, 16, 17})) {
        CTasks milestones;
        CollectClosedMilestones(milestones);
        for (const CTask* pTask : milestones)
            if (pTask->HitTestHiddenMilestone(m, nType, GetScrollOrigin()))
                return qint64(quint32(pTask->m_nId));
    }
    CTasks tasks;
    CollectTasks(tasks);
    for (const CTask* pTask : tasks)
        if (InRect(ShapeRect(*pTask, true), m))
            return qint64(quint32(pTask->m_nId));
    CPacks packs;
    CollectPacks(packs);
    for (const CPack* pPack : packs)
        if (InRect(ShapeRect(*pPack, true), m))
            return qint64(quint32(pPack->m_nId));
    return -1;
}

void CModelCtrl::GetSerialToolTipTexts(const CSerial& serial, QString& strTitle, QString& strDescription)
{
    strTitle = GetSerialTypeName(serial.m_nTypeLink);
    const QString strStart = serial.m_pStart ? serial.m_pStart->GetNumberName() : QString();
    const QString strFinish = serial.m_pFinish ? serial.m_pFinish->GetNumberName() : QString();
    strDescription = strStart + QStringLiteral(" \u2192 ") + strFinish;
    // The delay as the chart labels it ("FS+2").
    if (serial.GetDelayTime() != 0)
        strDescription += u'\r' + serial.GetText();
}

bool CModelCtrl::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ToolTip && g_settings.bShowTooltip) {
        const QHelpEvent* pHelp = static_cast<QHelpEvent*>(pEvent);
        CSerial* pSerial = nullptr;
        CIncompatibl* pGroup = nullptr;
        if (OnToolHitTest(pHelp->pos()) < 0 && FindSerialOrGroup(PixelToModel(pHelp->pos()), pSerial, pGroup, false) &&
            pSerial) {
            QString strTitle;
            QString strDescription;
            GetSerialToolTipTexts(*pSerial, strTitle, strDescription);
            QToolTip::showText(pHelp->globalPos(),
                               QStringLiteral("<b>%1</b><br>%2")
                                   .arg(strTitle.toHtmlEscaped(), strDescription.toHtmlEscaped().replace(
                                                                      QLatin1Char('\r'), QLatin1String("<br>"))),
                               this, QRect(), 32000);
            return true;
        }
    }
    return CBaseCtrl::event(pEvent);
}

// --- selection marks ---

QList<QRect> CModelCtrl::GetSelectionRects() const
{
    QList<QRect> list;
    const CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pSelectShapes)
        return list;
    const int nType = GetTypeCtrl();
    const qint64 tOrigin = GetScrollOrigin();
    for (const CShape* pShape : *pBase->m_pSelectShapes) {
        const CPack* pParent = pShape->m_pParent;
        if (!pParent || !(pParent == pBase->m_pPack || pParent->IsExpanded()))
            continue;
        const bool bPack = pShape->IsPack();
        if ((!bPack && IsOneOf(nType, {0, 1, 2, 3, 14})) || (bPack && IsOneOf(nType, {2, 3, 14}))) {
            RECT r;
            pShape->GetRect(r, nType, CShape::nRectWhole, tOrigin, false);
            list.append(SelectionMarkRect(
                QRect(ModelToPixel(QPoint(r.left, r.top)), ModelToPixel(QPoint(r.right, r.bottom))).normalized(),
                false));
        } else if (bPack && (nType == 0 || nType == 1)) {
            RECT r;
            pShape->GetRect(r, nType, CShape::nRectCorridor, tOrigin, false);
            const int nTop = ModelToPixel(QPoint(r.left, r.top)).y();
            const int nBottom = ModelToPixel(QPoint(r.right, r.bottom)).y();
            list.append(SelectionMarkRect(QRect(QPoint(0, nTop), QPoint(width(), nBottom)).normalized(), true));
        }
    }
    return list;
}

void CModelCtrl::InvalidateSelection()
{
    for (const QRect& rect : GetSelectionRects())
        update(rect);
}

void CModelCtrl::DrawSelection()
{
    // The marks are painted with the chart (its selection layer); repainting their areas
    // draws them now. Where the marks of shapes taken out of the selection stood is
    // painted again too.
    const QList<QRect> listMarks = GetSelectionRects();
    for (const QRect& rect : m_listMarksDrawn)
        update(rect);
    m_listMarksDrawn = listMarks;
    if (!g_settings.bDrawSelectBorder)
        return;
    for (const QRect& rect : listMarks)
        update(rect);
}

// --- context menu ---

CPaneContextMenu::SHits CModelCtrl::GetContextMenuHits() const
{
    CPaneContextMenu::SHits hits;
    const CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pMainPack)
        return hits;
    hits.pTask = pBase->m_pMainPack->GetTaskById(GetHitTaskId());
    if (GetHitPackId())
        hits.pPack = pBase->m_pMainPack->m_nId == GetHitPackId() ? pBase->m_pMainPack
                                                                 : pBase->m_pMainPack->GetPackById(GetHitPackId());
    hits.pSerial = GetHitSerial();
    hits.pIncompatibl = GetHitIncompatibl();
    return hits;
}
