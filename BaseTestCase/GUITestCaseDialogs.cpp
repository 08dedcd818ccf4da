// The GUI suite's dialog tests: the program's dialogs, sheets and wizards opened on the
// server project with the set-up their commands give them. In the unattended mode each closes
// itself; with both countdowns spent every one answers Cancel, which each test asserts.
#include "BaseTestCase/GUITestCase.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ServerDocumentDialogs.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Packs.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/CalendarManager.h"
#include "BaseCalss/pool/ListDiffId.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseTestCase/SimulationTestCase.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "dialogs/AssistantSheet.h"
#include "dialogs/ChangeCalendarExeptionDialog.h"
#include "dialogs/ChangeCostDialog.h"
#include "dialogs/ChangeUtilizationDialog.h"
#include "dialogs/CompareDialog.h"
#include "dialogs/CustomControlDialog.h"
#include "dialogs/CustomControlExtDialog.h"
#include "dialogs/CustomControlManageDialog.h"
#include "dialogs/DBClientDialog.h"
#include "dialogs/DBFolderDialog.h"
#include "dialogs/DBLinksDialog.h"
#include "dialogs/DBPortfolioDialog.h"
#include "dialogs/DBPortfolioPropertyDialog.h"
#include "dialogs/DBProjectHistoryDialog.h"
#include "dialogs/DBVersionNotesDialog.h"
#include "dialogs/ImportTextSheet.h"
#include "dialogs/JWTLoginDialog.h"
#include "dialogs/MSPDialog.h"
#include "dialogs/NormalizeSheet.h"
#include "dialogs/OptionListDialog.h"
#include "dialogs/PortfolioDialog.h"
#include "dialogs/PositionSheet.h"
#include "dialogs/ResourceSheet.h"
#include "dialogs/SearchShapeDialog.h"
#include "dialogs/SelectPlanDialog.h"
#include "dialogs/SelectResourceDialog.h"
#include "dialogs/SelectTaskDialog.h"
#include "dialogs/SplitDialog.h"
#include "dialogs/TimeSheetDialog.h"
#include "dialogs/TimeSheetNotesDialog.h"
#include "dialogs/ViewFilterDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceModule.h"
#include "foundation/XmlHelpers.h"
#include "platform/ui/WindowMessage.h"
#include "controls/MultiEditListCtrlExt.h"
#include "views/BaseListCtrl.h"
#include "server/ApiClient.h"
#include "views/BaseWnd.h"

#include <memory>

namespace
{
const QString strTestName = QStringLiteral("CGUITestCase");
constexpr unsigned nMsgChangeControl = 1025;
constexpr unsigned nContextCategoryFirst = 28000;

// The base calendar of the pool's first calendar; none when the pool has no calendar.
CCalendar* FirstPoolCalendar()
{
    CCalendarManager* pManager = g_reference.m_mapCalendarManager.value(g_reference.GetFirstCalendarId(), nullptr);
    return pManager ? &pManager->m_calendar : nullptr;
}

QString KindLabel(int nKind)
{
    return GetResourceKindText(nKind) + u':';
}

// Every task of the project: the root's own, then those of each direct sub-pack in turn.
QList<CTask*> ProjectTasks(const CPack* pMainPack)
{
    QList<CTask*> list;
    for (CTask* pTask : pMainPack->m_tasks)
        list.append(pTask);
    for (CPack* pPack : pMainPack->m_packs) {
        CTasks tasks;
        pPack->GetAllTasks(tasks);
        for (CTask* pTask : tasks)
            list.append(pTask);
    }
    return list;
}

// Every pack but the root: the root's direct sub-packs, then all packs below each in turn.
QList<CPack*> ProjectPacks(const CPack* pMainPack)
{
    QList<CPack*> list;
    for (CPack* pPack : pMainPack->m_packs)
        list.append(pPack);
    for (CPack* pPack : pMainPack->m_packs) {
        CPacks packs;
        pPack->GetAllPacks(packs);
        for (CPack* pBelow : packs)
            list.append(pBelow);
    }
    return list;
}

// A working copy of the application's pool with the project's differences from it.
struct SComparison {
    CResourceReference pool;
    CListDiffId arrLists[10];

    explicit SComparison(CPack* pMainPack)
    {
        pool.CopyFrom(g_reference);
        pool.BuildCaches();
        pMainPack->GetDiffResource(pool, arrLists);
    }
};
} // namespace

#define VELM_ASSERT_CANCEL(what, dlg) CPPUNIT_ASSERT_MESSAGE(what, dlg.DoModal() == IDCANCEL)

void CGUITestCase::testGUIDialogBase()
{
    AssertServerProject();
    CSimulationTestCase::PumpMessages();
    OpenDialogBase();
}

void CGUITestCase::testGUIDialogSupper()
{
    AssertServerProject();
    CSimulationTestCase::PumpMessages();
    OpenDialogSupper();
}

void CGUITestCase::testGUIDialogResource()
{
    AssertServerProject();
    CSimulationTestCase::PumpMessages();
    OpenDialogResource();
}

void CGUITestCase::testGUIDialogImport()
{
    AssertServerProject();
    CSimulationTestCase::PumpMessages();
    OpenDialogImport();
}

void CGUITestCase::testGUIDialogDB()
{
    AssertServerProject();
    CSimulationTestCase::PumpMessages();
    OpenDialogDB();
}

void CGUITestCase::testGUIDialogControl()
{
    AssertServerProject();
    m_pMainFrame = CSimulationTestCase::FindMainFrame();
    m_pKalmoroView = m_pMainFrame ? m_pMainFrame->GetActiveView() : nullptr;
    CPPUNIT_ASSERT(m_pKalmoroView != nullptr);
    CSimulationTestCase::PumpMessages();
    for (int nViewType = 0; nViewType < 20; ++nViewType) {
        if (nViewType == 10 || nViewType == 11 || nViewType == 14 || nViewType == 15 || nViewType == 18 ||
            nViewType == 19)
            continue;
        CSimulationTestCase::PumpMessages();
        SendWindowMessage(m_pKalmoroView, nMsgChangeControl, quintptr(nViewType), 0);
        m_pMainFrame->ShowViewContextCategory(nContextCategoryFirst + unsigned(nViewType));
        CSimulationTestCase::PumpMessages();
        OpenDialogControl();
    }
}

void CGUITestCase::OpenDialogBase()
{
    CBase* pBase = m_pKalmoroDoc->m_pBase;
    CPack* pMainPack = pBase->m_pMainPack;
    const QList<CTask*> tasks = ProjectTasks(pMainPack);
    const QList<CPack*> packs = ProjectPacks(pMainPack);
    {
        CSearchShapeDialog dlg(25500, nullptr, &packs);
        VELM_ASSERT_CANCEL("CSearchShapeDialog 25500", dlg);
    }
    const struct {
        unsigned nTitle;
        bool bPacks;
    } searches[] = {{25495, true}, {25490, true}, {25470, false}, {25460, false}};
    for (const auto& search : searches) {
        CSearchShapeDialog dlg(search.nTitle, &tasks, search.bPacks ? &packs : nullptr);
        VELM_ASSERT_CANCEL("CSearchShapeDialog " + std::to_string(search.nTitle), dlg);
    }
    CPPUNIT_ASSERT_MESSAGE("Projekt \"GUI\" ohne Vorgang: der Teilen-Dialog braucht einen", !tasks.isEmpty());
    {
        QList<double> splitUnits;
        CSplitDialog dlg(tasks.first(), &splitUnits);
        VELM_ASSERT_CANCEL("CSplitDialog", dlg);
    }
    const struct {
        int nTemplate;
        int nHelp;
        bool bName;
    } plans[] = {{20011, 21958, true}, {20099, 21960, false}, {20030, 21962, false}};
    for (const auto& plan : plans) {
        CSelectPlanDialog dlg(plan.nTemplate, plan.nHelp, pMainPack, plan.bName ? pMainPack->GetName() : QString());
        VELM_ASSERT_CANCEL("CSelectPlanDialog " + std::to_string(plan.nTemplate), dlg);
    }
    for (int nType = 0; nType <= 5; ++nType) {
        CAssistantSheet sheet(nType);
        sheet.SetPack(pMainPack);
        VELM_ASSERT_CANCEL("CAssistantSheet " + std::to_string(nType), sheet);
    }
    {
        CPositionSheet sheet;
        sheet.m_pPack = pMainPack;
        VELM_ASSERT_CANCEL("CPositionSheet", sheet);
    }
    {
        const QStringList lines;
        CImportTextSheet sheet;
        sheet.m_pLines = &lines;
        VELM_ASSERT_CANCEL("CImportSheet", sheet);
    }
    {
        CCustomControlExtDialog dlg(strTestName);
        VELM_ASSERT_CANCEL("CCustomControlExtDialog", dlg);
    }
    {
        CCustomControlDialog dlg{QString()};
        VELM_ASSERT_CANCEL("CCustomControlDialog", dlg);
    }
    {
        CArrFavorit arrFavorit;
        arrFavorit.Copy(pMainPack->m_arrFavorit);
        CCustomControlManageDialog dlg(arrFavorit, nullptr);
        VELM_ASSERT_CANCEL("CCustomControlManageDialog", dlg);
    }
}

void CGUITestCase::OpenDialogSupper()
{
    CPack* pMainPack = m_pKalmoroDoc->m_pBase->m_pMainPack;
    {
        CChangeUtilizationDialog dlg;
        dlg.m_strHeadline = strTestName;
        dlg.m_strLabel = KindLabel(2);
        dlg.m_timeStart = pMainPack->GetStartTime();
        dlg.m_timeFinish = pMainPack->GetFinishTime();
        dlg.m_pCalendar = FirstPoolCalendar();
        dlg.m_strUtilization.clear();
        VELM_ASSERT_CANCEL("CChangeUtilizationDialog", dlg);
    }
    {
        CSelectTaskDialog dlg;
        dlg.m_strHeadline = strTestName;
        CTasks tasks;
        pMainPack->GetAllTasks(tasks);
        for (CTask* pTask : tasks)
            dlg.m_tasks.append(pTask);
        dlg.SetValue(QString());
        VELM_ASSERT_CANCEL("CSelectTaskDialog", dlg);
    }
}

void CGUITestCase::OpenDialogResource()
{
    CPack* pMainPack = m_pKalmoroDoc->m_pBase->m_pMainPack;
    for (int nKind : {0, 1, 4}) {
        CSelectResourceDialog dlg(nKind);
        dlg.m_strHeadline = strTestName;
        dlg.m_strLabel = KindLabel(nKind);
        dlg.m_pReference = &g_reference;
        dlg.SetValue(QString());
        VELM_ASSERT_CANCEL("CSelectResourceDialog " + std::to_string(nKind), dlg);
    }
    for (int nKind : {0, 1}) {
        CChangeCalendarExeptionDialog dlg;
        dlg.m_strHeadline = strTestName;
        dlg.m_strLabel = KindLabel(nKind);
        dlg.m_pCalendar = FirstPoolCalendar();
        VELM_ASSERT_CANCEL("CChangeCalendarExeptionDialog " + std::to_string(nKind), dlg);
    }
    for (int nKind = 0; nKind <= 5; ++nKind) {
        CChangeCostDialog dlg;
        dlg.m_strHeadline = strTestName;
        dlg.m_strCaption = strTestName;
        dlg.m_strLabel = KindLabel(nKind);
        dlg.m_strBaseTitle = QStringLiteral("SetColumnCost");
        VELM_ASSERT_CANCEL("CChangeCostDialog " + std::to_string(nKind), dlg);
    }
    for (int bReadOnly = 0; bReadOnly <= 1; ++bReadOnly) {
        for (int nPage = 0; nPage <= 9; ++nPage) {
            CResourceSheet sheet(25915, nPage);
            sheet.m_bReadOnly = bReadOnly;
            sheet.m_reference.CopyFrom(g_reference);
            sheet.m_reference.BuildCaches();
            sheet.SetNoApply();
            VELM_ASSERT_CANCEL("CResourceSheet " + std::to_string(bReadOnly) + "/" + std::to_string(nPage), sheet);
        }
    }
    {
        auto pComparison = std::make_unique<SComparison>(pMainPack);
        CCompareDialog dlg(pComparison->pool, pMainPack, pComparison->arrLists);
        VELM_ASSERT_CANCEL("CCompareDialog", dlg);
    }
    {
        auto pComparison = std::make_unique<SComparison>(pMainPack);
        CNormalizeSheet sheet(pComparison->pool, pMainPack, pComparison->arrLists);
        sheet.SetNoApply();
        VELM_ASSERT_CANCEL("CNormalizeSheet", sheet);
    }
}

void CGUITestCase::OpenDialogImport()
{
    {
        // A resource list without resources.
        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document, u"msp:Resources");
        document.SetSelectionNamespaces(QStringLiteral("xmlns:msp='%1'").arg(g_strMsProjectNamespace));
        CMapResourceKind mapKinds;
        CMSPDialog dlg;
        dlg.m_pMapKind = &mapKinds;
        dlg.m_pXMLDocument = document;
        VELM_ASSERT_CANCEL("CMSPDialog", dlg);
    }
    CPortfolioDialog dlg;
    dlg.m_strFileName = strTestName;
    VELM_ASSERT_CANCEL("CPortfolioDialog", dlg);
}

void CGUITestCase::OpenDialogDB()
{
    {
        CJWTLoginDialog dlg;
        VELM_ASSERT_CANCEL("CJWTLoginDialog", dlg);
    }
    {
        CDBClientDialog dlg(false);
        VELM_ASSERT_CANCEL("CDBClientDialog", dlg);
    }
    {
        CDBVersionNotesDialog dlg;
        VELM_ASSERT_CANCEL("CDBVersionNotesDialog", dlg);
    }
    for (int m = 0; m <= 2; ++m)
        for (int a = 0; a <= 1; ++a)
            for (int b = 0; b <= 1; ++b)
                for (int c = 0; c <= 1; ++c) {
                    CDBFolderDialog dlg(m == 0, m != 0, m == 2, a && m == 0, b && m != 2, c && m == 1, std::nullopt);
                    VELM_ASSERT_CANCEL(QStringLiteral("CDBFolderDialog %1 %2 %3 %4").arg(m).arg(a).arg(b).arg(c)
                                           .toStdString(),
                                       dlg);
                }
    for (int a = 0; a <= 1; ++a)
        for (int b = 0; b <= 1; ++b)
            for (int c = 0; c <= 1; ++c)
                for (int d = 0; d <= 1; ++d) {
                    CDBPortfolioDialog dlg(a != 0, b != 0, c != 0, d, false);
                    VELM_ASSERT_CANCEL(QStringLiteral("CDBPortfolioDialog %1 %2 %3 %4").arg(a).arg(b).arg(c).arg(d)
                                           .toStdString(),
                                       dlg);
                }
    for (int nFlag = 0; nFlag <= 1; ++nFlag) {
        const CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document, u"clients");
        CDBPortfolioPropertyDialog dlg(document, nFlag != 0);
        dlg.m_strName = strTestName;
        VELM_ASSERT_CANCEL("CDBPortfolioPropertyDialog " + std::to_string(nFlag), dlg);
    }
    {
        // The project's versions from the server, shown in the history dialog.
        CDBProjectHistoryDialog dlg;
        InitDocumentXML(dlg.m_pXMLDocument, u"versions");
        CPPUNIT_ASSERT(
            g_apiClient.GetProjectHistory(m_pKalmoroDoc->m_nClientId, m_pKalmoroDoc->m_nProjectId, dlg.m_pXMLDocument));
        VELM_ASSERT_CANCEL("CDBProjectHistoryDialog", dlg);
    }
    CPack* pMainPack = m_pKalmoroDoc->m_pBase->m_pMainPack;
    {
        CLinkStates states;
        CDBLinksDialog dlg;
        dlg.m_pMainPack = pMainPack;
        dlg.m_pDBLinks = &m_pKalmoroDoc->m_aDBLinks;
        dlg.m_pStates = &states;
        VELM_ASSERT_CANCEL("CDBLinksDialog", dlg);
    }
    {
        CTimeSheetDialog dlg;
        dlg.m_pPack = pMainPack;
        VELM_ASSERT_CANCEL("CTimeSheetDialog", dlg);
    }
    {
        CTimeSheetNotesDialog dlg;
        dlg.m_strHeadline = strTestName;
        dlg.m_strLabel = strTestName;
        VELM_ASSERT_CANCEL("CTimeSheetNotesDialog", dlg);
    }
}

void CGUITestCase::OpenDialogControl()
{
    CBase* pBase = m_pKalmoroDoc->m_pBase;
    {
        CViewFilterDialog dlg(pBase->GetControl());
        dlg.m_pMainPack = pBase->m_pMainPack;
        dlg.m_pPack = pBase->m_pPack;
        dlg.m_timeStart = pBase->m_pSnippet ? pBase->m_pSnippet[0] : 0;
        dlg.m_timeFinish = pBase->m_pSnippet ? pBase->m_pSnippet[1] : 0;
        VELM_ASSERT_CANCEL("CViewFilterDialog " + std::to_string(pBase->GetControl()), dlg);
    }
    CBaseWnd* pWindow = m_pKalmoroView->GetViewWindow();
    auto* pListPane = dynamic_cast<CBaseListCtrl*>(pWindow ? pWindow->GetListCtrl() : nullptr);
    if (!pListPane)
        return;
    COptionListDialog dlg;
    dlg.m_pList = &pListPane->GetList();
    VELM_ASSERT_CANCEL("COptionListDialog " + std::to_string(pBase->GetControl()), dlg);
}

#undef VELM_ASSERT_CANCEL
