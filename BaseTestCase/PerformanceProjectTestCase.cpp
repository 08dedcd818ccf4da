#include "BaseTestCase/PerformanceProjectTestCase.h"

#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseTestCase/SelfTestEnd.h"
#include "BaseTestCase/SelfTestServerDocument.h"
#include "BaseTestCase/SimulationTestCase.h"
#include "BaseTestCase/SweepStride.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/SisDocumentReference.h"
#include "platform/ui/WindowMessage.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

namespace
{
constexpr unsigned nMsgChangeControl = 1025;
constexpr unsigned nContextCategoryFirst = 28000;
constexpr unsigned nIdExpandAll = 10544;
constexpr unsigned nIdCollapseAll = 10546;
constexpr int nFullRepetitions = 10;

QString g_strOpenError[2];
} // namespace

namespace PerformanceRun
{
int GetRepetitions(int nFull)
{
    return CSweepStride(2).IsFull() ? nFull : 1;
}

void PumpMessages()
{
    CSimulationTestCase::PumpMessages();
}

void PumpOneMessage()
{
    CSelfTestEnd::CheckStep();
    QTimer::singleShot(50, [] {});
    if (QAbstractEventDispatcher* pDispatcher = QAbstractEventDispatcher::instance())
        pDispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents();
}

CMainFrame* GetMainFrame()
{
    return CSimulationTestCase::FindMainFrame();
}

CKalmoroView* GetMainView()
{
    CMainFrame* pFrame = GetMainFrame();
    return pFrame ? pFrame->GetActiveView() : nullptr;
}

void SendCommand(unsigned nCommand)
{
    if (CKalmoroView* pView = GetMainView())
        SendWindowMessage(pView, WM_COMMAND, nCommand, 0);
    PumpMessages();
}

void ShowView(int nViewType)
{
    PumpMessages();
    CMainFrame* pFrame = GetMainFrame();
    CPPUNIT_ASSERT_MESSAGE("Hauptfenster des Programms", pFrame && pFrame->GetActiveView());
    pFrame->ShowViewContextCategory(nContextCategoryFirst + unsigned(nViewType));
    SendWindowMessage(pFrame->GetActiveView(), nMsgChangeControl, quintptr(nViewType), 0);
    PumpOneMessage();
}

void OpenServerDocument(bool bPortfolio, const QString& strName)
{
    QString& strError = g_strOpenError[bPortfolio ? 1 : 0];
    if (!SelfTestServerDocument::IsCurrentDocumentEmpty())
        return;
    const int nId = bPortfolio ? SelfTestServerDocument::FindPortfolioId(strName)
                               : SelfTestServerDocument::FindProjectId(strName);
    if (nId == -1) {
        strError = SelfTestServerDocument::DescribeMissing(bPortfolio ? u"Portfolio" : u"Projekt", strName);
        return;
    }
    strError.clear();
    // The document of the current client: portfolio references carry version 1 and the
    // plans, project references open read-only.
    const QString strReference =
        bPortfolio ? FormatSisDocumentReference(g_strWebUrl, SisKindPortfolio, g_nClientId, nId, strName, 1, 1, 0, 1,
                                                -1, 0, 0)
                   : FormatSisDocumentReference(g_strWebUrl, SisKindProject, g_nClientId, nId, strName, 1, 0, 0, -1,
                                                -1, 0, 1);
    SelfTestServerDocument::OpenHereOrNew(strReference);
}

QString GetOpenError(bool bPortfolio)
{
    return g_strOpenError[bPortfolio ? 1 : 0];
}
} // namespace PerformanceRun

CPerformanceProjectTestCase::CPerformanceProjectTestCase()
{
    PerformanceRun::OpenServerDocument(false, QString::fromUtf16(pszDocumentName));
}

QList<unsigned> CPerformanceProjectTestCase::GetDisplayCommands(int nViewType)
{
    const bool bResourceTable = (nViewType >= 4 && nViewType <= 9) || nViewType == 12 || nViewType == 13;
    if (!bResourceTable)
        return {};
    QList<unsigned> commands = {11370, 11371, 11372, 11373};
    if (nViewType == 4)
        commands.append(11376);
    return commands;
}

void CPerformanceProjectTestCase::RunViewCommands(int nViewType)
{
    const QString strError = PerformanceRun::GetOpenError(false);
    CPPUNIT_ASSERT_MESSAGE(strError.toStdString(), strError.isEmpty());
    const QList<unsigned> display = GetDisplayCommands(nViewType);
    PerformanceRun::ShowView(nViewType);
    const int nRepetitions = PerformanceRun::GetRepetitions(nFullRepetitions);
    const bool bGanttLike = nViewType == 2 || nViewType == 3 || nViewType == 16 || nViewType == 17;
    for (int n = 0; n < nRepetitions; ++n) {
        if (!display.isEmpty()) {
            const QList<int> structures = CStructureHelper::Instance().GetViewStructures(nViewType);
            for (int nStructure : structures) {
                PerformanceRun::SendCommand(unsigned(CStructureHelper::nMenuBuiltIn + nStructure));
                PerformanceRun::SendCommand(nIdCollapseAll);
                PerformanceRun::SendCommand(nIdExpandAll);
                for (unsigned nCommand : display)
                    PerformanceRun::SendCommand(nCommand);
                CPPUNIT_ASSERT(true);
            }
        } else if (bGanttLike) {
            PerformanceRun::SendCommand(nIdCollapseAll);
            PerformanceRun::SendCommand(nIdExpandAll);
            CPPUNIT_ASSERT(true);
        }
    }
}
