// A changed plan written to another file from the window: the Microsoft Project XML and
// project XML exports, the Excel export of the table, the PDF print and the template save
// write their file and leave the project changed. The title keeps its "*", and closing the
// window asks whether to save it.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "foundation/MessageBox.h"
#include "platform/ui/DialogItem.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/PdfPrintPage.h"
#include "tests/main/SavedNewUserPlan.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QFileInfo>
#include <QTest>

#include <functional>

namespace
{
using savedplan::PressSave;
using savedplan::Settle;

// A value changed as the properties panel's OK changes it: one command.
void ChangeTaskName(CKalmoroDoc* pDoc)
{
    CTask* pTask = pDoc->m_pBase->m_pMainPack->m_packs.GetHead()->m_tasks.GetHead();
    CPPUNIT_ASSERT(pDoc->BeginCommand(CKalmoroView::nCommandKindTaskOk));
    pTask->m_strName += QStringLiteral(" (revised)");
    CPPUNIT_ASSERT(pDoc->EndCommand(CKalmoroView::nCommandKindTaskOk, false));
}

void PrintToPdf(CAppFixture& app, const QString& strPdf)
{
    CBackStagePagePrint* pPrint = OpenPdfPrintPage(app.fx.Frame());
    pPrint->SetOutputFile(strPdf);
    QTest::mouseClick(GetDlgItem(pPrint, CRibbonBackstagePagePrint::IDC_PRINT), Qt::LeftButton);
    Settle();
}
} // namespace

class CExportChangeMarkTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CExportChangeMarkTest);
    CPPUNIT_TEST(testExportsKeepTheChangeMark);
    CPPUNIT_TEST_SUITE_END();

public:
    void testExportsKeepTheChangeMark()
    {
        struct SCase {
            const char* pszName;
            const char* pszFile; // written into the fixture's folder, or its templates folder
            std::function<void(CAppFixture&, const QString&)> run;
        };
        const auto fileCommand = [](unsigned nId) {
            return [nId](CAppFixture& app, const QString& strFile) {
                CUnattendedAnswers::PushPath(QFileInfo(strFile).path() + u'/' + QFileInfo(strFile).completeBaseName());
                CPPUNIT_ASSERT(app.Run(nId));
            };
        };
        const SCase cases[] = {
            {"Export > Microsoft Project XML", "plan12-msp.xml", fileCommand(11292)},
            {"Export > Project XML", "plan12-project.xml", fileCommand(11293)},
            {"Excel export of the table", "plan12.xls",
             [](CAppFixture& app, const QString& strFile) {
                 app.fx.View()->ChangeControl(6);
                 Settle();
                 CUnattendedAnswers::PushPath(strFile);
                 CPPUNIT_ASSERT(app.Run(CKalmoroView::nIdTableExportExcel));
             }},
            {"Print to PDF", "plan12.pdf", PrintToPdf},
            {"Save as template", "templates/plan12.kpj", fileCommand(11281)},
        };
        for (const SCase& c : cases) {
            CAppFixture app;
            savedplan::ShowSavedPlan(app, 2);
            CKalmoroDoc* pDoc = app.Doc();
            const QString strSaved = pDoc->GetPathName();
            ChangeTaskName(pDoc);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pDoc->IsModified());
            const QString strFile = app.dir.filePath(QString::fromLatin1(c.pszFile));
            c.run(app, strFile);
            Settle();
            CPPUNIT_ASSERT_MESSAGE(std::string(c.pszName) + ": the file is written", QFileInfo::exists(strFile));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, strSaved.toStdString(), pDoc->GetPathName().toStdString());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pDoc->IsModified());
            CMainFrame* pFrame = app.fx.Frame();
            CPPUNIT_ASSERT_MESSAGE(pFrame->windowTitle().toStdString(), pFrame->windowTitle().startsWith(u"*plan12"));
            // The close asks; Cancel keeps the window and the change.
            {
                CRecordingMessageBoxPresenter boxes(IDCANCEL);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !pFrame->close());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), boxes.m_requests.size());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, int(CMainFrame::nIdsAskToSave),
                                             int(boxes.m_requests.front().nMessageId));
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pDoc->IsModified());
            // Saving the project's own file clears the mark.
            PressSave(app);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !pDoc->IsModified());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !pFrame->windowTitle().startsWith(u'*'));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CExportChangeMarkTest, "MainFrame");
