// The split dialog (shares from typed values, the beep, the remainder) and the baseline and
// task pickers, each also run by its document command.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/DocumentCommandDialogs.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"
#include "controls/IconEditListCtrlExt.h"
#include "dialogs/DocumentCommandDialogsRunner.h"
#include "dialogs/SelectPlanDialog.h"
#include "dialogs/SelectTaskDialog.h"
#include "dialogs/SplitDialog.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/WindowMessage.h"
#include "tests/document/DocumentFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

#include <cmath>
#include <functional>

namespace
{
int g_nBeeps = 0;

// Counts the beeps while it lives.
struct SBeepCounter {
    SBeepCounter()
    {
        g_nBeeps = 0;
        CSplitDialog::s_pfnBeep = [] { ++g_nBeeps; };
    }
    ~SBeepCounter() { CSplitDialog::s_pfnBeep = nullptr; }
};

// Keeps the split settings of the program.
struct SSplitSettings {
    SSplitSettings()
        : nType(g_settings.TypeSplit.SplitDialog), nConnect(g_settings.Connect.SplitDialog),
          nSubItem(g_settings.SubItem.SplitDialog)
    {
    }
    ~SSplitSettings()
    {
        g_settings.TypeSplit.SplitDialog = nType;
        g_settings.Connect.SplitDialog = nConnect;
        g_settings.SubItem.SplitDialog = nSubItem;
    }
    int nType, nConnect, nSubItem;
};

QString Shares(const QList<double>& list)
{
    QStringList arr;
    for (const double d : list)
        arr << QString::number(d * 100.0, 'g', 6);
    return arr.join(QLatin1Char(','));
}

template <class T> T* Item(const QWidget& dialog, int nId)
{
    return dynamic_cast<T*>(static_cast<const CVelmoraxDialog&>(dialog).GetDlgItem(nId));
}

// Runs f on the shown modal dialog of the type.
template <class T> void OnDialog(const std::function<void(T&)>& f)
{
    QTimer::singleShot(0, [f] {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* pDialog = dynamic_cast<T*>(pWidget); pDialog && pDialog->isVisible())
                return f(*pDialog);
    });
}

void Click(const QWidget& dialog, int nId)
{
    QTest::mouseClick(Item<QAbstractButton>(dialog, nId), Qt::LeftButton);
}

void SelectOnly(CDocumentFixture& fx, CShape* pShape)
{
    fx.Base()->m_pSelectShapes->RemoveAll();
    fx.Base()->m_pSelectShapes->AddTail(pShape);
}
} // namespace

class CSplitAndPickersTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSplitAndPickersTest);
    CPPUNIT_TEST(testPercentInputs);
    CPPUNIT_TEST(testEffortRemainderBelowAMinute);
    CPPUNIT_TEST(testQuantityWithoutVolume);
    CPPUNIT_TEST(testDialogListAndKindChange);
    CPPUNIT_TEST(testSharesAgainstPlainReader);
    CPPUNIT_TEST(testSplitCommandOkAndCancel);
    CPPUNIT_TEST(testComparisonPickerWithoutBaselines);
    CPPUNIT_TEST(testPlanPickerChoosesAndDeletes);
    CPPUNIT_TEST(testTaskPickerPreselectionAndTicks);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPercentInputs()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        const CTask& task = *fx.Task(13);
        const struct {
            const char* input;
            const char* shares;
            int nBeeps;
        } cases[] = {
            {"30 30", "30,30,40", 0},    {"", "100", 0},         {"30;80", "30,70", 1},
            {"50 50", "50,50", 0},       {"30;;20", "30,70", 0}, {"60 60", "60,40", 1},
            {"x;30", "30,70", 0},        {"-10 20", "20,80", 0}, {" 30", "100", 0},
            {"25.5abc", "25.5,74.5", 0}, {"100", "100", 0},      {"30 80 10", "30,70", 1},
            // Read as the run time reads them: infinity passes the whole task, hexadecimal counts.
            {"inf 30", "100", 1},        {"Infinity", "100", 1}, {"30;INF;10", "30,70", 1},
            {"-inf 30", "30,70", 0},     {"nan 30", "30,70", 0}, {"0x10", "16,84", 0},
            {"0x1A;0x", "26,74", 0},     {"1e1x", "10,90", 0},
        };
        for (const auto& test : cases) {
            SBeepCounter beeps;
            const QList<double> list = CSplitDialog::ReadShares(QString::fromLatin1(test.input), task, 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.input, std::string(test.shares), Shares(list).toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.input, test.nBeeps, g_nBeeps);
        }
    }

    // 9.99 of 10 effort hours leaves 36 s, which rounds to one minute: no remainder part.
    void testEffortRemainderBelowAMinute()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Main()->m_config->m_nScalePosDuration = 1;
        fx.Main()->m_config->m_nScalePosVolume = 1;
        fx.Main()->m_config->m_nStepTime = nHour;
        CTask* pTask = fx.Task(13);
        pTask->GetResource().SetLabourIntensity(10 * nHour);
        const QList<double> list = CSplitDialog::ReadShares(QStringLiteral("9.99"), *pTask, 2);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), list.size());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.999, list[0], 1e-12);
        const QList<double> four = CSplitDialog::ReadShares(QStringLiteral("4"), *pTask, 2);
        CPPUNIT_ASSERT_EQUAL(std::string("40,60"), Shares(four).toStdString());
    }

    void testQuantityWithoutVolume()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        const QList<double> list = CSplitDialog::ReadShares(QStringLiteral("0.25"), *fx.Task(13), 1);
        CPPUNIT_ASSERT_EQUAL(std::string("25,75"), Shares(list).toStdString());
    }

    void testDialogListAndKindChange()
    {
        SSplitSettings keep;
        SBeepCounter beeps;
        g_settings.TypeSplit.SplitDialog = 0;
        CDocumentFixture fx;
        fx.BuildProject();
        QList<double> list;
        CSplitDialog dialog(fx.Task(13), &list);
        dialog.Create();
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetList()->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(std::string("%"), Item<QLabel>(dialog, CSplitDialog::IDC_UNIT)->text().toStdString());
        auto* pEdit = Item<QLineEdit>(dialog, CSplitDialog::IDC_SPLIT);
        QTest::keyClicks(pEdit, QStringLiteral("30 30"));
        CPPUNIT_ASSERT_EQUAL(std::string("30,30,40"), Shares(list).toStdString());
        CPPUNIT_ASSERT_EQUAL(3, dialog.GetList()->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(std::string("3"), dialog.GetList()->GetItemString(2, 0).toStdString());
        CPPUNIT_ASSERT_EQUAL(fx.Task(13)->GetSplitValueText(3, 0.4, true).toStdString(),
                             dialog.GetList()->GetItemString(2, 4).toStdString());
        // 60 then 60: the second beeps and is dropped.
        pEdit->clear();
        QTest::keyClicks(pEdit, QStringLiteral("60 60"));
        CPPUNIT_ASSERT_EQUAL(std::string("60,40"), Shares(list).toStdString());
        CPPUNIT_ASSERT(g_nBeeps >= 1);
        // Another kind empties the values and shows its unit.
        Item<QComboBox>(dialog, CSplitDialog::IDC_TYPE)->setCurrentIndex(3);
        CPPUNIT_ASSERT(pEdit->text().isEmpty());
        CPPUNIT_ASSERT_EQUAL(3, g_settings.TypeSplit.SplitDialog);
        CPPUNIT_ASSERT_EQUAL(fx.Task(13)->GetSplitUnitText(3).toStdString(),
                             Item<QLabel>(dialog, CSplitDialog::IDC_UNIT)->text().toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("100"), Shares(list).toStdString());
    }

    // Random value texts against a reader written out plainly for percent.
    void testSharesAgainstPlainReader()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        SBeepCounter beeps;
        const QStringList pieces = {QStringLiteral("10"), QStringLiteral("25"), QStringLiteral("40.5"),
                                    QStringLiteral("0"),  QStringLiteral("-5"), QStringLiteral("x"),
                                    QStringLiteral(" "),  QStringLiteral(";"),  QStringLiteral("7e1")};
        QRandomGenerator random(111);
        const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
        // The run time reads "0x" and hexadecimal digits, with a point between them, in base 16.
        const QRegularExpression hex(
            QStringLiteral("^\\s*([+-]?)0[xX]([0-9a-fA-F]+\\.?[0-9a-fA-F]*|\\.[0-9a-fA-F]+)"));
        const auto read = [&](const QString& strPart) {
            if (const QRegularExpressionMatch match = hex.match(strPart); match.hasMatch()) {
                const QStringList digits = match.captured(2).split(QLatin1Char('.'));
                double d = digits[0].isEmpty() ? 0.0 : double(digits[0].toLongLong(nullptr, 16));
                if (digits.size() > 1 && !digits[1].isEmpty())
                    d += double(digits[1].toLongLong(nullptr, 16)) / std::pow(16.0, double(digits[1].size()));
                return match.captured(1) == QStringLiteral("-") ? -d : d;
            }
            const QRegularExpressionMatch match = number.match(strPart);
            return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
        };
        for (int nRound = 0; nRound < 500; ++nRound) {
            QString strText;
            for (int i = random.bounded(7); i > 0; --i)
                strText += pieces[random.bounded(int(pieces.size()))];
            // Plain: blanks are separators, an empty value stops, positives are taken while
            // they fit, the first that does not fit stops with a beep; the rest below 1 is added.
            QList<double> expected;
            int nExpectedBeeps = 0;
            double dSum = 0.0;
            QString strCopy = strText;
            strCopy.replace(QLatin1Char(' '), QLatin1Char(';'));
            if (!strCopy.isEmpty()) {
                for (const QString& strPart : strCopy.split(QLatin1Char(';'))) {
                    if (strPart.isEmpty())
                        break;
                    const double d = read(strPart) / 100.0;
                    if (!(d > 0.0))
                        continue;
                    if (dSum + d > 1.0) {
                        ++nExpectedBeeps;
                        break;
                    }
                    expected << d;
                    dSum += d;
                }
            }
            if (dSum < 1.0)
                expected << 1.0 - dSum;
            g_nBeeps = 0;
            const QList<double> list = CSplitDialog::ReadShares(strText, *fx.Task(13), 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), Shares(expected).toStdString(),
                                         Shares(list).toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), nExpectedBeeps, g_nBeeps);
        }
    }

    // OK splits the task into three parts with one undo step; Cancel leaves the bytes.
    void testSplitCommandOkAndCancel()
    {
        SSplitSettings keep;
        g_settings.TypeSplit.SplitDialog = 0;
        CDocumentCommandDialogsRunner runner;
        CDocumentCommandDialogs* pBefore = SetDocumentCommandDialogs(&runner);
        for (const bool bOk : {false, true}) {
            CDocumentFixture fx;
            fx.BuildProject();
            SelectOnly(fx, fx.Task(13));
            fx.History()->ClearUndo();
            const QByteArray bytes = fx.Bytes();
            CTasks before;
            fx.Main()->GetAllTasks(before);
            OnDialog<CSplitDialog>([bOk](CSplitDialog& d) {
                Item<QLineEdit>(d, CSplitDialog::IDC_SPLIT)->setText(QStringLiteral("30 30"));
                Click(d, bOk ? 1 : 2);
            });
            fx.doc.OnTaskSplit();
            CTasks after;
            fx.Main()->GetAllTasks(after);
            CPPUNIT_ASSERT_EQUAL(before.GetCount() + (bOk ? 2 : 0), after.GetCount());
            CPPUNIT_ASSERT_EQUAL(qsizetype(bOk ? 1 : 0), fx.UndoCount());
            if (!bOk)
                CPPUNIT_ASSERT(bytes == fx.Bytes());
        }
        SetDocumentCommandDialogs(pBefore);
    }

    void testComparisonPickerWithoutBaselines()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CSelectPlanDialog dialog(CSelectPlanDialog::nTemplateSelect, 21960, fx.Main());
        dialog.Create();
        auto* pBox = Item<QComboBox>(dialog, CSelectPlanDialog::IDC_NAME);
        CPPUNIT_ASSERT_EQUAL(1, pBox->count());
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(25943).toStdString(), pBox->itemText(0).toStdString());
        Click(dialog, 1);
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetEndResult());
        CPPUNIT_ASSERT_EQUAL(qint64(0), dialog.m_nId);
    }

    void testPlanPickerChoosesAndDeletes()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPlan* pFirst = fx.Main()->AddPlan(QStringLiteral("First"));
        CPlan* pSecond = fx.Main()->AddPlan(QStringLiteral("Second"));
        CPPUNIT_ASSERT(pFirst && pSecond);
        fx.Main()->m_nPlanSelect = pSecond->m_nId;
        {
            CSelectPlanDialog dialog(CSelectPlanDialog::nTemplateSelect, 21960, fx.Main());
            dialog.Create();
            auto* pBox = Item<QComboBox>(dialog, CSelectPlanDialog::IDC_NAME);
            CPPUNIT_ASSERT_EQUAL(3, pBox->count());
            CPPUNIT_ASSERT_EQUAL(2, pBox->currentIndex());
            pBox->setCurrentIndex(1);
            Click(dialog, 1);
            CPPUNIT_ASSERT_EQUAL(pFirst->m_nId, dialog.m_nId);
        }
        {
            // Deleting with nothing chosen: OK and 0.
            CSelectPlanDialog dialog(CSelectPlanDialog::nTemplateDelete, 21962, fx.Main());
            dialog.Create();
            CPPUNIT_ASSERT_EQUAL(2, Item<QComboBox>(dialog, CSelectPlanDialog::IDC_NAME)->count());
            Click(dialog, 1);
            CPPUNIT_ASSERT_EQUAL(1, dialog.GetEndResult());
            CPPUNIT_ASSERT_EQUAL(qint64(0), dialog.m_nId);
        }
        {
            // Adding: the proposed name comes back as typed.
            CSelectPlanDialog dialog(CSelectPlanDialog::nTemplateAdd, 21958, fx.Main(), QStringLiteral("Third"));
            dialog.Create();
            auto* pBox = Item<QComboBox>(dialog, CSelectPlanDialog::IDC_NAME);
            CPPUNIT_ASSERT_EQUAL(std::string("Third"), pBox->currentText().toStdString());
            pBox->setEditText(QStringLiteral("Third B"));
            Click(dialog, 1);
            CPPUNIT_ASSERT_EQUAL(std::string("Third B"), dialog.m_strName.toStdString());
        }
    }

    void testTaskPickerPreselectionAndTicks()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CSelectTaskDialog dialog;
        dialog.m_strHeadline = QStringLiteral("Crane");
        dialog.m_tasks = {fx.Task(11), fx.Task(12), fx.Task(13)};
        const QString strFirst = fx.Task(11)->GetNumberText();
        const QString strLast = fx.Task(13)->GetNumberText();
        dialog.SetValue(strFirst + QLatin1Char(';') + strLast + QStringLiteral(";99.99"));
        CPPUNIT_ASSERT((dialog.GetTicked() == QList<CTask*>{fx.Task(11), fx.Task(13)}));
        // Again: the earlier ticks go first.
        dialog.SetValue(strLast);
        CPPUNIT_ASSERT((dialog.GetTicked() == QList<CTask*>{fx.Task(13)}));
        dialog.Create();
        CPPUNIT_ASSERT_EQUAL(3, dialog.GetList()->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetList()->GetItemValue(2, 0));
        CPPUNIT_ASSERT_EQUAL(std::string("8"), dialog.GetList()->GetItemString(2, 3).toStdString());
        dialog.GetList()->SetSelectedItem(0);
        SendWindowMessage(&dialog, WM_COMMAND,
                          quintptr(CSelectTaskDialog::IDC_LIST) | (quintptr(CVelmoraxListCtrlExt::LVEN_EXPAND) << 16));
        CPPUNIT_ASSERT((dialog.GetTicked() == QList<CTask*>{fx.Task(11), fx.Task(13)}));
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetList()->GetItemValue(0, 0));
        CPPUNIT_ASSERT_EQUAL(std::string("Crane"),
                             Item<QLabel>(dialog, CSelectTaskDialog::IDC_HEADLINE)->text().toStdString());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSplitAndPickersTest, "ShellDialogs");
