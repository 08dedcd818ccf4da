// The resource views' fixture project tests/data/views/resources.kpj: six linked tasks in July
// 2024 with employee assignments on the fixture pool (placed by the employees' calendars), one
// employee booked twice over by two tasks at once. The test builds it, saves it through the document and reads it
// back; with VELM_WRITE_FIXTURE_DIR set it writes the file there (how the stored one was
// made), and it checks that the stored file holds the same project.
#include "BaseCalss/capacity/ResourceNode.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/LinkValues.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "tests/AssignmentFixture.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/CapacityTableCtrl.h"
#include "views/TableWnd.h"

#include <QDir>
#include <QTemporaryDir>

namespace
{
// Monday, 1 July 2024, 00:00.
constexpr qint64 tJuly1 = 1719792000;

struct STaskRow {
    const char* pszName;
    qint64 tStart;
    qint64 nDuration;
    int nEmployee;
    int nSecondEmployee;
};
constexpr STaskRow s_tasks[] = {
    {"Survey", tJuly1 + 8 * nHour, 16 * nHour, 1101, 0},
    {"Design", tJuly1 + 8 * nHour, 16 * nHour, 1101, 0},
    {"Review", tJuly1 + 2 * nDay + 8 * nHour, 8 * nHour, 1101, 0},
    {"Build", tJuly1 + 2 * nDay + 8 * nHour, 24 * nHour, 1201, 0},
    {"Test", tJuly1 + 3 * nDay + 8 * nHour, 8 * nHour, 1201, 1101},
    {"Handover", tJuly1 + 4 * nDay + 8 * nHour, 8 * nHour, 1101, 0},
};

// Task names with their employees' ids, in task order.
QStringList Summary(CPack* pRoot)
{
    QStringList list;
    CTasks tasks;
    pRoot->GetAllTasks(tasks);
    for (const CTask* pTask : tasks) {
        QString str = pTask->m_strName;
        for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(2))
            str += QStringLiteral(" %1").arg(pVirtual->GetId());
        list.append(str);
    }
    return list;
}

void BuildProject(CMainFixture& fx)
{
    CKalmoroDoc* pDoc = fx.OpenNew();
    CPack* pRoot = pDoc->m_pBase->m_pMainPack;
    pRoot->m_timeStart = tJuly1;
    QList<qint64> ids;
    int n = 0;
    for (const STaskRow& row : s_tasks) {
        CTask* pTask = pRoot->NewTask(pRoot, ++n, QPoint(), row.tStart, 0, row.nDuration, false, 0);
        pTask->m_strName = QString::fromLatin1(row.pszName);
        AddTestAssignment(pTask, 2, row.nEmployee, row.nDuration);
        if (row.nSecondEmployee)
            AddTestAssignment(pTask, 2, row.nSecondEmployee, row.nDuration);
        ids.append(pTask->m_nId);
    }
    pRoot->RebuildTime(3, true);
    for (const auto& [a, b] : {std::pair{0, 2}, std::pair{3, 4}, std::pair{2, 5}}) {
        SLinkValues values;
        values.nKind = 0;
        values.Write(*pDoc->m_pBase);
        SendWindowMessage(fx.View(), CKalmoroView::nMsgNewConnect, quintptr(ids[a]), qintptr(ids[b]));
    }
    // The employee view lists the employees the tasks use, each row open with its tasks
    // as bars.
    SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 6, 0);
    CResourceFilter* pFilter = pDoc->m_pBase->GetFilter();
    for (const STaskRow& row : s_tasks) {
        pFilter->AddResource(2, row.nEmployee, 1);
        if (row.nSecondEmployee)
            pFilter->AddResource(2, row.nSecondEmployee, 1);
    }
    pFilter->m_bDirty = 1;
    pDoc->m_pBase->GetControlConfig(false)->m_bShowItemTaskChart = 1;
    SendWindowMessage(fx.View(), CKalmoroView::nMsgReloadCtrl, 0, 0);
    SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 2, 0);
}
} // namespace

class CResourceFixtureTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceFixtureTest);
    CPPUNIT_TEST(testFixtureProjectRoundTripAndStoredCopy);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFixtureProjectRoundTripAndStoredCopy()
    {
        QTemporaryDir dir;
        const QString strFolder = qEnvironmentVariableIsSet("VELM_WRITE_FIXTURE_DIR")
                                      ? qEnvironmentVariable("VELM_WRITE_FIXTURE_DIR")
                                      : dir.path();
        const QString strPath = QDir(strFolder).filePath(QStringLiteral("resources.kpj"));
        QStringList listBuilt;
        {
            CMainFixture fx;
            BuildProject(fx);
            listBuilt = Summary(fx.Doc()->m_pBase->m_pMainPack);
            CPPUNIT_ASSERT(fx.Doc()->OnSaveDocument(strPath));
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(6), listBuilt.size());
        const QString strStored = qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/resources.kpj");
        for (const QString& strFile : {strPath, strStored}) {
            const std::string name = strFile.toStdString();
            CMainFixture fx;
            CPPUNIT_ASSERT_MESSAGE(name, fx.tmpl.OpenDocumentFile(strFile, false) != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, listBuilt.join(u'|'),
                                         Summary(fx.Doc()->m_pBase->m_pMainPack).join(u'|'));
            // The employee view shows both employees, and the one booked twice over is
            // overloaded on at least one day of July (the engine's state 3 or more).
            fx.Frame()->resize(1400, 800);
            fx.Frame()->show();
            SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 6, 0);
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            auto* pWindow = dynamic_cast<CTableWnd*>(fx.View()->GetViewWindow());
            CPPUNIT_ASSERT_MESSAGE(name, pWindow && pWindow->GetTable());
            CBase* pBase = fx.Doc()->m_pBase;
            const QList<CResourceNode*> listRows = pWindow->GetTable()->GetStructureRows();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, qsizetype(2), listRows.size());
            int nWorst = 0;
            for (CResourceNode* pNode : listRows)
                for (qint64 t = tJuly1; t < tJuly1 + 31 * nDay; t += nDay)
                    nWorst = std::max(nWorst,
                                      pNode->GetCellState(*pBase->m_pResourceInfos, pBase->m_pMainPack->GetReference(),
                                                          nullptr, *pBase->GetControlConfig(false), t, t + nDay));
            CPPUNIT_ASSERT_MESSAGE(name + " " + std::to_string(nWorst), nWorst >= 3);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceFixtureTest, "MainFrame");
