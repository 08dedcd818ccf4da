#include "views/PaneContextMenu.h"

#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"

#include <QAction>
#include <QMenu>

#include <cmath>

namespace
{
// Predecessor entries shown at most; the successors take the handlers' whole range.
constexpr int nMaxEntranceEntries = 49;

bool IsResourceTablePane(int nPaneKind)
{
    return (nPaneKind >= 4 && nPaneKind <= 9) || nPaneKind == 12 || nPaneKind == 13;
}

QString DateText(qint64 t)
{
    return FormatDate(t, u"%d.%m.%y");
}

QString TimeOfDayText(qint64 t)
{
    return FormatSecondsHMS(((t % 86400) + 86400) % 86400);
}

// "%s %s" of a task: number text and name.
QString NumberAndName(const CTask* pTask)
{
    return pTask ? FormatText(u"%s %s", pTask->GetNumberText(), pTask->GetName()) : QString();
}

// Sets the caption of every entry of the command in the submenu and its direct popups.
void SetCaptions(QMenu* pSubMenu, int nCommandId, const QString& strText)
{
    for (QAction* pAction : pSubMenu->actions()) {
        if (QMenu* pPopup = pAction->menu()) {
            for (QAction* pInner : pPopup->actions())
                if (CMenu::GetCommandId(pInner) == nCommandId)
                    pInner->setText(strText);
        } else if (CMenu::GetCommandId(pAction) == nCommandId) {
            pAction->setText(strText);
        }
    }
}

// The popup's own entry in its parent menu, greyed.
void GraySubMenuItem(QMenu* pPopup)
{
    if (pPopup && pPopup->menuAction())
        pPopup->menuAction()->setEnabled(false);
}
} // namespace

CPaneContextMenu::CPaneContextMenu() = default;

CPaneContextMenu::~CPaneContextMenu() = default;

int CPaneContextMenu::ChooseSubMenu(const CBase& base, int nPaneKind, int nMenuIndex, const SHits& hits)
{
    if (hits.pTask)
        return nSubMenuTask;
    if (hits.pPack && !IsResourceTablePane(nPaneKind))
        return nSubMenuPack;
    if (hits.pSerial)
        return nSubMenuSerial;
    if (hits.pIncompatibl)
        return nSubMenuIncompatibl;
    if ((nPaneKind == 8 || nPaneKind == 9) && base.m_pSelectShapes && base.m_pSelectShapes->GetCount() > 0)
        return nSubMenuSelection;
    return nMenuIndex;
}

QString CPaneContextMenu::FormatPercent(double dShare)
{
    double dValue = RoundDouble(dShare * 100.0, 2);
    if (dValue >= 100.0 && dShare < 1.0 && RoundDouble(dShare, 10) < 1.0)
        dValue = std::trunc(dShare * 100.0);
    return DoubleToText(dValue) + QStringLiteral(" %");
}

qint64 CPaneContextMenu::GetStatusDate(const CBase& base)
{
    const CPack* pMain = base.m_pMainPack;
    if (!pMain)
        return 0;
    const CPack* pParent = pMain->m_pParent;
    if (pParent && !pParent->m_bPortfolio && !pParent->m_bCombine) {
        if (const CPack* pProject = pParent->GetProject())
            return pProject->m_timeStatus;
    }
    return pMain->m_timeStatus;
}

int CPaneContextMenu::GetResourceKindOfPane(int nPaneKind)
{
    const int nKind = CStructureHelper::GetViewResourceKind(nPaneKind);
    return nKind == 6 ? -1 : nKind;
}

QList<CTask*> CPaneContextMenu::CollectSplitConflicts(const CBase& base, const CTask& task, int nPaneKind)
{
    QList<CTask*> list;
    if (!base.m_pMainPack)
        return list;
    CTasks all;
    base.m_pMainPack->GetAllTasks(all);
    CResourceFilter filter;
    task.AddResourcesToFilter(filter, 0);
    // A resource table counts only the task's own resources of its kind.
    if (const int nKind = GetResourceKindOfPane(nPaneKind); nKind >= 0) {
        for (int nType = 0; nType < 6; ++nType)
            filter.SelectAll(nType, 0);
        filter.SelectAll(nKind, 1);
    }
    for (CTask* pOther : all) {
        if (pOther == &task || pOther->m_timeStart <= task.m_timeStart || pOther->m_timeStart >= task.m_timeFinish)
            continue;
        if (!pOther->IsAnyResourceInFilter(filter))
            continue;
        list.append(pOther);
        if (list.size() >= nMaxSplitEntries)
            break;
    }
    return list;
}

QMenu* CPaneContextMenu::Build(const CBase& base, int nPaneKind, int nMenuIndex, const SHits& hits)
{
    m_menu.DestroyMenu();
    if (!m_menu.LoadMenu(nMenuId))
        return nullptr;
    const int nSubMenu = ChooseSubMenu(base, nPaneKind, nMenuIndex, hits);
    QMenu* pSubMenu = m_menu.GetSubMenu(nSubMenu);
    if (!pSubMenu)
        return nullptr;
    if (nSubMenu == nSubMenuTask && hits.pTask)
        FillTask(pSubMenu, base, nPaneKind, *hits.pTask);
    else if (nSubMenu == nSubMenuIncompatibl && hits.pIncompatibl)
        FillIncompatibl(pSubMenu, *hits.pIncompatibl);
    return pSubMenu;
}

void CPaneContextMenu::FillTask(QMenu* pSubMenu, const CBase& base, int nPaneKind, CTask& task)
{
    const double dPercent = task.GetPercent();
    SetCaptions(
        pSubMenu, nIdProgressControl,
        FormatText(LoadResourceString(nIdsProgressControl), FormatPercent(task.GetPercentAtTime(GetStatusDate(base)))));
    if (dPercent > 0.0 && dPercent < 1.0) {
        const qint64 t = task.GetProgressTime();
        SetCaptions(pSubMenu, nIdProgressSplit,
                    FormatText(LoadResourceString(nIdsProgressSplit), DateText(t), TimeOfDayText(t)));
    }
    if (dPercent != 1.0) {
        QMenu* pSplitTime = CMenu::FindMenuWithCommand(pSubMenu, nIdSplitTimeFirst);
        QMenu* pSplitConflict = CMenu::FindMenuWithCommand(pSubMenu, nIdSplitConflictFirst);
        if (pSplitTime) {
            CMenu::RemoveMenu(pSplitTime, nIdSplitTimeFirst);
            QList<CTask::SSplitPoint> points;
            task.GetSplitPoints(points, nMaxSplitEntries);
            const QString strFormat = LoadResourceString(nIdsSplitEntry);
            for (int i = 0; i < points.size() && i < nMaxSplitEntries; ++i)
                CMenu::AppendMenu(pSplitTime, nIdSplitTimeFirst + i,
                                  FormatText(strFormat, DateText(points[i].time), TimeOfDayText(points[i].time),
                                             FormatPercent(points[i].dRatio)));
            if (points.isEmpty())
                GraySubMenuItem(pSplitTime);
        }
        if (pSplitConflict) {
            CMenu::RemoveMenu(pSplitConflict, nIdSplitConflictFirst);
            const QList<CTask*> candidates = CollectSplitConflicts(base, task, nPaneKind);
            const QString strFormat = LoadResourceString(nIdsSplitEntry);
            for (int j = 0; j < candidates.size(); ++j) {
                const qint64 t = candidates[j]->m_timeStart;
                CMenu::AppendMenu(
                    pSplitConflict, nIdSplitConflictFirst + j,
                    FormatText(strFormat, DateText(t), TimeOfDayText(t), FormatPercent(task.GetPercentAtTime(t))));
            }
            if (candidates.isEmpty())
                GraySubMenuItem(pSplitConflict);
        }
    }
    QMenu* pEntrance = CMenu::FindMenuWithCommand(pSubMenu, nIdEntranceSerialFirst);
    QMenu* pExit = CMenu::FindMenuWithCommand(pSubMenu, nIdExitSerialFirst);
    if (pEntrance) {
        CMenu::RemoveMenu(pEntrance, nIdEntranceSerialFirst);
        const QString strFormat = LoadResourceString(nIdsEntranceSerial);
        int i = 0;
        for (const CSerial* pSerial : task.m_serialsPrevious) {
            if (i >= nMaxEntranceEntries)
                break;
            CMenu::AppendMenu(
                pEntrance, nIdEntranceSerialFirst + i++,
                FormatText(strFormat, GetSerialTypeName(pSerial->m_nTypeLink), NumberAndName(pSerial->m_pStart)));
        }
        if (i == 0)
            GraySubMenuItem(pEntrance);
    }
    if (pExit) {
        CMenu::RemoveMenu(pExit, nIdExitSerialFirst);
        const QString strFormat = LoadResourceString(nIdsExitSerial);
        int i = 0;
        for (const CSerial* pSerial : task.m_serialsNext) {
            if (i >= nMaxSerialEntries)
                break;
            CMenu::AppendMenu(
                pExit, nIdExitSerialFirst + i++,
                FormatText(strFormat, GetSerialTypeName(pSerial->m_nTypeLink), NumberAndName(pSerial->m_pFinish)));
        }
        if (i == 0)
            GraySubMenuItem(pExit);
    }
}

void CPaneContextMenu::FillIncompatibl(QMenu* pSubMenu, const CIncompatibl& group)
{
    QMenu* pPopup = CMenu::FindMenuWithCommand(pSubMenu, nIdIncompatiblTaskFirst);
    if (!pPopup)
        return;
    int i = 0;
    for (const CTask* pTask : group.m_tasks) {
        if (i >= nMaxIncompatiblTasks)
            break;
        if (i == 0) {
            if (QAction* pFirst = CMenu::FindCommand(pPopup, nIdIncompatiblTaskFirst))
                pFirst->setText(NumberAndName(pTask));
        } else {
            CMenu::AppendMenu(pPopup, nIdIncompatiblTaskFirst + i, NumberAndName(pTask));
        }
        ++i;
    }
    if (i == 0)
        GraySubMenuItem(pPopup);
}
