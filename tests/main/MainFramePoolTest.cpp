#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/PoolConnection.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/PoolCopy.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/MainFrmPool.h"
#include "controls/UnattendedAnswers.h"
#include "dialogs/SuperDialog.h"
#include "foundation/DefaultFolders.h"
#include "foundation/FileUtil.h"
#include "foundation/MessageBox.h"
#include "foundation/MessageBoxPresenter.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/UnattendedMode.h"
#include "foundation/XmlHelpers.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/WindowMessage.h"
#include "tests/document/RecordingResourceSheetRunner.h"
#include "tests/AssignmentFixture.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/document/DocumentFixture.h"
#include "tests/main/MainFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAbstractButton>
#include <QTemporaryDir>

#include <cerrno>

// The program's pool source (start, pool commands, reload) and the frame's and the view's
// pool editor, driven through the real frame with answered dialogs and a recording sheet.
namespace
{
// Answers message boxes from a queue (then with the default) and records them.
class CScriptedBoxes : public CMessageBoxPresenter
{
public:
    explicit CScriptedBoxes(qint64 nDefault = IDOK) : m_nDefault(nDefault), m_pPrevious(GetMessageBoxPresenter())
    {
        SetMessageBoxPresenter(this);
    }
    ~CScriptedBoxes() override { SetMessageBoxPresenter(m_pPrevious); }
    qint64 Present(const SMessageBoxRequest& request) override
    {
        m_requests.append(request);
        return m_answers.isEmpty() ? m_nDefault : m_answers.takeFirst();
    }
    QList<int> Ids() const
    {
        QList<int> ids;
        for (const SMessageBoxRequest& request : m_requests)
            ids.append(request.nMessageId);
        return ids;
    }
    QList<qint64> m_answers;
    QList<SMessageBoxRequest> m_requests;

private:
    qint64 m_nDefault;
    CMessageBoxPresenter* m_pPrevious;
};

QString TestData(const QString& strRelative)
{
    return qEnvironmentVariable("VELM_TEST_DATA") + u'/' + strRelative;
}

QByteArray ReadAll(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& strPath, const QByteArray& bytes)
{
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    CPPUNIT_ASSERT_EQUAL(bytes.size(), file.write(bytes));
}

std::string Ids(const QList<int>& ids)
{
    std::string str;
    for (int nId : ids)
        str += std::to_string(nId) + ' ';
    return str;
}

// The frame with a new project, the answered dialogs and the program's pool as a file of
// its own in a temporary folder; the pool source globals are put back afterwards.
class CPoolFrameFixture
{
public:
    CPoolFrameFixture()
        : m_bSavedDialogs(g_bTestModeDialogs), m_nSavedDelay(g_nTestModeDialogDelayMs), m_nSavedOk(g_nTestModeDialogOk),
          m_strSavedFile(g_strFileReference), m_strSavedUrl(g_strWebUrl), m_nSavedClient(g_nClientId)
    {
        CPPUNIT_ASSERT(dir.isValid());
        g_bTestModeDialogs = true;
        g_nTestModeDialogDelayMs = 0;
        g_nTestModeDialogOk = 100;
        CUnattendedAnswers::Clear();
        g_strWebUrl.clear();
        g_nClientId = -1;
        strPool = dir.filePath(QStringLiteral("pool.xml"));
        QFile::copy(TestData(QStringLiteral("model/resourcepool.xml")), strPool);
        QFile::setPermissions(strPool, QFile::ReadOwner | QFile::WriteOwner);
        g_strFileReference = strPool;
        CPPUNIT_ASSERT(g_reference.LoadFile(strPool));
        fx.OpenNew();
        fx.Doc()->m_pBase->m_pMainPack->SetReference(1, &g_reference);
    }
    ~CPoolFrameFixture()
    {
        if (fx.Doc())
            fx.Doc()->m_pBase->m_pMainPack->SetReference(1, &g_reference);
        ReleaseResourcePoolLocksForTest();
        CUnattendedAnswers::Clear();
        g_bTestModeDialogs = m_bSavedDialogs;
        g_nTestModeDialogDelayMs = m_nSavedDelay;
        g_nTestModeDialogOk = m_nSavedOk;
        g_strFileReference = m_strSavedFile;
        g_strWebUrl = m_strSavedUrl;
        g_nClientId = m_nSavedClient;
    }
    static void ReleaseResourcePoolLocksForTest()
    {
        if (g_reference.m_lock.IsLocked())
            g_reference.m_lock.CLock::Unlock();
    }
    bool Run(unsigned nId) const { return fx.Frame()->GetCommandRouter()->Execute(nId); }
    QString Copy(const QString& strData, const QString& strName) const
    {
        const QString strPath = dir.filePath(strName);
        QFile::remove(strPath);
        CPPUNIT_ASSERT(QFile::copy(TestData(strData), strPath));
        QFile::setPermissions(strPath, QFile::ReadOwner | QFile::WriteOwner);
        return strPath;
    }
    QStringList Backups() const { return QDir(dir.path()).entryList({QStringLiteral("*.bak")}, QDir::Files); }

    QTemporaryDir dir;
    CMainFixture fx;
    QString strPool;

private:
    bool m_bSavedDialogs;
    int m_nSavedDelay;
    int m_nSavedOk;
    QString m_strSavedFile;
    QString m_strSavedUrl;
    int m_nSavedClient;
};
} // namespace

class CMainFramePoolTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainFramePoolTest);
    CPPUNIT_TEST(testPoolVersionsAtStart);
    CPPUNIT_TEST(testNewerPoolAtStartOffersAnotherFile);
    CPPUNIT_TEST(testUnreachableServerAtStart);
    CPPUNIT_TEST(testFirstStartPutsTheEmptyPoolInPlace);
    CPPUNIT_TEST(testCommandsNeedAnEmptyDocument);
    CPPUNIT_TEST(testChosenFileThatDoesNotExistDoesNothing);
    CPPUNIT_TEST(testDamagedPoolFileLeavesPoolAndProject);
    CPPUNIT_TEST(testNewPoolFileFromTemplate);
    CPPUNIT_TEST(testSaveAsKeepsOwnFile);
    CPPUNIT_TEST(testReloadUnchangedAsksNothing);
    CPPUNIT_TEST(testReloadEnabledOnlyOnApplicationPool);
    CPPUNIT_TEST(testFrameEditorRequest);
    CPPUNIT_TEST(testFrameEditorCancelReleasesLock);
    CPPUNIT_TEST(testFrameEditorOkSavesAndCtrlWritesParentIds);
    CPPUNIT_TEST(testFrameEditorFullDiskKeepsPool);
    CPPUNIT_TEST(testViewEditorGivesProjectItsOwnPool);
    CPPUNIT_TEST(testEditorCopyFailureTellsWhyAndKeepsAll);
    CPPUNIT_TEST(testReloadCopyFailureTellsWhy);
    CPPUNIT_TEST(testStepTimeNotice);
    CPPUNIT_TEST(testExpectedKinds);
    CPPUNIT_TEST(testPaneChangeMarksModified);
    CPPUNIT_TEST(testGlobalPortfolioReloadsOnlyWhenChanged);
    CPPUNIT_TEST(testPortfolioButtonsSayWhatDidNotLoad);
    CPPUNIT_TEST(testConnectingCarriesThePoolIntoTheProject);
    CPPUNIT_TEST_SUITE_END();

public:
    // Version 5 loads without a question; an older file asks to convert it and, on OK,
    // leaves a dated backup beside the file, which then holds version 5; Cancel stops the
    // start and leaves the file alone.
    void testPoolVersionsAtStart()
    {
        struct SCase {
            const char* pszFile;
            qint64 nAnswer;
            bool bResult;
            QList<int> ids;
            int nBackups;
            bool bRewritten;
        };
        const SCase cases[] = {
            {"pool/version5.xml", IDOK, true, {}, 0, false},
            {"pool/version3.xml", IDOK, true, {25696}, 1, true},
            {"pool/version3.xml", IDCANCEL, false, {25696}, 0, false},
        };
        for (const SCase& c : cases) {
            CPoolFrameFixture pool;
            CScriptedBoxes boxes(c.nAnswer);
            g_strFileReference = pool.Copy(QString::fromLatin1(c.pszFile), QStringLiteral("start.xml"));
            const QByteArray before = ReadAll(g_strFileReference);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszFile, c.bResult, LoadResourcePoolAtStart());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszFile, Ids(c.ids), Ids(boxes.Ids()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszFile, c.nBackups, int(pool.Backups().size()));
            const QByteArray after = ReadAll(g_strFileReference);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszFile, c.bRewritten, after != before);
            if (c.bRewritten) {
                CPPUNIT_ASSERT(after.contains("version=\"5\""));
                CPPUNIT_ASSERT(ReadAll(pool.dir.filePath(pool.Backups().front())) == before);
            }
        }
    }

    // The first start: the data folder's pool does not exist yet and is put in place from the
    // empty-pool template without a question; any other missing file still asks 25690.
    void testFirstStartPutsTheEmptyPoolInPlace()
    {
        CPoolFrameFixture pool;
        const QString strDefault = GetProgramDataFolder() + QStringLiteral("/Kalmoro.xml");
        QFile::remove(strDefault);
        {
            CScriptedBoxes boxes(IDCANCEL);
            g_strFileReference = strDefault;
            CPPUNIT_ASSERT(LoadResourcePoolAtStart());
            CPPUNIT_ASSERT_EQUAL(Ids(QList<int>()), Ids(boxes.Ids()));
            CPPUNIT_ASSERT(ReadAll(strDefault).contains("<kalmoro_reference version=\"5\">"));
            CPPUNIT_ASSERT_EQUAL(5, g_nReferenceVersion);
            // It brings a working-week calendar, so a blank project can be started at once.
            CPPUNIT_ASSERT(pool.fx.Doc()->OnNewDocument());
            CPPUNIT_ASSERT_EQUAL(Ids(QList<int>()), Ids(boxes.Ids()));
        }
        {
            // A pool there already is kept as it is.
            WriteAll(strDefault, ReadAll(TestData(QStringLiteral("pool/version5.xml"))));
            CScriptedBoxes boxes(IDCANCEL);
            CPPUNIT_ASSERT(LoadResourcePoolAtStart());
            CPPUNIT_ASSERT(ReadAll(strDefault) == ReadAll(TestData(QStringLiteral("pool/version5.xml"))));
        }
        QFile::remove(strDefault);
        {
            CScriptedBoxes boxes(IDCANCEL);
            g_strFileReference = pool.dir.filePath(QStringLiteral("gone.xml"));
            CPPUNIT_ASSERT(!LoadResourcePoolAtStart());
            CPPUNIT_ASSERT_EQUAL(Ids({25690}), Ids(boxes.Ids()));
            CPPUNIT_ASSERT(!QFileInfo::exists(g_strFileReference));
        }
    }

    // A file newer than this program asks 25695: Cancel stops the start, OK opens the file
    // dialog and the chosen current file becomes the pool.
    void testNewerPoolAtStartOffersAnotherFile()
    {
        CPoolFrameFixture pool;
        const QString strNewer = pool.dir.filePath(QStringLiteral("newer.xml"));
        WriteAll(strNewer, ReadAll(TestData(QStringLiteral("pool/version5.xml")))
                               .replace("<kalmoro_reference version=\"5\">", "<kalmoro_reference version=\"6\">"));
        const QString strCurrent = pool.Copy(QStringLiteral("pool/version5.xml"), QStringLiteral("current.xml"));
        {
            CScriptedBoxes boxes(IDCANCEL);
            g_strFileReference = strNewer;
            CPPUNIT_ASSERT(!LoadResourcePoolAtStart());
            CPPUNIT_ASSERT_EQUAL(Ids({25695}), Ids(boxes.Ids()));
            CPPUNIT_ASSERT(boxes.m_requests.front().strText.contains(strNewer));
        }
        {
            CScriptedBoxes boxes(IDOK);
            g_strFileReference = strNewer;
            CUnattendedAnswers::PushPath(strCurrent);
            CPPUNIT_ASSERT(LoadResourcePoolAtStart());
            CPPUNIT_ASSERT_EQUAL(Ids({25695}), Ids(boxes.Ids()));
            CPPUNIT_ASSERT_EQUAL(strCurrent.toStdString(), g_strFileReference.toStdString());
            CPPUNIT_ASSERT_EQUAL(strCurrent.toStdString(), g_reference.m_strFileName.toStdString());
            CPPUNIT_ASSERT_EQUAL(5, g_nReferenceVersion);
        }
    }

    // A configured server client that cannot be reached at start asks 25697 with the address:
    // No stops the start; Yes goes on with the pool file and forgets the client.
    void testUnreachableServerAtStart()
    {
        const struct {
            const char* name;
            qint64 nAnswer;
            bool bResult;
            int nClientAfter;
        } cases[] = {{"no", IDNO, false, 7}, {"yes", IDYES, true, -1}};
        for (const auto& c : cases) {
            CPoolFrameFixture pool;
            g_strFileReference = pool.Copy(QStringLiteral("pool/version5.xml"), QStringLiteral("start.xml"));
            g_reference.m_strFileName.clear();
            g_strWebUrl = QStringLiteral("http://127.0.0.1:1");
            g_nClientId = 7;
            CScriptedBoxes boxes(c.nAnswer);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bResult, LoadResourcePoolAtStart());
            const QList<int> ids = boxes.Ids();
            CPPUNIT_ASSERT_MESSAGE(c.name + Ids(ids), !ids.isEmpty() && ids.back() == 25697);
            CPPUNIT_ASSERT_MESSAGE(c.name, boxes.m_requests.back().strText.contains(g_strWebUrl));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nClientAfter, g_nClientId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bResult ? g_strFileReference.toStdString() : std::string(),
                                         g_reference.m_strFileName.toStdString());
        }
    }

    // 11295, 11296, 11510 and 11511 are refused with 25773 over a changed project, before
    // any dialog; 11512 always runs.
    void testCommandsNeedAnEmptyDocument()
    {
        CPoolFrameFixture pool;
        pool.fx.Doc()->SetModifiedFlag(true);
        for (unsigned nId : {11295u, 11296u, 11510u, 11511u}) {
            CScriptedBoxes boxes(IDOK);
            CUnattendedAnswers::PushPath(pool.dir.filePath(QStringLiteral("unused.xml")));
            CPPUNIT_ASSERT(pool.Run(nId));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nId), Ids({25773}), Ids(boxes.Ids()));
            QString strLeft;
            CPPUNIT_ASSERT_MESSAGE("no dialog ran", CUnattendedAnswers::TakePath(strLeft));
            CPPUNIT_ASSERT_EQUAL(pool.strPool.toStdString(), g_reference.m_strFileName.toStdString());
        }
        CScriptedBoxes boxes(IDOK);
        const QString strCopy = pool.dir.filePath(QStringLiteral("copy.xml"));
        CUnattendedAnswers::PushPath(strCopy);
        CPPUNIT_ASSERT(pool.Run(11512));
        CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT(IsReferenceFile(strCopy));
    }

    void testChosenFileThatDoesNotExistDoesNothing()
    {
        CPoolFrameFixture pool;
        CScriptedBoxes boxes(IDOK);
        const QByteArray before = g_reference.m_pXmlDocument.GetXml().toUtf8();
        CUnattendedAnswers::PushPath(pool.dir.filePath(QStringLiteral("missing.xml")));
        CPPUNIT_ASSERT(pool.Run(11295));
        CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT_EQUAL(pool.strPool.toStdString(), g_strFileReference.toStdString());
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.GetXml().toUtf8() == before);
    }

    // A damaged or foreign file gives 25675 and leaves pool, pool file setting and project
    // as they were, whether chosen, uploaded or reloaded.
    void testDamagedPoolFileLeavesPoolAndProject()
    {
        for (const char* pszFile : {"pool/malformed.xml", "pool/truncated.xml", "pool/not-a-pool.xml"}) {
            CPoolFrameFixture pool;
            CScriptedBoxes boxes(IDOK);
            const QString strBad = pool.Copy(QString::fromLatin1(pszFile), QStringLiteral("bad.xml"));
            const QString strBefore = g_reference.m_pXmlDocument.GetXml();
            const QByteArray project = pool.fx.Doc()->m_pBase->m_pMainPack->m_strName.toUtf8();
            CUnattendedAnswers::PushPath(strBad);
            CPPUNIT_ASSERT(!SelectResourcePoolFile());
            CPPUNIT_ASSERT_MESSAGE(pszFile, boxes.Ids().contains(25675));
            CPPUNIT_ASSERT(g_reference.m_pXmlDocument.GetXml() == strBefore);
            CPPUNIT_ASSERT_EQUAL(pool.strPool.toStdString(), g_strFileReference.toStdString());
            CPPUNIT_ASSERT(!pool.fx.Doc()->IsModified());
            CPPUNIT_ASSERT(pool.fx.Doc()->m_pBase->m_pMainPack->m_strName.toUtf8() == project);

            // The pool's own file damaged outside: the forced reload keeps the pool.
            const QByteArray good = ReadAll(pool.strPool);
            WriteAll(pool.strPool, ReadAll(strBad));
            CPPUNIT_ASSERT(!pool.fx.Frame()->ReloadResourcePoolFile(true));
            CPPUNIT_ASSERT(g_reference.m_pXmlDocument.GetXml() == strBefore);
            WriteAll(pool.strPool, good);
        }
    }

    // 11296 writes the empty-pool template of the current version and uses it.
    void testNewPoolFileFromTemplate()
    {
        CPoolFrameFixture pool;
        CScriptedBoxes boxes(IDOK);
        const QString strNew = pool.dir.filePath(QStringLiteral("fresh.xml"));
        CUnattendedAnswers::PushPath(strNew);
        CPPUNIT_ASSERT(pool.Run(11296));
        CPPUNIT_ASSERT_MESSAGE(Ids(boxes.Ids()), boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT(IsReferenceFile(strNew));
        CPPUNIT_ASSERT_EQUAL(strNew.toStdString(), g_strFileReference.toStdString());
        CPPUNIT_ASSERT_EQUAL(strNew.toStdString(), g_reference.m_strFileName.toStdString());
        CPPUNIT_ASSERT_EQUAL(5, g_nReferenceVersion);
        CPPUNIT_ASSERT_EQUAL(-1, g_reference.m_nClientId);
        CPPUNIT_ASSERT_EQUAL(0, g_reference.GetResourceCount(2));
        CPPUNIT_ASSERT_EQUAL(0, pool.fx.Doc()->m_pBase->m_typeSource);
    }

    void testSaveAsKeepsOwnFile()
    {
        CPoolFrameFixture pool;
        CScriptedBoxes boxes(IDOK);
        const QString strCopy = pool.dir.filePath(QStringLiteral("saved.xml"));
        CUnattendedAnswers::PushPath(strCopy);
        CPPUNIT_ASSERT(SaveResourcePoolFileAs());
        CPPUNIT_ASSERT_EQUAL(pool.strPool.toStdString(), g_reference.m_strFileName.toStdString());
        CResourceReference reread;
        CPPUNIT_ASSERT(reread.LoadFile(strCopy));
        CPPUNIT_ASSERT_EQUAL(g_reference.GetResourceCount(2), reread.GetResourceCount(2));
    }

    void testReloadUnchangedAsksNothing()
    {
        CPoolFrameFixture pool;
        CScriptedBoxes boxes(IDYES);
        CPPUNIT_ASSERT(!pool.fx.Frame()->ReloadResourcePoolFile(false));
        CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
    }

    void testReloadEnabledOnlyOnApplicationPool()
    {
        CPoolFrameFixture pool;
        CPack* pMain = pool.fx.Doc()->m_pBase->m_pMainPack;
        for (int nMode : {1, 0, 2}) {
            pMain->SetReference(nMode, nMode == 2 ? nullptr : &g_reference);
            CCmdUI cmdUI(10921);
            CPPUNIT_ASSERT(cmdUI.DoUpdate(pool.fx.Frame()->GetCommandRouter(), true));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nMode), nMode == 1, *cmdUI.GetEnabled());
        }
    }

    // WM_USER+71 kind 2 with employee 1005: caption 25915, page 3, that id's text; kind 6:
    // the calendar page without a filter, the calendar id handed over.
    void testFrameEditorRequest()
    {
        CPoolFrameFixture pool;
        CScriptedBoxes boxes(IDOK);
        CRecordingResourceSheetRunner sheet;
        sheet.m_bOk = false;
        SendWindowMessage(pool.fx.Frame(), 1095, 2, 1005);
        SendWindowMessage(pool.fx.Frame(), 1095, 6, 2);
        SendWindowMessage(pool.fx.Frame(), 1095, 9, 0);
        CPPUNIT_ASSERT_EQUAL(3, int(sheet.m_requests.size()));
        const SResourceSheetRequest& employee = sheet.m_requests[0];
        CPPUNIT_ASSERT_EQUAL(25915, employee.nCaptionId);
        CPPUNIT_ASSERT_EQUAL(3, employee.nStartPage);
        CPPUNIT_ASSERT_EQUAL(2, employee.nFilterKind);
        CPPUNIT_ASSERT_EQUAL(std::string("10.05"), employee.strFilterText.toStdString());
        CPPUNIT_ASSERT(!employee.bReadOnly);
        const SResourceSheetRequest& calendar = sheet.m_requests[1];
        CPPUNIT_ASSERT_EQUAL(0, calendar.nStartPage);
        CPPUNIT_ASSERT(calendar.strFilterText.isEmpty());
        CPPUNIT_ASSERT_EQUAL(2, calendar.nCalendarId);
        CPPUNIT_ASSERT_EQUAL(0, sheet.m_requests[2].nStartPage);
    }

    // Cancel leaves pool and file as they were and still gives the lock back; a pool
    // another holder locked opens read-only.
    void testFrameEditorCancelReleasesLock()
    {
        CPoolFrameFixture pool;
        CScriptedBoxes boxes(IDOK);
        CRecordingResourceSheetRunner sheet;
        sheet.m_bOk = false;
        bool bLockedWhileOpen = false;
        sheet.m_edit = [&](CResourceReference& working) {
            bLockedWhileOpen = g_reference.m_lock.IsLocked();
            working.m_pXmlDocument.GetDocumentElement().SetAttribute(u"edited", u"1");
        };
        const QByteArray before = ReadAll(pool.strPool);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(pool.fx.Frame(), 1095, 2, 0));
        CPPUNIT_ASSERT(bLockedWhileOpen);
        CPPUNIT_ASSERT(!g_reference.m_lock.IsLocked());
        CPPUNIT_ASSERT(ReadAll(pool.strPool) == before);
        CPPUNIT_ASSERT(!g_reference.m_pXmlDocument.GetXml().contains(u"edited"));
        CPPUNIT_ASSERT(boxes.m_requests.isEmpty());

        QFile::setPermissions(pool.strPool, QFile::ReadOwner);
        sheet.m_bOk = true;
        SendWindowMessage(pool.fx.Frame(), 1095, 2, 0);
        QFile::setPermissions(pool.strPool, QFile::ReadOwner | QFile::WriteOwner);
        CPPUNIT_ASSERT(sheet.m_requests.back().bReadOnly);
        CPPUNIT_ASSERT(ReadAll(pool.strPool) == before);
    }

    // OK saves the working copy into the pool file and the pool in use; with Ctrl held the
    // parent-id attributes are written first.
    void testFrameEditorOkSavesAndCtrlWritesParentIds()
    {
        for (bool bCtrl : {false, true}) {
            CPoolFrameFixture pool;
            CScriptedBoxes boxes(IDYES);
            CRecordingResourceSheetRunner sheet;
            sheet.m_edit = [](CResourceReference& working) {
                working.m_pXmlDocument.GetDocumentElement().SetAttribute(u"edited", u"1");
            };
            {
                CKeyStateOverride ctrl([bCtrl](int nKey) -> std::optional<short> {
                    if (nKey != VK_CONTROL)
                        return std::nullopt;
                    return bCtrl ? short(-128) : short(0);
                });
                SendWindowMessage(pool.fx.Frame(), 1095, 6, 0);
            }
            const QByteArray saved = ReadAll(pool.strPool);
            CPPUNIT_ASSERT(saved.contains("edited=\"1\""));
            CPPUNIT_ASSERT(g_reference.m_pXmlDocument.GetXml().contains(u"edited=\"1\""));
            CPPUNIT_ASSERT_EQUAL(bCtrl, saved.contains("_group_id="));
            CPPUNIT_ASSERT(!g_reference.m_lock.IsLocked());
        }
    }

    // A pool file that cannot be written (a full disk): the file and the pool in use stay as
    // they were, the lock goes back and the user reads why.
    void testFrameEditorFullDiskKeepsPool()
    {
        CPoolFrameFixture pool;
        CScriptedBoxes boxes(IDYES);
        CRecordingResourceSheetRunner sheet;
        sheet.m_edit = [](CResourceReference& working) {
            working.m_pXmlDocument.GetDocumentElement().SetAttribute(u"edited", u"1");
        };
        const QByteArray before = ReadAll(pool.strPool);
        const struct SFullDisk {
            SFullDisk() : pPrevious(SetFileWriteStepHook([](EFileWriteStep) { return ENOSPC; })) {}
            ~SFullDisk() { SetFileWriteStepHook(pPrevious); }
            FileWriteStepHook pPrevious;
        } fullDisk;
        SendWindowMessage(pool.fx.Frame(), 1095, 6, 0);
        CPPUNIT_ASSERT(ReadAll(pool.strPool) == before);
        CPPUNIT_ASSERT(!g_reference.m_pXmlDocument.GetXml().contains(u"edited"));
        CPPUNIT_ASSERT(!g_reference.m_lock.IsLocked());
        bool bTold = false;
        for (const SMessageBoxRequest& request : boxes.m_requests)
            bTold = bTold || request.strText.contains(LoadResourceString(34760));
        CPPUNIT_ASSERT(bTold);
    }

    // The view's editor: kind 2 with id 1005 on page 3 with that id's text, caption 25910,
    // never read-only; OK gives a project that used the program's pool a pool of its own
    // holding the edit; Cancel changes nothing.
    void testViewEditorGivesProjectItsOwnPool()
    {
        CPoolFrameFixture pool;
        CScriptedBoxes boxes(IDYES);
        CRecordingResourceSheetRunner sheet;
        CPack* pMain = pool.fx.Doc()->m_pBase->m_pMainPack;
        sheet.m_bOk = false;
        SendWindowMessage(pool.fx.View(), 1095, 2, 1005);
        CPPUNIT_ASSERT_EQUAL(1, pMain->GetRootReferenceMode());
        CPPUNIT_ASSERT_EQUAL(25910, sheet.m_requests[0].nCaptionId);
        CPPUNIT_ASSERT_EQUAL(3, sheet.m_requests[0].nStartPage);
        CPPUNIT_ASSERT_EQUAL(std::string("10.05"), sheet.m_requests[0].strFilterText.toStdString());
        CPPUNIT_ASSERT(!sheet.m_requests[0].bReadOnly);
        CPPUNIT_ASSERT(!g_reference.m_lock.IsLocked());

        sheet.m_bOk = true;
        sheet.m_edit = [](CResourceReference& working) {
            working.m_pXmlDocument.GetDocumentElement().SetAttribute(u"edited", u"1");
        };
        const QByteArray before = ReadAll(pool.strPool);
        SendWindowMessage(pool.fx.View(), 1095, 6, 0);
        CPPUNIT_ASSERT_EQUAL(0, sheet.m_requests[1].nStartPage);
        CPPUNIT_ASSERT(sheet.m_requests[1].strFilterText.isEmpty());
        CPPUNIT_ASSERT_EQUAL(0, pMain->GetRootReferenceMode());
        CPPUNIT_ASSERT(pMain->GetReference() != &g_reference);
        CPPUNIT_ASSERT(pMain->GetReference()->m_pXmlDocument.GetXml().contains(u"edited=\"1\""));
        CPPUNIT_ASSERT(!g_reference.m_pXmlDocument.GetXml().contains(u"edited"));
        CPPUNIT_ASSERT(ReadAll(pool.strPool) == before);
    }

    // A pool copy that cannot be made, in the frame's editor or the view's: before the sheet
    // (nothing to edit), when the sheet hands its edited copy back, or when the edited pool
    // is taken over after OK. One box 31651 with the copy's reason; the pool in use, its file
    // and its lock, the project with its pool, its undo step and its change mark as they were.
    void testEditorCopyFailureTellsWhyAndKeepsAll()
    {
        enum EStep { eBeforeSheet, eHandBack, eTakeOver };
        const struct {
            const char* pszName;
            bool bView;
            EStep step;
            bool bModified;
        } cases[] = {
            {"frame, before the sheet", false, eBeforeSheet, false},
            {"frame, sheet hands back", false, eHandBack, true},
            {"frame, taken over", false, eTakeOver, true},
            {"view, before the sheet", true, eBeforeSheet, true},
            {"view, sheet hands back", true, eHandBack, false},
            {"view, taken over", true, eTakeOver, false},
            {"view, taken over, marked", true, eTakeOver, true},
        };
        for (const auto& c : cases) {
            CPoolFrameFixture pool;
            CScriptedBoxes boxes(IDYES);
            CRecordingResourceSheetRunner sheet;
            sheet.m_bHandBack = c.step == eHandBack;
            const QString strGrowth(4096, u'x');
            sheet.m_edit = [&strGrowth](CResourceReference& working) {
                working.m_pXmlDocument.GetDocumentElement().SetAttribute(u"edited", strGrowth);
            };
            CKalmoroDoc* pDoc = pool.fx.Doc();
            CPPUNIT_ASSERT(pDoc->BeginCommand(23226));
            pDoc->m_pBase->m_pMainPack->m_strName = QStringLiteral("Renamed");
            CPPUNIT_ASSERT(pDoc->EndCommand(23226, false));
            pDoc->SetModifiedFlag(c.bModified);
            const qsizetype nUndo = pDoc->m_pBase->m_pCommandHistory->m_listUndo.GetCount();
            CPPUNIT_ASSERT(nUndo > 0);
            const QString strProgram = g_reference.m_pXmlDocument.GetXml();
            const QByteArray file = ReadAll(pool.strPool);
            const QByteArray bytes = ProjectBytes(pDoc->m_pBase->m_pMainPack);
            QObject* pEditor = c.bView ? static_cast<QObject*>(pool.fx.View()) : pool.fx.Frame();
            CPoolCopy::s_nLimit = strProgram.size() + (c.step == eBeforeSheet ? -1 : 1024);
            SendWindowMessage(pEditor, 1095, 6, 0);
            CPoolCopy::s_nLimit = 0;

            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.step == eBeforeSheet ? 0 : 1), sheet.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Ids({31651}), Ids(boxes.Ids()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, quint32(MB_ICONERROR), boxes.m_requests[0].nFlags & MB_ICONERROR);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, boxes.m_requests[0].strText.contains(u"Out of memory while loading"));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, g_reference.m_pXmlDocument.GetXml() == strProgram);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, ReadAll(pool.strPool) == file);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !g_reference.m_lock.IsLocked());
            CPack* pMain = pDoc->m_pBase->m_pMainPack;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, pMain->GetRootReferenceMode());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pMain->GetReference() == &g_reference);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, ProjectBytes(pMain) == bytes);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nUndo, pDoc->m_pBase->m_pCommandHistory->m_listUndo.GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bModified, pDoc->IsModified());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !pDoc->IsCommandOpen());

            // With room again the same edit goes through.
            boxes.m_requests.clear();
            SendWindowMessage(pEditor, 1095, 6, 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Ids(QList<int>()), Ids(boxes.Ids()));
            const CResourceReference* pEdited = c.bView ? pDoc->m_pBase->m_pMainPack->GetReference() : &g_reference;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pEdited->m_pXmlDocument.GetXml().contains(strGrowth));
        }
    }

    // A pool file that grew outside and cannot be copied into the pool in use: the reload
    // says why (31651) and the pool in use stays as it was; with room it reloads.
    void testReloadCopyFailureTellsWhy()
    {
        CPoolFrameFixture pool;
        CScriptedBoxes boxes(IDYES);
        CResourceReference grown;
        CPPUNIT_ASSERT(grown.LoadFile(pool.strPool));
        grown.m_pXmlDocument.GetDocumentElement().SetAttribute(u"edited", QString(4096, u'x'));
        CPPUNIT_ASSERT(grown.SaveFile(pool.strPool));
        const QString strProgram = g_reference.m_pXmlDocument.GetXml();
        CPoolCopy::s_nLimit = strProgram.size() + 1024;
        CPPUNIT_ASSERT(!pool.fx.Frame()->ReloadResourcePoolFile(true));
        CPoolCopy::s_nLimit = 0;
        CPPUNIT_ASSERT_EQUAL(Ids({31651}), Ids(boxes.Ids()));
        CPPUNIT_ASSERT_EQUAL(quint32(MB_ICONERROR), boxes.m_requests[0].nFlags & MB_ICONERROR);
        CPPUNIT_ASSERT(boxes.m_requests[0].strText.contains(u"Out of memory while loading"));
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.GetXml() == strProgram);
        boxes.m_requests.clear();
        CPPUNIT_ASSERT(pool.fx.Frame()->ReloadResourcePoolFile(true));
        CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.GetXml().contains(u"edited"));
    }

    // Notice 3 names the project's step time; an unknown step names nothing.
    void testStepTimeNotice()
    {
        CPoolFrameFixture pool;
        CScriptedBoxes boxes(IDOK);
        CPack* pMain = pool.fx.Doc()->m_pBase->m_pMainPack;
        pMain->m_config.Get().m_nStepTime = 900;
        SendWindowMessage(pool.fx.View(), 1109, 3, 0);
        CPPUNIT_ASSERT_EQUAL(Ids({25950}), Ids(boxes.Ids()));
        CPPUNIT_ASSERT(boxes.m_requests[0].strText.contains(LoadResourceString(25410)));
        CPPUNIT_ASSERT_EQUAL(quint32(0x1000040), boxes.m_requests[0].nFlags & 0x1000040);
        SendWindowMessage(pool.fx.View(), 1109, 1, 0);
        SendWindowMessage(pool.fx.View(), 1109, 2, 0);
        SendWindowMessage(pool.fx.View(), 1109, 7, 0);
        CPPUNIT_ASSERT_EQUAL(Ids({25950, 25868, 25869}), Ids(boxes.Ids()));
        const int steps[][2] = {{60, 25380},   {300, 25390},  {600, 25400}, {900, 25410},
                                {1800, 25420}, {3600, 25430}, {120, -1}};
        for (const auto& step : steps)
            CPPUNIT_ASSERT_EQUAL(step[1], CConfig::GetStepTimeNameId(step[0]));
    }

    // ReloadGlobalPortfolio without bLoad and with unchanged project files loads nothing;
    // touching one file reloads all; with bLoad it always loads. A missing file counts as
    // unchanged. Projects put into the list by others stay.
    void testGlobalPortfolioReloadsOnlyWhenChanged()
    {
        CPoolFrameFixture pool;
        const QString strA = pool.Copy(QStringLiteral("views/small.kpj"), QStringLiteral("a.kpj"));
        const QString strB = pool.Copy(QStringLiteral("views/small.kpj"), QStringLiteral("b.kpj"));
        const QString strKpp = pool.dir.filePath(QStringLiteral("global.kpp"));
        WriteAll(strKpp, (strA + QStringLiteral("\n") + strB + QStringLiteral("\n") +
                          pool.dir.filePath(QStringLiteral("gone.kpj")) + QStringLiteral("\n"))
                             .toUtf8());
        CPack other;
        g_loadedPortfolioPacks.AddTail(&other);
        const SGlobalPortfolio saved = g_globalPortfolio;
        g_globalPortfolio.strFile = strKpp;
        const auto loaded = [] {
            QList<CPack*> packs;
            for (CPack* pPack : g_loadedPortfolioPacks)
                packs.append(pPack);
            return packs;
        };
        ReloadGlobalPortfolioOfFrame(pool.fx.Frame(), true);
        const QList<CPack*> first = loaded();
        CPPUNIT_ASSERT_EQUAL(3, int(first.size()));
        CPPUNIT_ASSERT(first[0] == &other);
        CPPUNIT_ASSERT_EQUAL(strA.toStdString(), first[1]->m_strPath.toStdString());
        CPPUNIT_ASSERT_EQUAL(strB.toStdString(), first[2]->m_strPath.toStdString());

        // Marks on the loaded projects tell a reload (the file's names come back) from none.
        const QString strMark = QStringLiteral("not reloaded");
        const auto mark = [&](const QList<CPack*>& packs) {
            packs[1]->m_strName = strMark;
            packs[2]->m_strName = strMark;
        };
        const auto reloaded = [&](const QList<CPack*>& packs) {
            return packs[1]->m_strName != strMark && packs[2]->m_strName != strMark;
        };
        mark(first);
        ReloadGlobalPortfolioOfFrame(pool.fx.Frame(), false);
        CPPUNIT_ASSERT(loaded() == first);
        CPPUNIT_ASSERT_EQUAL(strMark.toStdString(), first[1]->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(strMark.toStdString(), first[2]->m_strName.toStdString());

        QFile touched(strB);
        CPPUNIT_ASSERT(touched.open(QIODevice::ReadWrite));
        CPPUNIT_ASSERT(
            touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        touched.close();
        ReloadGlobalPortfolioOfFrame(pool.fx.Frame(), false);
        const QList<CPack*> second = loaded();
        CPPUNIT_ASSERT_EQUAL(3, int(second.size()));
        CPPUNIT_ASSERT_EQUAL(strA.toStdString(), second[1]->m_strPath.toStdString());
        CPPUNIT_ASSERT_EQUAL(strB.toStdString(), second[2]->m_strPath.toStdString());
        CPPUNIT_ASSERT_MESSAGE("the untouched file is reloaded too", reloaded(second));

        // With bLoad, unchanged files load again.
        mark(second);
        ReloadGlobalPortfolioOfFrame(pool.fx.Frame(), true);
        const QList<CPack*> third = loaded();
        CPPUNIT_ASSERT_EQUAL(3, int(third.size()));
        CPPUNIT_ASSERT(reloaded(third));

        g_globalPortfolio.strFile.clear();
        ReloadGlobalPortfolioOfFrame(pool.fx.Frame(), true);
        CPPUNIT_ASSERT(loaded() == QList<CPack*>{&other});
        g_loadedPortfolioPacks.RemoveAll();
        g_globalPortfolio = saved;
    }

    // The panel's portfolio Add and Reload on the window: a project file chosen (or kept from
    // an older setting) as the portfolio is refused with the reason and never read as a list
    // of paths (no broken names reach the file system); of a portfolio file, what did not load
    // is named; one that lists nothing says so. What loads, loads.
    void testPortfolioButtonsSayWhatDidNotLoad()
    {
        struct SCase {
            const char* pszName;
            const char* pszFile;   // the portfolio file, in the fixture's folder
            const char* pszStored; // an older setting's portfolio file; empty: chosen with Add
            int nMessage;          // the box's text; 0 none
            const char* pszNamed;  // a text the box names
            const char* pszSet;    // the portfolio file afterwards
            int nLoaded;
        };
        const SCase cases[] = {
            {"a project file chosen", "b.kpj", "", 26566, "b.kpj", "", 0},
            {"a project file kept from before, reloaded", "b.kpj", "b.kpj", 26566, "b.kpj", "b.kpj", 0},
            {"a portfolio with a missing entry", "global.kpp", "", 26569, "gone.kpj", "global.kpp", 1},
            {"a portfolio of one project", "one.kpp", "", 0, "", "one.kpp", 1},
            {"an empty portfolio", "empty.kpp", "", 26568, "empty.kpp", "empty.kpp", 0},
        };
        static int s_nBroken = 0;
        for (const SCase& c : cases) {
            CPoolFrameFixture pool;
            const QString strA = pool.Copy(QStringLiteral("views/small.kpj"), QStringLiteral("a.kpj"));
            pool.Copy(QStringLiteral("views/small.kpj"), QStringLiteral("b.kpj"));
            WriteAll(pool.dir.filePath(QStringLiteral("global.kpp")),
                     (strA + u'\n' + pool.dir.filePath(QStringLiteral("gone.kpj")) + u'\n').toUtf8());
            WriteAll(pool.dir.filePath(QStringLiteral("one.kpp")), (strA + u'\n').toUtf8());
            WriteAll(pool.dir.filePath(QStringLiteral("empty.kpp")), QByteArray());
            const QString strFile = pool.dir.filePath(QString::fromUtf8(c.pszFile));
            const SGlobalPortfolio saved = g_globalPortfolio;
            g_globalPortfolio = SGlobalPortfolio();
            if (*c.pszStored)
                g_globalPortfolio.strFile = pool.dir.filePath(QString::fromUtf8(c.pszStored));
            pool.fx.Doc()->DialogInfo(0);
            auto* pPanel = dynamic_cast<CSuperDialog*>(GetPropertiesPanel());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pPanel != nullptr);
            CRecordingMessageBoxPresenter boxes(IDOK);
            s_nBroken = 0;
            const QtMessageHandler pPrevious = qInstallMessageHandler(
                [](QtMsgType, const QMessageLogContext&, const QString& strMessage) {
                    if (strMessage.contains(QStringLiteral("filename passed to function")))
                        ++s_nBroken;
                });
            const int nButton = *c.pszStored ? CSuperDialog::IDC_PORTFOLIO_RELOAD : CSuperDialog::IDC_PORTFOLIO_ADD;
            auto* pButton = qobject_cast<QAbstractButton*>(pPanel->Control(nButton));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pButton != nullptr);
            if (!*c.pszStored)
                CUnattendedAnswers::PushPath(strFile);
            pButton->setEnabled(true);
            pButton->click();
            QCoreApplication::processEvents();
            qInstallMessageHandler(pPrevious);

            const std::string strCase = c.pszName;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 0, s_nBroken);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nMessage == 0 ? 0 : 1, int(boxes.m_requests.size()));
            if (c.nMessage != 0) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nMessage, int(boxes.m_requests.front().nMessageId));
                CPPUNIT_ASSERT_MESSAGE(strCase + ": " + boxes.m_requests.front().strText.toStdString(),
                                       boxes.m_requests.front().strText.contains(QString::fromUtf8(c.pszNamed)));
            }
            const QString strSet = *c.pszSet ? pool.dir.filePath(QString::fromUtf8(c.pszSet)) : QString();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strSet.toStdString(), g_globalPortfolio.strFile.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nLoaded, int(g_loadedPortfolioPacks.GetCount()));
            if (c.nLoaded > 0)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strA.toStdString(),
                                             g_loadedPortfolioPacks.GetHead()->m_strPath.toStdString());
            g_globalPortfolio = SGlobalPortfolio();
            RemoveGlobalPortfolio();
            g_globalPortfolio = saved;
        }
    }

    // The list panes post 1110 after a column change: the project counts as changed.
    void testPaneChangeMarksModified()
    {
        CPoolFrameFixture pool;
        CPPUNIT_ASSERT(!pool.fx.Doc()->IsModified());
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(pool.fx.View(), 1110, 0, 0));
        CPPUNIT_ASSERT(pool.fx.Doc()->IsModified());
    }

    void testExpectedKinds()
    {
        const int kinds[][2] = {{4, 0}, {12, 0}, {5, 1}, {6, 2}, {7, 3}, {8, 4}, {13, 4}, {9, 5}, {2, 6}, {15, 6}};
        for (const auto& kind : kinds)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(kind[0]), kind[1],
                                         CKalmoroView::GetExpectedResourceKind(kind[0]));
    }
    // Connecting the project to the program's pool (as it is) carries the pool into the
    // project the way every pool change does, once the command has ended: employee 1301,
    // which the program's pool no longer has, leaves the task it was assigned to, and the
    // project is scheduled again.
    void testConnectingCarriesThePoolIntoTheProject()
    {
        struct CConnectAsIs : IPoolConnectDialogs {
            CConnectAsIs() : pPrevious(SetPoolConnectDialogs(this)) {}
            ~CConnectAsIs() override { SetPoolConnectDialogs(pPrevious); }
            bool RunCompareDialog(CResourceReference&, CPack*, CListDiffId (&)[10], int& nAction) override
            {
                nAction = nActionConnect;
                return true;
            }
            bool RunNormalizeSheet(CResourceReference&, CPack*, CListDiffId (&)[10], QStringList&) override
            {
                return false;
            }
            IPoolConnectDialogs* pPrevious;
        } dialogs;
        CPoolFrameFixture pool;
        CScriptedBoxes boxes(IDYES);
        CPack* pMain = pool.fx.Doc()->m_pBase->m_pMainPack;
        pMain->m_nCalendarId = 1;
        auto* pTask = new CTask;
        pTask->m_nId = 11;
        pTask->m_timeStart = pMain->m_timeStart + 8 * 3600;
        pTask->m_timeFinish = pTask->m_timeStart + 8 * 3600;
        pTask->m_resource.SetDuration(8 * 3600);
        pTask->m_pParent = pMain;
        pMain->m_tasks.AddTail(pTask);
        pMain->InvalidateIndex();
        AddTestAssignment(pTask, typeResourceEmployee, 1301, 8 * 3600);
        pMain->SetReference(0, &g_reference);
        pMain->m_nTypeReference = 0;
        const CXmlNode person = g_reference.GetNodeResource(typeResourceEmployee, 1301).GetParentNode();
        person.GetParentNode().RemoveChild(person);
        g_reference.BuildCaches();
        CPPUNIT_ASSERT(g_reference.Save());
        pool.fx.RetakePanel();

        CPPUNIT_ASSERT(pool.Run(10107));
        CPPUNIT_ASSERT(!pool.fx.Doc()->IsCommandOpen());
        pMain = pool.fx.Doc()->m_pBase->m_pMainPack;
        CPPUNIT_ASSERT(pMain->GetReference() == &g_reference);
        CTasks tasks;
        pMain->GetAllTasks(tasks);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), tasks.GetCount());
        CPPUNIT_ASSERT(tasks.GetHead()->m_resource.GetResourceVirtuals(typeResourceEmployee).IsEmpty());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), pool.fx.Doc()->m_pBase->m_pCommandHistory->m_listUndo.GetCount());
    }

};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainFramePoolTest, "MainFrame");
