// The Random suite's 96 command kinds: how generation draws each kind's fields and what the
// recorded fields make the program do. Generation records the drawn line and then performs
// it exactly as a replay of that line does.
#include "BaseTestCase/RandomTestCase.h"

#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Packs.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/MapResources.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "controls/MultiEditListCtrlExt.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/BasePage.h"
#include "dialogs/SuperDialog.h"
#include "dialogs/TaskResourcePage.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "foundation/UnattendedMode.h"
#include "foundation/XmlHelpers.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/WindowMessage.h"
#include "views/BaseCtrl.h"
#include "views/BaseListCtrl.h"
#include "views/BaseWnd.h"
#include "views/ViewMessages.h"

#include <cppunit/TestAssert.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextEdit>

#include <algorithm>
#include <vector>

namespace
{

// The elements of one of the model's lists, in its order.
template <class TList>
auto ToVector(const TList& list)
{
    std::vector<std::remove_cv_t<std::remove_reference_t<decltype(*list.begin())>>> elements;
    for (auto* pElement : list)
        elements.push_back(pElement);
    return elements;
}
constexpr qint64 nWeek = 604800;
constexpr int nViewGantt = 2;

// Messages and commands the kinds use.
constexpr unsigned nMsgFitListWidth = 1031;
constexpr unsigned nMsgBeginSplitterDrag = 1139;
constexpr unsigned nMsgEndSplitterDrag = 1140;
constexpr unsigned nIdSubprojectExpand = 10630;
constexpr unsigned nIdZoomTimeFirst = 11200;
constexpr unsigned nIdStructureFirst = 27200;
constexpr unsigned nIdSave = 11084;
constexpr unsigned nIdPlanAdd = 10010;
constexpr unsigned nIdStartNewPack = 10601;
constexpr unsigned nIdMoveOutPack = 10607;
constexpr unsigned nIdMoveWbsUp = 10150;
constexpr unsigned nIdMoveWbsDown = 10140;
constexpr unsigned nIdLeftChain = 10082;
constexpr unsigned nIdRightChain = 10084;
constexpr int nContextCategoryFirst = 28000;
constexpr int nBracketFilter = 23291;
constexpr int nBracketPlanDelete = 23215;
constexpr int nBracketPlanSelect = 23261;
// Panel controls.
constexpr int nIdPercent = 16530;
constexpr int nIdSubItem = 15421;
constexpr int nIdLinkType = 15520;
constexpr int nIdPackStartDate = 16890;
constexpr int nIdPackStartTime = 16910;
constexpr int nIdPackFinishDate = 16380;
constexpr int nIdPackFinishTime = 16400;
constexpr int nIdSignature = 17381;
constexpr int nPageSignature = 4;

unsigned MenuCommand(int nKind)
{
    switch (nKind) {
    case 16: return 10075;
    case 17: return 10080;
    case 18: return 10100;
    case 19: return 10060;
    case 20: return 10020;
    case 21: return 10040;
    case 22: return 10042;
    case 23: return 10044;
    case 24: return 10046;
    case 25: return 10048;
    case 26: return 10050;
    case 37: return 10110;
    case 38: return 10130;
    case 41: return 10546;
    case 42: return 10544;
    case 49: return 57643;
    // Subproject menu.
    case 27: return 10684;
    case 28: return 10690;
    case 29: return 10720;
    case 30: return 10660;
    case 31: return 10640;
    case 32: return 10642;
    case 33: return 10650;
    case 34: return 10652;
    case 35: return 10653;
    case 36: return 10654;
    default: break;
    }
    // Table menu.
    if (nKind >= 69 && nKind <= 75)
        return unsigned(11370 + nKind - 69);
    if (nKind == 76 || nKind == 77)
        return unsigned(11380 + nKind - 76);
    if (nKind >= 78 && nKind <= 81)
        return unsigned(11385 + nKind - 78);
    return 0;
}

bool IsMenuKind(int nKind)
{
    return (nKind >= 16 && nKind <= 26) || nKind == 37 || nKind == 38 || nKind == 41 || nKind == 42 || nKind == 49;
}

bool IsTableViewType(int nView)
{
    return (nView >= 4 && nView <= 9) || nView == 12 || nView == 13;
}

bool IsListViewType(int nView)
{
    return (nView >= 2 && nView <= 9) || nView == 12 || nView == 13;
}

bool HasOutgoing(const CTask& task)
{
    return !task.m_serialsNext.IsEmpty();
}

bool HasIncoming(const CTask& task)
{
    return !task.m_serialsPrevious.IsEmpty();
}

// The children of the shape's parent in WBS order.
std::vector<CShape*> SiblingsInWbsOrder(const CShape& shape)
{
    std::vector<CShape*> list;
    if (!shape.m_pParent)
        return list;
    CShapes sorted;
    shape.m_pParent->GetChildrenSorted(sorted);
    list = ToVector(sorted);
    return list;
}

qint64 DurationUnitSecondsOfCode(int nCode)
{
    switch (nCode) {
    case 0: return 60;
    case 1: return 3600;
    case 2:
    case 3: return 86400;
    default: return nWeek;
    }
}
} // namespace

QString CRandomTestCase::KindName(int nKind)
{
    static const char* const names[] = {
        "CommandTaskChange", "CommandTaskResourceAdd", "CommandTaskResourceDelete",
        "CommandTaskResourceChangeUtilization", "CommandTaskNew", "CommandTaskDelete", "CommandConnectNew",
        "CommandConnectDelete", "CommandScaleChange", "CommandControlTimeChange", "CommandPeriodTimeChange",
        "CommandMenu", "CommandSubprojectMenu", "CommandControlChange", "CommandStructureChange",
        "CommandFilterChange", "CommandFilterReset", "CommandColumnChange", "CommandColumnReset",
        "CommandSizeChange", "CommandPlanAdd", "CommandPlanDelete", "CommandPlanChange", "CommandPackChange",
        "CommandExpandCollapseItem", "CommandScrollPage", "CommandSubprojectNew", "CommandSubprojectOut",
        "CommandSubprojectOutAll", "CommandShapeMove", "CommandShapeMoveInPack", "CommandMausMove",
        "CommandTableMenu", "CommandSelectItem", "CommandSelectTask", "CommandSelectPack", "CommandTaskMenu",
        "CommandShapeMoveGNT", "CommandConnectChangeType", "CommandConnectChangeDelay"};
    int nIndex = -1;
    if (nKind >= 0 && nKind <= 5)
        nIndex = 0;
    else if (nKind >= 6 && nKind <= 15)
        nIndex = nKind - 5;
    else if (IsMenuKind(nKind) || nKind == 48)
        nIndex = 11;
    else if (nKind >= 27 && nKind <= 36)
        nIndex = 12;
    else if (nKind == 39)
        nIndex = 13;
    else if (nKind == 40)
        nIndex = 14;
    else if (nKind >= 43 && nKind <= 47)
        nIndex = 15 + nKind - 43;
    else if (nKind >= 50 && nKind <= 52)
        nIndex = 20 + nKind - 50;
    else if (nKind >= 53 && nKind <= 55)
        nIndex = 23;
    else if (nKind == 56 || nKind == 57)
        nIndex = 24;
    else if (nKind >= 58 && nKind <= 61)
        nIndex = 25;
    else if (nKind >= 62 && nKind <= 64)
        nIndex = 26 + nKind - 62;
    else if (nKind == 65 || nKind == 66)
        nIndex = 29;
    else if (nKind == 67 || nKind == 68)
        nIndex = 30 + nKind - 67;
    else if (nKind >= 69 && nKind <= 81)
        nIndex = 32;
    else if (nKind >= 82 && nKind <= 84)
        nIndex = 33 + nKind - 82;
    else if (nKind == 85 || nKind == 86)
        nIndex = 36;
    else if (nKind >= 87 && nKind <= 89)
        nIndex = 37;
    else if (nKind == 90 || nKind == 91)
        nIndex = 38 + nKind - 90;
    return nIndex < 0 ? QString() : QStringLiteral("CRandomTestCase::") + QLatin1String(names[nIndex]);
}

// --- helpers ---

QString CRandomTestCase::ConfirmFlag()
{
    return Chance(80) ? QStringLiteral("1") : QStringLiteral("0");
}

void CRandomTestCase::SetCountdowns(const QString& strFlag)
{
    g_nTestModeDialogOk = strFlag.toInt();
    g_nTestModeSheetOk = strFlag.toInt();
}

void CRandomTestCase::SendCommand(unsigned nCommand)
{
    if (m_pKalmoroView)
        SendWindowMessage(m_pKalmoroView, WM_COMMAND, MakeWParam(nCommand, 0), 0);
}

void CRandomTestCase::ResetInsertion()
{
    CBase* pBase = m_pKalmoroDoc->m_pBase;
    pBase->m_typeNewShape = 0;
    pBase->ResetInteraction();
}

void CRandomTestCase::SelectShape(CShape* pShape)
{
    ResetInsertion();
    CBase* pBase = m_pKalmoroDoc->m_pBase;
    if (!pBase->m_pSelectShapes)
        return;
    pBase->m_pSelectShapes->RemoveAll();
    if (pShape)
        pBase->m_pSelectShapes->AddTail(pShape);
}

void CRandomTestCase::ResetColumns()
{
    CBaseListCtrl* pPane = ListPane();
    if (!pPane)
        return;
    const int nView = ViewType();
    CVelmoraxListCtrlExt& list = pPane->GetList();
    list.SetColumnWidthsText(CControlConfig::GetDefaultColumnWidths(nView));
    list.SetColumnVisibilityText(CControlConfig::GetDefaultColumnVisibles(nView));
    list.SetColumnOrderText(CControlConfig::GetDefaultColumnOrders(nView));
    list.RebuildColumns();
    if (CBaseWnd* pWindow = ViewWindow())
        SendWindowMessage(pWindow, nMsgFitListWidth, 0, 3);
    PumpMessages();
}

// Resource kind of kinds 6 and 7: 2 at 50 %, 0 at 25 %, 3 at 12.5 %, 4 and 5 at 6.25 % each.
int CRandomTestCase::RandomResourceKind()
{
    if (Chance(50))
        return 2;
    if (Chance(50))
        return 0;
    if (Chance(50))
        return Chance(50) ? 4 : 5;
    return 3;
}

// The id of an assignment of the kind: from the first, on to the next with 70 %; -1 for none.
int CRandomTestCase::WalkAssignments(CTask* pTask, int nKind)
{
    const CResourceVirtuals& list = pTask->GetResource().GetResourceVirtuals(nKind);
    int nId = -1;
    for (const CResourceVirtual* pAssignment : list) {
        nId = pAssignment->GetId();
        if (!Chance(70))
            break;
    }
    return nId;
}

QString CRandomTestCase::LinkDelayText()
{
    if (Chance(80))
        return QStringLiteral("0");
    const CConfig* pConfig = MainPack()->GetConfig();
    const qint64 nUnit = DurationUnitSecondsOfCode(pConfig ? pConfig->m_nScalePosDuration : 3);
    const qint64 nDelay = ((qint64(Rand()) * qint64(Rand())) % nWeek) / nUnit;
    return FormatValueWithUnit(RoundDouble(double(nDelay), 2));
}

QString CRandomTestCase::RandomDelayChangeText(CTask* pTask)
{
    RandomDurationText(pTask);
    const qint64 nDelay = qint64(double(pTask->GetDuration()) * double(Rand() % 100 + 50) / 100.0);
    double dDelay = 0.0;
    if (!Chance(10))
        dDelay = Chance(20) ? -double(nDelay) : double(nDelay);
    // The seconds of the project's duration unit, as for a new link's delay: a day counts
    // 86400, whatever the task's working day.
    const CConfig* pConfig = MainPack() ? MainPack()->GetConfig() : nullptr;
    const qint64 nUnit = DurationUnitSecondsOfCode(pConfig ? pConfig->m_nScalePosDuration : 3);
    return DoubleToText(RoundDouble(dDelay / double(nUnit), 2));
}

QString CRandomTestCase::IdList(CTask* pTask, int nPercent)
{
    QStringList ids{QString::number(pTask->m_nId)};
    const std::vector<CShape*> siblings = SiblingsInWbsOrder(*pTask);
    auto it = std::find(siblings.begin(), siblings.end(), pTask);
    if (it != siblings.end()) {
        for (++it; it != siblings.end(); ++it) {
            if (Rand() % 100 >= nPercent)
                break;
            ids << ((*it)->m_nId < 0 ? QStringLiteral("*") : QString::number((*it)->m_nId));
        }
    }
    return ids.join(QLatin1Char('#'));
}

bool CRandomTestCase::DrawBarMove(int nKind, QStringList& fields)
{
    CPack* pMain = MainPack();
    for (int nDraw = 0; nDraw < 3000; ++nDraw) {
        CTask* pTask = RandomTask();
        if (!pTask)
            return false;
        bool bFits = true;
        for (const CSerial* pSerial : pTask->m_serialsPrevious)
            bFits = bFits && pSerial->m_nTypeLink != 1;
        for (const CSerial* pSerial : pTask->m_serialsNext)
            bFits = bFits && pSerial->m_nTypeLink != 1;
        if (!bFits)
            continue;
        const qint64 tMin = BuildMinStartTime(pTask, pMain->m_timeStart);
        const qint64 tMax = BuildMaxFinishTime(pTask, pMain->m_timeFinish);
        const qint64 tStart = pTask->m_timeStart;
        const qint64 tFinish = pTask->m_timeFinish;
        qint64 tLow = 0;
        qint64 tHigh = 0;
        if (nKind == 87) {
            if (Chance(50)) {
                tLow = std::max(tStart - nWeek, tMin);
                tHigh = tStart;
            }
            if (Chance(50)) {
                tLow = tFinish;
                tHigh = std::min(tFinish + nWeek, tMax);
            }
        } else if (nKind == 88) {
            tLow = std::max(tStart - nWeek, tMin);
            tHigh = std::min(tFinish, tStart + nWeek);
        } else {
            tLow = std::max(tFinish - nWeek, tStart);
            tHigh = std::min(tFinish + nWeek, tMax);
        }
        if (tHigh <= tLow)
            continue;
        const qint64 t = tLow + (qint64(Rand()) * 180) % (tHigh - tLow);
        fields << QString::number(pTask->m_nId) << FormatDateTime(t);
        return true;
    }
    return false;
}

// --- drawing ---

bool CRandomTestCase::Perform(int nKind, QStringList* pFields)
{
    if (nKind == 92) {
        Execute(Rand() % 9, nullptr);
        return true;
    }
    if (nKind == 93) {
        Tour();
        return true;
    }
    if (nKind >= 94)
        return false;
    QStringList& fields = *pFields;
    fields = {QString::number(nKind)};
    if (!Draw(nKind, fields))
        return false;
    fields << KindName(nKind);
    QString strLine = fields.join(QLatin1Char(';'));
    if (nKind == 56 || nKind == 57)
        strLine += QLatin1Char(';');
    Record(strLine);
    m_strLastCommand = strLine;
    Act(nKind, fields);
    if (nKind == 48)
        Record(QString(80, QLatin1Char('-')));
    return true;
}

bool CRandomTestCase::Draw(int nKind, QStringList& fields)
{
    CPack* pMain = MainPack();
    CBase* pBase = m_pKalmoroDoc->m_pBase;
    const int nView = ViewType();
    const bool bGantt = nView == nViewGantt;
    if (!pMain)
        return false;
    switch (nKind) {
    case 0:
    case 1:
    case 2:
    case 3: {
        CTask* pTask = RandomTask();
        if (!pTask)
            return false;
        fields << QString::number(pTask->m_nId);
        if (nKind == 0)
            fields << RandomDurationText(pTask);
        else if (nKind == 1)
            fields << RandomLabourIntensityText(pTask);
        else if (nKind == 2)
            fields << QString::number(Rand() % 3);
        else
            fields << RandomDateText(nullptr);
        return true;
    }
    case 4: {
        const QString strPercent = RandomPercentText();
        for (int nDraw = 0; nDraw < 3000; ++nDraw) {
            CTask* pTask = RandomTask();
            if (!pTask)
                return false;
            bool bFits = false;
            if (strPercent == QLatin1String("0")) {
                bFits = pTask->m_dPercent != 0.0;
            } else if (pTask->m_dPercent == 0.0) {
                bFits = pTask->m_serialsPrevious.IsEmpty();
                for (const CSerial* pSerial : pTask->m_serialsPrevious)
                    bFits = bFits || (pSerial->m_pStart && pSerial->m_pStart->m_dPercent > 0.0);
            }
            if (bFits) {
                fields << QString::number(pTask->m_nId) << strPercent;
                return true;
            }
        }
        return false;
    }
    case 5: {
        CTask* pTask = RandomTask();
        if (!pTask)
            return false;
        // A task before it in WBS order, and a sub item only now and then.
        const std::vector<CShape*> siblings = SiblingsInWbsOrder(*pTask);
        const auto it = std::find(siblings.begin(), siblings.end(), pTask);
        if (it == siblings.begin() || it == siblings.end() || (*(it - 1))->IsPack())
            return false;
        if (pTask->m_bSubItem && !Chance(20))
            return false;
        fields << QString::number(pTask->m_nId) << QString();
        return true;
    }
    case 6: {
        CTask* pTask = RandomTask();
        if (!pTask)
            return false;
        const int nResourceKind = RandomResourceKind();
        CResourceReference* pPool = pMain->GetReference();
        if (!pPool)
            return false;
        const CXmlNodeList employees = pPool->GetNodeList(QStringLiteral("employees/employee_group/employee"));
        if (employees.GetLength() == 0)
            return false;
        const CXmlNode employee = employees.GetItem(Rand() % employees.GetLength());
        fields << QString::number(pTask->m_nId) << QString::number(nResourceKind)
               << QString::number(GetAttributIntXML(employee, u"id", -1));
        return true;
    }
    case 7:
    case 8: {
        CTask* pTask = RandomTask();
        if (!pTask)
            return false;
        const int nResourceKind = nKind == 7 ? RandomResourceKind() : (Chance(50) ? 0 : 2);
        const int nId = WalkAssignments(pTask, nResourceKind);
        if (nId < 0)
            return false;
        fields << QString::number(pTask->m_nId) << QString::number(nResourceKind) << QString::number(nId);
        if (nKind == 8)
            fields << (Chance(80) ? QString::number(Rand() % 90 + 10) : QStringLiteral("100"));
        return true;
    }
    case 9: {
        if (!bGantt)
            return false;
        CPack* pPack = RandomPack();
        if (!pPack || pPack->m_nId == -1)
            return false;
        fields << QString::number(pPack->m_nId) << QString::number(pPack->m_nId);
        return true;
    }
    case 10: {
        CTask* pTask = bGantt ? RandomTask() : nullptr;
        if (!pTask)
            return false;
        fields << QString::number(pTask->m_nId);
        return true;
    }
    case 11: {
        CTask* pFirst = bGantt ? RandomTask() : nullptr;
        if (!pFirst || pFirst->m_serialsPrevious.GetCount() > 2)
            return false;
        // The second task from the project above the first one's pack, or from that pack.
        CPack* pParent = pFirst->m_pParent;
        CPack* pFrom = pParent;
        if (pParent && pParent->m_pParent && !pParent->m_pParent->m_bPortfolio && !pParent->m_pParent->m_bCombine)
            pFrom = pParent->GetProject() ? pParent->GetProject() : pParent;
        CTask* pSecond = RandomTask(pFrom);
        if (!pSecond)
            return false;
        int nType = 0;
        if (!Chance(50))
            nType = Chance(25) ? 2 : (Chance(25) ? 3 : 4);
        fields << QString::number(pFirst->m_nId) << QString::number(pSecond->m_nId) << QString::number(nType)
               << LinkDelayText();
        return true;
    }
    case 12: {
        CTask* pTask = bGantt ? RandomTaskWhere(HasOutgoing) : nullptr;
        if (!pTask)
            return false;
        const CSerial* pSerial = pTask->m_serialsNext.GetHead();
        if (!pSerial->m_pFinish || !FindLink(pTask->m_nId, pSerial->m_pFinish->m_nId))
            return false;
        fields << QString::number(pTask->m_nId) << QString::number(pSerial->m_pFinish->m_nId);
        return true;
    }
    case 13:
        fields << QString::number(Chance(50) ? Rand() % 21 : 10);
        return true;
    case 14:
        fields << RandomDateText(nullptr);
        return true;
    case 15: {
        QString strStart = RandomDateText(nullptr);
        QString strFinish = RandomDateText(nullptr);
        if (MakeDateTime(strFinish) < MakeDateTime(strStart))
            std::swap(strStart, strFinish);
        if (Chance(80))
            strStart = strFinish;
        fields << strStart << strFinish;
        return true;
    }
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36: {
        CPack* pPack = bGantt ? RandomPack() : nullptr;
        if (!pPack || pPack->m_nId == 0)
            return false;
        fields << QString::number(pPack->m_nId) << ConfirmFlag();
        return true;
    }
    case 39: {
        int nType = 2;
        if (!Chance(50)) {
            nType = 4;
            if (!Chance(50)) {
                nType = 6;
                if (!Chance(50)) {
                    static const int others[8] = {3, 16, 17, 0, 1, 7, 8, 9};
                    nType = others[Rand() & 7];
                }
            }
        }
        fields << QString::number(nType);
        return true;
    }
    case 40: {
        if (!IsTableViewType(nView))
            return false;
        const QList<int> ids = CStructureHelper::Instance().GetViewStructures(nView);
        if (ids.isEmpty())
            return false;
        fields << QString::number(ids[Rand() % ids.size()]);
        return true;
    }
    case 43: {
        CResourceFilter filter;
        pMain->AddResourcesToFilter(filter, 0);
        const int nResourceKind = Chance(50) ? 0 : 2;
        const CMapResources& map = filter.GetMapResources(nResourceKind);
        int nId = -1;
        for (auto* pPair = map.PGetFirstAssoc(); pPair; pPair = map.PGetNextAssoc(pPair)) {
            nId = pPair->key;
            if (!Chance(70))
                break;
        }
        if (nId == -1)
            return false;
        fields << QString::number(nResourceKind) << QString::number(nId);
        return true;
    }
    case 44:
        return true;
    case 45: {
        CBaseListCtrl* pPane = ListPane();
        if (!pPane)
            return false;
        const int nColumns = pPane->GetList().GetColumnCountExt();
        if (nColumns < 2)
            return false;
        fields << QString::number(Rand() % (nColumns - 1) + 1);
        return true;
    }
    case 46:
    case 47:
    case 58:
    case 59:
    case 60:
    case 61:
        return ListPane() != nullptr;
    case 50:
        return !pMain->m_bPortfolio;
    case 51: {
        if (pMain->m_bPortfolio)
            return false;
        bool bSelected = false;
        for (const CPlan* pPlan : pMain->m_plans)
            bSelected = bSelected || pPlan->m_nId == pMain->m_nPlanSelect;
        if (!bSelected)
            return false;
        fields << QString::number(pMain->m_nPlanSelect);
        return true;
    }
    case 52: {
        if (pMain->m_bPortfolio)
            return false;
        qint64 nId = -1;
        for (const CPlan* pPlan : pMain->m_plans) {
            if (Chance(50))
                break;
            nId = pPlan->m_nId;
        }
        fields << QString::number(nId);
        return true;
    }
    case 53:
    case 54:
    case 55: {
        CPack* pPack = pMain;
        if (pMain->m_bPortfolio) {
            if (nKind == 55 || pMain->m_packs.IsEmpty())
                return false;
            const std::vector<CPack*> projects = ToVector(pMain->m_packs);
            pPack = projects[size_t(Rand()) % projects.size()];
        }
        QString strDate;
        if (nKind == 55) {
            strDate = FormatDateTime(GetNowModelTime());
        } else {
            qint64 nOffset = Rand();
            if (Chance(30))
                nOffset = -nOffset;
            nOffset = (nOffset * 180) % nWeek;
            strDate = FormatDateTime((nKind == 53 ? pPack->m_timeStart : pPack->m_timeFinish) + nOffset);
        }
        fields << QString::number(pPack->m_nId) << strDate;
        return true;
    }
    case 56:
    case 57: {
        CBaseListCtrl* pPane = ListPane();
        if (!IsListViewType(nView) || !pPane)
            return false;
        const CMultiEditListCtrlExt& list = pPane->GetList();
        const int nState = nKind == 56 ? list.m_nImageExpanded : list.m_nImageCollapsed;
        std::vector<int> rows;
        for (int nRow = 0; nRow < list.GetRowCount(); ++nRow) {
            if (list.IsTreeRow(nRow) && list.GetItemValue(nRow, 0) == nState)
                rows.push_back(nRow);
        }
        if (rows.empty())
            return false;
        fields << QString::number(rows[size_t(Rand()) % rows.size()]);
        return true;
    }
    case 62:
    case 63: {
        CTask* pTask = bGantt ? RandomTask() : nullptr;
        if (!pTask || (nKind == 63 && (!pTask->m_pParent || !pTask->m_pParent->m_pParent)))
            return false;
        fields << IdList(pTask, nKind == 62 ? 95 : 90);
        return true;
    }
    case 64: {
        CPack* pPack = bGantt ? RandomPack() : nullptr;
        if (!pPack || pPack->m_nId == 0 || !pPack->m_pParent || !pPack->m_pParent->m_pParent)
            return false;
        fields << QString::number(pPack->m_nId);
        return true;
    }
    case 65:
    case 66: {
        if (!bGantt)
            return false;
        CShapes all;
        pMain->GetAllShapes(all);
        std::vector<CShape*> shapes;
        for (CShape* pShape : all) {
            if (pShape != pMain)
                shapes.push_back(pShape);
        }
        if (shapes.empty())
            return false;
        CShape* pShape = shapes[size_t(Rand()) % shapes.size()];
        if (pShape->m_nId == 0 || !pShape->m_pParent)
            return false;
        CShapes withSub;
        pShape->GetWithSubItems(withSub);
        const std::vector<CShape*> siblings = SiblingsInWbsOrder(*pShape);
        if (siblings.empty() || withSub.IsEmpty())
            return false;
        if (nKind == 65 && withSub.GetHead() == siblings.front())
            return false;
        if (nKind == 66 && withSub.GetTail() == siblings.back())
            return false;
        fields << QString::number(pShape->m_nId);
        return true;
    }
    case 67: {
        CTask* pTask = bGantt ? RandomTask() : nullptr;
        if (!pTask)
            return false;
        CPack* pTarget = nullptr;
        if (!pTask->m_serialsPrevious.IsEmpty()) {
            const CTask* pBefore = pTask->m_serialsPrevious.GetHead()->m_pStart;
            if (pBefore && pBefore->m_pParent != pTask->m_pParent)
                pTarget = pBefore->m_pParent;
        }
        if (!pTask->m_serialsNext.IsEmpty()) {
            const CTask* pAfter = pTask->m_serialsNext.GetHead()->m_pFinish;
            if (pAfter && pAfter->m_pParent != pTask->m_pParent)
                pTarget = pAfter->m_pParent;
        }
        if (!pTarget || pTarget == pMain)
            return false;
        fields << QString::number(pTask->m_nId) << QString::number(pTarget->m_nId);
        return true;
    }
    case 68:
        return nView != 0;
    case 82: {
        CBaseListCtrl* pPane = ListPane();
        if (!IsListViewType(nView) || !pPane || pPane->GetList().GetRowCount() == 0)
            return false;
        fields << QString::number(Rand() % pPane->GetList().GetRowCount());
        return true;
    }
    case 83: {
        CTask* pTask = RandomTask();
        if (!pTask)
            return false;
        fields << QString::number(pTask->m_nId);
        return true;
    }
    case 84: {
        CPack* pPack = RandomPack();
        if (!pPack)
            return false;
        fields << QString::number(pPack->m_nId);
        return true;
    }
    case 85:
    case 86: {
        CTask* pTask = RandomTaskWhere(nKind == 85 ? HasOutgoing : HasIncoming);
        if (!pTask)
            return false;
        fields << QString::number(pTask->m_nId);
        return true;
    }
    case 87:
    case 88:
    case 89:
        return bGantt && DrawBarMove(nKind, fields);
    case 90:
    case 91: {
        CTask* pTask = bGantt ? RandomTaskWhere(HasOutgoing) : nullptr;
        if (!pTask)
            return false;
        const CSerial* pSerial = pTask->m_serialsNext.GetHead();
        if (!pSerial->m_pFinish)
            return false;
        fields << QString::number(pTask->m_nId) << QString::number(pSerial->m_pFinish->m_nId);
        if (nKind == 90) {
            static const int types[4] = {0, 2, 3, 4};
            const int nType = types[Rand() & 3];
            if (nType == pSerial->m_nTypeLink)
                return false;
            fields << QString::number(nType);
            return true;
        }
        const int nDelayType = Rand() & 1;
        fields << QString::number(nDelayType) << RandomDelayChangeText(pTask);
        return true;
    }
    default:
        break;
    }
    if (IsMenuKind(nKind) || nKind == 48) {
        fields << ConfirmFlag();
        return true;
    }
    if (nKind >= 69 && nKind <= 81) {
        if (!IsTableViewType(nView))
            return false;
        if ((nKind == 73 || nKind == 74 || nKind == 80) && nView != 12 && nView != 13)
            return false;
        fields << ConfirmFlag();
        return true;
    }
    Q_UNUSED(pBase);
    return false;
}

// --- performing ---

void CRandomTestCase::Act(int nKind, const QStringList& fields)
{
    // The fields a kind reads: a shorter line is an error of the file.
    auto need = [&](int nCount) {
        CPPUNIT_ASSERT_MESSAGE(QStringLiteral("the command line \"%1\" has too few fields")
                                   .arg(fields.join(QLatin1Char(';')))
                                   .toStdString(),
                               fields.size() > nCount);
    };
    CBase* pBase = m_pKalmoroDoc->m_pBase;
    CKalmoroView* pView = m_pKalmoroView;
    auto field = [&](int nIndex) { return fields.value(nIndex); };
    // Posted requests name the shape by its id (the project itself by the edit-pack tag).
    auto post = [&](unsigned nMessage, const CShape* pTarget) {
        const bool bProject = pTarget && pTarget == pBase->m_pMainPack && nMessage == CKalmoroView::nMsgEditPack;
        PostWindowMessage(pView, nMessage, pTarget && !bProject ? quintptr(pTarget->m_nId) : 0,
                          bProject ? VIEW_EDITPACK_PROJECT : 0);
        PumpMessages();
    };
    if (nKind <= 5) {
        need(2);
        post(CKalmoroView::nMsgEditTask, TaskById(field(1)));
        switch (nKind) {
        case 0: SetTaskDuration(field(2)); break;
        case 1: SetTaskLabourIntensity(field(2)); break;
        case 2: SelectTaskType(field(2).toInt()); break;
        case 3: SetTaskStartTime(field(2)); break;
        case 4:
            ActivateFirstPage();
            SetEditText(ActivePageControl(nIdPercent), field(2));
            PumpMessages();
            break;
        default:
            ActivateFirstPage();
            Click(ActivePageControl(nIdSubItem));
            PumpMessages();
            break;
        }
        ApplyProperties();
        return;
    }
    switch (nKind) {
    case 6:
        need(3);
        post(CKalmoroView::nMsgEditTask, TaskById(field(1)));
        AssignResource(field(2).toInt(), field(3).toInt());
        ApplyProperties();
        return;
    case 7: {
        need(3);
        post(CKalmoroView::nMsgEditTask, TaskById(field(1)));
        auto* pPage = dynamic_cast<CTaskResourcePage*>(ActivatePage(field(2).toInt()));
        CVelmoraxListCtrlExt* pList = pPage ? pPage->GetSelectedList() : nullptr;
        if (pList) {
            for (int nRow = 0; nRow < pList->GetRowCount(); ++nRow) {
                const CResourceVirtual* pAssignment = pPage->GetRowAssignment(nRow);
                if (pAssignment && pAssignment->GetId() == field(3).toInt()) {
                    pList->setFocus(Qt::OtherFocusReason);
                    pList->SetSelectedItem(nRow);
                    PumpMessages();
                    pPage->OnSelectedDblClick();
                    PumpMessages();
                    break;
                }
            }
        }
        ApplyProperties();
        return;
    }
    case 8: {
        need(4);
        post(CKalmoroView::nMsgEditTask, TaskById(field(1)));
        const int nResourceKind = field(2).toInt();
        SetResourceCell(nResourceKind, field(3).toInt(), nResourceKind == 2 ? 9 : 5, field(4));
        ApplyProperties();
        return;
    }
    case 9: {
        need(2);
        CPack* pPack = PackById(field(1));
        SendWindowMessage(pView, CKalmoroView::nMsgShowShape, quintptr(pPack), 0);
        PumpMessages();
        if (pPack && !pPack->IsExpanded()) {
            pBase->m_pPack = pPack;
            SendCommand(nIdSubprojectExpand);
        }
        ResetInsertion();
        if (pPack) {
            pBase->m_nInteractionInt[3] = int(pPack->m_nViewOrder + 1);
            pBase->m_nInteractionWord[1] = pPack->m_timeStart;
        }
        SendWindowMessage(pView, CKalmoroView::nMsgNewShape, 0, 0);
        PumpMessages();
        SetTaskName(field(2));
        PumpMessages();
        ApplyProperties();
        return;
    }
    case 10:
        need(1);
        post(CKalmoroView::nMsgDeleteTask, TaskById(field(1)));
        return;
    case 11: {
        need(4);
        CTask* pFirst = TaskById(field(1));
        CTask* pSecond = TaskById(field(2));
        SendWindowMessage(pView, CKalmoroView::nMsgNewConnect, pFirst ? quintptr(pFirst->m_nId) : 0,
                          pSecond ? qintptr(pSecond->m_nId) : 0);
        PumpMessages();
        CSerial* pSerial = FindLink(field(1).toLongLong(), field(2).toLongLong());
        if (!pSerial)
            return;
        SendWindowMessage(pView, CKalmoroView::nMsgEditSerial, quintptr(pSerial), 0);
        PumpMessages();
        if (auto* pCombo = qobject_cast<QComboBox*>(ActivePageControl(nIdLinkType))) {
            pCombo->setFocus(Qt::OtherFocusReason);
            const int nIndex = pCombo->findData(field(3).toInt());
            if (nIndex >= 0) {
                // The page takes a choice of the user's (the combo box's activation).
                pCombo->setCurrentIndex(nIndex);
                Q_EMIT pCombo->activated(nIndex);
            }
            PumpMessages();
        }
        SelectLinkDelayType(0);
        SetLinkDelay(field(4));
        SendWindowMessage(pView, CKalmoroView::nMsgSuperDialogSerialOk, 0, 0);
        PumpMessages();
        return;
    }
    case 12:
        need(2);
        SendWindowMessage(pView, CKalmoroView::nMsgDeleteSerial,
                          quintptr(FindLink(field(1).toLongLong(), field(2).toLongLong())), 0);
        PumpMessages();
        return;
    case 13:
        need(1);
        SendCommand(nIdZoomTimeFirst + unsigned(field(1).toInt()));
        PumpMessages();
        return;
    case 14:
        need(1);
        PostWindowMessage(pView, CKalmoroView::nMsgMoveControlTime, quintptr(MakeDateTime(field(1))), 0);
        PumpMessages();
        return;
    case 15:
        need(2);
        PostWindowMessage(pView, CKalmoroView::nMsgMovePeriodTime, quintptr(MakeDateTime(field(1))),
                          qintptr(MakeDateTime(field(2))));
        PumpMessages();
        return;
    case 39: {
        need(1);
        const int nType = field(1).toInt();
        m_pMainFrame->ShowViewContextCategory(unsigned(nContextCategoryFirst + nType));
        SendWindowMessage(pView, CKalmoroView::nMsgChangeControl, quintptr(nType), 0);
        PumpMessages();
        return;
    }
    case 40:
        need(1);
        SendCommand(nIdStructureFirst + unsigned(field(1).toInt()));
        PumpMessages();
        return;
    case 43: {
        need(2);
        const int nView = ViewType();
        CResourceFilter* pFilter = nView == CBase::nTypeControlFavorit ? pBase->m_pFilterFavorit
                                   : IsTableViewType(nView)             ? pBase->m_pFilterResource
                                                                        : pBase->m_pFilterTask;
        if (pFilter && m_pKalmoroDoc->BeginCommand(nBracketFilter)) {
            pFilter->AddResource(field(1).toInt(), field(2).toInt(), 1);
            pFilter->m_listShapes.RemoveAll();
            pFilter->m_bUseResource = 1;
            m_pKalmoroDoc->EndCommand(nBracketFilter, false);
        }
        PumpMessages();
        return;
    }
    case 44:
        m_pKalmoroDoc->ResourceFilterDelete(true, true, true, true, true);
        PumpMessages();
        return;
    case 45: {
        need(1);
        CBaseListCtrl* pPane = ListPane();
        if (!pPane)
            return;
        CVelmoraxListCtrlExt& list = pPane->GetList();
        if (CVelmoraxListCtrlExt::CColumn* pColumn = list.GetColumn(field(1).toInt())) {
            pColumn->m_bVisible = !pColumn->m_bVisible;
            list.RebuildColumns();
            PostWindowMessage(pView, nMsgFitListWidth, 0, 3);
        }
        PumpMessages();
        return;
    }
    case 46:
        ResetColumns();
        return;
    case 47: {
        ResetColumns();
        CBaseWnd* pWindow = ViewWindow();
        if (!pWindow)
            return;
        SendWindowMessage(pWindow, nMsgBeginSplitterDrag, 0, 0);
        for (int i = 0; i < 20; ++i)
            SendWindowMessage(pWindow, nMsgFitListWidth, 2, 0);
        SendWindowMessage(pWindow, nMsgEndSplitterDrag, 0, 0);
        PumpMessages();
        return;
    }
    case 48: {
        g_bTestMode = false;
        m_pKalmoroDoc->SetModifiedFlag(true);
        g_bTestMode = true;
        g_nTestModeDialogOk = 1;
        SendWindowMessage(m_pMainFrame, WM_COMMAND, MakeWParam(nIdSave, 0), 0);
        g_nTestModeDialogOk = 0;
        PumpMessages();
        return;
    }
    case 50:
        g_nTestModeDialogOk = 1;
        SendCommand(nIdPlanAdd);
        PumpMessages();
        return;
    case 51:
        need(1);
        if (m_pKalmoroDoc->BeginCommand(nBracketPlanDelete)) {
            MainPack()->RemovePlan(field(1).toLongLong());
            m_pKalmoroDoc->EndCommand(nBracketPlanDelete, false);
        }
        PumpMessages();
        return;
    case 52:
        need(1);
        if (m_pKalmoroDoc->BeginCommand(nBracketPlanSelect)) {
            MainPack()->m_nPlanSelect = field(1).toLongLong();
            m_pKalmoroDoc->EndCommand(nBracketPlanSelect, false);
        }
        PumpMessages();
        return;
    case 53:
    case 54:
        need(2);
        post(CKalmoroView::nMsgEditPack, PackById(field(1)));
        ActivateFirstPage();
        if (nKind == 53)
            SetDateAndTime(nIdPackStartDate, nIdPackStartTime, MakeDateTime(field(2)));
        else
            SetDateAndTime(nIdPackFinishDate, nIdPackFinishTime, MakeDateTime(field(2)));
        ApplyProperties();
        return;
    case 55: {
        need(2);
        post(CKalmoroView::nMsgEditPack, PackById(field(1)));
        if (g_pSuperDialog && g_pSuperDialog->GetPageCount() > nPageSignature) {
            g_pSuperDialog->SetActivePage(nPageSignature);
            PumpMessages();
            QWidget* pControl = ActivePageControl(nIdSignature);
            if (pControl)
                pControl->setFocus(Qt::OtherFocusReason);
            if (auto* pText = qobject_cast<QTextEdit*>(pControl))
                pText->setPlainText(field(2));
            else if (auto* pEdit = qobject_cast<QLineEdit*>(pControl))
                pEdit->setText(field(2));
            PumpMessages();
        }
        ApplyProperties();
        return;
    }
    case 56:
    case 57: {
        need(1);
        CBaseListCtrl* pPane = ListPane();
        if (!pPane)
            return;
        CMultiEditListCtrlExt& list = pPane->GetList();
        const int nRow = field(1).toInt();
        list.setFocus(Qt::OtherFocusReason);
        list.SetSelectedItem(nRow);
        list.EnsureVisible(nRow, false);
        PumpMessages();
        NotifyParent(&list, CBaseListCtrl::nIdList,
                     nKind == 56 ? CVelmoraxListCtrlExt::LVEN_COLLAPSE : CVelmoraxListCtrlExt::LVEN_EXPAND);
        PumpMessages();
        return;
    }
    case 58:
    case 59:
    case 60:
    case 61: {
        static const unsigned codes[4] = {0xFF02, 0xFF03, 0x02FF, 0x03FF};
        if (CBaseWnd* pWindow = ViewWindow())
            pWindow->OnScroll(codes[nKind - 58], 0, false);
        PumpMessages();
        return;
    }
    case 62:
    case 63: {
        need(1);
        ResetInsertion();
        if (pBase->m_pSelectShapes) {
            pBase->m_pSelectShapes->RemoveAll();
            for (const QString& strId : field(1).split(QLatin1Char('#'))) {
                if (CShape* pShape = ShapeById(strId))
                    pBase->m_pSelectShapes->AddTail(pShape);
            }
        }
        SendCommand(nKind == 62 ? nIdStartNewPack : nIdMoveOutPack);
        PumpMessages();
        return;
    }
    case 64: {
        need(1);
        CPack* pPack = PackById(field(1));
        if (!pPack)
            return;
        if ((!pPack->m_tasks.IsEmpty() || !pPack->m_packs.IsEmpty()) && pPack != MainPack()) {
            ResetInsertion();
            if (pBase->m_pSelectShapes) {
                pBase->m_pSelectShapes->RemoveAll();
                for (CTask* pTask : pPack->m_tasks)
                    pBase->m_pSelectShapes->AddTail(pTask);
                for (CPack* pSub : pPack->m_packs)
                    pBase->m_pSelectShapes->AddTail(pSub);
            }
            SendCommand(nIdMoveOutPack);
            PumpMessages();
        }
        pPack = PackById(field(1));
        if (pPack && pPack->m_tasks.IsEmpty() && pPack->m_packs.IsEmpty())
            post(CKalmoroView::nMsgDeletePack, pPack);
        return;
    }
    case 65:
    case 66:
        need(1);
        SelectShape(ShapeById(field(1)));
        SendCommand(nKind == 65 ? nIdMoveWbsUp : nIdMoveWbsDown);
        PumpMessages();
        return;
    case 67:
        need(2);
        SelectShape(TaskById(field(1)));
        SendWindowMessage(pView, CKalmoroView::nMsgMoveInPack, quintptr(PackById(field(2))), 0);
        PumpMessages();
        return;
    case 68: {
        CBaseWnd* pWindow = ViewWindow();
        CBaseCtrl* pChart = pWindow ? pWindow->GetChartCtrl() : nullptr;
        if (!pChart || !pChart->isVisible())
            return;
        const QRect rect = pChart->rect();
        auto move = [&](const QPoint& point) {
            QMouseEvent event(QEvent::MouseMove, point, pChart->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(pChart, &event);
        };
        QPoint point = rect.topLeft();
        const int nWidth = std::max(1, rect.width());
        for (int x = rect.left(); x <= rect.right(); x += 5) {
            point = QPoint(x, rect.top() + (x - rect.left()) * rect.height() / nWidth);
            move(point);
            IdleFor(10);
            if (pChart->cursor().shape() != Qt::ArrowCursor)
                break;
        }
        for (int i = 0; i < 10; ++i) {
            point += QPoint(i % 2 == 0 ? 1 : 0, 2);
            move(point);
            IdleFor(100);
        }
        return;
    }
    case 82: {
        need(1);
        CBaseListCtrl* pPane = ListPane();
        if (!pPane)
            return;
        CMultiEditListCtrlExt& list = pPane->GetList();
        const int nRow = field(1).toInt();
        list.setFocus(Qt::OtherFocusReason);
        list.SetSelectedItem(nRow);
        list.EnsureVisible(nRow, false);
        PumpMessages();
        return;
    }
    case 83: {
        need(1);
        CTask* pTask = TaskById(field(1));
        post(CKalmoroView::nMsgEditTask, pTask);
        HoverShape(TaskById(field(1)));
        return;
    }
    case 84: {
        need(1);
        post(CKalmoroView::nMsgEditPack, PackById(field(1)));
        HoverShape(PackById(field(1)));
        return;
    }
    case 85:
    case 86:
        need(1);
        SelectShape(TaskById(field(1)));
        SendCommand(nKind == 85 ? nIdLeftChain : nIdRightChain);
        PumpMessages();
        return;
    case 87:
    case 88:
    case 89: {
        need(2);
        CTask* pTask = TaskById(field(1));
        const qint64 t = MakeDateTime(field(2));
        if (nKind == 87) {
            SelectShape(pTask);
            pBase->m_nInteractionWord[1] = t;
            SendWindowMessage(pView, CKalmoroView::nMsgMoveShapeGNT, quintptr(pTask), 0);
        } else {
            SelectShape(nullptr);
            pBase->m_nInteractionWord[nKind == 88 ? 1 : 2] = t;
            SendWindowMessage(pView, nKind == 88 ? CKalmoroView::nMsgMoveShapeStartGNT
                                                 : CKalmoroView::nMsgMoveShapeFinishGNT,
                              quintptr(pTask), 0);
        }
        PumpMessages();
        return;
    }
    case 90:
        need(3);
        SendWindowMessage(pView, CKalmoroView::nMsgChangeSerialType,
                          quintptr(FindLink(field(1).toLongLong(), field(2).toLongLong())), qintptr(field(3).toInt()));
        PumpMessages();
        return;
    case 91: {
        need(4);
        CSerial* pSerial = FindLink(field(1).toLongLong(), field(2).toLongLong());
        if (!pSerial)
            return;
        SendWindowMessage(pView, CKalmoroView::nMsgEditSerial, quintptr(pSerial), 0);
        PumpMessages();
        SelectLinkDelayType(field(3).toInt());
        SetLinkDelay(field(4));
        SendWindowMessage(pView, CKalmoroView::nMsgSuperDialogSerialOk, 0, 0);
        PumpMessages();
        return;
    }
    default:
        break;
    }
    if (IsMenuKind(nKind) || (nKind >= 69 && nKind <= 81)) {
        need(1);
        SetCountdowns(field(1));
        SendCommand(MenuCommand(nKind));
        PumpMessages();
        return;
    }
    if (nKind >= 27 && nKind <= 36) {
        need(2);
        SetCountdowns(field(2));
        pBase->m_pPack = PackById(field(1)) ? PackById(field(1)) : pBase->m_pPack;
        SendCommand(MenuCommand(nKind));
        PumpMessages();
        return;
    }
}

// The fixed tour of kind 93: each step draws and records its own line, no headers; the
// WBS check follows the whole tour.
void CRandomTestCase::Tour()
{
    auto step = [this](int nKind) {
        QStringList fields;
        if (Perform(nKind, &fields))
            ++m_nPerformed[size_t(nKind)];
    };
    for (int nKind : {3, 11, 12, 39, 57, 83})
        step(nKind);
    for (int nKind : {21, 68, 83, 22, 68, 42, 83, 21, 68, 41, 21, 68, 42, 17, 68})
        step(nKind);
    for (int nKind : {40, 68, 42, 68})
        step(nKind);
    const int nView = ViewType();
    if (IsTableViewType(nView)) {
        for (int nKind : {69, 42, 68})
            step(nKind);
        for (int nTable : {70, 71, 72, 75, 76, 77, 78, 79, 81}) {
            for (int nKind : {nTable, 42, 82, 68})
                step(nKind);
        }
        if (nView == 12 || nView == 13) {
            for (int nTable : {73, 74, 80}) {
                for (int nKind : {nTable, 42, 68})
                    step(nKind);
            }
        }
    }
}
