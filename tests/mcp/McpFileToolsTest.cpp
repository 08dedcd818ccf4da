#include "McpEndpointFixture.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Task.h"
#include "BaseMcp/McpTools.h"
#include "foundation/FileUtil.h"
#include "foundation/McpText.h"
#include "foundation/ResourceStrings.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/document/DocumentFileFixture.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <unistd.h>

// The file and history tools through the endpoint on a real document: open, change, undo,
// redo, save and open again; save-as and export with and without "overwrite"; unsaved
// changes; the wrong tool for a file kind; path checks (each refusal leaves the document
// untouched); a portfolio with a missing member; the session dialog mode of two sessions.
namespace
{
// A document command that renames task 13: one undo step of the kind.
constexpr int nKindRename = 23226;

std::string Text(const CMcpJson& value)
{
    return value.as_string();
}

void Rename(CDocumentFileFixture& fx, const QString& strName)
{
    CPPUNIT_ASSERT(fx.doc.Run(nKindRename, [&] { fx.doc.Task(13)->m_strName = strName; }));
}
} // namespace

class CMcpFileToolsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpFileToolsTest);
    CPPUNIT_TEST(testOpenChangeUndoRedoSaveReopen);
    CPPUNIT_TEST(testUnreadableUndoStepIsNoted);
    CPPUNIT_TEST(testSaveAsAndExportOverwrite);
    CPPUNIT_TEST(testPathChecksLeaveTheDocument);
    CPPUNIT_TEST(testUnreadableFilesLeaveTheDocument);
    CPPUNIT_TEST(testPortfolioWithMissingMember);
    CPPUNIT_TEST(testDialogModeOfTwoSessions);
    CPPUNIT_TEST(testRefusedWritesSayWhy);
    CPPUNIT_TEST_SUITE_END();

public:
    void testOpenChangeUndoRedoSaveReopen()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const QString strPath = fx.Path("plan.kpj");
        CDocumentFileFixture::WriteProject(fx.Main(), strPath);
        CMcpEndpoint mcp(fx.Doc());

        const CMcpJson opened = mcp.Ok("velmorax_project_file_open", R"({"path":)" + McpJsonText(strPath) + "}");
        CPPUNIT_ASSERT_EQUAL(Std(strPath), Text(opened.at("path")));
        CPPUNIT_ASSERT(!opened.at("portfolio").as_bool());
        CPPUNIT_ASSERT(!opened.has_field("projects"));
        CPPUNIT_ASSERT_EQUAL(Std(fx.Main()->m_strUUID), Text(opened.at("uuid")));
        CPPUNIT_ASSERT_EQUAL(Std(strPath), Std(fx.Doc().GetPathName()));
        // A fresh document has no undo step; redo right after a change has none either.
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34422)), mcp.Refused("velmorax_history_undo", "{}", "rejected"));

        Rename(fx, QStringLiteral("Renamed"));
        CPPUNIT_ASSERT(fx.Doc().IsModified());
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34423)), mcp.Refused("velmorax_history_redo", "{}", "rejected"));
        // Unsaved changes: refused, and the document is as it was.
        CPPUNIT_ASSERT_EQUAL(
            Std(CMcpText::Load(34285)),
            mcp.Refused("velmorax_project_file_open", R"({"path":)" + McpJsonText(strPath) + "}", "rejected"));
        CPPUNIT_ASSERT_EQUAL(std::string("Renamed"), Std(fx.doc.Task(13)->m_strName));
        CPPUNIT_ASSERT(fx.Doc().IsModified());

        const std::string strCommand = Std(LoadResourceString(nKindRename));
        CPPUNIT_ASSERT(!strCommand.empty());
        const CMcpJson undone = mcp.Ok("velmorax_history_undo");
        CPPUNIT_ASSERT_EQUAL(strCommand, Text(undone.at("command")));
        CPPUNIT_ASSERT(!undone.at("moreUndo").as_bool());
        CPPUNIT_ASSERT(undone.at("moreRedo").as_bool());
        CPPUNIT_ASSERT(fx.doc.Task(13)->m_strName != QStringLiteral("Renamed"));
        const CMcpJson redone = mcp.Ok("velmorax_history_redo");
        CPPUNIT_ASSERT_EQUAL(strCommand, Text(redone.at("command")));
        CPPUNIT_ASSERT(redone.at("moreUndo").as_bool());
        CPPUNIT_ASSERT(!redone.at("moreRedo").as_bool());
        CPPUNIT_ASSERT_EQUAL(std::string("Renamed"), Std(fx.doc.Task(13)->m_strName));

        const CMcpJson saved = mcp.Ok("velmorax_project_file_save");
        CPPUNIT_ASSERT_EQUAL(Std(strPath), Text(saved.at("path")));
        CPPUNIT_ASSERT(!fx.Doc().IsModified());
        const std::unique_ptr<CPack> pSaved = CDocumentFileFixture::ReadProject(strPath);
        CPPUNIT_ASSERT(pSaved && pSaved->GetTaskById(13));
        CPPUNIT_ASSERT_EQUAL(std::string("Renamed"), Std(pSaved->GetTaskById(13)->m_strName));

        // Opening again gives the saved project and an empty history.
        Rename(fx, QStringLiteral("Dropped"));
        mcp.Ok("velmorax_project_file_open", R"({"path":)" + McpJsonText(strPath) + R"(,"discardChanges":true})");
        CPPUNIT_ASSERT_EQUAL(std::string("Renamed"), Std(fx.doc.Task(13)->m_strName));
        CPPUNIT_ASSERT(!fx.Doc().IsModified());
        CPPUNIT_ASSERT(!fx.doc.History()->CanUndo() && !fx.doc.History()->CanRedo());
    }

    // An undo step that cannot be read: the lists and the project stay, the change mark too,
    // and the answer's note says why.
    void testUnreadableUndoStepIsNoted()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        CMcpEndpoint mcp(fx.Doc());
        Rename(fx, QStringLiteral("Renamed"));
        CMemFile& file = fx.Doc().m_pBase->m_pCommandHistory->m_listUndo.GetTail()->m_file;
        QByteArray bytes = file.GetData();
        bytes.truncate(bytes.size() / 2);
        file.Attach(bytes, CCommandHistory::nFileGrowBytes);
        fx.Doc().SetModifiedFlag(false);
        const CMcpJson undone = mcp.Ok("velmorax_history_undo");
        CPPUNIT_ASSERT(undone.at("moreUndo").as_bool());
        CPPUNIT_ASSERT(!undone.at("moreRedo").as_bool());
        CPPUNIT_ASSERT_EQUAL(std::string("Renamed"), Std(fx.doc.Task(13)->m_strName));
        CPPUNIT_ASSERT(!fx.Doc().IsModified());
        CPPUNIT_ASSERT_MESSAGE(undone.serialize(), undone.has_field("note"));
        const QString strNote = McpQString(undone.at("note").at(0).as_string());
        CPPUNIT_ASSERT_MESSAGE(Std(strNote), strNote.startsWith(LoadResourceString(31651).section(u'\n', 0, 0)));
    }

    void testSaveAsAndExportOverwrite()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        CMcpEndpoint mcp(fx.Doc());
        // Never saved: save needs save-as.
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34429)), mcp.Refused("velmorax_project_file_save", "{}", "rejected"));

        const QString strTarget = fx.Path("copy.kpj");
        QFile existing(strTarget);
        CPPUNIT_ASSERT(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        existing.close();
        const std::string strArguments = R"({"path":)" + McpJsonText(strTarget) + "}";
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Format(34436, strTarget)),
                             mcp.Refused("velmorax_project_file_save_as", strArguments, "rejected"));
        CPPUNIT_ASSERT(CDocumentFileFixture::FileBytes(strTarget) == QByteArray("old"));
        const CMcpJson saved =
            mcp.Ok("velmorax_project_file_save_as", R"({"path":)" + McpJsonText(strTarget) + R"(,"overwrite":true})");
        CPPUNIT_ASSERT_EQUAL(Std(strTarget), Text(saved.at("path")));
        CPPUNIT_ASSERT_EQUAL(Std(strTarget), Std(fx.Doc().GetPathName()));
        CPPUNIT_ASSERT(CDocumentFileFixture::ReadProject(strTarget) != nullptr);

        // The export leaves path and modified flag; an existing file needs "overwrite".
        Rename(fx, QStringLiteral("Changed"));
        const QString strXml = fx.Path("plan.xml");
        const CMcpJson exported = mcp.Ok("velmorax_project_file_export_xml", R"({"path":)" + McpJsonText(strXml) + "}");
        CPPUNIT_ASSERT_EQUAL(Std(strXml), Text(exported.at("path")));
        CPPUNIT_ASSERT(CDocumentFileFixture::FileBytes(strXml).contains("Changed"));
        CPPUNIT_ASSERT_EQUAL(Std(strTarget), Std(fx.Doc().GetPathName()));
        CPPUNIT_ASSERT(fx.Doc().IsModified());
        CPPUNIT_ASSERT_EQUAL(
            Std(CMcpText::Format(34436, strXml)),
            mcp.Refused("velmorax_project_file_export_xml", R"({"path":)" + McpJsonText(strXml) + "}", "rejected"));
    }

    // A write the system refuses: the tool's message, then the file and the system's reason;
    // never the internal source kind. The old file stays whole.
    void testRefusedWritesSayWhy()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        CMcpEndpoint mcp(fx.Doc());
        const QString strPlan = fx.Path("plan.kpj");
        mcp.Ok("velmorax_project_file_save_as", R"({"path":)" + McpJsonText(strPlan) + "}");
        const QByteArray bytesPlan = CDocumentFileFixture::FileBytes(strPlan);
        Rename(fx, QStringLiteral("Changed"));

        static EFileWriteStep s_failAt = EFileWriteStep::HalfWritten;
        struct SFullDisk {
            FileWriteStepHook pPrevious =
                SetFileWriteStepHook([](EFileWriteStep step) { return step == s_failAt ? ENOSPC : 0; });
            ~SFullDisk() { SetFileWriteStepHook(pPrevious); }
        };
        std::string strMessage;
        {
            SFullDisk full;
            strMessage = mcp.Refused("velmorax_project_file_save", "{}", "rejected");
        }
        CPPUNIT_ASSERT_MESSAGE(strMessage, strMessage.find(Std(CMcpText::Format(34437, strPlan, 0))) == 0);
        CPPUNIT_ASSERT_MESSAGE(strMessage, strMessage.find("No space left on the device") != std::string::npos);
        CPPUNIT_ASSERT_MESSAGE(strMessage, strMessage.find("source kind") == std::string::npos);
        CPPUNIT_ASSERT(CDocumentFileFixture::FileBytes(strPlan) == bytesPlan);
        CPPUNIT_ASSERT(fx.Doc().IsModified());

        const QString strMissing = fx.Path("gone/copy.kpj");
        strMessage =
            mcp.Refused("velmorax_project_file_save_as", R"({"path":)" + McpJsonText(strMissing) + "}", "rejected");
        CPPUNIT_ASSERT_MESSAGE(strMessage, strMessage.find(Std(strMissing)) != std::string::npos);
        CPPUNIT_ASSERT_MESSAGE(strMessage, strMessage.find("The folder does not exist") != std::string::npos);
        CPPUNIT_ASSERT_EQUAL(Std(strPlan), Std(fx.Doc().GetPathName()));

        const QString strXml = fx.Path("plan.xml");
        {
            SFullDisk full;
            strMessage =
                mcp.Refused("velmorax_project_file_export_xml", R"({"path":)" + McpJsonText(strXml) + "}", "rejected");
        }
        CPPUNIT_ASSERT_MESSAGE(strMessage, strMessage.find(Std(strXml)) != std::string::npos);
        CPPUNIT_ASSERT_MESSAGE(strMessage, strMessage.find("No space left on the device") != std::string::npos);
        CPPUNIT_ASSERT_MESSAGE(strMessage, strMessage.find("Unknown") == std::string::npos);
        CPPUNIT_ASSERT(!QFileInfo::exists(strXml));
    }

    // Every refusal comes before the document is touched: the project, its path and its
    // modified flag stay. A directory named like a project file once cleared the document.
    void testPathChecksLeaveTheDocument()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const QString strPath = fx.Path("plan.kpj");
        CDocumentFileFixture::WriteProject(fx.Main(), strPath);
        CMcpEndpoint mcp(fx.Doc());
        mcp.Ok("velmorax_project_file_open", R"({"path":)" + McpJsonText(strPath) + "}");
        const QByteArray before = fx.doc.Bytes();

        const QString strFolder = fx.Path("folder.kpj");
        CPPUNIT_ASSERT(QDir().mkpath(strFolder));
        const QString strLocked = fx.Path("locked.kpj");
        CDocumentFileFixture::WriteProject(fx.Main(), strLocked);
        QFile::setPermissions(strLocked, QFileDevice::Permissions());
        const QString strPortfolio = fx.Path("other.kpp");
        const QString strMissing = fx.Path("missing.kpj");
        // A NUL would cut the path short at the file system: the file tools refuse it like
        // the other tools that take a path.
        const QString strCut = fx.Path("cut") + QChar(u'\0') + QStringLiteral(".kpj");
        struct SCase {
            const char* pszName;
            const char* pszTool;
            QString strPath;
            QString strMessage;
        };
        const SCase cases[] = {
            {"relative path", "velmorax_project_file_open", QStringLiteral("plan.kpj"),
             CMcpText::Format(34418, QStringLiteral("plan.kpj"))},
            {"dot relative path", "velmorax_project_file_save_as", QStringLiteral("./plan.kpj"),
             CMcpText::Format(34418, QStringLiteral("./plan.kpj"))},
            {"wrong extension", "velmorax_project_file_open", fx.Path("plan.txt"),
             CMcpText::Format(34419, QStringLiteral(".kpj"), fx.Path("plan.txt"))},
            {"export to a project file", "velmorax_project_file_export_xml", strPath,
             CMcpText::Format(34419, QStringLiteral(".xml"), strPath)},
            {"portfolio to the project tool", "velmorax_project_file_open", strPortfolio,
             CMcpText::Format(34425, strPortfolio)},
            {"project to the portfolio tool", "velmorax_portfolio_file_open", strPath,
             CMcpText::Format(34424, strPath)},
            {"missing file", "velmorax_project_file_open", strMissing, CMcpText::Format(34426, strMissing)},
            {"directory", "velmorax_project_file_open", strFolder, CMcpText::Format(34790, strFolder)},
            {"NUL in the path to open", "velmorax_project_file_open", strCut, CMcpText::Format(34418, strCut)},
            {"NUL in the path to save", "velmorax_project_file_save_as", strCut, CMcpText::Format(34418, strCut)},
        };
        for (const SCase& c : cases) {
            const std::string strArguments = R"({"path":)" + McpJsonText(c.strPath) + R"(})";
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strMessage),
                                         mcp.Refused(c.pszTool, strArguments, "rejected"));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.doc.Bytes() == before);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(strPath), Std(fx.Doc().GetPathName()));
        }
        // Upper-case extensions pass the check.
        const QString strUpper = fx.Path("PLAN.KPJ");
        CPPUNIT_ASSERT(QFile::copy(strPath, strUpper));
        mcp.Ok("velmorax_project_file_open", R"({"path":)" + McpJsonText(strUpper) + "}");
        // Without read permission (the superuser reads every file, so only as another user).
        if (geteuid() != 0) {
            CPPUNIT_ASSERT_EQUAL(
                Std(CMcpText::Format(34791, strLocked)),
                mcp.Refused("velmorax_project_file_open", R"({"path":)" + McpJsonText(strLocked) + "}", "rejected"));
            CPPUNIT_ASSERT_EQUAL(Std(strUpper), Std(fx.Doc().GetPathName()));
        }
    }

    // Files the project reader refuses: no box waits for a user (the window side is never
    // asked), the call answers with the reader's message, and the open project stays.
    void testUnreadableFilesLeaveTheDocument()
    {
        CDocumentFileFixture fx;
        fx.BuildProject();
        const QString strPath = fx.Path("plan.kpj");
        CDocumentFileFixture::WriteProject(fx.Main(), strPath);
        CMcpEndpoint mcp(fx.Doc());
        mcp.Ok("velmorax_project_file_open", R"({"path":)" + McpJsonText(strPath) + "}");
        const QByteArray before = fx.doc.Bytes();
        const QByteArray project = CDocumentFileFixture::FileBytes(strPath);
        // The schema number follows the signature (a counted UTF-16 text of 12 characters).
        const auto withSchema = [&project](quint32 nSchema) {
            QByteArray bytes = project;
            for (int n = 0; n < 4; ++n)
                bytes[28 + n] = char((nSchema >> (8 * n)) & 0xFF);
            return bytes;
        };
        const QString strNoProject = LoadResourceString(25675);
        const struct {
            const char* pszName;
            QByteArray bytes;
            qint64 nSize; // grown to this size without writing (a sparse file)
            QString strReason;
        } cases[] = {
            {"no bytes", QByteArray(), 0, QString()},
            {"16 zero bytes", QByteArray(16, '\0'), 0, strNoProject},
            {"sparse", QByteArray(), 1 << 20, strNoProject},
            {"schema too new", withSchema(200), 0, LoadResourceString(25680)},
            {"schema too old", withSchema(3), 0, LoadResourceString(25685)},
            {"cut in half", project.left(project.size() / 2), 0, QString()},
            {"text", QByteArray("A text file, no project.\n").repeated(20), 0, strNoProject},
        };
        CRecordingMessageBoxPresenter presenter;
        for (const auto& c : cases) {
            const QString strBroken = fx.Path("broken.kpj");
            QFile file(strBroken);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes);
            if (c.nSize)
                CPPUNIT_ASSERT(file.resize(c.nSize));
            file.close();
            const std::string strMessage = mcp.Refused(
                "velmorax_project_file_open", R"({"path":)" + McpJsonText(strBroken) + R"(,"discardChanges":true})",
                "rejected");
            CPPUNIT_ASSERT_MESSAGE(c.pszName + (": " + strMessage),
                                   QString::fromStdString(strMessage).startsWith(CMcpText::Format(34427, strBroken)));
            CPPUNIT_ASSERT_MESSAGE(c.pszName + (": " + strMessage),
                                   QString::fromStdString(strMessage).contains(c.strReason));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, presenter.m_requests.isEmpty());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.doc.Bytes() == before);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(strPath), Std(fx.Doc().GetPathName()));
        }
        // The last refusal left nothing behind: the next call opens a good file.
        mcp.Ok("velmorax_project_file_open", R"({"path":)" + McpJsonText(strPath) + "}");
    }

    void testPortfolioWithMissingMember()
    {
        CDocumentFileFixture fx;
        QDir().mkpath(fx.Path("a"));
        const QString strFirst = fx.Path("a/first.kpj");
        const QString strPortfolio = fx.Path("portfolio.kpp");
        fx.BuildProject();
        fx.Main()->SetId(0);
        fx.Main()->m_strName = QStringLiteral("First");
        CDocumentFileFixture::WriteProject(fx.Main(), strFirst);
        // The fixture's portfolio names a/first.kpj and b/second.kpj; the second is missing.
        CPPUNIT_ASSERT(QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/document/portfolio.kpp"),
                                   strPortfolio));
        g_reference.m_strFileName = fx.Path("Kalmoro.xml");
        fx.Doc().SetModifiedFlag(false);
        CMcpEndpoint mcp(fx.Doc());

        const CMcpJson opened = mcp.Ok("velmorax_portfolio_file_open", R"({"path":)" + McpJsonText(strPortfolio) + "}");
        CPPUNIT_ASSERT(opened.at("portfolio").as_bool());
        CPPUNIT_ASSERT_EQUAL(size_t(1), opened.at("projects").size());
        const CMcpJson& project = opened.at("projects").at(0);
        CPPUNIT_ASSERT_EQUAL(std::string("First"), Text(project.at("name")));
        CPPUNIT_ASSERT_EQUAL(Std(QFileInfo(strFirst).absoluteFilePath()),
                             Std(QFileInfo(McpQString(Text(project.at("path")))).absoluteFilePath()));
        CPPUNIT_ASSERT(!project.at("readOnly").as_bool());
        CPPUNIT_ASSERT_EQUAL(size_t(1), opened.at("skipped").size());
        CPPUNIT_ASSERT(McpQString(Text(opened.at("skipped").at(0))).endsWith(QStringLiteral("second.kpj")));
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34422)), mcp.Refused("velmorax_history_undo", "{}", "rejected"));

        // A portfolio is saved member by member only.
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34430)), mcp.Refused("velmorax_project_file_save", "{}", "rejected"));
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34435)),
                             mcp.Refused("velmorax_project_file_save_as",
                                         R"({"path":)" + McpJsonText(fx.Path("x.kpj")) + "}", "rejected"));
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34625)),
                             mcp.Refused("velmorax_project_file_export_xml",
                                         R"({"path":)" + McpJsonText(fx.Path("x.xml")) + "}", "rejected"));
        const CMcpJson saved = mcp.Ok("velmorax_portfolio_project_files_save");
        CPPUNIT_ASSERT(saved.at("portfolio").as_bool());
        CPPUNIT_ASSERT_EQUAL(size_t(1), saved.at("saved").size());
        CPPUNIT_ASSERT_EQUAL(Text(project.at("path")), Text(saved.at("saved").at(0)));
    }

    void testDialogModeOfTwoSessions()
    {
        CDocumentFixture fx;
        CMcpEndpoint mcp(fx.doc);
        struct SCase {
            const char* pszName;
            const char* pszArguments;
            const char* pszAnswer;
        };
        const SCase cases[] = {
            {"visible alone", R"({"visible":true})",
             R"({"autoAnswer":"escape","autoCloseSeconds":10,"scope":"next","visible":true})"},
            {"defaults spelled out", R"({"visible":true,"scope":"next","autoAnswer":"escape","autoCloseSeconds":4})",
             R"({"autoAnswer":"escape","autoCloseSeconds":4,"scope":"next","visible":true})"},
            {"session and enter", R"({"visible":true,"autoCloseSeconds":2,"scope":"session","autoAnswer":"enter"})",
             R"({"autoAnswer":"enter","autoCloseSeconds":2,"scope":"session","visible":true})"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, J(c.pszAnswer).serialize(),
                                         mcp.Ok("velmorax_session_dialogs_set", c.pszArguments).serialize());
        // A second session switching off sees the default and leaves the first one's mode.
        CMcpTestClient other(CMcpServer::GetPort());
        const std::string strOther = CMcpEndpoint::OpenSession(other);
        const CMcpJson answer =
            CMcpEndpoint::CallOn(other, strOther, "velmorax_session_dialogs_set", R"({"visible":false})");
        CPPUNIT_ASSERT_EQUAL(J(R"({"visible":false})").serialize(), answer.at("structuredContent").serialize());
        CPPUNIT_ASSERT(CMcpTools::DialogModeGet().bVisible);
        CPPUNIT_ASSERT_EQUAL(Std(McpQString(mcp.m_strSession)), Std(CMcpTools::DialogModeGet().strSessionId));
        // The same session switching off ends its mode.
        CPPUNIT_ASSERT_EQUAL(J(R"({"visible":false})").serialize(),
                             mcp.Ok("velmorax_session_dialogs_set", R"({"visible":false})").serialize());
        CPPUNIT_ASSERT(!CMcpTools::DialogModeGet().bVisible);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpFileToolsTest, "McpLayer");
