// A changed plan written to another file from the window: the Microsoft Project XML and
// project XML exports, the Excel export of the table, the PDF print and the template save
// write their file and leave the project changed. The title keeps its "*", and closing the
// window asks whether to save it.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "Main/KalmoroView.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "dialogs/BackStagePagePrint.h"
#include "foundation/MessageBox.h"
#include "platform/ui/DialogItem.h"
#include "tests/NewUserPlan.h"
#include "tests/PoolCacheFixture.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/AppFixture.h"
#include "views/BaseWnd.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <functional>

namespace
{
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Ctrl+S where the view has the keys.
void PressSave(CAppFixture& app)
{
    QApplication::setActiveWindow(app.fx.Frame());
    app.fx.View()->GetViewWindow()->setFocus(Qt::MouseFocusReason);
    Settle();
    QWidget* pFocus = QApplication::focusWidget();
    CPPUNIT_ASSERT_MESSAGE("a widget has the keys", pFocus != nullptr);
    QTest::keyClick(pFocus, Qt::Key_S, Qt::ControlModifier);
    Settle();
}

// The new user's twelve-task plan in the shown, active frame, saved as plan12.kpj.
void ShowSavedPlan(CAppFixture& app)
{
    CKalmoroDoc* pDoc = app.Doc();
    CPack* pMain = pDoc->m_pBase->m_pMainPack;
    pMain->m_timeStart = July2024(1) + 8 * 3600;
    pMain->m_timeStatus = pMain->m_timeStart;
    newuserplan::Fill(pMain, 8 * 3600);
    pDoc->BuildLeftTime(pMain);
    app.fx.RetakePanel();
    CMainFrame* pFrame = app.fx.Frame();
    pFrame->resize(1400, 900);
    pFrame->show();
    QApplication::setActiveWindow(pFrame);
    CPPUNIT_ASSERT(QTest::qWaitForWindowActive(pFrame, 30000));
    Settle();
    CUnattendedAnswers::PushPath(app.dir.filePath(QStringLiteral("plan12")));
    PressSave(app);
    CPPUNIT_ASSERT(QFileInfo::exists(app.dir.filePath(QStringLiteral("plan12.kpj"))));
    CPPUNIT_ASSERT(!pDoc->IsModified());
}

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
    CRibbonBackstageView* pBackstage = app.fx.Frame()->GetRibbonBar()->GetBackstageView();
    CBackStagePagePrint* pPrint = nullptr;
    for (int i = 0; i < pBackstage->GetItemCount() && !pPrint; ++i)
        if ((pPrint = dynamic_cast<CBackStagePagePrint*>(pBackstage->GetPageWidget(i))))
            pBackstage->Open(i);
    CPPUNIT_ASSERT(pPrint);
    Settle();
    CPPUNIT_ASSERT(pPrint->SelectPrinter(QString()));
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
            ShowSavedPlan(app);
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
