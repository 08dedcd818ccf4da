#include "dialogs/QPTDialog.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceModule.h"
#include "foundation/UnattendedMode.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <memory>

// The template dialog: what it shows of the template's main pack (and of an insertion),
// and how OK, Cancel, the keys and the unattended mode answer it.
namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

// 2007-01-02 08:00 and 2007-03-30 17:00 (UTC, the model's time).
constexpr qint64 tStart = 1167724800;
constexpr qint64 tFinish = 1175274000;
// 2007-02-05 07:30
constexpr qint64 tInsert = 1170660600;

// "Office move" with two tasks of its own and one in a subpack.
class CTemplatePack
{
public:
    CTemplatePack()
    {
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        pack.m_strName = QStringLiteral("Office move");
        pack.m_timeStart = tStart;
        pack.m_timeFinish = tFinish;
        for (int n = 0; n < 2; ++n)
            AddTask(&pack);
        auto* pSub = new CPack;
        pSub->m_pParent = &pack;
        pack.m_packs.AddTail(pSub);
        AddTask(pSub);
    }
    static void AddTask(CPack* pParent)
    {
        auto* pTask = new CTask;
        pTask->m_pParent = pParent;
        pParent->m_tasks.AddTail(pTask);
    }
    CPack pack;
};

QString Text(const CQPTDialog& dialog, int nId)
{
    auto* pLabel = qobject_cast<QLabel*>(dialog.GetDlgItem(nId));
    CPPUNIT_ASSERT(pLabel);
    return pLabel->text();
}

std::unique_ptr<CQPTDialog> Open(std::unique_ptr<CQPTDialog> pDialog)
{
    CPPUNIT_ASSERT(pDialog->Create());
    pDialog->show();
    return pDialog;
}
} // namespace

class CQPTDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CQPTDialogTest);
    CPPUNIT_TEST(testShowsThePack);
    CPPUNIT_TEST(testButtonsAndKeysAnswer);
    CPPUNIT_TEST(testUnattendedModeAnswers);
    CPPUNIT_TEST_SUITE_END();

public:
    // The template's name, start, finish and task count (the subpack's task included);
    // the insertion start and the pack mode only for an insertion, given and not editable.
    void testShowsThePack()
    {
        CTemplatePack fx;
        const struct {
            const char* pszName;
            bool bInsertion;
            bool bPackMode;
        } cases[] = {{"template", false, false}, {"as subproject", true, true}, {"as tasks", true, false}};
        for (const auto& c : cases) {
            auto pDialog = Open(c.bInsertion ? std::make_unique<CQPTDialog>(&fx.pack, tInsert, c.bPackMode)
                                             : std::make_unique<CQPTDialog>(&fx.pack));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("Office move"),
                                         S(Text(*pDialog, CQPTDialog::IDC_NAME)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("02.01.07 08:00"),
                                         S(Text(*pDialog, CQPTDialog::IDC_START)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("30.03.07 17:00"),
                                         S(Text(*pDialog, CQPTDialog::IDC_FINISH)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("3"), S(Text(*pDialog, CQPTDialog::IDC_TASKS)));
            for (int nId : {int(CQPTDialog::IDC_INSERT_START_LABEL), int(CQPTDialog::IDC_INSERT_START),
                            int(CQPTDialog::IDC_PACK_MODE)})
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bInsertion, !pDialog->GetDlgItem(nId)->isHidden());
            if (!c.bInsertion)
                continue;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("05.02.07 07:30"),
                                         S(Text(*pDialog, CQPTDialog::IDC_INSERT_START)));
            auto* pMode = qobject_cast<QAbstractButton*>(pDialog->GetDlgItem(CQPTDialog::IDC_PACK_MODE));
            CPPUNIT_ASSERT(pMode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bPackMode, pMode->isChecked());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !pMode->isEnabled());
            QTest::mouseClick(pMode, Qt::LeftButton);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bPackMode, pMode->isChecked());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bPackMode, pDialog->IsPackMode());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, tInsert, pDialog->GetInsertStart());
        }
    }

    // OK and Enter accept, Cancel and Escape refuse; the pack stays as it was.
    void testButtonsAndKeysAnswer()
    {
        CTemplatePack fx;
        const struct {
            const char* pszName;
            int nButton; // 0: the key
            Qt::Key key;
            int nResult;
        } cases[] = {{"OK", IDOK, Qt::Key_unknown, IDOK},
                     {"Cancel", IDCANCEL, Qt::Key_unknown, IDCANCEL},
                     {"Enter", 0, Qt::Key_Return, IDOK},
                     {"Escape", 0, Qt::Key_Escape, IDCANCEL}};
        for (const auto& c : cases) {
            auto pDialog = Open(std::make_unique<CQPTDialog>(&fx.pack));
            if (c.nButton != 0) {
                QWidget* pButton = pDialog->GetDlgItem(c.nButton);
                CPPUNIT_ASSERT(pButton);
                QTest::mouseClick(pButton, Qt::LeftButton);
            } else {
                QTest::keyClick(pDialog.get(), c.key);
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pDialog->IsEnded());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nResult, pDialog->GetEndResult());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("Office move"), S(fx.pack.m_strName));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(3), fx.pack.GetTaskCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, tStart, fx.pack.m_timeStart);
        }
    }

    // The self-test mode ends the modal dialog itself: OK while its count lasts, then Cancel.
    void testUnattendedModeAnswers()
    {
        CTemplatePack fx;
        const bool bSavedDialogs = g_bTestModeDialogs;
        const int nSavedDelay = g_nTestModeDialogDelayMs;
        const int nSavedOk = g_nTestModeDialogOk;
        g_bTestModeDialogs = true;
        g_nTestModeDialogDelayMs = 0;
        g_nTestModeDialogOk = 1;
        CQPTDialog first(&fx.pack);
        const qint64 nFirst = first.DoModal();
        CQPTDialog second(&fx.pack, tInsert, true);
        const qint64 nSecond = second.DoModal();
        g_bTestModeDialogs = bSavedDialogs;
        g_nTestModeDialogDelayMs = nSavedDelay;
        g_nTestModeDialogOk = nSavedOk;
        CPPUNIT_ASSERT_EQUAL(qint64(IDOK), nFirst);
        CPPUNIT_ASSERT_EQUAL(qint64(IDCANCEL), nSecond);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CQPTDialogTest, "ShellDialogs");
