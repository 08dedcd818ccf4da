// The parameter dialogs of the developers' generators through their control ids: the
// presets shown (negative ones too), OK storing what was typed, Cancel nothing, and a text
// that is no integer refused with the integer message while the dialog stays open.
#include "dialogs/GenerateEmployeeTimeDialog.h"
#include "dialogs/GenerateModelDialog.h"
#include "dialogs/GeneratePortfolioDialog.h"
#include "dialogs/OptionPageFields.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/platform/WindowTestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <cppunit/extensions/HelperMacros.h>

#include <random>

namespace
{
QLineEdit* Edit(const CVelmoraxDialog& dialog, int nId)
{
    return qobject_cast<QLineEdit*>(dialog.GetDlgItem(nId));
}

void Type(const CVelmoraxDialog& dialog, int nId, const QString& strText)
{
    QLineEdit* pEdit = Edit(dialog, nId);
    CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), pEdit);
    pEdit->selectAll();
    QTest::keyClick(pEdit, Qt::Key_Delete);
    QTest::keyClicks(pEdit, strText);
}

void Click(const CVelmoraxDialog& dialog, int nId)
{
    QTest::mouseClick(qobject_cast<QAbstractButton*>(dialog.GetDlgItem(nId)), Qt::LeftButton);
}

// A click on the box of a check box (its left end).
void Toggle(const CVelmoraxDialog& dialog, int nId)
{
    auto* pBox = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(nId));
    CPPUNIT_ASSERT(pBox);
    QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(6, pBox->height() / 2));
}

constexpr int arrModelInts[] = {17078, 17079, 17080, 17081, 17082};
constexpr int arrModelChecks[] = {15406, 15407, 15408, 15431, 15409, 15410, 15411, 15444, 15412, 15425, 15426};
} // namespace

class CGenerateDialogsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGenerateDialogsTest);
    CPPUNIT_TEST(testModelPresetsShown);
    CPPUNIT_TEST(testModelOkAndCancel);
    CPPUNIT_TEST(testPortfolioPresetsAndOk);
    CPPUNIT_TEST(testEmployeeTimeNegativesUnchanged);
    CPPUNIT_TEST(testTextRefused);
    CPPUNIT_TEST(testGeneratedValuesRoundTrip);
    CPPUNIT_TEST_SUITE_END();

public:
    // Both columns of presets, control by control.
    void testModelPresetsShown()
    {
        const struct {
            bool bPortfolio;
            int arrInts[5];
            int arrChecks[11];
        } cases[] = {
            {false, {333, 3600, 86400, 2, 11}, {1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0}},
            {true, {64, 3600, 432000, 2, 4}, {1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0}},
        };
        for (const auto& c : cases) {
            CGenerateModelDialog dialog;
            if (c.bPortfolio)
                dialog.PresetPortfolio();
            else
                dialog.PresetModel();
            CPPUNIT_ASSERT(dialog.Create());
            CPPUNIT_ASSERT_EQUAL(20000, dialog.GetTemplateId());
            for (int i = 0; i < 5; ++i)
                CPPUNIT_ASSERT_EQUAL(QString::number(c.arrInts[i]), Edit(dialog, arrModelInts[i])->text());
            for (int i = 0; i < 11; ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(arrModelChecks[i]), c.arrChecks[i] != 0,
                                             COptionPageFields::GetCheck(&dialog, arrModelChecks[i]));
        }
    }

    void testModelOkAndCancel()
    {
        {
            CGenerateModelDialog dialog;
            dialog.PresetModel();
            CPPUNIT_ASSERT(dialog.Create());
            Type(dialog, 17078, QStringLiteral("25"));
            Type(dialog, 17081, QStringLiteral(" -1 "));
            Toggle(dialog, 15426);
            Toggle(dialog, 15409);
            Click(dialog, 1);
            CPPUNIT_ASSERT_EQUAL(1, dialog.GetEndResult());
            CPPUNIT_ASSERT_EQUAL(25, dialog.m_nCount);
            CPPUNIT_ASSERT_EQUAL(-1, dialog.m_nPackLevels);
            CPPUNIT_ASSERT_EQUAL(86400, dialog.m_nDuration2);
            CPPUNIT_ASSERT_EQUAL(1, dialog.m_bAutoSave);
            CPPUNIT_ASSERT_EQUAL(0, dialog.m_bMaterials);
        }
        CGenerateModelDialog dialog;
        dialog.PresetModel();
        CPPUNIT_ASSERT(dialog.Create());
        Type(dialog, 17078, QStringLiteral("25"));
        Click(dialog, 2);
        CPPUNIT_ASSERT_EQUAL(2, dialog.GetEndResult());
        CPPUNIT_ASSERT_EQUAL(333, dialog.m_nCount);
    }

    void testPortfolioPresetsAndOk()
    {
        CGeneratePortfolioDialog dialog;
        dialog.Preset();
        CPPUNIT_ASSERT(dialog.Create());
        CPPUNIT_ASSERT_EQUAL(20001, dialog.GetTemplateId());
        const std::pair<int, int> presets[] = {{17064, 3}, {17065, 7}, {17077, 10}, {17066, 180}, {17067, 270}};
        for (const auto& [nId, nValue] : presets)
            CPPUNIT_ASSERT_EQUAL(QString::number(nValue), Edit(dialog, nId)->text());
        Type(dialog, 17065, QStringLiteral("2"));
        Type(dialog, 17067, QStringLiteral("+300"));
        Click(dialog, 1);
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetEndResult());
        CPPUNIT_ASSERT_EQUAL(3, dialog.m_nDepartments);
        CPPUNIT_ASSERT_EQUAL(2, dialog.m_nYears);
        CPPUNIT_ASSERT_EQUAL(10, dialog.m_nProjects);
        CPPUNIT_ASSERT_EQUAL(300, dialog.m_nLongestDays);
    }

    // The presets 30, 1, 10, -2, 2, 5, -2, 1, 10, -1, 2 in 17101-17111 come back unchanged.
    void testEmployeeTimeNegativesUnchanged()
    {
        CGenerateEmployeeTimeDialog dialog;
        dialog.Preset();
        CPPUNIT_ASSERT(dialog.Create());
        CPPUNIT_ASSERT_EQUAL(20002, dialog.GetTemplateId());
        const int arrPresets[] = {30, 1, 10, -2, 2, 5, -2, 1, 10, -1, 2};
        for (int i = 0; i < 11; ++i)
            CPPUNIT_ASSERT_EQUAL(QString::number(arrPresets[i]), Edit(dialog, 17101 + i)->text());
        Click(dialog, 1);
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetEndResult());
        const int arrMembers[] = {dialog.m_nAbsenceDays,     dialog.m_nShortBlock,    dialog.m_nBlockModulus,
                                  dialog.m_nFirstYear,       dialog.m_nLastYear,      dialog.m_nStartPercent,
                                  dialog.m_nStartFirstYear,  dialog.m_nStartLastYear, dialog.m_nFinishPercent,
                                  dialog.m_nFinishFirstYear, dialog.m_nFinishLastYear};
        for (int i = 0; i < 11; ++i)
            CPPUNIT_ASSERT_EQUAL(arrPresets[i], arrMembers[i]);
    }

    // Letters, an empty field, a trailing sign: message 61712, the dialog stays, the
    // members keep their presets; a number beyond 32 bits is refused too.
    void testTextRefused()
    {
        const struct {
            int nId;
            const char* text;
            int nMessage;
        } cases[] = {{17078, "abc", 61712}, {17080, "", 61712}, {17082, "5-", 61712}, {17079, "3000000000", 61714}};
        for (const auto& c : cases) {
            CRecordingMessageBoxPresenter boxes;
            CGenerateModelDialog dialog;
            dialog.PresetModel();
            CPPUNIT_ASSERT(dialog.Create());
            Type(dialog, 17081, QStringLiteral("4"));
            Type(dialog, c.nId, QString::fromLatin1(c.text));
            Click(dialog, 1);
            CPPUNIT_ASSERT_MESSAGE(c.text, !dialog.IsEnded());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.text, qsizetype(1), boxes.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.text, c.nMessage, int(boxes.m_requests[0].nMessageId));
            CPPUNIT_ASSERT_EQUAL(333, dialog.m_nCount);
            CPPUNIT_ASSERT_EQUAL(2, dialog.m_nPackLevels);
            CPPUNIT_ASSERT_EQUAL(86400, dialog.m_nDuration2);
        }
    }

    // Random integers and checks typed into the controls come back in the members.
    void testGeneratedValuesRoundTrip()
    {
        std::mt19937 random(20000);
        for (int nRound = 0; nRound < 20; ++nRound) {
            CGenerateModelDialog dialog;
            dialog.PresetModel();
            CPPUNIT_ASSERT(dialog.Create());
            int arrInts[5];
            bool arrChecks[11];
            for (int i = 0; i < 5; ++i) {
                arrInts[i] = int(qint64(random()) - 0x7FFFFFFF);
                Type(dialog, arrModelInts[i], QString::number(arrInts[i]));
            }
            for (int i = 0; i < 11; ++i) {
                arrChecks[i] = random() % 2 == 0;
                COptionPageFields::SetCheck(&dialog, arrModelChecks[i], arrChecks[i]);
            }
            Click(dialog, 1);
            CPPUNIT_ASSERT_EQUAL(1, dialog.GetEndResult());
            const int arrMembers[] = {dialog.m_nCount, dialog.m_nDuration1, dialog.m_nDuration2, dialog.m_nPackLevels,
                                      dialog.m_nPackSize};
            const int arrCheckMembers[] = {dialog.m_bEmployeeRoles,  dialog.m_bTeams,     dialog.m_bEmployees,
                                           dialog.m_bRedistribution, dialog.m_bMaterials, dialog.m_bMachineRoles,
                                           dialog.m_bMachines,       dialog.m_bLinks,     dialog.m_bLinkLags,
                                           dialog.m_bTestMode,       dialog.m_bAutoSave};
            for (int i = 0; i < 5; ++i)
                CPPUNIT_ASSERT_EQUAL(arrInts[i], arrMembers[i]);
            for (int i = 0; i < 11; ++i)
                CPPUNIT_ASSERT_EQUAL(arrChecks[i] ? 1 : 0, arrCheckMembers[i]);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGenerateDialogsTest, "ShellDialogs");
