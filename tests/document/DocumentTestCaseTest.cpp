// Self-test case files: saving the view, the command and the capacity data with the project
// beside them, and replaying them into g_nTestResult.
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/document/TestCaseHost.h"
#include "BaseCalss/document/TestCaseRoom.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/FileUtil.h"
#include "foundation/MessageBox.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/MemFile.h"
#include "tests/AssignmentFixture.h"
#include "tests/document/DocumentFileFixture.h"

#include <QFileInfo>

#include <limits>
#include <utility>

#include <cppunit/extensions/HelperMacros.h>

namespace
{

constexpr int nEmployeeAnna = 1201;
constexpr int nEmployeeBen = 1401;
constexpr int nEmployeeCapacityView = 6;

void Assign(CTask* pTask, int nId)
{
    AddTestAssignment(pTask, typeResourceEmployee, nId, 8 * nHour);
}

void ShowEmployees(CDocumentFixture& fx)
{
    fx.Base()->m_pFilterResource->AddResource(typeResourceEmployee, nEmployeeAnna, 1);
    fx.Base()->m_pFilterResource->AddResource(typeResourceEmployee, nEmployeeBen, 1);
}

// The project staffed with the two employees, shown in the employee capacity view.
void BuildStaffedCase(CDocumentFileFixture& fx)
{
    fx.BuildProject();
    Assign(fx.doc.Task(13), nEmployeeAnna);
    Assign(fx.doc.Task(12), nEmployeeBen);
    Assign(fx.doc.Task(11), nEmployeeBen);
    ShowEmployees(fx.doc);
    fx.Doc().m_pBase->m_typeControl = nEmployeeCapacityView;
    fx.Doc().UpdateResourceInfos(true);
}

class CRecordingTestCaseHost : public CTestCaseHost
{
public:
    CRecordingTestCaseHost() : m_pPrevious(SetTestCaseHost(this)) {}
    ~CRecordingTestCaseHost() override { SetTestCaseHost(m_pPrevious); }
    CRecordingTestCaseHost(const CRecordingTestCaseHost&) = delete;
    CRecordingTestCaseHost& operator=(const CRecordingTestCaseHost&) = delete;
    void RunSelfTestSuites() override { ++m_nSuites; }
    void CloseMainWindow() override { ++m_nClosed; }
    int m_nSuites = 0;
    int m_nClosed = 0;

private:
    CTestCaseHost* m_pPrevious;
};

// A document in self-test mode whose view switches its type and builds the capacity data
// as the main view does, and whose replay ran; the test result it left.
struct SReplay {
    bool bOpened = false;
    bool bLoaded = false;
    int nResult = -1;
    int nClosed = 0;
    QStringList journal;
};

SReplay Replay(const QString& strPath)
{
    SReplay replay;
    CDocumentFileFixture fx;
    CRecordingTestCaseHost host;
    g_bTestMode = true;
    g_nTestResult = -1;
    ShowEmployees(fx.doc);
    fx.doc.view.m_onSend = [&fx](int nMessage, quint64 wParam) {
        if (nMessage == CDocumentView::nMsgChangeControl) {
            fx.Doc().m_pBase->m_typeControl = int(wParam);
            fx.Doc().UpdateResourceInfos(true);
        }
    };
    replay.bOpened = fx.Doc().OpenDocumentFile(strPath);
    // The view loads the test case when 1151 arrives.
    if (fx.doc.journal.m_entries.contains(QStringLiteral("post 1151 0")))
        replay.bLoaded = fx.Doc().LoadTestCase();
    replay.nResult = g_nTestResult;
    replay.nClosed = host.m_nClosed;
    replay.journal = fx.doc.journal.m_entries;
    return replay;
}

QByteArray FileBytes(const QString& strPath)
{
    return CDocumentFileFixture::FileBytes(strPath);
}

} // namespace

class CDocumentTestCaseTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDocumentTestCaseTest);
    CPPUNIT_TEST(testSaveWritesArchiveAndProject);
    CPPUNIT_TEST(testWrongViewRefused);
    CPPUNIT_TEST(testArchiveFailureTellsWhy);
    CPPUNIT_TEST(testReplayEqualGivesZero);
    CPPUNIT_TEST(testAlteredExpectationGivesOne);
    CPPUNIT_TEST(testMissingProjectGivesOne);
    CPPUNIT_TEST(testSavedViewIndexChecked);
    CPPUNIT_TEST_SUITE_END();

public:
    void tearDown() override
    {
        g_nLastCommandId = 0;
        CTestCaseRoom::s_nLimit = 0;
    }

    // The save command writes the archive (schema, view, no saved view, no command after a
    // view switch, the capacity rows) and the project beside it; the document keeps its
    // kind and path.
    void testSaveWritesArchiveAndProject()
    {
        CDocumentFileFixture fx;
        BuildStaffedCase(fx);
        const QString strPath = fx.Path("case.tcs");
        fx.dialogs.m_strSavePath = strPath;
        g_nLastCommandId = 11146;
        const QByteArray bytesBefore = fx.doc.Bytes();
        fx.Doc().OnFileSaveTestCase();
        CPPUNIT_ASSERT_EQUAL(0, fx.Doc().m_pBase->m_typeSource);
        CPPUNIT_ASSERT(fx.Doc().GetPathName().isEmpty());
        CPPUNIT_ASSERT(QFileInfo::exists(strPath + QStringLiteral(".kpj")));
        const QByteArray bytes = FileBytes(strPath);
        CPPUNIT_ASSERT(bytes.size() > 16);
        const qint32* pHead = reinterpret_cast<const qint32*>(bytes.constData());
        CPPUNIT_ASSERT_EQUAL(qint32(127), pHead[0]);
        CPPUNIT_ASSERT_EQUAL(qint32(nEmployeeCapacityView), pHead[1]);
        CPPUNIT_ASSERT_EQUAL(qint32(-1), pHead[2]);
        CPPUNIT_ASSERT_EQUAL(qint32(0), pHead[3]);
        // The project in the document is as it was (its pool too).
        CPPUNIT_ASSERT(bytesBefore == fx.doc.Bytes());
        CPPUNIT_ASSERT(fx.Main()->GetReference() == &g_reference);
        std::unique_ptr<CPack> pSide = CDocumentFileFixture::ReadProject(strPath + QStringLiteral(".kpj"));
        CPPUNIT_ASSERT(pSide);
        CPPUNIT_ASSERT_EQUAL(qint64(3), qint64(pSide->GetTaskCount()));
    }

    void testWrongViewRefused()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        fx.Doc().m_pBase->m_typeControl = 2;
        const QString strPath = fx.Path("gantt.tcs");
        CPPUNIT_ASSERT(!fx.Doc().SaveTestCase(strPath));
        CPPUNIT_ASSERT(fx.doc.journal.m_entries.contains(QStringLiteral("box 25877")));
        CPPUNIT_ASSERT(!QFileInfo::exists(strPath));
    }

    // An archive that cannot be written in memory (a full buffer): no file is written, the
    // project, its undo list and its change mark stay as they were, and the user is told why
    // in the words of a file that could not be written.
    void testArchiveFailureTellsWhy()
    {
        for (const bool bCommand : {false, true}) {
            for (const bool bMarked : {false, true}) {
                const std::string strCase = std::string(bCommand ? "save command" : "save") +
                                            (bMarked ? ", marked before" : ", clear before");
                CDocumentFileFixture fx;
                BuildStaffedCase(fx);
                const QString strPath = fx.Path("case.tcs");
                fx.dialogs.m_strSavePath = strPath;
                fx.Doc().SetModifiedFlag(bMarked);
                const QByteArray bytesBefore = fx.doc.Bytes();
                const qsizetype nUndo = fx.doc.UndoCount();
                fx.doc.boxes.m_requests.clear();
                CTestCaseRoom::s_nLimit = 64;
                if (bCommand)
                    fx.Doc().OnFileSaveTestCase();
                else
                    CPPUNIT_ASSERT_MESSAGE(strCase, !fx.Doc().SaveTestCase(strPath));
                CTestCaseRoom::s_nLimit = 0;
                CPPUNIT_ASSERT_MESSAGE(strCase, !fx.Doc().IsCommandOpen());
                CPPUNIT_ASSERT_MESSAGE(strCase, !QFileInfo::exists(strPath));
                CPPUNIT_ASSERT_MESSAGE(strCase, !QFileInfo::exists(strPath + QStringLiteral(".kpj")));
                CPPUNIT_ASSERT_MESSAGE(strCase, bytesBefore == fx.doc.Bytes());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nUndo, fx.doc.UndoCount());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bMarked, fx.Doc().IsModified());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(1), fx.doc.boxes.m_requests.size());
                const SMessageBoxRequest& box = fx.doc.boxes.m_requests[0];
                CPPUNIT_ASSERT_MESSAGE(strCase, box.nFlags & MB_ICONERROR);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase,
                                             FileWriteErrorText(strPath, QStringLiteral("disk full")).toStdString(),
                                             box.strText.toStdString());
                // With room the same save writes both files.
                CPPUNIT_ASSERT_MESSAGE(strCase, fx.Doc().SaveTestCase(strPath));
                CPPUNIT_ASSERT_MESSAGE(strCase, QFileInfo::exists(strPath));
                CPPUNIT_ASSERT_MESSAGE(strCase, QFileInfo::exists(strPath + QStringLiteral(".kpj")));
            }
        }
    }

    // Opening the test case loads nothing at once; the view's load replays it, the data
    // agree, the result is 0 and the main window is closed.
    void testReplayEqualGivesZero()
    {
        CDocumentFileFixture fx;
        BuildStaffedCase(fx);
        CPPUNIT_ASSERT(fx.Doc().m_pBase->m_pResourceInfos->GetSize() > 0);
        const QString strPath = fx.Path("case.tcs");
        CPPUNIT_ASSERT(fx.Doc().SaveTestCase(strPath));

        const SReplay replay = Replay(strPath);
        CPPUNIT_ASSERT(replay.bOpened);
        CPPUNIT_ASSERT(replay.journal.contains(QStringLiteral("send 1068")));
        CPPUNIT_ASSERT(replay.bLoaded);
        CPPUNIT_ASSERT_EQUAL(0, replay.nResult);
        CPPUNIT_ASSERT_EQUAL(1, replay.nClosed);
    }

    // The expected data of another plan (one more assignment) do not match: result 1.
    void testAlteredExpectationGivesOne()
    {
        CDocumentFileFixture fx;
        BuildStaffedCase(fx);
        const QString strPath = fx.Path("case.tcs");
        CPPUNIT_ASSERT(fx.Doc().SaveTestCase(strPath));
        Assign(fx.doc.Task(13), nEmployeeBen);
        fx.Doc().UpdateResourceInfos(true);
        const QString strChanged = fx.Path("changed.tcs");
        CPPUNIT_ASSERT(fx.Doc().SaveTestCase(strChanged));
        CPPUNIT_ASSERT(QFile::remove(strPath));
        CPPUNIT_ASSERT(QFile::copy(strChanged, strPath));

        const SReplay replay = Replay(strPath);
        CPPUNIT_ASSERT(replay.bLoaded);
        CPPUNIT_ASSERT_EQUAL(1, replay.nResult);
    }

    // Without its project the replay cannot run: it fails with 1.
    void testMissingProjectGivesOne()
    {
        CDocumentFileFixture fx;
        BuildStaffedCase(fx);
        const QString strPath = fx.Path("case.tcs");
        CPPUNIT_ASSERT(fx.Doc().SaveTestCase(strPath));
        CPPUNIT_ASSERT(QFile::remove(strPath + QStringLiteral(".kpj")));

        const SReplay replay = Replay(strPath);
        CPPUNIT_ASSERT(replay.bOpened);
        CPPUNIT_ASSERT(!replay.bLoaded);
        CPPUNIT_ASSERT_EQUAL(1, replay.nResult);
        CPPUNIT_ASSERT_EQUAL(1, replay.nClosed);
    }

    // The saved view of a test case is selected by command 15100 + index only when the
    // project has that saved view; any other index refuses the file before anything is
    // shown (the largest would overflow the command id).
    void testSavedViewIndexChecked()
    {
        constexpr int nMsgCommand = 0x0111;
        const int nChange = CDocumentView::nMsgChangeControl;
        const struct {
            const char* pszName;
            qint32 nView;
            qint32 nIndex;
            int nMessage; // 0: refused
            quint64 nParam;
        } cases[] = {
            {"capacity view", 6, -1, nChange, 6},
            {"no saved view", 15, -1, nChange, 15},
            {"first saved view", 15, 0, nMsgCommand, 15100},
            {"second saved view", 15, 1, nMsgCommand, 15101},
            {"index of other views ignored", 6, 5, nChange, 6},
            {"one past the saved views", 15, 2, 0, 0},
            {"past the command block", 15, 100, 0, 0},
            {"largest index", 15, std::numeric_limits<qint32>::max(), 0, 0},
            {"negative", 15, -2, 0, 0},
            {"smallest index", 15, std::numeric_limits<qint32>::min(), 0, 0},
        };
        for (const auto& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            for (const int nType : {2, nEmployeeCapacityView}) {
                auto* pFavorit = new CFavorit;
                pFavorit->m_typeControl = nType;
                fx.Main()->m_arrFavorit.Add(pFavorit);
            }
            QList<std::pair<int, quint64>> sent;
            fx.view.m_onSend = [&sent](int nMessage, quint64 wParam) { sent.append({nMessage, wParam}); };
            // Head, no command, capacity data without rows.
            CMemFile file(4096);
            {
                CArchive ar(&file, CArchive::store);
                ar << qint32(127) << c.nView << c.nIndex << qint32(0);
                ar << qint32(0) << qint32(6) << qint32(6) << qint32(0) << qint32(0);
                ar.Close();
            }
            bool bRefused = false;
            try {
                CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.doc.TestCase(file));
            } catch (const CArchiveException&) {
                bRefused = true;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nMessage == 0, bRefused);
            if (bRefused) {
                CPPUNIT_ASSERT_MESSAGE(c.pszName, sent.isEmpty());
                continue;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), sent.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nMessage, sent[0].first);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nParam, sent[0].second);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDocumentTestCaseTest, "Document");
