// Resource structures: built-in levels, composed trees, options, names and the menu.
#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/capacity/StructureMenu.h"
#include "BaseCalss/config/ControlConfig.h"

#include <cppunit/extensions/HelperMacros.h>

#include <functional>
#include <string>

namespace
{
bool ContainsPath(const CNodeResource& node, const QList<int>& path, qsizetype i = 0)
{
    if (i == path.size())
        return true;
    for (const auto& pChild : node.m_children) {
        if (pChild->m_nKind == path[i] && ContainsPath(*pChild, path, i + 1))
            return true;
    }
    return false;
}

// No path below a project node holds category, status or customer; no kind repeats.
bool IsPathClean(const CNodeResource& node, QList<int>& above)
{
    for (const auto& pChild : node.m_children) {
        const int k = pChild->m_nKind;
        if (above.contains(k) || (above.contains(9) && k >= 6 && k <= 8))
            return false;
        above.append(k);
        const bool bClean = IsPathClean(*pChild, above);
        above.removeLast();
        if (!bClean)
            return false;
    }
    return true;
}
} // namespace

class CStructureHelperTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CStructureHelperTest);
    CPPUNIT_TEST(testBuiltInLevels);
    CPPUNIT_TEST(testStructureNames);
    CPPUNIT_TEST(testFindStructure);
    CPPUNIT_TEST(testEmployeeTree);
    CPPUNIT_TEST(testTreesAreClean);
    CPPUNIT_TEST(testComposedRoundTrip);
    CPPUNIT_TEST(testOptionsUnique);
    CPPUNIT_TEST(testDisplayTypes);
    CPPUNIT_TEST(testMenu);
    CPPUNIT_TEST(testGroupingAllowed);
    CPPUNIT_TEST(testChartStructure);
    CPPUNIT_TEST_SUITE_END();

public:
    void testBuiltInLevels()
    {
        const CStructureHelper& helper = CStructureHelper::Instance();
        struct SCase {
            const char* pszName;
            int nView;
            int nStructure;
            QList<int> levels;
        };
        static const SCase cases[] = {
            {"team > role > employee", 6, 10, {1, 0, 2}},
            {"project > machine role > machine", 9, 32, {9, 4, 5}},
            {"customer > project > material", 7, 63, {8, 9, 3}},
            {"status > machine role, capacity", 13, 84, {7, 4}},
            {"unknown id", 6, 95, {}},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_MESSAGE(c.pszName, helper.GetStructureTypes(c.nView, c.nStructure, -1) == c.levels);
        CPPUNIT_ASSERT(CStructureHelper::FormatStructureName({}).isEmpty());
    }

    // The names the structure menu and the status bar show: the project level (9) reads
    // "Project" wherever it stands.
    void testStructureNames()
    {
        const CStructureHelper& helper = CStructureHelper::Instance();
        static const struct {
            int nView;
            int nStructure;
            const char* pszName;
        } cases[] = {
            {4, 1, "Employee role > Project"},
            {9, 32, "Project > Machine role > Machine"},
            {7, 63, "Customer > Project > Material"},
            {6, 10, "Team > Employee role > Employee"},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszName), CStructureHelper::FormatStructureName(
                                                             helper.GetStructureTypes(c.nView, c.nStructure, -1))
                                                             .toStdString());
    }

    // The resource chart's structure per resource view type; every other type has none. Over
    // all types: a structure given is the view's own, of the one level of its resource kind.
    void testChartStructure()
    {
        static const int nExpected[][2] = {{4, 0}, {5, 3}, {6, 6}, {7, 17}, {8, 20}, {9, 23}};
        for (const auto& row : nExpected) {
            int nStructure = -1;
            CPPUNIT_ASSERT(CStructureHelper::GetChartStructure(row[0], nStructure));
            CPPUNIT_ASSERT_EQUAL(row[1], nStructure);
        }
        const CStructureHelper& helper = CStructureHelper::Instance();
        for (int nType = -3; nType <= 40; ++nType) {
            int nStructure = -77;
            const bool bKnown = CStructureHelper::GetChartStructure(nType, nStructure);
            CPPUNIT_ASSERT_EQUAL(nType >= 4 && nType <= 9, bKnown);
            if (!bKnown) {
                CPPUNIT_ASSERT_EQUAL(-77, nStructure);
                continue;
            }
            CPPUNIT_ASSERT(helper.GetViewStructures(nType).contains(nStructure));
            CPPUNIT_ASSERT(helper.GetStructureTypes(nType, nStructure, -1) ==
                           QList<int>{CStructureHelper::GetViewResourceKind(nType)});
        }
    }

    void testFindStructure()
    {
        const CStructureHelper& helper = CStructureHelper::Instance();
        int nStructure = 0;
        int nCombination = 0;
        CPPUNIT_ASSERT(helper.FindStructure(6, {0, 2}, nStructure, nCombination));
        CPPUNIT_ASSERT_EQUAL(11, nStructure);
        CPPUNIT_ASSERT_EQUAL(-1, nCombination);
        CPPUNIT_ASSERT(helper.FindStructure(6, {2, 9}, nStructure, nCombination));
        CPPUNIT_ASSERT_EQUAL(7, nStructure);
        // Not built in: a composed structure of two levels.
        CPPUNIT_ASSERT(helper.FindStructure(6, {2, 0}, nStructure, nCombination));
        CPPUNIT_ASSERT_EQUAL(100, nStructure);
        CPPUNIT_ASSERT(helper.GetStructureTypes(6, nStructure, nCombination) == (QList<int>{2, 0}));
        CPPUNIT_ASSERT(!helper.FindStructure(6, {9, 6}, nStructure, nCombination));
    }

    void testEmployeeTree()
    {
        const CNodeResource* pTree = CStructureHelper::Instance().GetTree(100, 6);
        CPPUNIT_ASSERT(pTree);
        static const QList<int> expected[] = {{0, 2}, {1, 2}, {9, 2}, {6, 2}, {7, 2},
                                              {8, 2}, {2, 0}, {2, 1}, {2, 9}, {2, 6}};
        for (const QList<int>& path : expected)
            CPPUNIT_ASSERT(ContainsPath(*pTree, path));
        // A path that ends in neither the resource kind nor below it does not exist.
        CPPUNIT_ASSERT(!ContainsPath(*pTree, {0, 1}));
    }

    void testTreesAreClean()
    {
        for (const int nView : {4, 5, 6, 7, 8, 9, 12, 13}) {
            for (int nStructure = 100; nStructure <= 102; ++nStructure) {
                const CNodeResource* pTree = CStructureHelper::Instance().GetTree(nStructure, nView);
                CPPUNIT_ASSERT(pTree);
                QList<int> above;
                CPPUNIT_ASSERT_MESSAGE(std::to_string(nView) + "/" + std::to_string(nStructure),
                                       IsPathClean(*pTree, above));
            }
        }
    }

    // Every option of every view maps back to itself through FindStructure's level list.
    void testComposedRoundTrip()
    {
        CStructureHelper& helper = CStructureHelper::Instance();
        for (const int nView : {4, 6, 9, 13}) {
            QList<int> lstIds;
            QList<int> lstCombinations;
            helper.GetStructureOptions(nView, lstIds, lstCombinations);
            for (qsizetype i = 0; i < lstIds.size(); ++i) {
                const QList<int> levels = helper.GetStructureTypes(nView, lstIds[i], lstCombinations[i]);
                CPPUNIT_ASSERT(!levels.isEmpty());
                int nStructure = 0;
                int nCombination = 0;
                CPPUNIT_ASSERT(helper.FindStructure(nView, levels, nStructure, nCombination));
                CPPUNIT_ASSERT(helper.GetStructureTypes(nView, nStructure, nCombination) == levels);
            }
        }
    }

    void testOptionsUnique()
    {
        QList<int> lstIds;
        QList<int> lstCombinations;
        CStructureHelper::Instance().GetStructureOptions(6, lstIds, lstCombinations);
        CPPUNIT_ASSERT_EQUAL(6, lstIds.first());
        QList<QList<int>> seen;
        for (qsizetype i = 0; i < lstIds.size(); ++i) {
            const QList<int> levels = CStructureHelper::Instance().GetStructureTypes(6, lstIds[i], lstCombinations[i]);
            CPPUNIT_ASSERT(!seen.contains(levels));
            seen.append(levels);
        }
        // Built-in structures come first, with combination -1.
        CPPUNIT_ASSERT_EQUAL(-1, lstCombinations.first());
    }

    void testDisplayTypes()
    {
        struct SCase {
            int nView;
            int nType;
            bool bAllowed;
        };
        static const SCase cases[] = {{7, 0, false}, {7, 4, false}, {4, 6, true},   {6, 6, false},
                                      {12, 2, true}, {6, 2, false}, {12, 5, false}, {9, 5, true}};
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL(c.bAllowed, CStructureHelper::IsDisplayTypeAllowed(c.nView, c.nType));
        CPPUNIT_ASSERT(CStructureHelper::IsViewTypeAvailable(1, false));
        CPPUNIT_ASSERT(!CStructureHelper::IsViewTypeAvailable(6, false));
        CPPUNIT_ASSERT(CStructureHelper::IsViewTypeAvailable(12, true));
    }

    void testMenu()
    {
        CStructureMenu menu;
        CStructureMenuItem builtIn;
        builtIn.m_nCommand = 27200;
        CStructureMenuItem composed;
        composed.m_strText = QStringLiteral("two levels");
        CStructureMenuItem placeholder;
        placeholder.m_nCommand = 27300;
        composed.m_items.append(placeholder);
        menu.m_items = {builtIn, composed};
        CStructureHelper::Instance().FillStructureMenu(menu, 4);
        // View 4 offers 0, 1, 2 and 40-45 built in.
        CPPUNIT_ASSERT_EQUAL(qsizetype(10), menu.m_items.size());
        CPPUNIT_ASSERT_EQUAL(27200, menu.m_items[0].m_nCommand);
        CPPUNIT_ASSERT_EQUAL(27245, menu.m_items[8].m_nCommand);
        // Every composed command's offset is its option number.
        QList<int> lstCommands;
        std::function<void(const QList<CStructureMenuItem>&)> collect = [&](const QList<CStructureMenuItem>& items) {
            for (const CStructureMenuItem& item : items) {
                if (item.IsSubmenu())
                    collect(item.m_items);
                else
                    lstCommands.append(item.m_nCommand);
            }
        };
        collect(menu.m_items[9].m_items);
        CPPUNIT_ASSERT(!lstCommands.isEmpty());
        for (qsizetype i = 0; i < lstCommands.size(); ++i)
            CPPUNIT_ASSERT_EQUAL(27300 + int(i), lstCommands[i]);
        QList<CStructureMenuItem>* pList = nullptr;
        qsizetype nIndex = 0;
        CPPUNIT_ASSERT(!menu.FindCommand(27300 + int(lstCommands.size()), pList, nIndex));
    }

    void testGroupingAllowed()
    {
        CControlConfig layout;
        layout.m_typeStructure = 11; // role > employee
        layout.m_nStructureCombination = -1;
        CPPUNIT_ASSERT(!layout.IsGroupingAllowed(6));
        layout.m_typeStructure = 8; // team > employee
        CPPUNIT_ASSERT(layout.IsGroupingAllowed(6));
        layout.m_typeStructure = 28; // machine role > machine
        CPPUNIT_ASSERT(!layout.IsGroupingAllowed(9));
        CPPUNIT_ASSERT(layout.IsGroupingAllowed(4));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStructureHelperTest, "Capacity");
