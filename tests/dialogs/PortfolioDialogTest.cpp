#include "dialogs/PortfolioDialog.h"

#include "BaseCalss/document/PortfolioFile.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceModule.h"
#include "foundation/UnattendedMode.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/document/DocumentFileFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <random>

// The portfolio dialog of a file pool: the entries of its file, adding and removing
// projects and folders through its buttons, OK writing the file as the portfolio writer
// does (asking for a name when none is set), Cancel and a server pool writing nothing.
namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

QByteArray ReadBytes(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

void WriteBytes(const QString& strPath, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Project files below a temporary folder, which also holds the pool file, so that the
// portfolio's relative lines are taken below it:
//   a/first.kpj, a/sub/deep.kpj, a/.hidden.kpj (hidden), a/notes.txt, b/second.kpj, c/third.kpj
class CPortfolioFiles
{
public:
    CPortfolioFiles()
        : m_strSavedPool(g_reference.m_strFileName), m_nSavedClient(g_reference.m_nClientId),
          m_bSavedTestMode(g_bTestModeDialogs)
    {
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        for (const char* pszFile :
             {"a/first.kpj", "a/sub/deep.kpj", "a/.hidden.kpj", "a/notes.txt", "b/second.kpj", "c/third.kpj"})
            WriteBytes(Path(pszFile), "project");
        g_reference.m_strFileName = Path("Kalmoro.xml");
        g_reference.m_nClientId = -1;
        g_bTestModeDialogs = false;
    }
    ~CPortfolioFiles()
    {
        g_reference.m_strFileName = m_strSavedPool;
        g_reference.m_nClientId = m_nSavedClient;
        g_bTestModeDialogs = m_bSavedTestMode;
    }
    QString Path(const char* pszRelative) const { return dir.filePath(QString::fromUtf8(pszRelative)); }

    QTemporaryDir dir;
    CRecordingFileDialogs dialogs;
    CRecordingMessageBoxPresenter boxes;

private:
    QString m_strSavedPool;
    int m_nSavedClient;
    bool m_bSavedTestMode;
};

// The dialog built and shown without its modal loop.
std::unique_ptr<CPortfolioDialog> Open(const QString& strFileName)
{
    auto pDialog = std::make_unique<CPortfolioDialog>();
    pDialog->m_strFileName = strFileName;
    CPPUNIT_ASSERT(pDialog->Create());
    CPPUNIT_ASSERT(pDialog->GetEntries());
    pDialog->show();
    return pDialog;
}

void Click(const CPortfolioDialog& dialog, int nId)
{
    QWidget* pButton = dialog.GetDlgItem(nId);
    CPPUNIT_ASSERT(pButton);
    QTest::mouseClick(pButton, Qt::LeftButton);
}

// Clicks the add button and answers the file or folder dialog it opens with the path.
void AddThroughDialog(const CPortfolioDialog& dialog, int nButton, const QString& strPath)
{
    bool bAnswered = false;
    QTimer::singleShot(0, [&bAnswered, strPath] {
        auto* pFileDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!pFileDialog)
            return;
        pFileDialog->selectFile(strPath);
        static_cast<QDialog*>(pFileDialog)->accept(); // QFileDialog's own check of the answer
        bAnswered = true;
    });
    Click(dialog, nButton);
    CPPUNIT_ASSERT_MESSAGE(S(strPath), bAnswered);
}

// The list as "kind:text" per top-level item, children in brackets.
QString DescribeEntries(const CPortfolioDialog& dialog, const QString& strBase)
{
    QStringList listItems;
    const QTreeWidget* pEntries = dialog.GetEntries();
    for (int i = 0; i < pEntries->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* pItem = pEntries->topLevelItem(i);
        QString strItem = QStringLiteral("%1:%2")
                              .arg(pItem->data(0, Qt::UserRole).toInt())
                              .arg(QDir(strBase).relativeFilePath(pItem->text(0)));
        QStringList listChildren;
        for (int j = 0; j < pItem->childCount(); ++j)
            listChildren << pItem->child(j)->text(0);
        if (!listChildren.isEmpty())
            strItem += u'[' + listChildren.join(u',') + u']';
        listItems << strItem;
    }
    return listItems.join(u' ');
}

QString Relative(const QStringList& listPaths, const QString& strBase)
{
    QStringList listRelative;
    for (const QString& strPath : listPaths)
        listRelative << QDir(strBase).relativeFilePath(strPath);
    return listRelative.join(u'|');
}

const QByteArray fixtureKpp = "a\r\nb/second.kpj\r\nmissing/none.kpj\r\n../outside.kpj\r\n";
} // namespace

class CPortfolioDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPortfolioDialogTest);
    CPPUNIT_TEST(testOpensWithTheFileEntries);
    CPPUNIT_TEST(testUnreadableFileGivesAnEmptyList);
    CPPUNIT_TEST(testOkWritesAsTheWriterDoes);
    CPPUNIT_TEST(testAddAndRemoveThroughTheButtons);
    CPPUNIT_TEST(testCancelWritesNothing);
    CPPUNIT_TEST(testNewFileAsksForAName);
    CPPUNIT_TEST(testServerPoolNeverWrites);
    CPPUNIT_TEST(testUnattendedOkWritesAndLists);
    CPPUNIT_TEST(testGeneratedListsAgainstAPlainModel);
    CPPUNIT_TEST_SUITE_END();

public:
    // Folder lines show their projects below them (the hidden one and other extensions
    // left out); relative lines are taken below the pool's folder; lines naming nothing
    // are listed as missing.
    void testOpensWithTheFileEntries()
    {
        CPortfolioFiles files;
        const QString strKpp = files.Path("portfolio.kpp");
        WriteBytes(strKpp, fixtureKpp);
        auto pDialog = Open(strKpp);
        CPPUNIT_ASSERT_EQUAL(std::string("0:a[first.kpj,sub/deep.kpj] 1:b/second.kpj 2:missing/none.kpj "
                                         "2:../outside.kpj"),
                             S(DescribeEntries(*pDialog, files.dir.path())));
        CPPUNIT_ASSERT_EQUAL(S(files.Path("a")), S(pDialog->GetFolders().join(u'|')));
        CPPUNIT_ASSERT_EQUAL(std::string("b/second.kpj|missing/none.kpj|../outside.kpj"),
                             S(Relative(pDialog->GetFiles(), files.dir.path())));
        CPPUNIT_ASSERT(!pDialog->GetDlgItem(CPortfolioDialog::IDC_REMOVE)->isEnabled());
        // A folder's projects cannot be chosen on their own.
        QTreeWidgetItem* pChild = pDialog->GetEntries()->topLevelItem(0)->child(0);
        CPPUNIT_ASSERT(!(pChild->flags() & Qt::ItemIsSelectable));
        pDialog->GetEntries()->topLevelItem(1)->setSelected(true);
        CPPUNIT_ASSERT(pDialog->GetDlgItem(CPortfolioDialog::IDC_REMOVE)->isEnabled());
    }

    // A missing file, a folder and a bare name ("CGUITestCase") give an empty list; Cancel
    // ends the dialog with IDCANCEL.
    void testUnreadableFileGivesAnEmptyList()
    {
        CPortfolioFiles files;
        for (const QString& strName :
             {files.Path("none.kpp"), files.Path("a"), QStringLiteral("CGUITestCase"), QString()}) {
            auto pDialog = Open(strName);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(S(strName), 0, pDialog->GetEntries()->topLevelItemCount());
            Click(*pDialog, IDCANCEL);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(S(strName), IDCANCEL, pDialog->GetEndResult());
            CPPUNIT_ASSERT(pDialog->GetProjects().isEmpty());
        }
        CPPUNIT_ASSERT(!QFileInfo::exists(files.Path("none.kpp")));
        CPPUNIT_ASSERT(files.dialogs.m_listSaveAsked.isEmpty());
    }

    // OK without changes writes the file again byte for byte; the projects are the
    // folder's (breadth-first) and then the listed files that exist.
    void testOkWritesAsTheWriterDoes()
    {
        CPortfolioFiles files;
        const QString strKpp = files.Path("portfolio.kpp");
        WriteBytes(strKpp, fixtureKpp);
        auto pDialog = Open(strKpp);
        Click(*pDialog, IDOK);
        CPPUNIT_ASSERT_EQUAL(IDOK, pDialog->GetEndResult());
        CPPUNIT_ASSERT_EQUAL(fixtureKpp.toStdString(), ReadBytes(strKpp).toStdString());
        CPPUNIT_ASSERT_EQUAL(S(strKpp), S(pDialog->m_strFileName));
        CPPUNIT_ASSERT_EQUAL(std::string("a/first.kpj|a/sub/deep.kpj|b/second.kpj"),
                             S(Relative(pDialog->GetProjects(), files.dir.path())));
        CPPUNIT_ASSERT(files.dialogs.m_listSaveAsked.isEmpty());
        // The same bytes as the writer gives for the dialog's lists.
        const QString strOther = files.Path("other.kpp");
        CPPUNIT_ASSERT(CPortfolioFile::SaveFileName(strOther, &pDialog->GetFiles(), &pDialog->GetFolders()));
        CPPUNIT_ASSERT_EQUAL(ReadBytes(strOther).toStdString(), ReadBytes(strKpp).toStdString());
    }

    void testAddAndRemoveThroughTheButtons()
    {
        CPortfolioFiles files;
        const QString strKpp = files.Path("made.kpp");
        auto pDialog = Open(strKpp);
        AddThroughDialog(*pDialog, CPortfolioDialog::IDC_ADD_PROJECT, files.Path("c/third.kpj"));
        AddThroughDialog(*pDialog, CPortfolioDialog::IDC_ADD_FOLDER, files.Path("b"));
        AddThroughDialog(*pDialog, CPortfolioDialog::IDC_ADD_PROJECT, files.Path("a/first.kpj"));
        // Once only.
        AddThroughDialog(*pDialog, CPortfolioDialog::IDC_ADD_PROJECT, files.Path("a/first.kpj"));
        CPPUNIT_ASSERT_EQUAL(std::string("0:b[second.kpj] 1:c/third.kpj 1:a/first.kpj"),
                             S(DescribeEntries(*pDialog, files.dir.path())));
        // The Remove button takes the selected entry, the Delete key the next one.
        QTreeWidget* pEntries = pDialog->GetEntries();
        pEntries->setCurrentItem(pEntries->topLevelItem(1));
        Click(*pDialog, CPortfolioDialog::IDC_REMOVE);
        CPPUNIT_ASSERT_EQUAL(std::string("0:b[second.kpj] 1:a/first.kpj"),
                             S(DescribeEntries(*pDialog, files.dir.path())));
        pEntries->setFocus();
        pEntries->setCurrentItem(pEntries->topLevelItem(0));
        QTest::keyClick(pEntries, Qt::Key_Delete);
        CPPUNIT_ASSERT_EQUAL(std::string("1:a/first.kpj"), S(DescribeEntries(*pDialog, files.dir.path())));
        AddThroughDialog(*pDialog, CPortfolioDialog::IDC_ADD_FOLDER, files.Path("b"));
        Click(*pDialog, IDOK);
        CPPUNIT_ASSERT_EQUAL(IDOK, pDialog->GetEndResult());
        CPPUNIT_ASSERT_EQUAL(std::string("b\r\na/first.kpj\r\n"), ReadBytes(strKpp).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("b/second.kpj|a/first.kpj"),
                             S(Relative(pDialog->GetProjects(), files.dir.path())));
    }

    void testCancelWritesNothing()
    {
        CPortfolioFiles files;
        const QString strKpp = files.Path("portfolio.kpp");
        WriteBytes(strKpp, fixtureKpp);
        const QString strNew = files.Path("new.kpp");
        for (const QString& strName : {strKpp, strNew}) {
            auto pDialog = Open(strName);
            CPPUNIT_ASSERT(pDialog->AddFolder(files.Path("c")));
            QTest::keyClick(pDialog.get(), Qt::Key_Escape);
            CPPUNIT_ASSERT_EQUAL(IDCANCEL, pDialog->GetEndResult());
        }
        CPPUNIT_ASSERT_EQUAL(fixtureKpp.toStdString(), ReadBytes(strKpp).toStdString());
        CPPUNIT_ASSERT(!QFileInfo::exists(strNew));
    }

    // Without a file name OK asks for one (portfolio kind 11); cancelling that keeps the
    // dialog open, and a file that cannot be written is reported and keeps it open too.
    void testNewFileAsksForAName()
    {
        CPortfolioFiles files;
        auto pDialog = Open(QString());
        CPPUNIT_ASSERT(pDialog->AddProject(files.Path("b/second.kpj")));
        Click(*pDialog, IDOK);
        CPPUNIT_ASSERT(!pDialog->IsEnded());
        CPPUNIT_ASSERT_EQUAL(std::string("11 "), S(files.dialogs.m_listSaveAsked.join(u'|')));

        files.dialogs.m_strSavePath = files.Path("a/notes.txt/p.kpp");
        Click(*pDialog, IDOK);
        CPPUNIT_ASSERT(!pDialog->IsEnded());
        CPPUNIT_ASSERT_EQUAL(1, int(files.boxes.m_requests.size()));
        CPPUNIT_ASSERT_EQUAL(CPortfolioDialog::nIdsNotWritten, files.boxes.m_requests[0].nMessageId);
        CPPUNIT_ASSERT(files.boxes.m_requests[0].strText.contains(files.dialogs.m_strSavePath));
        CPPUNIT_ASSERT(pDialog->m_strFileName.isEmpty());

        files.dialogs.m_strSavePath = files.Path("p.kpp");
        Click(*pDialog, IDOK);
        CPPUNIT_ASSERT_EQUAL(IDOK, pDialog->GetEndResult());
        CPPUNIT_ASSERT_EQUAL(S(files.Path("p.kpp")), S(pDialog->m_strFileName));
        CPPUNIT_ASSERT_EQUAL(std::string("b/second.kpj\r\n"), ReadBytes(files.Path("p.kpp")).toStdString());
    }

    // A pool of the integration server: no file is written and no name asked, the projects
    // are readable all the same.
    void testServerPoolNeverWrites()
    {
        CPortfolioFiles files;
        const QString strKpp = files.Path("portfolio.kpp");
        const QByteArray absolute = files.Path("b/second.kpj").toUtf8() + "\r\n";
        WriteBytes(strKpp, absolute);
        g_reference.m_nClientId = 4;
        for (const QString& strName : {strKpp, QString()}) {
            auto pDialog = Open(strName);
            CPPUNIT_ASSERT(pDialog->AddFolder(files.Path("c")));
            Click(*pDialog, IDOK);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(S(strName), IDOK, pDialog->GetEndResult());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(S(strName), S(strName), S(pDialog->m_strFileName));
            CPPUNIT_ASSERT_EQUAL(std::string("c/third.kpj") + (strName.isEmpty() ? "" : "|b/second.kpj"),
                                 S(Relative(pDialog->GetProjects(), files.dir.path())));
        }
        CPPUNIT_ASSERT_EQUAL(absolute.toStdString(), ReadBytes(strKpp).toStdString());
        CPPUNIT_ASSERT(files.dialogs.m_listSaveAsked.isEmpty());
    }

    // The self-test mode's timer ends the dialog the way OK does; with the countdown spent,
    // with Cancel.
    void testUnattendedOkWritesAndLists()
    {
        CPortfolioFiles files;
        const QString strKpp = files.Path("portfolio.kpp");
        WriteBytes(strKpp, "c\r\n");
        const int nSavedDelay = g_nTestModeDialogDelayMs;
        const int nSavedOk = g_nTestModeDialogOk;
        g_bTestModeDialogs = true;
        g_nTestModeDialogDelayMs = 0;
        g_nTestModeDialogOk = 1;
        QStringList listResults;
        for (int nRun = 0; nRun < 2; ++nRun) {
            CPortfolioDialog dialog;
            dialog.m_strFileName = strKpp;
            const qint64 nResult = dialog.DoModal();
            listResults << QString::number(nResult) + u' ' + Relative(dialog.GetProjects(), files.dir.path());
        }
        g_nTestModeDialogDelayMs = nSavedDelay;
        g_nTestModeDialogOk = nSavedOk;
        CPPUNIT_ASSERT_EQUAL(std::string("1 c/third.kpj|2 "), S(listResults.join(u'|')));
        CPPUNIT_ASSERT_EQUAL(std::string("c\r\n"), ReadBytes(strKpp).toStdString());
    }

    // Random entries added and removed through the dialog: the file equals the lines of a
    // plain model (folders, then files, relative to the pool's folder), the projects its
    // expansion, and a second dialog on the file reads the model back.
    void testGeneratedListsAgainstAPlainModel()
    {
        CPortfolioFiles files;
        // Folder name -> its projects, as written above.
        const std::vector<std::pair<QString, QStringList>> folders = {
            {QStringLiteral("a"), {QStringLiteral("a/first.kpj"), QStringLiteral("a/sub/deep.kpj")}},
            {QStringLiteral("a/sub"), {QStringLiteral("a/sub/deep.kpj")}},
            {QStringLiteral("b"), {QStringLiteral("b/second.kpj")}},
            {QStringLiteral("c"), {QStringLiteral("c/third.kpj")}}};
        const QStringList listFileNames = {QStringLiteral("a/first.kpj"), QStringLiteral("b/second.kpj"),
                                           QStringLiteral("c/third.kpj"), QStringLiteral("a/sub/deep.kpj"),
                                           QStringLiteral("a/notes.txt")};
        std::mt19937 random(54);
        const QString strKpp = files.Path("run.kpp");
        for (int nRun = 0; nRun < 40; ++nRun) {
            const std::string strRun = std::to_string(nRun);
            QFile::remove(strKpp);
            auto pDialog = Open(strKpp);
            QStringList modelFolders;
            QStringList modelFiles;
            const int nSteps = int(random() % 9);
            for (int nStep = 0; nStep < nSteps; ++nStep) {
                const unsigned nAction = random() % 3;
                if (nAction == 0) {
                    const QString& strFolder = folders[random() % folders.size()].first;
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strRun, !modelFolders.contains(strFolder),
                                                 pDialog->AddFolder(files.Path(strFolder.toUtf8().constData())));
                    if (!modelFolders.contains(strFolder))
                        modelFolders << strFolder;
                } else if (nAction == 1) {
                    const QString& strFile = listFileNames[int(random() % listFileNames.size())];
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strRun, !modelFiles.contains(strFile),
                                                 pDialog->AddProject(files.Path(strFile.toUtf8().constData())));
                    if (!modelFiles.contains(strFile))
                        modelFiles << strFile;
                } else if (pDialog->GetEntries()->topLevelItemCount() > 0) {
                    // The list shows the folders, then the files.
                    const int nRow = int(random() % unsigned(pDialog->GetEntries()->topLevelItemCount()));
                    pDialog->GetEntries()->setCurrentItem(pDialog->GetEntries()->topLevelItem(nRow));
                    Click(*pDialog, CPortfolioDialog::IDC_REMOVE);
                    if (nRow < modelFolders.size())
                        modelFolders.removeAt(nRow);
                    else
                        modelFiles.removeAt(nRow - modelFolders.size());
                }
            }
            Click(*pDialog, IDOK);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRun, IDOK, pDialog->GetEndResult());
            QByteArray expected;
            for (const QString& strLine : modelFolders + modelFiles)
                expected += strLine.toUtf8() + "\r\n";
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRun, expected.toStdString(), ReadBytes(strKpp).toStdString());
            QStringList expectedProjects;
            for (const QString& strFolder : modelFolders) {
                for (const auto& folder : folders) {
                    if (folder.first != strFolder)
                        continue;
                    for (const QString& strProject : folder.second) {
                        if (!expectedProjects.contains(strProject))
                            expectedProjects << strProject;
                    }
                }
            }
            for (const QString& strFile : modelFiles) {
                if (!expectedProjects.contains(strFile))
                    expectedProjects << strFile;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRun, S(expectedProjects.join(u'|')),
                                         S(Relative(pDialog->GetProjects(), files.dir.path())));

            // Read back: files that a listed folder brings stand below it, not on their own.
            auto pReader = Open(strKpp);
            QStringList expectedFiles;
            for (const QString& strFile : modelFiles) {
                bool bBelow = false;
                for (const QString& strFolder : modelFolders)
                    bBelow =
                        bBelow || (strFile.endsWith(QStringLiteral(".kpj")) && strFile.startsWith(strFolder + u'/'));
                if (!bBelow)
                    expectedFiles << strFile;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRun, S(modelFolders.join(u'|')),
                                         S(Relative(pReader->GetFolders(), files.dir.path())));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRun, S(expectedFiles.join(u'|')),
                                         S(Relative(pReader->GetFiles(), files.dir.path())));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPortfolioDialogTest, "ShellDialogs");
