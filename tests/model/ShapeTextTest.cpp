#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "tests/ModelFixture.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"

#include <cppunit/extensions/HelperMacros.h>

#include <memory>

namespace
{
std::string Std(const QString& str)
{
    return str.toStdString();
}

QString Label(unsigned nId)
{
    return LoadResourceString(nId);
}

// The project of the suite, over the fixture pool:
//   root "Project" (id 1, code "PRJ")
//     task 17                     Mon 1 Jul 08:00 - Tue 2 Jul 17:00, 16 working hours
//     pack 10 (WBS 2)
//       pack 30 (WBS 1)
//         task 31 (WBS 1)
//     pack 20 (WBS 3)
//       tasks 21, 22, 23 (WBS 1-3)
struct SProject {
    CModelFixture fx;
    CTask* pTask17;
    CPack* pPack10;
    CPack* pPack30;
    CTask* pTask31;
    CPack* pPack20;
    CTask* pTask23;

    SProject()
    {
        fx.Root()->m_strCode = QStringLiteral("PRJ");
        pTask17 = fx.AddTask(fx.Root(), 17, July2024(1) + 8 * 3600, 16 * 3600);
        pPack10 = fx.AddPack(fx.Root(), 10);
        pPack30 = fx.AddPack(pPack10, 30);
        pTask31 = fx.AddTask(pPack30, 31, July2024(3) + 8 * 3600, 8 * 3600);
        pPack20 = fx.AddPack(fx.Root(), 20);
        fx.AddTask(pPack20, 21, July2024(1) + 8 * 3600, 8 * 3600);
        fx.AddTask(pPack20, 22, July2024(1) + 8 * 3600, 8 * 3600);
        pTask23 = fx.AddTask(pPack20, 23, July2024(1) + 8 * 3600, 8 * 3600);
        // Units of the project: hours for durations and efforts.
        fx.Root()->GetConfig()->m_nScalePosDuration = 1;
        fx.Root()->GetConfig()->m_nScalePosVolume = 1;
    }
};

void Assign(CTask* pTask, int nKind, int nId, quint32 nQuantity = 1)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetQuantity(nQuantity);
    pTask->GetResource().EditResourceVirtuals(nKind).InsertSorted(pVirtual);
}
} // namespace

class CShapeTextTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CShapeTextTest);
    CPPUNIT_TEST(testNumberText);
    CPPUNIT_TEST(testTemplatesAndTree);
    CPPUNIT_TEST(testTimesAndUnits);
    CPPUNIT_TEST(testReserveDates);
    CPPUNIT_TEST(testTaskOnlyValues);
    CPPUNIT_TEST(testProjectValues);
    CPPUNIT_TEST(testUserFieldsAndCycles);
    CPPUNIT_TEST(testResourceTexts);
    CPPUNIT_TEST(testTextPosition);
    CPPUNIT_TEST(testToolTip);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_savedSettings = std::make_unique<CSettings>(g_settings);
        m_pProject = std::make_unique<SProject>();
    }

    void tearDown() override
    {
        m_pProject.reset();
        g_settings = *m_savedSettings;
    }

    void testNumberText()
    {
        SProject& p = *m_pProject;
        CTask* pUnset = p.fx.AddTask(p.pPack20, -1, July2024(1), 0);
        CTask* pHigh = p.fx.AddTask(p.pPack20, 0x1FFFFFFFFLL, July2024(1), 0);  // lower half -1
        CTask* pLarge = p.fx.AddTask(p.pPack20, 0x100000000LL, July2024(1), 0); // lower half 0
        pLarge->m_nWbsCode = -1;
        const struct {
            const char* pszName;
            int nTypeId;
            const CShape* pShape;
            const char* pszExpected;
        } cases[] = {
            {"by id", 0, p.pTask17, "17"},
            {"by id, unset id", 0, pUnset, "*"},
            {"by id, negative lower half", 0, pHigh, "*"},
            {"by id, lower half zero", 0, pLarge, "4294967296"},
            {"by id, the root", 0, p.fx.Root(), "1"},
            {"outline, third child of the second sub-pack", 1, p.pTask23, "3.3"},
            {"outline, child of the root", 1, p.pTask17, "1"},
            {"outline, two levels down", 1, p.pTask31, "2.1.1"},
            {"outline, a pack", 1, p.pPack30, "2.1"},
            {"outline, unset code", 1, pLarge, "3.*"},
            {"outline, the root shows its own code", 1, p.fx.Root(), "0"},
            {"other numbering", 2, p.pTask17, ""},
            {"negative numbering", -1, p.pTask17, ""},
        };
        for (const auto& c : cases) {
            g_settings.Editor.nTypeId = c.nTypeId;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected), Std(c.pShape->GetNumberText()));
        }
        g_settings.Editor.nTypeId = 1;
        CPPUNIT_ASSERT_EQUAL(std::string("3.3 Task 23"), Std(p.pTask23->GetNumberName()));
        CPPUNIT_ASSERT_EQUAL(std::string("3.3 Task 23"),
                             Std(p.pTask23->ExpandPlaceholders(QStringLiteral("%long_name%"), false)));
        g_settings.Editor.nTypeId = 0;
        CPPUNIT_ASSERT_EQUAL(std::string("23 Task 23"), Std(p.pTask23->GetNumberName()));
    }

    void testTemplatesAndTree()
    {
        SProject& p = *m_pProject;
        p.pTask31->m_strCode = QStringLiteral("C-31");
        const struct {
            const char* pszName;
            const CShape* pShape;
            const char* pszTemplate;
            const char* pszExpected;
        } cases[] = {
            {"no placeholder", p.pTask31, "plain 100 % text", "plain 100 % text"},
            {"name twice", p.pTask31, "%name%/%name%", "Task 31/Task 31"},
            {"unknown placeholder stays", p.pTask31, "%nam% %NAME%", "%nam% %NAME%"},
            {"code", p.pTask31, "[%code%]", "[C-31]"},
            {"parent", p.pTask31, "%parent_name%", "Pack 30"},
            {"top parent", p.pTask31, "%top_parent_name%", "Pack 10"},
            {"all parents", p.pTask31, "%all_parent_name%", "Pack 10: Pack 30"},
            {"pack's parents", p.pPack30, "%parent_name%|%top_parent_name%|%all_parent_name%",
             "Pack 10|Pack 10|Pack 10"},
            {"child of the root", p.pTask17, "%name%:%parent_name%|%top_parent_name%|%all_parent_name%|",
             "Task 17:|||"},
            {"the root", p.fx.Root(), "%parent_name%|%top_parent_name%|%all_parent_name%", "||"},
            {"project", p.pTask31, "%project_name% %project_code%", "Project PRJ"},
            {"project priority", p.pTask31, "%project_priority%", "100"},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                         Std(c.pShape->ExpandPlaceholders(QString::fromUtf8(c.pszTemplate), false)));

        // Values inserted earlier are expanded by the later placeholders, not by earlier ones.
        p.pTask17->m_strName = QStringLiteral("Lasts %duration%, %name%");
        CPPUNIT_ASSERT_EQUAL(std::string("Lasts 16, %name%"),
                             Std(p.pTask17->ExpandPlaceholders(QStringLiteral("%name%"), true)));
        // A placeholder that only an inserted value holds is still expanded after it.
        p.pTask17->m_strCode = QStringLiteral("%start_date%");
        CPPUNIT_ASSERT_EQUAL(std::string("01.07.24"),
                             Std(p.pTask17->ExpandPlaceholders(QStringLiteral("%code%"), true)));
    }

    void testTimesAndUnits()
    {
        SProject& p = *m_pProject;
        const QString strHour = LoadResourceString(24996);
        const QString strPersonHour = LoadResourceString(24990);
        CPPUNIT_ASSERT(!strHour.isEmpty());
        const struct {
            const char* pszName;
            const char* pszTemplate;
            bool bNumbersOnly;
            QString strExpected;
        } cases[] = {
            {"start time", "%start_time%", false, QStringLiteral("08:00")},
            {"start date", "%start_date%", false, QStringLiteral("01.07.24")},
            {"start with month name and year", "%start_date_day_monthname_year%", false,
             QStringLiteral("1. Jul. 2024")},
            {"start with month name", "%start_date_day_monthname%", false, QStringLiteral("1. Jul.")},
            {"finish", "%finish_date% %finish_time%", false, QStringLiteral("02.07.24 17:00")},
            {"finish with month name", "%finish_date_day_monthname_year%|%finish_date_day_monthname%", false,
             QStringLiteral("2. Jul. 2024|2. Jul.")},
            {"duration with unit", "%duration%", false, QStringLiteral("16 ") + strHour},
            {"duration, numbers only", "%duration%", true, QStringLiteral("16")},
            {"effort with unit", "%labour_intensity%", false, QStringLiteral("16 ") + strPersonHour},
            {"effort, numbers only", "%labour_intensity%", true, QStringLiteral("16")},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszName, Std(c.strExpected),
                Std(p.pTask17->ExpandPlaceholders(QString::fromUtf8(c.pszTemplate), c.bNumbersOnly)));

        // A day unit of 8 working hours.
        p.fx.Root()->GetConfig()->m_nScalePosDuration = 2;
        CPPUNIT_ASSERT_EQUAL(std::string("2"), Std(p.pTask17->ExpandPlaceholders(QStringLiteral("%duration%"), true)));
        // Days of the month of two digits keep their zero in the middle.
        p.pTask17->m_timeStart = July2024(10) + 8 * 3600;
        CPPUNIT_ASSERT_EQUAL(std::string("10. Jul."),
                             Std(p.pTask17->ExpandPlaceholders(QStringLiteral("%start_date_day_monthname%"), true)));
        // Times before 1970 keep a time of day within the day.
        p.pTask17->m_timeStart = -3600;
        CPPUNIT_ASSERT_EQUAL(std::string("23:00 31.12.69"),
                             Std(p.pTask17->ExpandPlaceholders(QStringLiteral("%start_time% %start_date%"), true)));
    }

    void testReserveDates()
    {
        SProject& p = *m_pProject;
        p.pTask17->m_timeEarliestStart = July2024(1) + 9 * 3600;
        p.pTask17->m_timeLatestFinish = July2024(4) + 12 * 3600;
        const QString strTemplate =
            QStringLiteral("%reserve_start_date% %reserve_start_time%|%reserve_finish_date% %reserve_finish_time%");
        g_settings.Builder.bReserve = false;
        CPPUNIT_ASSERT_EQUAL(std::string(" | "), Std(p.pTask17->ExpandPlaceholders(strTemplate, false)));
        g_settings.Builder.bReserve = true;
        CPPUNIT_ASSERT_EQUAL(std::string("01.07.24 09:00|04.07.24 12:00"),
                             Std(p.pTask17->ExpandPlaceholders(strTemplate, false)));
    }

    void testTaskOnlyValues()
    {
        SProject& p = *m_pProject;
        CResource& resource = p.pTask17->GetResource();
        resource.SetPhysicalVolume(12.345);
        resource.SetPhysicalMetric(QStringLiteral("t"));
        resource.SetPaymentDelay(43200);
        p.pTask17->m_dPercent = 0.5;
        const struct {
            const char* pszName;
            const CShape* pShape;
            const char* pszTemplate;
            bool bNumbersOnly;
            const char* pszExpected;
        } cases[] = {
            {"percent of a task", p.pTask17, "%percent%", false, "50%"},
            {"percent keeps its sign in numbers-only mode", p.pTask17, "%percent%", true, "50%"},
            {"percent of a pack", p.pPack20, "[%percent%]", false, "[]"},
            {"physical volume", p.pTask17, "%physical_volume%", false, "12.35 t"},
            {"physical volume, numbers only", p.pTask17, "%physical_volume%", true, "12.35"},
            {"physical volume of a pack", p.pPack20, "[%physical_volume%]", false, "[]"},
            {"payment delay in working days", p.pTask17, "%payment_delay%", false, "1.5"},
            {"payment date not fixed", p.pTask17, "[%payment_date%]", false, "[]"},
            {"payment of a pack", p.pPack20, "[%payment_delay%%payment_date%%payment_cost%]", false, "[]"},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszName, std::string(c.pszExpected),
                Std(c.pShape->ExpandPlaceholders(QString::fromUtf8(c.pszTemplate), c.bNumbersOnly)));
        // Amounts: two decimals, grouped, with the currency in every mode.
        resource.SetPaymentCost(1234.5);
        const QString strCurrency = LoadResourceString(24910);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("1 234.50 ") + strCurrency),
                             Std(p.pTask17->ExpandPlaceholders(QStringLiteral("%payment_cost%"), true)));
        resource.SetPaymentDate(July2024(5));
        CPPUNIT_ASSERT_EQUAL(std::string("05.07.24"),
                             Std(p.pTask17->ExpandPlaceholders(QStringLiteral("%payment_date%"), false)));
        p.pTask17->m_dPercent = 1.0 / 3.0;
        CPPUNIT_ASSERT_EQUAL(Std(FormatPercentValue(1.0 / 3.0, {}, -1) + u'%'),
                             Std(p.pTask17->ExpandPlaceholders(QStringLiteral("%percent%"), false)));
    }

    void testProjectValues()
    {
        SProject& p = *m_pProject;
        CResourceReference* pPool = p.fx.Pool();
        p.fx.Root()->m_nCategoryId = 1101;
        p.fx.Root()->m_nStatusId = 1101;
        p.fx.Root()->m_nCustomerId = 1101;
        p.fx.Root()->m_dPriority = 0.25;
        const QString strExpected = pPool->GetResourceName(6, 1101, 0, 0) + u'|' +
                                    pPool->GetResourceName(7, 1101, 0, 0) + u'|' +
                                    pPool->GetResourceName(8, 1101, 0, 0) + QStringLiteral("|25");
        CPPUNIT_ASSERT(!pPool->GetResourceName(6, 1101, 0, 0).isEmpty());
        CPPUNIT_ASSERT_EQUAL(
            Std(strExpected),
            Std(p.pTask31->ExpandPlaceholders(
                QStringLiteral("%project_category%|%project_status%|%project_customer%|%project_priority%"), false)));
        // An id that the pool lacks gives the pool's answer, an empty text.
        p.fx.Root()->m_nCategoryId = 0;
        CPPUNIT_ASSERT_EQUAL(std::string("[]"),
                             Std(p.pTask31->ExpandPlaceholders(QStringLiteral("[%project_category%]"), false)));
    }

    void testUserFieldsAndCycles()
    {
        SProject& p = *m_pProject;
        CPack* pRoot = p.fx.Root();
        p.pTask17->m_strUserField[4] = QStringLiteral("K-7");
        CPPUNIT_ASSERT_EQUAL(std::string("K-7|"), Std(p.pTask17->ExpandPlaceholders(
                                                      QStringLiteral("%user_field_5%|%user_field_20%"), false)));

        // A formula field with a value shows the value.
        pRoot->m_strUserField[0] = QStringLiteral("%duration%*2");
        p.pTask17->m_dUserField[0] = 2.5;
        CPPUNIT_ASSERT_EQUAL(std::string("2.5"),
                             Std(p.pTask17->ExpandPlaceholders(QStringLiteral("%user_field_1%"), false)));
        // With value 0 it shows its formula expanded with bare numbers.
        p.pTask17->m_dUserField[0] = 0.0;
        CPPUNIT_ASSERT_EQUAL(std::string("16*2"),
                             Std(p.pTask17->ExpandPlaceholders(QStringLiteral("%user_field_1%"), false)));

        // A formula that names its own field stops after one round.
        pRoot->m_strUserField[1] = QStringLiteral("%user_field_2%+1");
        CPPUNIT_ASSERT_EQUAL(std::string("+1"),
                             Std(p.pTask17->ExpandPlaceholders(QStringLiteral("%user_field_2%"), true)));
        // Asked for directly, the field's own expansion is the first round and the repeated
        // field inside it the second.
        CPPUNIT_ASSERT_EQUAL(std::string("+1+1"), Std(p.pTask17->GetUserFieldText(1, true)));
        // Two formulas that name each other.
        pRoot->m_strUserField[2] = QStringLiteral("%user_field_4%*2");
        pRoot->m_strUserField[3] = QStringLiteral("%user_field_3%+3");
        CPPUNIT_ASSERT_EQUAL(std::string("+3*2"),
                             Std(p.pTask17->ExpandPlaceholders(QStringLiteral("%user_field_3%"), true)));
        CPPUNIT_ASSERT_EQUAL(std::string("+3*2|*2+3"),
                             Std(p.pTask17->ExpandPlaceholders(QStringLiteral("%user_field_3%|%user_field_4%"), true)));
        // The guard is per shape: another task expands the same formula the same way.
        CPPUNIT_ASSERT_EQUAL(std::string("+1"),
                             Std(p.pTask31->ExpandPlaceholders(QStringLiteral("%user_field_2%"), true)));
    }

    void testResourceTexts()
    {
        SProject& p = *m_pProject;
        CResourceReference* pPool = p.fx.Pool();
        CTask* pTask = p.pTask17;
        Assign(pTask, 2, 1101);
        Assign(pTask, 2, 1201);
        Assign(pTask, 0, 11001, 2);
        Assign(pTask, 4, 11001, 3);
        Assign(pTask, 5, 1101);

        // Sorted by display name: "Müller, Anna" before "X, Y".
        const QString strAnna = pPool->GetResourceName(2, 1201, 0, 0);
        const QString strXY = pPool->GetResourceName(2, 1101, 0, 0);
        CPPUNIT_ASSERT(strAnna < strXY);
        const struct {
            const char* pszName;
            QString strActual;
            QString strExpected;
        } cases[] = {
            {"employees", pTask->GetResourcesText(2, u", ", false), strAnna + QStringLiteral(", ") + strXY},
            {"employees with roles", pTask->GetResourcesText(2, u"; ", true),
             pPool->GetResourceName(2, 1201, 0, 1) + QStringLiteral("; ") + pPool->GetResourceName(2, 1101, 0, 1)},
            {"employee roles with quantity", pTask->GetResourcesText(0, u"; ", false),
             QStringLiteral("2 ") + pPool->GetResourceName(0, 11001, 0, 0)},
            {"machine roles with quantity", pTask->GetResourcesText(4, u"; ", false),
             QStringLiteral("3 ") + pPool->GetResourceName(4, 11001, 0, 0)},
            {"no materials", pTask->GetResourcesText(3, u"; ", false), QString()},
            {"placeholder, default separator", pTask->ExpandPlaceholders(QStringLiteral("%resource_employees%"), false),
             strAnna + QStringLiteral("; ") + strXY},
            {"placeholder, own separator",
             pTask->ExpandPlaceholders(QStringLiteral("%resource_employees%"), false, u"\r\t"),
             strAnna + QStringLiteral("\r\t") + strXY},
            {"machines with roles", pTask->ExpandPlaceholders(QStringLiteral("%resource_machines_full%"), false),
             pPool->GetResourceName(5, 1101, 0, 1)},
            {"teams of another task", p.pTask31->ExpandPlaceholders(QStringLiteral("[%resource_teams%]"), false),
             QStringLiteral("[]")},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strExpected), Std(c.strActual));
    }

    void testTextPosition()
    {
        SProject& p = *m_pProject;
        CPack* pRoot = p.fx.Root();
        pRoot->m_strTextDefaultPosition[0][2] = QStringLiteral("task default");
        pRoot->m_strTextDefaultPosition[1][2] = QStringLiteral("pack default");
        p.pTask31->m_strTextPosition[3] = QStringLiteral("own");
        const struct {
            const char* pszName;
            const CShape* pShape;
            int nIndex;
            bool bOwnOnly;
            const char* pszExpected;
        } cases[] = {
            {"task, own entry", p.pTask31, 3, false, "own"},
            {"task, own entry only", p.pTask31, 3, true, "own"},
            {"task, project default", p.pTask31, 2, false, "task default"},
            {"task, no default asked", p.pTask31, 2, true, ""},
            {"pack, project default", p.pPack30, 2, false, "pack default"},
            {"the root, its own pack default", pRoot, 2, false, "pack default"},
            {"no entry anywhere", p.pTask31, 6, false, ""},
            {"index out of range", p.pTask31, 7, false, ""},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                         Std(c.pShape->GetTextPosition(c.nIndex, c.bOwnOnly)));
    }

    void testToolTip()
    {
        SProject& p = *m_pProject;
        CTask* pTask = p.pTask17;
        for (bool& bSwitch : g_settings.bTooltips)
            bSwitch = false;
        CPPUNIT_ASSERT_EQUAL(std::string(), Std(pTask->GetToolTipText()));

        g_settings.bTooltips[8] = true;
        g_settings.bTooltips[10] = true;
        g_settings.bTooltips[12] = true;
        const QString strTimes = Label(24612) + QStringLiteral("\r\t01.07.24 08:00\r\r") + Label(24613) +
                                 QStringLiteral("\r\t02.07.24 17:00\r\r") + Label(24614) + QStringLiteral("\r\t16 ") +
                                 LoadResourceString(24996) + QStringLiteral("\r\r") + Label(24615) +
                                 QStringLiteral("\r\t0%\r\r");
        CPPUNIT_ASSERT_EQUAL(Std(strTimes), Std(pTask->GetToolTipText()));

        // The employee line shows only when the task has employees, one name per line.
        for (bool& bSwitch : g_settings.bTooltips)
            bSwitch = false;
        g_settings.bTooltips[2] = true;
        CPPUNIT_ASSERT_EQUAL(std::string(), Std(pTask->GetToolTipText()));
        Assign(pTask, 2, 1101);
        Assign(pTask, 2, 1201);
        CResourceReference* pPool = p.fx.Pool();
        CPPUNIT_ASSERT_EQUAL(Std(Label(24619) + QStringLiteral("\r\t") + pPool->GetResourceName(2, 1201, 0, 1) +
                                 QStringLiteral("\r\t") + pPool->GetResourceName(2, 1101, 0, 1) +
                                 QStringLiteral("\r\r")),
                             Std(pTask->GetToolTipText()));

        // User fields with the root's field names; notes without their last line break.
        g_settings.bTooltips[2] = false;
        g_settings.bTooltips[6] = true;
        g_settings.bTooltips[7] = true;
        p.fx.Root()->m_strUserFieldName[1] = QStringLiteral("Cost centre");
        pTask->m_strUserField[1] = QStringLiteral("K-7");
        pTask->m_strNotes = QStringLiteral("Line one\r\nLine two\r\n");
        CPPUNIT_ASSERT_EQUAL(std::string("Cost centre: K-7\r\rLine one\r\nLine two\r\r"), Std(pTask->GetToolTipText()));

        // Placeholders in the notes are expanded with the rest of the tooltip.
        g_settings.bTooltips[6] = false;
        pTask->m_strNotes = QStringLiteral("See %code%\n");
        pTask->m_strCode = QStringLiteral("C-17");
        CPPUNIT_ASSERT_EQUAL(std::string("See C-17\r\r"), Std(pTask->GetToolTipText()));
    }

private:
    std::unique_ptr<CSettings> m_savedSettings;
    std::unique_ptr<SProject> m_pProject;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CShapeTextTest, "Model");
