#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/DateTimeText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{
std::string Std(const QString& str)
{
    return str.toStdString();
}
} // namespace

class CEnumTextTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CEnumTextTest);
    CPPUNIT_TEST(testEnumerationTexts);
    CPPUNIT_TEST(testParsersRoundTripAndFallbacks);
    CPPUNIT_TEST(testCalculationTypesNameTheirBasis);
    CPPUNIT_TEST(testViewTypes);
    CPPUNIT_TEST(testLanguageCode);
    CPPUNIT_TEST(testImportColumnTitles);
    CPPUNIT_TEST(testJoinColumnsOfKind);
    CPPUNIT_TEST(testTextAroundFirstPoint);
    CPPUNIT_TEST(testSignedDifferences);
    CPPUNIT_TEST(testPoolSearchOfPack);
    CPPUNIT_TEST(testConflictMessages);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEnumerationTexts()
    {
        const struct {
            const char* pszName;
            QString strActual;
            unsigned nId; // 0: an empty text is expected
        } cases[] = {
            {"view 0", GetViewTypeText(0), 11230},
            {"view 3", GetViewTypeText(3), 11233},
            {"view 16", GetViewTypeText(16), 11234},
            {"view 17", GetViewTypeText(17), 11235},
            {"view 4", GetViewTypeText(4), 11236},
            {"view 9", GetViewTypeText(9), 11241},
            {"view 12", GetViewTypeText(12), 11244},
            {"view 13", GetViewTypeText(13), 11245},
            {"view 10 has no text", GetViewTypeText(10), 0},
            {"view 14 has no text", GetViewTypeText(14), 0},
            {"view -1 has no text", GetViewTypeText(-1), 0},
            {"kind 0", GetResourceKindText(0), 26210},
            {"kind 5", GetResourceKindText(5), 26215},
            {"kind 6 category", GetResourceKindText(6), 26238},
            {"kind 9", GetResourceKindText(9), 26241},
            {"kind 10", GetResourceKindText(10), 0},
            {"team type 0", GetTeamTypeText(0), 26020},
            {"team type 3", GetTeamTypeText(3), 26023},
            {"fixed duration", GetTypeFixedText(0), 25885},
            {"fixed both", GetTypeFixedText(2), 25887},
            {"timesheet type 0", GetTimeSheetTypeText(0), 0},
            {"timesheet type 1", GetTimeSheetTypeText(1), 25130},
            {"timesheet type 7", GetTimeSheetTypeText(7), 25136},
            {"timesheet type 8", GetTimeSheetTypeText(8), 0},
        };
        for (const auto& c : cases) {
            if (c.nId == 0) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(), Std(c.strActual));
            } else {
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !c.strActual.isEmpty());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(LoadResourceString(c.nId)), Std(c.strActual));
            }
        }
    }

    void testParsersRoundTripAndFallbacks()
    {
        for (int nKind = 0; nKind <= 5; ++nKind)
            CPPUNIT_ASSERT_EQUAL(nKind, ParseResourceKindText(GetResourceKindText(nKind)));
        for (int nType = 0; nType <= 3; ++nType)
            CPPUNIT_ASSERT_EQUAL(nType, ParseTeamTypeText(GetTeamTypeText(nType)));
        for (int nType = 0; nType <= 3; ++nType)
            CPPUNIT_ASSERT_EQUAL(nType, ParseCalculationTypeText(LoadResourceString(26355 + unsigned(nType))));
        for (int nKind = 0; nKind < g_nImportColumnKinds; ++nKind)
            CPPUNIT_ASSERT_EQUAL(nKind, ParseImportColumnTitle(LoadResourceString(26090 + unsigned(nKind))));

        const QString strUnknown = QStringLiteral("no such text");
        const QString strKind0Lower = GetResourceKindText(0).toLower();
        const struct {
            const char* pszName;
            int nExpected;
            int nActual;
        } cases[] = {
            {"unknown pool kind", 6, ParseResourceKindText(strUnknown)},
            {"category is not a resource kind", 6, ParseResourceKindText(GetResourceKindText(6))},
            {"case matters", 6, strKind0Lower == GetResourceKindText(0) ? 6 : ParseResourceKindText(strKind0Lower)},
            {"empty pool kind", 6, ParseResourceKindText(QString())},
            {"unknown team type is the fourth", 3, ParseTeamTypeText(strUnknown)},
            {"unknown calculation type", 4, ParseCalculationTypeText(strUnknown)},
            {"unknown column title is the first", 0, ParseImportColumnTitle(strUnknown)},
            {"trailing blank does not match", 0, ParseImportColumnTitle(LoadResourceString(26091) + u' ')},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, c.nActual);
    }

    // A material's calculation type and a task's extra-cost basis share their four bases
    // (0 a fixed amount, 1 per hour of duration, 2 per hour of effort, 3 per unit of the
    // physical volume): the choice offered for a calculation type reads as the extra-cost
    // choice of the same basis.
    void testCalculationTypesNameTheirBasis()
    {
        static const char* const arrBases[] = {"fixed amount", "per hour of duration", "per hour of effort",
                                               "per unit of the physical volume"};
        for (unsigned n = 0; n < 4; ++n)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(arrBases[n], Std(LoadResourceString(26360 + n)),
                                         Std(LoadResourceString(26355 + n)));
    }

    void testViewTypes()
    {
        const struct {
            int nViewType;
            int nMenuIndex;
            bool bVariance;
        } cases[] = {
            {0, 5, false},   {1, 5, false},   {2, 5, false},   {14, 5, false},  {3, 6, true},
            {16, 6, true},   {17, 6, true},   {4, 9, false},   {5, 10, false},  {6, 11, false},
            {7, 12, false},  {8, 13, false},  {9, 14, false},  {10, 7, false},  {11, 8, false},
            {12, 15, false}, {13, 16, false}, {15, 23, false}, {18, 23, false}, {-1, 23, false},
        };
        for (const auto& c : cases) {
            const std::string strName = "view type " + std::to_string(c.nViewType);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.nMenuIndex, GetContextMenuIndexForView(c.nViewType));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.bVariance, IsVarianceViewType(c.nViewType));
        }
    }

    void testLanguageCode()
    {
        const struct {
            int nLanguageId;
            const char* pszCode;
        } cases[] = {
            {1031, "DE"}, {1033, "EN"}, {1049, "RU"}, {2055, ""}, {2057, ""}, {0, ""},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.nLanguageId), std::string(c.pszCode),
                                         Std(GetLanguageCode(c.nLanguageId)));
    }

    void testImportColumnTitles()
    {
        auto title = [](int nKind) { return LoadResourceString(26090 + unsigned(nKind)); };

        QStringList arrPath;
        ListImportColumnTitles(0, arrPath);
        CPPUNIT_ASSERT_EQUAL(qsizetype(26), arrPath.size());
        const int arrPathKinds[] = {0, 1, 2, 13, 24, 65, 45};
        for (int i = 0; i < 7; ++i)
            CPPUNIT_ASSERT_EQUAL_MESSAGE("path structure", Std(title(arrPathKinds[i])), Std(arrPath[i]));
        CPPUNIT_ASSERT_EQUAL(Std(title(64)), Std(arrPath.last()));

        QStringList arrLevels{QStringLiteral("kept")};
        ListImportColumnTitles(1, arrLevels);
        CPPUNIT_ASSERT_EQUAL(qsizetype(63), arrLevels.size());
        CPPUNIT_ASSERT_EQUAL(std::string("kept"), Std(arrLevels[0]));
        const struct {
            int nPosition;
            int nKind;
        } levelCases[] = {{1, 0}, {2, 3}, {11, 12}, {12, 14}, {21, 23}, {22, 25}, {62, 65}};
        for (const auto& c : levelCases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE("level structure", Std(title(c.nKind)), Std(arrLevels[c.nPosition]));
        CPPUNIT_ASSERT(!arrLevels.contains(title(1)));
        CPPUNIT_ASSERT(!arrLevels.contains(title(13)));

        QStringList arrOther;
        ListImportColumnTitles(2, arrOther);
        ListImportColumnTitles(-1, arrOther);
        CPPUNIT_ASSERT(arrOther.isEmpty());
    }

    void testJoinColumnsOfKind()
    {
        const QList<uint32_t> arrKinds{2, 0, 2, 65, 2};
        const QStringList arrCells{QStringLiteral("Build"), QStringLiteral("x"), QStringLiteral("the"),
                                   QStringLiteral("note")};
        const struct {
            const char* pszName;
            int nKind;
            const char* pszExpected;
        } cases[] = {
            {"two cells of the kind, the third past the shorter list", 2, "Build the"},
            {"one cell", 65, "note"},
            {"no cell", 13, ""},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                         Std(JoinColumnsOfKind(arrKinds, arrCells, c.nKind)));
    }

    void testTextAroundFirstPoint()
    {
        const struct {
            const char* pszText;
            const char* pszBefore;
            const char* pszAfter;
        } cases[] = {
            {".5", "", ".5"}, {"3.14.15", "3", "14.15"}, {"no point", "", "no point"},
            {"", "", ""},     {"12.", "12", ""},         {"1.234 Team A", "1", "234 Team A"},
        };
        for (const auto& c : cases) {
            const QString strText = QString::fromUtf8(c.pszText);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, std::string(c.pszBefore), Std(GetTextBeforeFirstPoint(strText)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, std::string(c.pszAfter), Std(GetTextAfterFirstPoint(strText)));
        }
    }

    void testSignedDifferences()
    {
        const struct {
            const char* pszName;
            double dFirst;
            double dSecond;
            const char* pszPlain;
            const char* pszCost;
        } cases[] = {
            {"smaller second", 2.0, 1.5, "-0.5", "-0.50"},
            {"equal", 1.0, 1.0, "", ""},
            {"larger second", 1.0, 3.256, "+2.26", "+2.26"},
            {"grouped cost", 1000.0, 2234.5, "+1234.5", "+1 234.50"},
            {"negative values", -1.0, -3.0, "-2", "-2.00"},
            {"tiny difference rounds to zero", 1.0, 1.001, "+0", "+0.00"},
        };
        for (const auto& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszPlain),
                                         Std(FormatSignedDifference(c.dFirst, c.dSecond)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszCost),
                                         Std(FormatSignedCostDifference(c.dFirst, c.dSecond)));
        }
    }

    void testPoolSearchOfPack()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 17, July2024(1) + 8 * 3600, 8 * 3600);
        for (const int nId : {1201, 1101})
            pTask->GetResource().EditResourceVirtuals(2).InsertSorted(new CResourceVirtual(nId));
        const QString strPath = QStringLiteral("employees/employee_group/employee");
        const QString strIds = BuildPoolSearchXPath(2, QStringLiteral(".."), QString(), fx.Root());
        const bool bKnownOrder = strIds == strPath + QStringLiteral("[ @id='1101' or @id='1201' ]") ||
                                 strIds == strPath + QStringLiteral("[ @id='1201' or @id='1101' ]");
        CPPUNIT_ASSERT_MESSAGE(Std(strIds), bKnownOrder);
        const QString strTerm = strIds.mid(strPath.size() + 2, strIds.size() - strPath.size() - 4);

        const struct {
            const char* pszName;
            int nKind;
            const char* pszSearch;
            const char* pszExtra;
            bool bWithPack;
            QString strExpected;
            int nSelected;
        } cases[] = {
            {"ids of the project, with a word", 2, ".. ba", "", true,
             strPath + QStringLiteral("[ ( ") + strTerm + QStringLiteral(" ) and contains( @search, ' ba' ) ]"), -1},
            {"ids of the project select its employees", 2, "..", "", true, strIds, 2},
            {"ids with an extra predicate", 2, "..", "@id > 1150", true,
             strPath + QStringLiteral("[ ( ") + strTerm + QStringLiteral(" ) and ( @id > 1150 ) ]"), 1},
            {"no item of the kind used", 3, "..", "", true, QString(), 0},
            {"without a pack \"..\" is a word", 2, "..", "", false,
             strPath + QStringLiteral("[ contains( @search, ' ..' ) ]"), 0},
            {"empty search and predicate", 2, "", "", true, strPath, 6},
        };
        for (const auto& c : cases) {
            const QString strXPath =
                BuildPoolSearchXPath(c.nKind, QString::fromUtf8(c.pszSearch), QString::fromUtf8(c.pszExtra),
                                     c.bWithPack ? fx.Root() : static_cast<CPack*>(nullptr));
            if (!c.strExpected.isEmpty())
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strExpected), Std(strXPath));
            if (c.nSelected >= 0)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nSelected, fx.Pool()->GetNodeList(strXPath).GetLength());
        }
    }

    void testConflictMessages()
    {
        const CSettings savedSettings = g_settings;
        g_settings.Editor.nTypeId = 0;
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 17, July2024(8) + 8 * 3600, 8 * 3600);
        const QString strPerson = fx.Pool()->GetResourceGroupName(2, 1201);
        CPPUNIT_ASSERT(!strPerson.isEmpty());
        const QString strWorkFinish = FormatWorkFinishConflictText(pTask, 2, 1201);
        // Task 17 and the employee Anna, whose employment ends on 10 July 2024.
        const QString strExpectedWork = LoadResourceString(26574)
                                            .replace(QStringLiteral("%1"), QStringLiteral("17 Task 17"))
                                            .replace(QStringLiteral("%2"), strPerson)
                                            .replace(QStringLiteral("%3"), QStringLiteral("10.07.24"));
        CPPUNIT_ASSERT_EQUAL(Std(strExpectedWork), Std(strWorkFinish));

        // Inserts are not read again: a name holding "%3" stays as it is.
        pTask->m_strName = QStringLiteral("Weld %3");
        const QString strFixed = FormatFixedTimeConflictText(pTask, July2024(5) + 8 * 3600);
        QString strExpectedFixed = LoadResourceString(26595);
        strExpectedFixed.replace(QStringLiteral("%2"), FormatDateTime(July2024(5) + 8 * 3600))
            .replace(QStringLiteral("%3"), FormatDateTime(July2024(8) + 8 * 3600))
            .replace(QStringLiteral("%1"), QStringLiteral("17 Weld %3"));
        CPPUNIT_ASSERT_EQUAL(Std(strExpectedFixed), Std(strFixed));
        CPPUNIT_ASSERT(strFixed.contains(QStringLiteral("05.07.24 08:00")));
        g_settings = savedSettings;
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CEnumTextTest, "Model");
