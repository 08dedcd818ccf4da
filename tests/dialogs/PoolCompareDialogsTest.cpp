#include "tests/AssignmentFixture.h"
#include "tests/document/DocumentFixture.h"

#include "BaseCalss/document/DocumentPoolCommands.h"
#include "BaseCalss/document/PoolConnection.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/PoolDifferences.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "dialogs/CompareDialog.h"
#include "dialogs/NormalizeMapping.h"
#include "dialogs/NormalizePage.h"
#include "dialogs/NormalizeSheet.h"
#include "dialogs/PoolConnectDialogsRunner.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceModule.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SilentMode.h"
#include "foundation/XmlHelpers.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

// The pool comparison dialog and the normalisation wizard, alone and behind the project's
// pool connection command, over the fixture pool with two differences: team 11002 renamed
// in the program's pool (data differ) and employee 1301 missing there.
namespace
{
constexpr int nEmployeeCy = 1301;
constexpr int nEmployeeEd = 1501;
constexpr int nTeamB = 11002;

std::string S(const QString& str)
{
    return str.toStdString();
}

// Runs work on the modal window once it is up.
void WhenModal(std::function<void(QWidget*)> work)
{
    QTimer::singleShot(0, [work] {
        QWidget* pModal = QApplication::activeModalWidget();
        CPPUNIT_ASSERT(pModal);
        work(pModal);
    });
}

void Click(QWidget* pWidget)
{
    CPPUNIT_ASSERT(pWidget);
    QTest::mouseClick(pWidget, Qt::LeftButton, Qt::NoModifier, QPoint(6, pWidget->height() / 2));
}

int AssignedId(CPack* pMain, qint64 nTaskId, int nKind)
{
    CTasks tasks;
    pMain->GetAllTasks(tasks);
    for (CTask* pTask : tasks) {
        if (pTask->m_nId != nTaskId)
            continue;
        for (CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nKind))
            return pVirtual->GetId();
    }
    return -1;
}
} // namespace

class CPoolCompareDialogsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPoolCompareDialogsTest);
    CPPUNIT_TEST(testPagesForTheKindsWithDifferences);
    CPPUNIT_TEST(testRadioButtonsGiveTheAction);
    CPPUNIT_TEST(testMapByCodeThroughTheDialog);
    CPPUNIT_TEST(testCancelKeepsOwnPoolAndReleasesLock);
    CPPUNIT_TEST(testNormalizeAddsTheMissingRecordAndWritesPoolOnce);
    CPPUNIT_TEST(testNormalizeChosenTargetRemapsProject);
    CPPUNIT_TEST(testGeneratedProposalsAgainstPlainMatching);
    CPPUNIT_TEST(testNormalizeTellsWhatWasReplacedAndSchedulesOnThePoolsCalendar);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_bSilent = 1;
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_pPrevious = SetPoolConnectDialogs(&m_runner);
        m_pFolder = std::make_unique<QTemporaryDir>();
        m_strPool = m_pFolder->filePath(QStringLiteral("pool.xml"));
        QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/model/resourcepool.xml"), m_strPool);
        QFile::setPermissions(m_strPool, QFile::ReadOwner | QFile::WriteOwner);
        CPPUNIT_ASSERT(g_reference.LoadFile(m_strPool));
        m_pFixture = std::make_unique<CDocumentFixture>();
        m_pFixture->BuildProject();
        CPack* pMain = m_pFixture->Main();
        pMain->SetReference(1, &g_reference);
        pMain->m_nCalendarId = 1;
        CTasks tasks;
        pMain->GetAllTasks(tasks);
        for (CTask* pTask : tasks) {
            if (pTask->m_nId == 11)
                AddTestAssignment(pTask, typeResourceEmployee, nEmployeeCy, 8 * nHour);
            if (pTask->m_nId == 13)
                AddTestAssignment(pTask, typeResourceTeam, nTeamB, 8 * nHour);
        }
        // The project takes its own copy; then the program's pool moves on.
        pMain->SetReference(0, &g_reference);
        pMain->m_nTypeReference = 0;
        g_reference.GetNodeResource(typeResourceTeam, nTeamB).SetAttribute(u"name", u"Crew B (night)");
        const CXmlNode cy = g_reference.GetNodeResource(typeResourceEmployee, nEmployeeCy);
        cy.GetParentNode().GetParentNode().RemoveChild(cy.GetParentNode());
        g_reference.BuildCaches();
        CPPUNIT_ASSERT(g_reference.Save());
    }

    void tearDown() override
    {
        if (g_reference.m_lock.IsLocked())
            g_reference.m_lock.CLock::Unlock();
        m_pFixture.reset();
        m_pFolder.reset();
        SetPoolConnectDialogs(m_pPrevious);
    }

    void Differences(CResourceReference& working, CListDiffId (&arrLists)[10])
    {
        working.CopyFrom(g_reference);
        working.BuildCaches();
        m_pFixture->Main()->GetDiffResource(working, arrLists);
    }

    void testPagesForTheKindsWithDifferences()
    {
        CResourceReference working;
        CListDiffId arrLists[10];
        Differences(working, arrLists);
        CCompareDialog dialog(working, m_pFixture->Main(), arrLists);
        CPPUNIT_ASSERT(dialog.Create());
        QTabWidget* pPages = dialog.GetPages();
        CPPUNIT_ASSERT(pPages);
        CPPUNIT_ASSERT_EQUAL(2, pPages->count());
        CPPUNIT_ASSERT_EQUAL(S(CCompareDialog::GetListTitle(typeResourceTeam)), S(pPages->tabText(0)));
        CPPUNIT_ASSERT_EQUAL(S(CCompareDialog::GetListTitle(typeResourceEmployee)), S(pPages->tabText(1)));
        struct SRow {
            int nPage;
            const char* pszId;
            const char* pszProject;
            const char* pszPool;
            const char* pszState;
        };
        const SRow rows[] = {
            {0, "11002", "Crew B", "Crew B (night)", "Data differ"},
            {1, "1301", "Hart, Cy", "", "Missing in the pool"},
        };
        for (const SRow& row : rows) {
            QTreeWidget* pList = dialog.GetPageList(row.nPage);
            CPPUNIT_ASSERT(pList);
            CPPUNIT_ASSERT_EQUAL(1, pList->topLevelItemCount());
            const QTreeWidgetItem* pItem = pList->topLevelItem(0);
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszId), S(pItem->text(CCompareDialog::nColumnId)));
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszProject), S(pItem->text(CCompareDialog::nColumnProject)));
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszPool), S(pItem->text(CCompareDialog::nColumnPool)));
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszState), S(pItem->text(CCompareDialog::nColumnState)));
        }
        // The first radio button is chosen from the start.
        CPPUNIT_ASSERT(qobject_cast<QRadioButton*>(dialog.GetDlgItem(CCompareDialog::IDC_CONNECT))->isChecked());
        dialog.EndDialog(2);
    }

    // Each radio button, clicked, then OK: the runner answers that action; Cancel answers
    // false whatever was clicked.
    void testRadioButtonsGiveTheAction()
    {
        const int arrRadios[] = {CCompareDialog::IDC_CONNECT, CCompareDialog::IDC_BY_CODE,
                                 CCompareDialog::IDC_NORMALIZE};
        for (int nCase = 0; nCase < 4; ++nCase) {
            CResourceReference working;
            CListDiffId arrLists[10];
            Differences(working, arrLists);
            const bool bOk = nCase < 3;
            WhenModal([&](QWidget* pModal) {
                auto* pDialog = dynamic_cast<CCompareDialog*>(pModal);
                CPPUNIT_ASSERT(pDialog);
                Click(pDialog->GetDlgItem(arrRadios[nCase % 3]));
                Click(pDialog->GetDlgItem(bOk ? 1 : 2));
            });
            int nAction = -1;
            CPPUNIT_ASSERT_EQUAL(bOk, m_runner.RunCompareDialog(working, m_pFixture->Main(), arrLists, nAction));
            if (bOk)
                CPPUNIT_ASSERT_EQUAL(nCase, nAction);
        }
    }

    // Action 1 through the dialog: employee 1301, missing in the program's pool, follows its
    // code to employee 1501 there.
    void testMapByCodeThroughTheDialog()
    {
        CPack* pMain = m_pFixture->Main();
        pMain->GetReference()->GetNodeResource(typeResourceEmployee, nEmployeeCy).SetAttribute(u"code", u"CY");
        pMain->GetReference()->BuildCaches();
        g_reference.GetNodeResource(typeResourceEmployee, nEmployeeEd).SetAttribute(u"code", u"CY");
        g_reference.BuildCaches();
        WhenModal([](QWidget* pModal) {
            auto* pDialog = dynamic_cast<CCompareDialog*>(pModal);
            CPPUNIT_ASSERT(pDialog);
            Click(pDialog->GetDlgItem(CCompareDialog::IDC_BY_CODE));
            Click(pDialog->GetDlgItem(1));
        });
        CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceGlobal();
        CPPUNIT_ASSERT_EQUAL(1, pMain->GetRootReferenceMode());
        CPPUNIT_ASSERT(pMain->GetReference() == &g_reference);
        CPPUNIT_ASSERT_EQUAL(nEmployeeEd, AssignedId(pMain, 11, typeResourceEmployee));
        CPPUNIT_ASSERT_EQUAL(nTeamB, AssignedId(pMain, 13, typeResourceTeam));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), m_pFixture->UndoCount());
    }

    // Cancel in the dialog, and Cancel in the wizard after action 2: the project keeps an
    // own pool equal to the one it had, the program's pool and its file stay, no lock held.
    void testCancelKeepsOwnPoolAndReleasesLock()
    {
        for (int nCase = 0; nCase < 2; ++nCase) {
            tearDown();
            setUp();
            CPack* pMain = m_pFixture->Main();
            const QString strOwn = pMain->GetReference()->m_pXmlDocument.GetXml();
            QFile file(m_strPool);
            CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
            const QByteArray bytesPool = file.readAll();
            file.close();
            WhenModal([nCase](QWidget* pModal) {
                auto* pDialog = dynamic_cast<CCompareDialog*>(pModal);
                CPPUNIT_ASSERT(pDialog);
                Click(pDialog->GetDlgItem(CCompareDialog::IDC_NORMALIZE));
                if (nCase == 1)
                    WhenModal([](QWidget* pSheet) {
                        CPPUNIT_ASSERT(dynamic_cast<CNormalizeSheet*>(pSheet));
                        dynamic_cast<CNormalizeSheet*>(pSheet)->PressButton(CVelmoraxPropertySheet::PSBTN_CANCEL);
                    });
                Click(pDialog->GetDlgItem(nCase == 0 ? 2 : 1));
            });
            CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceGlobal();
            CPPUNIT_ASSERT_EQUAL(0, pMain->GetRootReferenceMode());
            CPPUNIT_ASSERT(pMain->GetReference() != &g_reference);
            CPPUNIT_ASSERT(pMain->GetReference()->m_pXmlDocument.GetXml() == strOwn);
            CPPUNIT_ASSERT_EQUAL(nEmployeeCy, AssignedId(pMain, 11, typeResourceEmployee));
            CPPUNIT_ASSERT(!g_reference.m_lock.IsLocked());
            CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
            CPPUNIT_ASSERT(file.readAll() == bytesPool);
            file.close();
            CPPUNIT_ASSERT_EQUAL(qsizetype(0), m_pFixture->UndoCount());
        }
    }

    // Action 2 with the wizard's proposals: team 11002 stays (the pool's data win), employee
    // 1301 is added to the pool as a new person and the project's assignment follows it; the
    // pool file holds the addition once and its lock is given back.
    void testNormalizeAddsTheMissingRecordAndWritesPoolOnce()
    {
        CPack* pMain = m_pFixture->Main();
        QStringList arrPages;
        QStringList arrTargets;
        WhenModal([&](QWidget* pModal) {
            auto* pDialog = dynamic_cast<CCompareDialog*>(pModal);
            CPPUNIT_ASSERT(pDialog);
            Click(pDialog->GetDlgItem(CCompareDialog::IDC_NORMALIZE));
            WhenModal([&](QWidget* pWindow) {
                auto* pSheet = dynamic_cast<CNormalizeSheet*>(pWindow);
                CPPUNIT_ASSERT(pSheet);
                CPPUNIT_ASSERT_EQUAL(2, pSheet->GetPageCount());
                for (int i = 0; i < pSheet->GetNormalizePageCount(); ++i) {
                    CNormalizePage* pPage = pSheet->GetNormalizePage(i);
                    arrPages.append(pPage->GetCaption());
                    if (pSheet->GetActivePage() != pPage)
                        pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_NEXT);
                    CPPUNIT_ASSERT(pSheet->GetActivePage() == pPage);
                    arrTargets.append(pPage->GetRecordList()->topLevelItem(0)->text(CNormalizePage::nColumnTarget));
                }
                pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_FINISH);
            });
            Click(pDialog->GetDlgItem(1));
        });
        CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceGlobal();
        CPPUNIT_ASSERT_EQUAL(S(CCompareDialog::GetListTitle(typeResourceTeam) + u'|' +
                               CCompareDialog::GetListTitle(typeResourceEmployee)),
                             S(arrPages.join(u'|')));
        CPPUNIT_ASSERT_EQUAL(std::string("11002 Crew B (night) (TB)|<add to the pool>"), S(arrTargets.join(u'|')));
        CPPUNIT_ASSERT_EQUAL(1, pMain->GetRootReferenceMode());
        CPPUNIT_ASSERT(pMain->GetReference() == &g_reference);
        const int nNewId = AssignedId(pMain, 11, typeResourceEmployee);
        CPPUNIT_ASSERT(nNewId != nEmployeeCy && nNewId > 0);
        const CXmlNode added = g_reference.GetNodeResource(typeResourceEmployee, nNewId);
        CPPUNIT_ASSERT(!added.IsNull());
        CPPUNIT_ASSERT_EQUAL(std::string("Hart"), S(added.GetParentNode().GetAttribute(u"last_name")));
        CPPUNIT_ASSERT_EQUAL(nTeamB, AssignedId(pMain, 13, typeResourceTeam));
        QFile file(m_strPool);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), file.readAll().count("last_name=\"Hart\""));
        CPPUNIT_ASSERT(!g_reference.m_lock.IsLocked());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), m_pFixture->UndoCount());
    }

    // A target chosen in the wizard's combo box: employee 1301 becomes employee 1501 of the
    // pool; the pool gains nothing.
    void testNormalizeChosenTargetRemapsProject()
    {
        CPack* pMain = m_pFixture->Main();
        CResourceReference working;
        CListDiffId arrLists[10];
        Differences(working, arrLists);
        const int nBefore = working.GetResourceCount(typeResourceEmployee);
        WhenModal([&](QWidget* pWindow) {
            auto* pSheet = dynamic_cast<CNormalizeSheet*>(pWindow);
            CPPUNIT_ASSERT(pSheet);
            pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_NEXT);
            CNormalizePage* pPage = pSheet->GetNormalizePage(1);
            CPPUNIT_ASSERT(pSheet->GetActivePage() == pPage);
            pPage->GetRecordList()->setCurrentItem(pPage->GetRecordList()->topLevelItem(0));
            QComboBox* pCombo = pPage->GetTargetCombo();
            pCombo->setCurrentIndex(pPage->GetTargetIndex(nEmployeeEd));
            CPPUNIT_ASSERT_EQUAL(nEmployeeEd, pPage->GetRecordList()->topLevelItem(0)->text(0) == u"1301"
                                                  ? pSheet->GetMapping().m_mapTargets[typeResourceEmployee].value(1301)
                                                  : -1);
            pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_FINISH);
        });
        QStringList listReplaced;
        CPPUNIT_ASSERT(m_runner.RunNormalizeSheet(working, pMain, arrLists, listReplaced));
        CPPUNIT_ASSERT_EQUAL(nEmployeeEd, AssignedId(pMain, 11, typeResourceEmployee));
        CPPUNIT_ASSERT_EQUAL(nBefore, working.GetResourceCount(typeResourceEmployee));
    }

    // Random employee-role pools: the proposals equal a plain matching written here (same id
    // in a group of the same name, else the first pool record of a code the project carries
    // once, else an addition); applying them leaves every reference of the project on an
    // existing pool record of the same code, and adds exactly the records proposed as new.
    void testGeneratedProposalsAgainstPlainMatching()
    {
        const QString arrCodes[] = {QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                    QStringLiteral("D")};
        const QString arrGroups[] = {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")};
        for (quint32 nSeed = 1; nSeed <= 40; ++nSeed) {
            QRandomGenerator random(nSeed);
            CResourceReference pool;
            CResourceReference own;
            struct SItem {
                int nId;
                QString strCode;
                QString strGroup;
            };
            auto fill = [&](CResourceReference& target, QList<SItem>& items) {
                target.CopyFrom(g_reference);
                const CXmlNode root = target.m_pXmlDocument.GetDocumentElement().SelectSingleNode(u"employee_roles");
                while (CXmlNode child = root.GetFirstChild())
                    root.RemoveChild(child);
                int nMax = 0;
                for (int g = 0; g < 3; ++g) {
                    if (random.bounded(4) == 0)
                        continue;
                    const int nGroupId = (g + 1) * 1000;
                    const CXmlNode group =
                        root.AppendChild(target.m_pXmlDocument.CreateElement(u"employee_role_group"));
                    const QString strName = arrGroups[random.bounded(3)];
                    group.SetAttribute(u"id", QString::number(nGroupId));
                    group.SetAttribute(u"name", strName);
                    const int nCount = int(random.bounded(5));
                    for (int i = 1; i <= nCount; ++i) {
                        const CXmlNode item = group.AppendChild(target.m_pXmlDocument.CreateElement(u"employee_role"));
                        const QString strCode = arrCodes[random.bounded(5)];
                        for (const char16_t* pszName : {u"rang", u"notes"})
                            item.SetAttribute(pszName, QString());
                        item.SetAttribute(u"id", QString::number(nGroupId + i));
                        item.SetAttribute(u"code", strCode);
                        item.SetAttribute(u"cost", QString::number(random.bounded(3)));
                        items.append({nGroupId + i, strCode, strName});
                    }
                    group.SetAttribute(u"max_id", QString::number(nGroupId + nCount));
                    nMax = nGroupId;
                }
                root.SetAttribute(u"max_id", QString::number(qMax(nMax, 3000)));
                root.SetAttribute(u"step", u"1000");
                target.BuildCaches();
            };
            QList<SItem> poolItems;
            QList<SItem> ownItems;
            fill(pool, poolItems);
            fill(own, ownItems);
            CListDiffId arrLists[10];
            GetPoolDifferences(pool, own, 0, 86400, arrLists);
            // Plain matching.
            QHash<int, int> expected;
            for (int nId : arrLists[0]) {
                const SItem mine = *std::find_if(ownItems.cbegin(), ownItems.cend(),
                                                 [nId](const SItem& item) { return item.nId == nId; });
                int nTarget = 0;
                const auto same = std::find_if(poolItems.cbegin(), poolItems.cend(),
                                               [nId](const SItem& item) { return item.nId == nId; });
                if (same != poolItems.cend() && same->strGroup == mine.strGroup) {
                    nTarget = nId;
                } else if (!mine.strCode.isEmpty() &&
                           std::count_if(ownItems.cbegin(), ownItems.cend(),
                                         [&](const SItem& item) { return item.strCode == mine.strCode; }) == 1) {
                    const auto code = std::find_if(poolItems.cbegin(), poolItems.cend(),
                                                   [&](const SItem& item) { return item.strCode == mine.strCode; });
                    if (code != poolItems.cend())
                        nTarget = code->nId;
                }
                expected.insert(nId, nTarget);
            }
            CNormalizeMapping mapping;
            mapping.Propose(pool, own, arrLists);
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nSeed), mapping.m_mapTargets[0] == expected);
            const int nAdds = int(std::count(expected.cbegin(), expected.cend(), 0));
            const int nBefore = pool.GetResourceCount(0);
            mapping.Apply(pool, own, nullptr);
            CPPUNIT_ASSERT_EQUAL(nBefore + nAdds, pool.GetResourceCount(0));
            for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
                const int nNew = mapping.m_mapApplied[0].value(it.key(), it.key());
                const CXmlNode node = pool.GetNodeResource(0, nNew);
                CPPUNIT_ASSERT_MESSAGE(std::to_string(nSeed), !node.IsNull());
                if (it.value() == 0)
                    CPPUNIT_ASSERT_EQUAL(S(own.GetNodeResource(0, it.key()).GetAttribute(u"code")),
                                         S(node.GetAttribute(u"code")));
            }
            // The ids of the pool stay unique.
            QSet<int> ids;
            for (const CXmlNode& node : pool.m_pXmlDocument.GetDocumentElement().SelectNodes(
                     u"employee_roles/employee_role_group/employee_role"))
                CPPUNIT_ASSERT(!ids.contains(CResourceReference::GetNodeId(node)) &&
                               (ids.insert(CResourceReference::GetNodeId(node)), true));
        }
    }

    // The project's calendar "Standard" has a day off (Tue 2 July) and a short day (Wed 3
    // July, 08:00-12:00) that the pool's "Standard" lacks. Analysis (16 h from Mon 1 July
    // 08:00) ends Thu 4 July 12:00 on it; Integration, after Analysis and Design, starts
    // at 13:00 that day. Normalised with the wizard's proposals, the project's calendar,
    // like its team B, becomes the pool's record: the end of the command says so, naming
    // both (employee 1301, added to the pool, is not listed), and the schedule is on the
    // pool's calendar: Analysis ends Tue 2 July 17:00. Integration keeps its start (the
    // pass keeps a start its links allow) and takes its finish from the pool's calendar.
    void testNormalizeTellsWhatWasReplacedAndSchedulesOnThePoolsCalendar()
    {
        CPack* pMain = m_pFixture->Main();
        CResourceReference* pOwn = pMain->GetReference();
        const CXmlNode exception = pOwn->GetNodeCalendar(1).SelectSingleNode(u"exeption");
        for (const auto& day : {std::pair{u"2024-07-02", u""}, std::pair{u"2024-07-03", u"08:00-12:00"}}) {
            const CXmlNode node = exception.AppendChild(pOwn->m_pXmlDocument.CreateElement(u"day"));
            node.SetAttribute(u"date", day.first);
            node.SetAttribute(u"shift", day.second);
            node.SetAttribute(u"idref_dayweek", u"");
        }
        pOwn->ClearCaches();
        pOwn->BuildCaches();
        CModelFixture& model = m_pFixture->model;
        CTask* pAnalysis = model.AddTask(pMain, 21, July2024(1) + 8 * nHour, 16 * nHour);
        CTask* pDesign = model.AddTask(pMain, 22, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pIntegration = model.AddTask(pMain, 23, July2024(1) + 8 * nHour, 8 * nHour);
        model.AddLink(pAnalysis, pIntegration);
        model.AddLink(pDesign, pIntegration);
        pMain->RebuildTime(3, true);
        CPPUNIT_ASSERT_EQUAL(July2024(4) + 12 * nHour, pAnalysis->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(July2024(4) + 13 * nHour, pIntegration->m_timeStart);

        WhenModal([](QWidget* pModal) {
            auto* pDialog = dynamic_cast<CCompareDialog*>(pModal);
            CPPUNIT_ASSERT(pDialog);
            Click(pDialog->GetDlgItem(CCompareDialog::IDC_NORMALIZE));
            WhenModal([](QWidget* pWindow) {
                auto* pSheet = dynamic_cast<CNormalizeSheet*>(pWindow);
                CPPUNIT_ASSERT(pSheet);
                CPPUNIT_ASSERT_EQUAL(3, pSheet->GetPageCount());
                while (pSheet->GetActivePage() != pSheet->GetNormalizePage(2))
                    pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_NEXT);
                pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_FINISH);
            });
            Click(pDialog->GetDlgItem(1));
        });
        CJournalMessageBoxPresenter& boxes = m_pFixture->boxes;
        boxes.m_requests.clear();
        g_bSilent = 0;
        CDocumentPoolCommands(m_pFixture->doc).OnBuildResourceGlobal();
        g_bSilent = 1;
        CPPUNIT_ASSERT(pMain->GetReference() == &g_reference);
        CPPUNIT_ASSERT_EQUAL(1, pMain->m_nCalendarId);

        CPPUNIT_ASSERT_EQUAL(July2024(2) + 17 * nHour, pAnalysis->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(July2024(1) + 17 * nHour, pDesign->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(July2024(4) + 13 * nHour, pIntegration->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(July2024(5) + 12 * nHour, pIntegration->m_timeFinish);

        CPPUNIT_ASSERT_EQUAL(qsizetype(1), boxes.m_requests.size());
        const SMessageBoxRequest& box = boxes.m_requests.front();
        CPPUNIT_ASSERT_EQUAL(64114, box.nMessageId);
        CPPUNIT_ASSERT(box.nFlags & MB_ICONINFORMATION);
        const QString strLines = CCompareDialog::GetListTitle(typeResourceTeam) +
                                 QStringLiteral(": \"Crew B\" replaced by the pool's \"11002 Crew B (night) (TB)\"\n") +
                                 CCompareDialog::GetListTitle(CNormalizeMapping::nCalendarList) +
                                 QStringLiteral(": \"Standard\" replaced by the pool's \"1 Standard (STD)\"");
        CPPUNIT_ASSERT_EQUAL(S(FormatResourceString(64114, strLines)), S(box.strText));
    }

private:
    CPoolConnectDialogsRunner m_runner;
    IPoolConnectDialogs* m_pPrevious = nullptr;
    std::unique_ptr<QTemporaryDir> m_pFolder;
    std::unique_ptr<CDocumentFixture> m_pFixture;
    QString m_strPool;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPoolCompareDialogsTest, "PoolEditor");
