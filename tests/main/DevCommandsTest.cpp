// The developers' commands through the frame's routing: window sizes, the status text, the
// message-box check, the critical path by hand, the command-trail run and the text dump.
#include "Main/DevCommands.h"
#include "BaseCalss/document/Base.h"
#include "controls/UnattendedAnswers.h"
#include "controls/VelmoraxStatusBar.h"
#include "foundation/CommandTrail.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/UnattendedMode.h"
#include "platform/ui/CommandRouter.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/QtGeometryTraits.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"

#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "tests/document/DocumentFileFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <cppunit/extensions/HelperMacros.h>

#include <random>

namespace
{
QByteArray ReadFile(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& strPath, const QByteArray& bytes)
{
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray Entry(int nPosition, int nId)
{
    return QStringLiteral("\n%1\t%2\t%3").arg(nPosition).arg(nId).arg(LoadResourceString(unsigned(nId))).toUtf8();
}
} // namespace

class CDevCommandsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDevCommandsTest);
    CPPUNIT_TEST(testTextDumpCases);
    CPPUNIT_TEST(testTextDumpCommand);
    CPPUNIT_TEST(testTextDumpGenerated);
    CPPUNIT_TEST(testWindowSizesAndStatusText);
    CPPUNIT_TEST(testMessageBoxCheck);
    CPPUNIT_TEST(testCriticalPathWithoutTasks);
    CPPUNIT_TEST(testTrailRun);
    CPPUNIT_TEST(testSchedulePassesAreOneUndoStep);
    CPPUNIT_TEST(testCrossLinksNeedTwentyLinks);
    CPPUNIT_TEST_SUITE_END();

public:
    void testTextDumpCases()
    {
        CPPUNIT_ASSERT(HasResourceString(28330) && HasResourceString(26706) && !HasResourceString(0));
        QTemporaryDir dir;
        struct SCase {
            const char* name;
            QByteArray contents;
            QByteArray appended;
        } cases[] = {
            // Numbered by position: a lone star (id 0, no text), 28330, an empty item, 26706.
            {"worked example", "notes\n*,28330,,26706\n*,26706\n", Entry(2, 28330) + Entry(4, 26706)},
            {"first starred line only", "x\n\n*26706,28330\r\n*,28330", Entry(2, 28330)},
            {"star glued to an id reads 0", "*28330", ""},
            {"blanks and unknown ids", "* , 28330,99999999,-4,abc", Entry(2, 28330)},
            {"no starred line", "28330,26706\n", ""},
            {"empty file", "", ""},
        };
        for (const SCase& c : cases) {
            const QString strPath = dir.filePath(QStringLiteral("dump.txt"));
            WriteFile(strPath, c.contents);
            CPPUNIT_ASSERT_MESSAGE(c.name, CDevCommands::AppendResourceTexts(strPath));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, (c.contents + c.appended).toStdString(),
                                         ReadFile(strPath).toStdString());
        }
        // A missing file is made (nothing to list); a folder cannot be written.
        const QString strNew = dir.filePath(QStringLiteral("new.txt"));
        CPPUNIT_ASSERT(CDevCommands::AppendResourceTexts(strNew));
        CPPUNIT_ASSERT(QFile::exists(strNew) && ReadFile(strNew).isEmpty());
        CPPUNIT_ASSERT(!CDevCommands::AppendResourceTexts(dir.path()));
    }

    void testTextDumpCommand()
    {
        CMainFixture fixture;
        fixture.OpenNew();
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("ids.txt"));
        WriteFile(strPath, "*,26706");
        const bool bDialogs = g_bTestModeDialogs;
        const int nDialogOk = g_nTestModeDialogOk;
        g_bTestModeDialogs = true;
        g_nTestModeDialogOk = 1;
        CUnattendedAnswers::PushPath(strPath);
        CPPUNIT_ASSERT(fixture.Frame()->GetCommandRouter()->Execute(CDevCommands::nIdTextDump));
        g_bTestModeDialogs = bDialogs;
        g_nTestModeDialogOk = nDialogOk;
        CUnattendedAnswers::Clear();
        CPPUNIT_ASSERT_EQUAL(("*,26706" + Entry(2, 26706)).toStdString(), ReadFile(strPath).toStdString());
    }

    void testTextDumpGenerated()
    {
        // Random id lines against a plain reading: the position of each item that is a
        // known id, read as the run time reads a number.
        const int arrIds[] = {28330, 26706, 26702, 24910, 61712};
        std::mt19937 random(10377);
        QTemporaryDir dir;
        for (int nRound = 0; nRound < 200; ++nRound) {
            QStringList items{QStringLiteral("*")};
            QByteArray expected;
            const int nItems = int(random() % 8);
            for (int k = 2; k <= nItems + 1; ++k) {
                switch (random() % 4) {
                case 0:
                    items.append(QString());
                    break;
                case 1:
                    items.append(QStringLiteral("x%1").arg(random() % 100));
                    break;
                default: {
                    const int nId = arrIds[random() % std::size(arrIds)];
                    items.append(QString(int(random() % 3), u' ') + QString::number(nId));
                    expected += Entry(k, nId);
                }
                }
            }
            const QByteArray contents = "head\n" + items.join(u',').toUtf8() + "\n";
            const QString strPath = dir.filePath(QStringLiteral("g%1.txt").arg(nRound));
            WriteFile(strPath, contents);
            CPPUNIT_ASSERT(CDevCommands::AppendResourceTexts(strPath));
            CPPUNIT_ASSERT_EQUAL((contents + expected).toStdString(), ReadFile(strPath).toStdString());
        }
    }

    void testWindowSizesAndStatusText()
    {
        CMainFixture fixture;
        fixture.OpenNew();
        CMainFrame* pFrame = fixture.Frame();
        pFrame->show();
        const struct {
            unsigned nId;
            QSize size;
        } cases[] = {{10368, {1024, 768}}, {10370, {1280, 720}}, {10372, {1280, 800}}, {10374, {1280, 1024}}};
        for (const auto& c : cases) {
            CPPUNIT_ASSERT(pFrame->GetCommandRouter()->Execute(c.nId));
            QCoreApplication::processEvents();
            CPPUNIT_ASSERT_EQUAL(c.size, pFrame->size());
        }
        CPPUNIT_ASSERT(pFrame->GetCommandRouter()->Execute(CDevCommands::nIdStatusInfo));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("INDICATOR_INFO"),
                             pFrame->GetStatusBar()->GetPaneText(CMainFrame::nIdPaneInfo));
        for (unsigned nId : {10300u, 10344u, 10356u, 10366u, 10375u, 10376u})
            CPPUNIT_ASSERT(pFrame->GetCommandRouter()->Execute(nId));
    }

    void testMessageBoxCheck()
    {
        CMainFixture fixture;
        fixture.OpenNew();
        CRecordingMessageBoxPresenter boxes;
        CPPUNIT_ASSERT(fixture.Frame()->GetCommandRouter()->Execute(CDevCommands::nIdMessageBoxes));
        const std::pair<const char*, quint32> expected[] = {{"MB_ICONERROR", 16},       {"MB_ICONINFORMATION", 64},
                                                            {"MB_ICONEXCLAMATION", 48}, {"MB_ICONHAND", 16},
                                                            {"MB_ICONQUESTION", 32},    {"MB_ICONASTERISK", 64}};
        CPPUNIT_ASSERT_EQUAL(qsizetype(6), boxes.m_requests.size());
        for (int i = 0; i < 6; ++i) {
            CPPUNIT_ASSERT_EQUAL(QString::fromLatin1(expected[i].first), boxes.m_requests[i].strText);
            CPPUNIT_ASSERT_EQUAL(expected[i].second, boxes.m_requests[i].nFlags);
        }
    }

    void testCriticalPathWithoutTasks()
    {
        CMainFixture fixture;
        CKalmoroDoc* pDoc = fixture.OpenNew();
        const bool bModified = pDoc->IsModified();
        CPPUNIT_ASSERT(fixture.Frame()->GetCommandRouter()->Execute(CDevCommands::nIdCriticalPath));
        CPPUNIT_ASSERT_EQUAL(bModified, pDoc->IsModified());
        CPPUNIT_ASSERT(pDoc->m_pBase->m_pMainPack->m_tasks.IsEmpty());
    }

    void testTrailRun()
    {
        CDevCommands::RunTrailEndurance(170);
        // The last items: kinds 23200 + i mod 85 for i up to 169, oldest first.
        QString strExpected;
        for (int i = 150; i < 170; ++i)
            strExpected += QStringLiteral(",%1").arg(23200 + i % 85);
        const QString strTrail = QString::fromUtf16(g_szCommandHistory);
        CPPUNIT_ASSERT(strTrail.endsWith(strExpected));
        CPPUNIT_ASSERT(strTrail.size() < g_nCommandHistorySize);
    }

    void testSchedulePassesAreOneUndoStep()
    {
        // Each pass by hand on the fixture project is at most one step of the undo history, and
        // its undo gives back the bytes of before; the critical path 10384 opens no step.
        for (unsigned nId : {10305u, 10310u, 10320u, 10330u, 10384u}) {
            QTemporaryDir dir;
            const QString strCopy = dir.filePath(QStringLiteral("small.kpj"));
            CPPUNIT_ASSERT(
                QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/small.kpj"), strCopy));
            CMainFixture fixture;
            CKalmoroDoc* pDoc = fixture.tmpl.OpenDocumentFile(strCopy, false);
            CPPUNIT_ASSERT(pDoc);
            CBase* pBase = pDoc->m_pBase;
            pBase->m_pCommandHistory->ClearUndo();
            const QByteArray before = CDocumentFileFixture::ProjectBytes(pBase->m_pMainPack, false);
            CPPUNIT_ASSERT(fixture.Frame()->GetCommandRouter()->Execute(nId));
            const std::string name = std::to_string(nId);
            if (nId == 10384) {
                CPPUNIT_ASSERT_MESSAGE(name, !pBase->m_pCommandHistory->CanUndo());
                continue;
            }
            // A pass that changed nothing leaves no step.
            if (!pBase->m_pCommandHistory->CanUndo()) {
                CPPUNIT_ASSERT_MESSAGE(name, before == CDocumentFileFixture::ProjectBytes(pBase->m_pMainPack, false));
                continue;
            }
            pDoc->OnEditUndo();
            CPPUNIT_ASSERT_MESSAGE(name, !pBase->m_pCommandHistory->CanUndo());
            CPPUNIT_ASSERT_MESSAGE(name, before == CDocumentFileFixture::ProjectBytes(pBase->m_pMainPack, false));
        }
    }

    void testCrossLinksNeedTwentyLinks()
    {
        // Fewer than 20 links make no attempt: nothing changes.
        CMainFixture fixture;
        CKalmoroDoc* pDoc = fixture.OpenNew();
        CDevCommands commands(pDoc);
        const QByteArray before = CDocumentFileFixture::ProjectBytes(pDoc->m_pBase->m_pMainPack, false);
        CPPUNIT_ASSERT_EQUAL(0, commands.RandomCrossLinks(1));
        CPPUNIT_ASSERT(before == CDocumentFileFixture::ProjectBytes(pDoc->m_pBase->m_pMainPack, false));
        CPPUNIT_ASSERT(fixture.Frame()->GetCommandRouter()->Execute(CDevCommands::nIdRandomCrossLinks));
        CPPUNIT_ASSERT(before == CDocumentFileFixture::ProjectBytes(pDoc->m_pBase->m_pMainPack, false));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDevCommandsTest, "DevCommands");
