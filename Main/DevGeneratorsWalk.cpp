// The unattended walk over the structures of a view and the two progress-bar checks.
#include "Main/DevGenerators.h"

#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/files/CommandHistory.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "Main/MainProgressBar.h"
#include "dialogs/SuperDialog.h"
#include "foundation/TraceScope.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/WindowMessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace
{
constexpr int nWalkViewType = 6;
constexpr unsigned nContextFirst = 28000;
constexpr unsigned nCommandGrouping = 10546;
constexpr unsigned nCommandExpand = 10544;

// A pause of nMs milliseconds with the queued events handed on.
void Pause(int nMs)
{
    QElapsedTimer timer;
    timer.start();
    QCoreApplication::processEvents();
    const qint64 nLeft = nMs - timer.elapsed();
    if (nLeft > 0)
        QThread::msleep(quint64(nLeft));
}
} // namespace

QList<QList<unsigned>> CDevGenerators::WalkTable()
{
    return {{11388, 11388}, {11172, 11173, 11171}, {11370, 11371, 11372, 11373}, {11380, 11380}, {11385, 11385},
            {11386, 11386}, {11387, 11387}};
}

void CDevGenerators::RunWalk(const QList<QList<unsigned>>& table)
{
    CTraceScope trace(u"CKalmoroDoc::OnShowAllControl");
    CKalmoroView* pView = GetView();
    auto* pFrame = pView ? dynamic_cast<CMainFrame*>(pView->window()) : nullptr;
    if (!pFrame || !m_pDocument)
        return;
    CMainProgressBar progress(QStringLiteral("Show All Control"), QString(), 500, false);
    progress.Create();
    pFrame->ShowViewContextCategory(nContextFirst + nWalkViewType);
    Send(CKalmoroView::nMsgChangeControl, nWalkViewType);
    PumpMessages();
    const QList<int> listStructures = CStructureHelper::Instance().GetViewStructures(nWalkViewType);
    int nSteps = int(listStructures.size());
    for (const QList<unsigned>& list : table)
        nSteps *= int(list.size());
    int nStep = 0;
    for (int f : listStructures) {
        for (unsigned nId : {unsigned(CStructureHelper::nMenuBuiltIn + f), nCommandGrouping, nCommandExpand}) {
            pFrame->GetCommandRouter()->Execute(nId);
            PumpMessages();
        }
        bool bLeafDone = false;
        WalkDepth(table, 0, bLeafDone, nStep, std::max(1, nSteps), &progress);
    }
    progress.SetProgress(100);
}

void CDevGenerators::WalkDepth(const QList<QList<unsigned>>& table, int nDepth, bool& bLeafDone, int& nStep, int nSteps,
                               CDocumentProgress* pProgress)
{
    CKalmoroView* pView = GetView();
    auto* pFrame = pView ? dynamic_cast<CMainFrame*>(pView->window()) : nullptr;
    if (!pFrame)
        return;
    if (nDepth >= table.size()) {
        CSuperDialog* pPanel = pFrame->GetPropertiesPanel();
        const auto pumpAndPages = [this, pPanel] {
            PumpMessages();
            if (pPanel)
                pPanel->ShowAllPage();
        };
        if (!bLeafDone) {
            bLeafDone = true;
            for (int w = 0; w <= 30; ++w) {
                Send(nMsgDebugMaus, quintptr(w), 30);
                pumpAndPages();
            }
            for (int w = 0; w <= 4; ++w) {
                Send(nMsgDebugItem, quintptr(w), 0);
                pumpAndPages();
            }
            Send(CKalmoroView::nMsgDialogInfo);
            pumpAndPages();
        }
        if (CBase* pBase = m_pDocument->m_pBase; pBase && pBase->m_pCommandHistory) {
            pBase->m_pCommandHistory->ClearUndo();
            pBase->m_pCommandHistory->ClearRedo();
        }
        ++nStep;
        if (pProgress)
            pProgress->SetPos(nStep * 100 / nSteps);
        return;
    }
    for (unsigned nId : table[nDepth]) {
        pFrame->GetCommandRouter()->Execute(nId);
        PumpMessages();
        WalkDepth(table, nDepth + 1, bLeafDone, nStep, nSteps, pProgress);
    }
}

void CDevGenerators::OnProgressStepTimer()
{
    CMainProgressBar progress;
    progress.SetProgress(1);
    progress.SetTargetPercentage(100);
    progress.StartStepping(unsigned(100 - progress.GetProgress()));
    for (int i = 0; i < 100; ++i)
        Pause(10);
    progress.Close();
}

void CDevGenerators::OnProgressShowDelay()
{
    CMainProgressBar progress(QString(), QString(), 2000);
    for (int i = 0; i < 100; ++i) {
        progress.SetProgress(i);
        Pause(10);
    }
}
