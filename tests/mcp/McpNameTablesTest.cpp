#include "McpTestJson.h"

#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpNameTables.h"
#include "BaseMcp/McpResourceNames.h"
#include "foundation/McpText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QStringList>

#include <random>

class CMcpNameTablesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpNameTablesTest);
    CPPUNIT_TEST(testViewNames);
    CPPUNIT_TEST(testLevelAndDisplayNames);
    CPPUNIT_TEST(testCatalogAndConflictNames);
    CPPUNIT_TEST(testLists);
    CPPUNIT_TEST(testScaleLevelCases);
    CPPUNIT_TEST(testScaleLevelGenerated);
    CPPUNIT_TEST(testTextRange);
    CPPUNIT_TEST(testTimeStepText);
    CPPUNIT_TEST_SUITE_END();

    struct SName {
        int nKey;
        const char* pszName;
    };

public:
    void testViewNames()
    {
        static const SName rows[] = {
            {4, "role"},
            {5, "team"},
            {6, "employee"},
            {7, "material"},
            {8, "machine_role"},
            {9, "machine"},
            {12, "employee_capacity"},
            {13, "machine_capacity"},
            {3, "time_variance"},
            {16, "effort_variance"},
            {17, "cost_variance"},
            {2, "gantt"},
            {0, "pert"},
            {1, "gantt_network"},
        };
        for (const SName& row : rows) {
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszName), Std(CMcpResourceNames::NameFromControl(row.nKey)));
            int nViewType = -99;
            CPPUNIT_ASSERT(CMcpResourceNames::ControlFromName(QString::fromUtf8(row.pszName), nViewType));
            CPPUNIT_ASSERT_EQUAL(row.nKey, nViewType);
        }
        // Lower-pane charts, the favourite view type, none, and keys beyond the table.
        for (int nViewType : {10, 11, 14, 15, 20, -1, 18, 21, 1000})
            CPPUNIT_ASSERT_EQUAL(std::string(), Std(CMcpResourceNames::NameFromControl(nViewType)));
        for (const char* pszName : {"Gantt", "gantt ", "", "favorite", "resource_chart"}) {
            int nViewType = 42;
            CPPUNIT_ASSERT(!CMcpResourceNames::ControlFromName(QString::fromUtf8(pszName), nViewType));
            CPPUNIT_ASSERT_EQUAL(42, nViewType);
        }
    }

    void testLevelAndDisplayNames()
    {
        static const SName levels[] = {
            {0, "role"},    {1, "team"},    {2, "employee"},         {3, "material"},       {4, "machine_role"},
            {5, "machine"}, {9, "project"}, {6, "project_category"}, {7, "project_status"}, {8, "project_customer"},
        };
        for (const SName& row : levels)
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszName), Std(CMcpResourceNames::NameFromLevel(row.nKey)));
        for (int nLevel : {-1, 10, 11, 255})
            CPPUNIT_ASSERT_EQUAL(std::string(), Std(CMcpResourceNames::NameFromLevel(nLevel)));

        static const char* const modes[] = {"absolute", "relative", "percent_role", "percent_all",
                                            "max",      "average",  "fte"};
        for (int n = 0; n < 7; ++n)
            CPPUNIT_ASSERT_EQUAL(std::string(modes[n]), Std(CMcpResourceNames::NameFromDisplay(n)));
        for (int nMode : {-1, 7, 100})
            CPPUNIT_ASSERT_EQUAL(std::string(), Std(CMcpResourceNames::NameFromDisplay(nMode)));
    }

    void testCatalogAndConflictNames()
    {
        static const char* const catalogs[] = {"role",
                                               "team",
                                               "employee",
                                               "material",
                                               "machine_role",
                                               "machine",
                                               "project_category",
                                               "project_status",
                                               "project_customer"};
        for (int n = 0; n < 9; ++n)
            CPPUNIT_ASSERT_EQUAL(std::string(catalogs[n]), Std(McpCatalogTypeName(n)));
        for (int nType : {-1, 9, 10, INT_MIN, INT_MAX})
            CPPUNIT_ASSERT_EQUAL(std::string(), Std(McpCatalogTypeName(nType)));
        // The plural field of "material" has no "s".
        CPPUNIT_ASSERT_EQUAL(std::string("material"), Std(QString::fromUtf16(g_mcpCatalogTypes[3].pszPluralKey)));

        static const SName fields[] = {
            {1, "delayed"},    {2, "overload"},          {3, "resourceLoss"},
            {4, "unassigned"}, {5, "partiallyAssigned"}, {6, "crossProjectDependencies"},
        };
        for (const SName& row : fields)
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszName), Std(McpConflictCategoryName(row.nKey)));
        for (int nCategory : {0, -1, 7, INT_MAX})
            CPPUNIT_ASSERT_EQUAL(std::string(), Std(McpConflictCategoryName(nCategory)));
    }

    void testLists()
    {
        CPPUNIT_ASSERT_EQUAL(std::string("year, quarter, month, week, day, shift, hour, minute"),
                             Std(McpScaleUnitList()));
        CPPUNIT_ASSERT_EQUAL(
            std::string("delayed, overload, resource_loss, unassigned, partially_assigned, cross_project_dependency"),
            Std(McpConflictCategoryList()));
        CPPUNIT_ASSERT_EQUAL(
            std::string("finish_start, finish_start_no_delay, start_start, finish_finish, start_finish"),
            Std(McpDependencyTypeList()));
    }

    void testScaleLevelCases()
    {
        static const struct {
            const char* pszUnit;
            bool bGiven;
            int nCount;
            int nLevel; // -1: fails
            unsigned nMessage;
        } cases[] = {
            {"quarter", true, 3, 3, 0},    {"minute", true, 3, 21, 0},   {"year", false, 1, 0, 0},
            {"month", false, 1, 4, 0},     {"hour", true, 1, 16, 0},     {"year", true, 1, -1, 34280},
            {"year", true, 5, -1, 34280},  {"day", true, 4, -1, 34281},  {"day", true, 0, -1, 34281},
            {"week", true, -2, -1, 34281}, {"Day", false, 1, -1, 34283}, {"", false, 1, -1, 34283},
        };
        for (const auto& c : cases) {
            const QString strUnit = QString::fromUtf8(c.pszUnit);
            int nLevel = -7;
            QString strMessage;
            const bool bOk = McpScaleLevelFromUnit(strUnit, c.bGiven, c.nCount, nLevel, strMessage);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszUnit, c.nLevel >= 0, bOk);
            if (bOk) {
                CPPUNIT_ASSERT_EQUAL(c.nLevel, nLevel);
                CPPUNIT_ASSERT(strMessage.isEmpty());
                continue;
            }
            CPPUNIT_ASSERT_EQUAL(-7, nLevel);
            QString strExpected;
            if (c.nMessage == 34283)
                strExpected = CMcpText::Format(34283, strUnit,
                                               QStringLiteral("year, quarter, month, week, day, shift, hour, minute"));
            else if (c.nMessage == 34280)
                strExpected = CMcpText::Format(34280, strUnit);
            else
                strExpected = CMcpText::Format(34281, c.nCount, strUnit, 3);
            CPPUNIT_ASSERT_EQUAL(Std(strExpected), Std(strMessage));
        }
    }

    // Every unit and count against a plain recount of the 22 levels: the levels the units own
    // are consecutive, start at 0 and end at 21.
    void testScaleLevelGenerated()
    {
        const QStringList units = McpScaleUnitList().split(QStringLiteral(", "));
        std::mt19937 rng(110);
        std::uniform_int_distribution<int> count(-3, 6);
        for (int nRound = 0; nRound < 400; ++nRound) {
            const int nUnit = int(rng() % units.size());
            const bool bGiven = rng() % 2 != 0;
            const int nCount = bGiven ? count(rng) : 1;
            // Level run of the unit by counting: year owns one level, every other unit three.
            int nFirst = 0;
            for (int n = 0; n < nUnit; ++n)
                nFirst += n == 0 ? 1 : 3;
            const int nSubdivisions = nUnit == 0 ? 1 : 3;
            const bool bExpectOk = nUnit == 0 ? !bGiven : (nCount >= 1 && nCount <= nSubdivisions);
            int nLevel = -1;
            QString strMessage;
            const bool bOk = McpScaleLevelFromUnit(units[nUnit], bGiven, nCount, nLevel, strMessage);
            CPPUNIT_ASSERT_EQUAL(bExpectOk, bOk);
            if (bOk) {
                CPPUNIT_ASSERT_EQUAL(nFirst + nCount - 1, nLevel);
                CPPUNIT_ASSERT(nLevel >= 0 && nLevel <= 21);
            } else {
                CPPUNIT_ASSERT(!strMessage.isEmpty());
            }
        }
        int nLevel = -1;
        QString strMessage;
        CPPUNIT_ASSERT(McpScaleLevelFromUnit(units.last(), true, 3, nLevel, strMessage));
        CPPUNIT_ASSERT_EQUAL(21, nLevel);
    }

    // Every id of the MCP text range has a text of the module's language (the tag's), with
    // only the placeholders the formatter takes: %s %d %u %g %hs %I64d %%, or a percent sign
    // before a blank or at the end.
    void testTextRange()
    {
        const QString strTag = CMcpText::Load(34576);
        CPPUNIT_ASSERT_EQUAL(std::string("en"), strTag.toStdString());
        static const QStringView placeholders[] = {u"I64d", u"hs", u"s", u"d", u"g", u"u", u"%"};
        int nTexts = 0;
        for (unsigned nId = 34200; nId <= 34711; ++nId) {
            const QString strText = CMcpText::Load(nId);
            const std::string strCase = std::to_string(nId) + ": " + strText.toStdString();
            CPPUNIT_ASSERT_MESSAGE(strCase, !strText.isEmpty() && !strText.startsWith(u"<IDS"));
            ++nTexts;
            for (qsizetype k = 0; k < strText.size(); ++k) {
                const char16_t c = strText[k].unicode();
                CPPUNIT_ASSERT_MESSAGE(strCase, (c >= 32 && c <= 126) || c == u'\n' || c == u'\r' || c == u'\t');
                if (c != u'%')
                    continue;
                const QStringView rest = QStringView(strText).mid(k + 1);
                if (rest.isEmpty() || rest.front() == u' ')
                    continue;
                qsizetype nLength = 0;
                for (const QStringView entry : placeholders) {
                    if (rest.startsWith(entry)) {
                        nLength = entry.size();
                        break;
                    }
                }
                CPPUNIT_ASSERT_MESSAGE(strCase, nLength > 0);
                k += nLength;
            }
        }
        CPPUNIT_ASSERT_EQUAL(512, nTexts);
    }

    // A step is allowed only when it is not coarser than the finest pool calendar step: the
    // refusal must say so, not the opposite.
    void testTimeStepText()
    {
        const QString strText = CMcpText::Format(34294, 15, 10);
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(u"not coarser than"));
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), !strText.contains(u"finer"));
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(u"15") && strText.contains(u"(10 minutes)"));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpNameTablesTest, "McpLayer");
