#include "Main/DevGenerators.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/LinkValues.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "Main/DevRandom.h"
#include "Main/KalmoroView.h"
#include "Main/MainProgressBar.h"
#include "dialogs/GenerateModelDialog.h"
#include "foundation/Logger.h"
#include "foundation/McpCallState.h"
#include "foundation/MessageBox.h"
#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"
#include "foundation/UnattendedMode.h"
#include "foundation/UuidText.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/WindowMessage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace
{
constexpr qint64 tNoWorkFinish = 32503680000; // 1 January 3000
constexpr int nKindsInOrder[] = {5, 4, 3, 2, 0};

// A name or text made with a new UUID, its dashes turned into blanks.
QString UuidName(const QString& strFormat)
{
    QString str = strFormat.arg(CreateUuidText());
    str.replace(u'-', u' ');
    return str;
}

qint64 TruncateToStep(qint64 t, qint64 nStep)
{
    return nStep > 0 ? t - ((t % nStep) + nStep) % nStep : t;
}

qint64 RaiseToStep(qint64 t, qint64 nStep)
{
    return nStep > 0 && t % nStep != 0 ? t + nStep - t % nStep : t;
}

// A product of two draws in 32-bit integers (never negative: both are below 2^15).
qint64 Product()
{
    const int nFirst = CDevGenerators::Rand();
    return qint64(qint32(nFirst * CDevGenerators::Rand()));
}

// True with the chance dChance, drawn as (rand() * rand()) mod n below n * dChance.
bool ChanceOf(int n, double dChance)
{
    return n > 0 && double(Product() % n) < double(n) * dChance;
}

// True with the chance dChance in hundredths.
bool Percent(double dChance)
{
    return double(CDevGenerators::Rand() % 100) < dChance * 100.0;
}

// Inserts an assignment in ascending id order, as the panel's use page does.
void InsertById(CResourceVirtuals& list, CResourceVirtual* pNew)
{
    const int nId = pNew->GetId();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION posThis = pos;
        if (list.GetNext(pos)->GetId() > nId) {
            list.InsertBefore(posThis, pNew);
            return;
        }
    }
    list.AddTail(pNew);
}

// The task's duration (or effort) after its personnel changed, as the panel's pages do it.
void RecomputeDuration(CTask& task)
{
    CResource& resource = task.GetResource();
    const qint64 nStep = task.GetStepTime();
    if (resource.GetTypeFixed() == typeFixedDuration)
        resource.UpdateLabourIntensity(1, nStep);
    else
        resource.UpdateDurationFromVirtuals(nStep);
    task.ChangeStartTime(task.m_timeStart);
    task.UpdateResourceTimes();
}

// Whether the link only repeats a longer chain: its start is reached walking backwards from
// its finish along incoming links other than itself.
bool RepeatsChain(const CSerial* pSerial)
{
    const CTask* pStart = pSerial->m_pStart;
    QList<const CTask*> stack{pSerial->m_pFinish};
    QSet<const CTask*> visited{pSerial->m_pFinish};
    while (!stack.isEmpty()) {
        const CTask* pTask = stack.takeLast();
        for (const CSerial* pIn : pTask->m_serialsPrevious) {
            if (pIn == pSerial || !pIn->m_pStart)
                continue;
            if (pIn->m_pStart == pStart)
                return true;
            if (!visited.contains(pIn->m_pStart)) {
                visited.insert(pIn->m_pStart);
                stack.append(pIn->m_pStart);
            }
        }
    }
    return false;
}

void SetProgress(CDocumentProgress* pProgress, int nPercent)
{
    if (pProgress)
        pProgress->SetPos(nPercent);
}

// The no-questions flag for the run of a generator, put back afterwards.
struct SNoQuestions {
    SNoQuestions() : bSaved(g_bSuppressMessageBoxes) { g_bSuppressMessageBoxes = 1; }
    ~SNoQuestions() { g_bSuppressMessageBoxes = bSaved; }
    int bSaved;
};
} // namespace

CDevGenerators::CDevGenerators(CKalmoroDoc* pDocument) : m_pDocument(pDocument)
{
    const auto enable = [](CCmdUI* pCmdUI) { pCmdUI->Enable(true); };
    OnCommand(nIdGenerateModel, [this] { OnGenerateModel(); });
    OnCommand(nIdGeneratePortfolio, [this] { OnGeneratePortfolio(); });
    OnCommand(nIdGenerateEmployeeTime, [this] { OnGenerateEmployeeTime(); });
    OnCommand(nIdGenerateEmployeeTeam, [this] {
        CMainProgressBar progress;
        GenerateEmployeeTeam(&progress);
    });
    OnCommand(nIdShowAllControl, [this] { OnShowAllControl(); });
    OnCommand(nIdProgressStepTimer, [this] { OnProgressStepTimer(); });
    OnCommand(nIdProgressShowDelay, [this] { OnProgressShowDelay(); });
    for (unsigned nId : {nIdGenerateModel, nIdGeneratePortfolio, nIdGenerateEmployeeTime, nIdGenerateEmployeeTeam,
                         nIdShowAllControl, nIdProgressStepTimer, nIdProgressShowDelay})
        OnUpdateCommand(nId, enable);
}

CDevGenerators::~CDevGenerators() = default;

void CDevGenerators::Seed(quint32 nSeed)
{
    DevSrand(nSeed);
}

int CDevGenerators::Rand()
{
    return DevRand();
}

CKalmoroView* CDevGenerators::GetView() const
{
    return m_pDocument ? dynamic_cast<CKalmoroView*>(m_pDocument->GetFirstView()) : nullptr;
}

qintptr CDevGenerators::Send(unsigned nMessage, quintptr wParam, qintptr lParam) const
{
    CKalmoroView* pView = GetView();
    return pView ? SendWindowMessage(pView, nMessage, wParam, lParam) : 0;
}

void CDevGenerators::AutoSave(bool bOn) const
{
    if (bOn)
        Send(nMsgAutoSave);
}

void CDevGenerators::Log(const QString& strText) const
{
    theLogger.Log(nLogLevel, u"< %s", strText);
}

void CDevGenerators::PumpMessages() const
{
    QCoreApplication::processEvents();
}

QList<int> CDevGenerators::DrawIds(CResourceReference* pPool, int nKind, double dCount) const
{
    QList<int> listIds;
    if (!pPool)
        return listIds;
    QList<int> listItems;
    const QString strPath =
        g_strItemPaths[nKind].toString() + QStringLiteral("[ @id>=%1 and @id<=%2 ]").arg(0).arg(99999999);
    for (const CXmlNode item : pPool->GetNodeList(strPath))
        listItems.append(CResourceReference::GetNodeId(item));
    if (listItems.isEmpty())
        return listIds;
    while (double(listIds.size()) < dCount)
        listIds.append(listItems[Rand() % listItems.size()]);
    return listIds;
}

void CDevGenerators::OnGenerateModel()
{
    CGenerateModelDialog dialog(GetView());
    dialog.PresetModel();
    if (dialog.DoModal() != IDOK)
        return;
    Seed(quint32(QDateTime::currentSecsSinceEpoch()));
    {
        CMainProgressBar progress;
        GenerateModel(dialog, &progress);
    }
    g_bTestModeDialogs = false;
    g_bTestModeSheets = false;
    g_bSuppressMessageBoxes = 0;
}

bool CDevGenerators::GenerateModel(const CGenerateModelDialog& dialog, CDocumentProgress* pProgress)
{
    CTraceScope trace(u"CKalmoroDoc::GenerateModel");
    CBase* pBase = m_pDocument ? m_pDocument->m_pBase : nullptr;
    CPropertiesPanel* pPanel = GetPropertiesPanel();
    if (!pBase || !pBase->m_pMainPack || !GetView() || !pPanel)
        return false;
    SNoQuestions noQuestions;
    g_bTestModeDialogs = dialog.m_bTestMode != 0;
    g_bTestModeSheets = dialog.m_bTestMode != 0;
    const bool bAutoSave = dialog.m_bAutoSave != 0;
    const int N = dialog.m_nCount;
    const auto root = [pBase] { return pBase->m_pMainPack; };
    const auto task = [&root](qint64 nId) -> CTask* {
        CShape* pShape = nId ? root()->GetShapeById(nId) : nullptr;
        return pShape && !pShape->IsPack() ? static_cast<CTask*>(pShape) : nullptr;
    };
    const int nTypeNewShape = pBase->m_typeNewShape;

    // 1. Tasks.
    {
        const CPack* pCurrent = pBase->m_pPack ? pBase->m_pPack : root();
        const qint64 tStart = pCurrent->GetStartTime();
        const qint64 nSpan = pCurrent->GetFinishTime() - tStart;
        const qint64 nDurationSpan = qint64(dialog.m_nDuration2) - dialog.m_nDuration1;
        const CConfig* pConfig = root()->GetConfig();
        const qint64 nStep = pConfig ? pConfig->m_nStepTime : 3600;
        for (int e = 1; e <= N; ++e) {
            const QString strName = UuidName(QStringLiteral("X%1-%2").arg(e).arg(QStringLiteral("%1")));
            const qint64 nOffset = nSpan > 0 ? Product() % nSpan : 0;
            const qint64 nDuration = nDurationSpan > 0 ? Product() % nDurationSpan : 0;
            const bool bPrimaryStart = ChanceOf(N, 0.2);
            const bool bPrimaryCalendar = ChanceOf(N, 0.05);
            const bool bZero = ChanceOf(N, 0.05);
            pBase->ResetInteraction();
            pBase->m_typeNewShape = 0;
            Send(CKalmoroView::nMsgNewShape, quintptr(100 + 10 * (e - 1)), qintptr(100 + 10 * (e - 1)));
            CTask* pCopy = pBase->m_pEditTask ? pPanel->GetTaskCopyForEdit() : nullptr;
            if (pCopy) {
                pPanel->SetTimeMode(0);
                pCopy->m_strName = strName;
                pCopy->m_bPrimaryStart = bPrimaryStart ? 1 : 0;
                pCopy->m_bPrimaryCalendar = bPrimaryCalendar ? 1 : 0;
                pCopy->m_timeStart = TruncateToStep(tStart + nOffset, nStep);
                pCopy->m_nSortKey = 0;
                pCopy->SetDuration(bZero ? 0 : nDuration);
                pCopy->SetLabourIntensity(pCopy->GetDuration());
                for (int i = 0; i < 20; ++i)
                    pCopy->m_strUserField.Set(i, CreateUuidText());
                Send(CKalmoroView::nMsgSuperDialogTaskOk);
            }
            AutoSave(bAutoSave);
        }
        pBase->m_typeNewShape = nTypeNewShape;
    }
    SetProgress(pProgress, 10);
    QList<qint64> A;
    {
        CTasks tasks;
        root()->GetAllTasks(tasks);
        for (const CTask* pTask : tasks)
            A.append(pTask->m_nId);
    }
    const int n = int(A.size());
    CResourceReference* pPool = root()->GetReference();

    // 2. Employee roles.
    if (dialog.m_bEmployeeRoles) {
        const QList<int> listRoles = DrawIds(pPool, typeResourceEmployeeRole, N * 0.05 + 10);
        for (int i = 0; i < n && !listRoles.isEmpty(); ++i) {
            CTask* pTask = task(A[i]);
            if (!pTask || pTask->GetDuration() <= 0)
                continue;
            Send(CKalmoroView::nMsgEditTask, quintptr(pTask->m_nId));
            CTask* pCopy = pBase->m_pEditTask ? pPanel->GetTaskCopyForEdit() : nullptr;
            if (!pCopy)
                continue;
            CResource& resource = pCopy->GetResource();
            const qint64 nDuration = pCopy->GetDuration();
            const int nDraws = Rand() % 3 + 2;
            for (int k = 0; k < nDraws; ++k) {
                const int nRole = listRoles[Rand() % listRoles.size()];
                if (resource.FindResourceVirtual(typeResourceEmployeeRole, nRole))
                    continue;
                const int q = Rand() % 2 + 1;
                CResourceVirtual* pRole = resource.NewResourceVirtual(typeResourceEmployeeRole, nRole, pPool, 0, 0);
                pRole->SetQuantity(quint32(q));
                pRole->SetUtilization(1.0);
                pRole->SetVolume(nDuration * q);
                InsertById(resource.EditResourceVirtuals(typeResourceEmployeeRole), pRole);
                Log(QStringLiteral("Add EmployeeRole to Task:%1 Id:%2 Quantity:%3 Volume:%4")
                        .arg(pCopy->m_strName)
                        .arg(nRole)
                        .arg(q)
                        .arg(nDuration * q));
            }
            RecomputeDuration(*pCopy);
            Send(CKalmoroView::nMsgSuperDialogTaskOk);
            AutoSave(bAutoSave);
        }
        SetProgress(pProgress, 20);
    }

    // 3. Links. With fewer than four tasks the blocks have no size: no links then.
    const int Q = int(std::sqrt(double(n)) * 0.5);
    if (dialog.m_bLinks && Q > 0 && n >= 4) {
        const auto randomOfBlock = [&A, n](int b, int z) { return A[((Rand() % z) + b * z) % n]; };
        const auto hasOut = [&task](qint64 nId) {
            const CTask* p = task(nId);
            return p && !p->m_serialsNext.IsEmpty();
        };
        const auto hasIn = [&task](qint64 nId) {
            const CTask* p = task(nId);
            return p && !p->m_serialsPrevious.IsEmpty();
        };
        const auto setKind = [pBase](int nKind) {
            SLinkValues values;
            values.nKind = nKind;
            values.Write(*pBase);
        };
        const auto connect = [&](qint64 nStart, qint64 nFinish, int nKind, bool bLog) -> bool {
            const CTask* pStart = task(nStart);
            const CTask* pFinish = task(nFinish);
            if (!pStart || !pFinish || pStart == pFinish)
                return false;
            if (bLog)
                Log(QStringLiteral("Add Connect TypeConnect:%1 StartTask:%2 pFinishTask:%3")
                        .arg(nKind)
                        .arg(pStart->m_strName, pFinish->m_strName));
            const bool bMade = Send(CKalmoroView::nMsgNewConnect, quintptr(nStart), qintptr(nFinish)) != 0;
            AutoSave(bAutoSave);
            return bMade;
        };
        const CConfig* pConfig = root()->GetConfig();
        const qint64 nStep = pConfig ? pConfig->m_nStepTime : 3600;
        for (int nKind : nKindsInOrder) {
            setKind(nKind);
            const double p = nKind == 5 ? 0.001 : nKind == 0 ? 0.6 : 0.1;
            const int I = int(N * p);
            int z = Q > 0 ? I / Q : 0;
            if (z < 2)
                z = 1;
            for (int F = 0; F < I; ++F) {
                const int b = F / z;
                qint64 t = 0;
                qint64 u = 0;
                const auto blockPair = [&] {
                    t = randomOfBlock(b, z);
                    for (int nDraw = 1; nDraw < 100 && hasOut(t); ++nDraw)
                        t = randomOfBlock(b, z);
                    u = randomOfBlock(b + 1, z);
                    for (int nDraw = 1; nDraw < 100 && hasIn(u); ++nDraw)
                        u = randomOfBlock(b + 1, z);
                };
                if (nKind == 0) {
                    blockPair();
                } else if (nKind == 5) {
                    const int c = Rand() % (n - 1);
                    t = A[c];
                    u = A[c + 1];
                } else if (Rand() % 10 < 3) {
                    blockPair();
                } else {
                    t = A[Rand() % n];
                    u = A[Rand() % n];
                }
                if (t == u || t == A[0] || u == A[0] || t == A[n - 1] || u == A[n - 1])
                    continue;
                const bool bMade = connect(t, u, nKind, true);
                if (nKind == 5 || !dialog.m_bLinkLags || !bMade)
                    continue;
                if (double(Rand() % I) < I * 0.2 && pBase->m_pEditSerial) {
                    // The panel hands its link copy out read-only; the lag goes into it as
                    // the panel's link page would put it there.
                    if (auto* pSerial = const_cast<CSerial*>(pPanel->GetSerialCopy())) {
                        pSerial->m_nDelayTime = RaiseToStep(Product() % 172800 + 86400, nStep);
                        Send(CKalmoroView::nMsgSuperDialogSerialOk);
                        AutoSave(bAutoSave);
                    }
                }
            }
        }
        SetProgress(pProgress, 30);

        // Second pass: every inner task gets a predecessor and a successor where it has none.
        setKind(0);
        for (int j = 1; j <= n - 2; ++j) {
            const int B = j / Q;
            const qint64 v = A[j];
            for (int k = 0; k < 3; ++k) {
                qint64 P = 0;
                qint64 S = 0;
                if (k == 0) {
                    P = B >= 1 ? randomOfBlock(B - 1, Q) : A[j - 1];
                    S = randomOfBlock(B + 1, Q);
                } else if (k == 1) {
                    P = A[j + 1];
                    S = A[j - 1];
                } else {
                    P = A[0];
                    S = A[n - 1];
                }
                if (!hasIn(v))
                    connect(P, v, 0, true);
                if (!hasOut(v))
                    connect(v, S, 0, false);
            }
        }
        SetProgress(pProgress, 40);

        // Links that repeat a longer chain go.
        CSerials serials;
        root()->GetAllSerials(serials, 6, false);
        QList<CSerial*> listLinks;
        for (CSerial* pSerial : serials)
            listLinks.append(pSerial);
        for (CSerial* pSerial : listLinks) {
            CSerials current;
            root()->GetAllSerials(current, 6, false);
            if (!current.Find(pSerial) || !RepeatsChain(pSerial))
                continue;
            Send(CKalmoroView::nMsgDeleteSerial, reinterpret_cast<quintptr>(pSerial));
            AutoSave(bAutoSave);
        }
        SetProgress(pProgress, 50);
    }

    // 4. Materials.
    if (dialog.m_bMaterials) {
        const QList<int> listMaterials = DrawIds(pPool, typeResourceMaterial, N * 0.9 * 0.2);
        for (int i = 0; i + 1 < n && !listMaterials.isEmpty(); ++i) {
            CTask* pTask = task(A[i]);
            if (!pTask || pTask->GetDuration() <= 0 || !Percent(0.9))
                continue;
            Send(CKalmoroView::nMsgEditTask, quintptr(pTask->m_nId));
            CTask* pCopy = pBase->m_pEditTask ? pPanel->GetTaskCopyForEdit() : nullptr;
            if (!pCopy)
                continue;
            CResource& resource = pCopy->GetResource();
            const int nCount = Rand() % 2 + 1;
            for (int k = 0; k < nCount; ++k) {
                const int nId = listMaterials[Rand() % listMaterials.size()];
                const double dAmount = Rand() % 70 + 7;
                if (resource.FindResourceVirtual(typeResourceMaterial, nId))
                    continue;
                CResourceVirtual* pMaterial = resource.NewResourceVirtual(typeResourceMaterial, nId, pPool, 0, 0);
                pMaterial->SetAmount(dAmount);
                InsertById(resource.EditResourceVirtuals(typeResourceMaterial), pMaterial);
                Log(QStringLiteral("Add Material to Task:%1 Id:%2 Amount:%3")
                        .arg(pCopy->m_strName)
                        .arg(nId)
                        .arg(dAmount));
            }
            Send(CKalmoroView::nMsgSuperDialogTaskOk);
            AutoSave(bAutoSave);
        }
        SetProgress(pProgress, 60);
    }

    // 5. Machine roles.
    if (dialog.m_bMachineRoles) {
        const QList<int> listRoles = DrawIds(pPool, typeResourceMachineRole, N * 0.3 * 0.2);
        for (int i = 0; i < n && !listRoles.isEmpty(); ++i) {
            CTask* pTask = task(A[i]);
            if (!pTask || pTask->GetDuration() <= 0 || !Percent(0.3))
                continue;
            Send(CKalmoroView::nMsgEditTask, quintptr(pTask->m_nId));
            CTask* pCopy = pBase->m_pEditTask ? pPanel->GetTaskCopyForEdit() : nullptr;
            if (!pCopy)
                continue;
            CResource& resource = pCopy->GetResource();
            const int nId = listRoles[Rand() % listRoles.size()];
            const int q = Rand() % 2 + 1;
            const double dUtilization = Percent(0.06) ? (Rand() % 10 + 1) / 10.0 : 1.0;
            if (!resource.FindResourceVirtual(typeResourceMachineRole, nId)) {
                CResourceVirtual* pRole = resource.NewResourceVirtual(typeResourceMachineRole, nId, pPool, 0, 0);
                pRole->SetQuantity(quint32(q));
                pRole->SetUtilization(dUtilization);
                InsertById(resource.EditResourceVirtuals(typeResourceMachineRole), pRole);
                Log(QStringLiteral("Add MachineRole to Task:%1 Id:%2 Quantity:%3 Utilization:%4")
                        .arg(pCopy->m_strName)
                        .arg(nId)
                        .arg(q)
                        .arg(dUtilization));
            }
            Send(CKalmoroView::nMsgSuperDialogTaskOk);
            AutoSave(bAutoSave);
        }
        SetProgress(pProgress, 70);
    }

    // 6. Employees for the role assignments.
    if (dialog.m_bEmployees && pPool) {
        for (int i = 0; i + 1 < n; ++i) {
            CTask* pTask = task(A[i]);
            if (!pTask)
                continue;
            Send(CKalmoroView::nMsgEditTask, quintptr(pTask->m_nId));
            CTask* pCopy = pBase->m_pEditTask ? pPanel->GetTaskCopyForEdit() : nullptr;
            if (!pCopy)
                continue;
            CResource& resource = pCopy->GetResource();
            QList<CResourceVirtual*> listRoles;
            for (CResourceVirtual* pRole : resource.GetResourceVirtuals(typeResourceEmployeeRole))
                listRoles.append(pRole);
            for (const CResourceVirtual* pRole : listRoles) {
                const int q = int(pRole->GetQuantity());
                const qint64 V = pRole->GetVolume();
                const CXmlNodeList employees = pPool->GetNodeList(
                    g_strItemPaths[typeResourceEmployee].toString() +
                    QStringLiteral("[ @idref_employee_role=%1 and ( ( @idref_team>=%2 and @idref_team<=%3 ) or "
                                   "@idref_team='' ) ]")
                        .arg(pRole->GetId())
                        .arg(0)
                        .arg(99999999));
                const int nCount = std::min(q, employees.GetLength());
                for (int k = 0; k < nCount; ++k) {
                    const CXmlNode item = employees.GetItem(Rand() % employees.GetLength());
                    const int nId = CResourceReference::GetNodeId(item);
                    if (resource.FindResourceVirtual(typeResourceEmployee, nId))
                        continue;
                    const qint64 tWorkStart = pPool->GetWorkStartDate(typeResourceEmployee, nId);
                    const qint64 tWorkFinish = pPool->GetWorkFinishDate(typeResourceEmployee, nId);
                    if (!(tWorkStart < pCopy->m_timeStart) ||
                        !((tWorkFinish ? tWorkFinish : tNoWorkFinish) > pCopy->m_timeFinish))
                        continue;
                    const double e = CResourceReference::GetNodeEfficiency(item);
                    const qint64 nVolume = qint64(double(q > 0 ? V / q : 0) * e);
                    CResourceVirtual* pEmployee = resource.NewResourceVirtual(typeResourceEmployee, nId, pPool, 0, 0);
                    pEmployee->SetEfficiency(e);
                    pEmployee->SetUtilization(1.0);
                    pEmployee->SetVolume(nVolume);
                    InsertById(resource.EditResourceVirtuals(typeResourceEmployee), pEmployee);
                    Log(QStringLiteral("Add Employee to Task:%1 Id:%2 Efficiency:%3 Volume:%4")
                            .arg(pCopy->m_strName)
                            .arg(nId)
                            .arg(e)
                            .arg(nVolume));
                }
            }
            if (dialog.m_bRedistribution && Percent(0.3))
                resource.SetRedistributionDynamic(1);
            RecomputeDuration(*pCopy);
            Send(CKalmoroView::nMsgSuperDialogTaskOk);
            AutoSave(bAutoSave);
        }
    }

    // 7. Packs.
    const int L = dialog.m_nPackLevels;
    if (L > 0 && n > 0) {
        QList<CTask*> sorted;
        for (qint64 nId : A)
            if (CTask* pTask = task(nId))
                sorted.append(pTask);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const CTask* a, const CTask* b) { return a->m_timeStart < b->m_timeStart; });
        QList<qint64> listShapes;
        for (const CTask* pTask : sorted)
            listShapes.append(pTask->m_nId);
        const auto group = [&](const QList<qint64>& members, QChar cLetter, int nBasis, bool bClearSignature) {
            QList<qint64> listPacks;
            qint64 nOpen = 0;
            int nTake = 0;
            int nTaken = 0;
            for (qsizetype i = 0; i < members.size(); ++i) {
                if (!nOpen) {
                    pBase->ResetInteraction();
                    if (pBase->m_pSelectShapes)
                        pBase->m_pSelectShapes->RemoveAll();
                    pBase->m_typeNewShape = 6;
                    Send(CKalmoroView::nMsgNewShape);
                    pBase->m_typeNewShape = nTypeNewShape;
                    CPack* pPack = pBase->m_pEditPack;
                    if (!pPack)
                        continue;
                    nOpen = pPack->m_nId;
                    listPacks.append(nOpen);
                    if (CPack* pCopy = pPanel->GetPackCopyForEdit()) {
                        pCopy->m_strName = UuidName(
                            QStringLiteral("%1%2-%3").arg(cLetter).arg(listPacks.size()).arg(QStringLiteral("%1")));
                        if (bClearSignature)
                            for (QString& strLine : pCopy->m_strSignature)
                                strLine.clear();
                        Send(CKalmoroView::nMsgSuperDialogPackOk);
                    }
                    Send(CKalmoroView::nMsgDialogInfo);
                    AutoSave(bAutoSave);
                    nTake = int(nBasis * (1 + (Rand() % 10) / 10.0));
                    nTaken = 0;
                    if (pBase->m_pSelectShapes)
                        pBase->m_pSelectShapes->RemoveAll();
                }
                CShape* pMember = root()->GetShapeById(members[i]);
                if (pMember && pBase->m_pSelectShapes)
                    pBase->m_pSelectShapes->AddTail(pMember);
                ++nTaken;
                if (nTaken >= nTake || i + 1 == members.size()) {
                    if (CShape* pTarget = root()->GetShapeById(nOpen); pTarget && pTarget->IsPack())
                        Send(CKalmoroView::nMsgMoveInPack, reinterpret_cast<quintptr>(static_cast<CPack*>(pTarget)));
                    Send(CKalmoroView::nMsgClosePack, quintptr(nOpen));
                    Send(CKalmoroView::nMsgDialogInfo);
                    AutoSave(bAutoSave);
                    if (pBase->m_pSelectShapes)
                        pBase->m_pSelectShapes->RemoveAll();
                    nOpen = 0;
                }
            }
            return listPacks;
        };
        QList<qint64> listLevel = group(listShapes, QChar(u'A' + L - 1), dialog.m_nPackSize, false);
        for (int nLetter = L - 1; nLetter >= 1; --nLetter)
            listLevel = group(listLevel, QChar(u'A' + nLetter), 5, true);
    }
    SetProgress(pProgress, 100);
    return true;
}
