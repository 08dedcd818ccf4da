// Delimited text into packs and tasks: both structure types with the cases worked out for
// them, text limits, dates and week formats, and generated files read back into the tree
// they were written from.
#include "BaseCalss/formats/CsvProject.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlError.h"
#include "tests/ModelFixture.h"
#include "tests/formats/TreeText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QRandomGenerator>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr qint64 nHour = 3600;

std::string Std(const QString& strText)
{
    return strText.toStdString();
}

CPack* PackAt(const CPack* pPack, qsizetype nIndex)
{
    return pPack->m_packs.GetAt(pPack->m_packs.FindIndex(nIndex));
}

CTask* TaskAt(const CPack* pPack, qsizetype nIndex)
{
    return pPack->m_tasks.GetAt(pPack->m_tasks.FindIndex(nIndex));
}

struct SCsvRun {
    QList<quint32> listKeys;
    int nTypeStruct = 0;
    QString strFormat = QStringLiteral("DD.MM.YY hh:mm");
    int nWeekStart = 2;
    int nIndex = 0;
};

// Imports the lines into the fixture's root; the index where the import ended.
int Import(CPack* pRoot, const QStringList& lines, SCsvRun run)
{
    QStringList listParentPaths;
    ImportCsvProject(pRoot, u';', run.strFormat, run.nWeekStart, run.listKeys, run.nTypeStruct, lines, run.nIndex,
                     listParentPaths, QString());
    return run.nIndex;
}

// An element of a generated tree of structure type 0.
struct SNode {
    int nNumber = 0;
    QString strName;
    std::vector<std::unique_ptr<SNode>> children;
};

void GenerateChildren(SNode& node, QRandomGenerator& random, int nDepth, int& nNames)
{
    if (nDepth >= 4)
        return;
    const int nCount = random.bounded(nDepth == 0 ? 1 : 0, 5);
    std::vector<int> numbers;
    while (int(numbers.size()) < nCount) {
        const int nNumber = random.bounded(1, 40);
        if (std::find(numbers.begin(), numbers.end(), nNumber) == numbers.end())
            numbers.push_back(nNumber);
    }
    for (const int nNumber : numbers) {
        auto pChild = std::make_unique<SNode>();
        pChild->nNumber = nNumber;
        pChild->strName = QStringLiteral("E%1").arg(++nNames);
        GenerateChildren(*pChild, random, nDepth + 1, nNames);
        node.children.push_back(std::move(pChild));
    }
}

void WriteLines(const SNode& node, const QString& strPath, QStringList& lines)
{
    for (const auto& pChild : node.children) {
        const QString strOwn =
            strPath.isEmpty() ? QString::number(pChild->nNumber) : strPath + u'.' + QString::number(pChild->nNumber);
        lines.append(strOwn + u';' + pChild->strName);
        WriteLines(*pChild, strOwn, lines);
    }
}

// The imported pack holds the node's children: packs for those with children of their
// own, tasks for the others, each in file order with its number as WBS code.
void CheckPack(const SNode& node, const CPack* pPack, const std::string& strFile)
{
    qsizetype nPack = 0;
    qsizetype nTask = 0;
    for (const auto& pChild : node.children) {
        const CShape* pShape = nullptr;
        if (pChild->children.empty()) {
            CPPUNIT_ASSERT_MESSAGE(strFile, nTask < pPack->m_tasks.GetCount());
            pShape = TaskAt(pPack, nTask++);
        } else {
            CPPUNIT_ASSERT_MESSAGE(strFile, nPack < pPack->m_packs.GetCount());
            const CPack* pChildPack = PackAt(pPack, nPack++);
            CheckPack(*pChild, pChildPack, strFile);
            pShape = pChildPack;
        }
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strFile, Std(pChild->strName), Std(pShape->m_strName));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strFile, qint64(pChild->nNumber), pShape->m_nWbsCode);
    }
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strFile, nTask, pPack->m_tasks.GetCount());
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strFile, nPack, pPack->m_packs.GetCount());
}

// The tree a file of structure type 1 should give, built the plain way: an open chain of
// packs by name; a line goes into the pack its level names lead to, opening new packs
// where they leave the chain.
struct SLevelPack {
    QString strName;
    std::vector<std::unique_ptr<SLevelPack>> packs;
    QStringList tasks;
};

QString LevelTreeText(const SLevelPack& pack)
{
    QString strText = pack.strName;
    if (!pack.packs.empty()) {
        QStringList listPacks;
        for (const auto& pChild : pack.packs)
            listPacks.append(LevelTreeText(*pChild));
        strText += u'[' + listPacks.join(u',') + u']';
    }
    if (!pack.tasks.isEmpty())
        strText += u'(' + pack.tasks.join(u',') + u')';
    return strText;
}

} // namespace

class CCsvProjectTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCsvProjectTest);
    CPPUNIT_TEST(testPathStructure);
    CPPUNIT_TEST(testElementNumbers);
    CPPUNIT_TEST(testParentComingLaterStops);
    CPPUNIT_TEST(testLevelStructure);
    CPPUNIT_TEST(testTextLimitsAndJoinedColumns);
    CPPUNIT_TEST(testWeekStart);
    CPPUNIT_TEST(testDatesOfPacksAndTasks);
    CPPUNIT_TEST(testAlignedTask);
    CPPUNIT_TEST(testSeparatorSetting);
    CPPUNIT_TEST(testGeneratedPathFiles);
    CPPUNIT_TEST(testGeneratedLevelFiles);
    CPPUNIT_TEST(testPathsNestDownToTheBound);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPathStructure()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        const QStringList lines = {u"1;A"_qs, u"1.1;B"_qs, u"1.2;C"_qs, u"2;D"_qs};
        CPPUNIT_ASSERT_EQUAL(4, Import(pRoot, lines, {{1, 2}}));
        CPPUNIT_ASSERT_EQUAL(std::string("Project[A(B,C)](D)"), Std(TreeText(pRoot)));
        const CPack* pA = PackAt(pRoot, 0);
        CPPUNIT_ASSERT_EQUAL(qint64(1), pA->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(2, pA->m_nReferenceMode);
        CPPUNIT_ASSERT_EQUAL(qint64(1), TaskAt(pA, 0)->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(2), TaskAt(pA, 1)->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(2), TaskAt(pRoot, 0)->m_nWbsCode);
        // Ids from the largest id of the project on, none twice.
        QList<qint64> ids = {pRoot->m_nId, pA->m_nId, TaskAt(pA, 0)->m_nId, TaskAt(pA, 1)->m_nId,
                             TaskAt(pRoot, 0)->m_nId};
        std::sort(ids.begin(), ids.end());
        CPPUNIT_ASSERT(std::adjacent_find(ids.begin(), ids.end()) == ids.end());
        CPPUNIT_ASSERT_EQUAL(0, TaskAt(pA, 0)->m_nCalendarId);
    }

    void testElementNumbers()
    {
        static const struct {
            const char* pszName;
            QStringList lines;
            QList<qint64> wbs;
        } cases[] = {
            {"dot first: no whole number", {u".5;X"_qs, u"7;Y"_qs, u"abc;Z"_qs}, {1, 7, 8}},
            {"zero is no element number", {u"3;X"_qs, u"0;Y"_qs}, {3, 4}},
            {"empty path", {u";X"_qs, u";Y"_qs}, {1, 2}},
            {"largest element number", {u"2147483647;X"_qs, u"x;Y"_qs}, {2147483647, 2147483648}},
            {"number beyond 32 bits: next code", {u"2147483648;X"_qs, u"x;Y"_qs}, {1, 2}},
            {"largest 64-bit number: next code", {u"9223372036854775807;X"_qs, u"x;Y"_qs}, {1, 2}},
        };
        for (const auto& c : cases) {
            CModelFixture fx;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, int(c.lines.size()), Import(fx.Root(), c.lines, {{1, 2}}));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.wbs.size(), fx.Root()->m_tasks.GetCount());
            for (qsizetype i = 0; i < c.wbs.size(); ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.wbs[i], TaskAt(fx.Root(), i)->m_nWbsCode);
        }
    }

    void testParentComingLaterStops()
    {
        static const struct {
            const char* pszName;
            QStringList lines;
            int nStop;
            const char* pszTree;
        } cases[] = {
            {"first line", {u"3.1;X"_qs, u"3;Y"_qs}, 0, "Project"},
            {"after a pack", {u"1;A"_qs, u"1.1;B"_qs, u"3.1;C"_qs, u"3;D"_qs}, 2, "Project[A(B)]"},
            {"not an ancestor", {u"1;A"_qs, u"1.1;B"_qs, u"2;C"_qs, u"1.2;D"_qs}, 3, "Project[A(B)](C)"},
        };
        for (const auto& c : cases) {
            CModelFixture fx;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nStop, Import(fx.Root(), c.lines, {{1, 2}}));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszTree), Std(TreeText(fx.Root())));
        }
    }

    void testLevelStructure()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        const QStringList lines = {u"A;B;T1;T2"_qs, u"A;;T3;"_qs, u";;T4;"_qs, u"C;;;"_qs};
        CPPUNIT_ASSERT_EQUAL(4, Import(pRoot, lines, {{35, 36, 3, 4}, 1}));
        CPPUNIT_ASSERT_EQUAL(std::string("Project[A[B(T1,T2)](T3),C](T4)"), Std(TreeText(pRoot)));
        const CPack* pA = PackAt(pRoot, 0);
        CPPUNIT_ASSERT_EQUAL(qint64(1), PackAt(pA, 0)->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(2), TaskAt(pA, 0)->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(2), TaskAt(PackAt(pA, 0), 1)->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(qint64(3), PackAt(pRoot, 1)->m_nWbsCode); // after T4
        // Keys of the other structure type are not read.
        CModelFixture other;
        CPPUNIT_ASSERT_EQUAL(1, Import(other.Root(), {u"1;A;X"_qs}, {{1, 2, 3}, 1}));
        CPPUNIT_ASSERT_EQUAL(std::string("Project(X)"), Std(TreeText(other.Root())));
    }

    void testTextLimitsAndJoinedColumns()
    {
        CModelFixture fx;
        const QString strLong300(300, u'n');
        const QString strNotes(2500, u'x');
        const QStringList lines = {u"1;"_qs + strLong300 + u";"_qs + strNotes + u";"_qs + strLong300,
                                   u"2;Boden;; ;lösen ;Klasse 3"_qs};
        CPPUNIT_ASSERT_EQUAL(2, Import(fx.Root(), lines, {{1, 2, 65, 45, 2, 45}}));
        const CTask* pFirst = TaskAt(fx.Root(), 0);
        CPPUNIT_ASSERT_EQUAL(qsizetype(255), pFirst->m_strName.size());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2000), pFirst->m_strNotes.size());
        CPPUNIT_ASSERT_EQUAL(qsizetype(255), pFirst->m_strUserField[0].size());
        const CTask* pSecond = TaskAt(fx.Root(), 1);
        CPPUNIT_ASSERT_EQUAL(std::string("Boden lösen"), Std(pSecond->m_strName));
        CPPUNIT_ASSERT_EQUAL(std::string("Klasse 3"), Std(pSecond->m_strUserField[0]));
    }

    // "YYYY-WW": week 10 of 2024 begins on Monday 4 March; week start 3 takes the Tuesday.
    // A date that does not parse stays without a date (the pack's start), week start or not.
    void testWeekStart()
    {
        constexpr qint64 tMonday = 1709510400; // 2024-03-04
        static const struct {
            const char* pszName;
            int nWeekStart;
            const char* pszDate;
            qint64 tExpected;
        } cases[] = {
            {"week start 2", 2, "2024-10", tMonday},
            {"week start 3", 3, "2024-10", tMonday + 86400},
            {"week start 7", 7, "2024-10", tMonday + 5 * 86400},
            {"no date, week start 3", 3, "kw10", July2024(1)},
            // The offset is reckoned in 64 bits: the lowest int goes back, it does not wrap.
            {"week start at the int minimum", std::numeric_limits<int>::min(), "2024-10",
             tMonday + (qint64(std::numeric_limits<int>::min()) - 2) * 86400},
        };
        for (const auto& c : cases) {
            CModelFixture fx;
            fx.Root()->m_timeStart = July2024(1);
            SCsvRun run{{1, 13}, 0, QStringLiteral("YYYY-WW"), c.nWeekStart};
            Import(fx.Root(), {u"1;"_qs + QString::fromLatin1(c.pszDate)}, run);
            const CTask* pTask = TaskAt(fx.Root(), 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.tExpected, pTask->m_timeStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.tExpected, pTask->m_timeFinish);
        }
    }

    void testDatesOfPacksAndTasks()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        pRoot->m_timeStart = July2024(1);
        pRoot->m_timeFinish = July2024(1);
        const QStringList lines = {
            u"1;Wide;01.07.24 08:00;31.07.24 17:00"_qs,
            u"1.1;T;02.07.24 08:00;03.07.24 17:00"_qs,
            u"2;Tight;02.07.24 08:00;03.07.24 17:00"_qs,
            u"2.1;U;02.07.24 08:00;03.07.24 17:00"_qs,
            u"3;Late;;05.07.24 10:00"_qs,
            u"4;None;;"_qs,
        };
        CPPUNIT_ASSERT_EQUAL(6, Import(pRoot, lines, {{1, 2, 13, 24}}));
        const CPack* pWide = PackAt(pRoot, 0);
        CPPUNIT_ASSERT_EQUAL(July2024(1) + 8 * nHour, pWide->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(July2024(31) + 17 * nHour, pWide->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(1, pWide->m_bFixTime);
        const CPack* pTight = PackAt(pRoot, 1);
        CPPUNIT_ASSERT_EQUAL(July2024(2) + 8 * nHour, pTight->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(July2024(3) + 17 * nHour, pTight->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(0, pTight->m_bFixTime);
        const CTask* pLate = TaskAt(pRoot, 0);
        CPPUNIT_ASSERT_EQUAL(July2024(5) + 10 * nHour, pLate->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(July2024(5) + 10 * nHour, pLate->m_timeFinish);
        const CTask* pNone = TaskAt(pRoot, 1);
        CPPUNIT_ASSERT_EQUAL(July2024(1), pNone->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(July2024(1), pNone->m_timeFinish);
        // The main pack spans everything it holds, on whole steps.
        CPPUNIT_ASSERT_EQUAL(July2024(1), pRoot->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(July2024(31) + 17 * nHour, pRoot->m_timeFinish);
    }

    void testAlignedTask()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = July2024(1);
        // Monday 06:00 to Tuesday 17:00 on the 08-12, 13-17 calendar: two working days.
        Import(fx.Root(), {u"1;T;01.07.24 06:00;02.07.24 17:00"_qs}, {{1, 2, 13, 24}});
        const CTask* pTask = TaskAt(fx.Root(), 0);
        CPPUNIT_ASSERT_EQUAL(July2024(1) + 8 * nHour, pTask->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(July2024(2) + 17 * nHour, pTask->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(16 * nHour, pTask->m_resource.GetDuration());
        CPPUNIT_ASSERT_EQUAL(16 * nHour, pTask->m_resource.GetLabourIntensity());
    }

    void testSeparatorSetting()
    {
        static const struct {
            const char* pszDelimiter;
            char16_t chExpected;
        } cases[] = {{";", u';'}, {",x", u','}, {"\t", u'\t'}, {"", u';'}, {"\n", u';'}};
        for (const auto& c : cases) {
            SCsvImportSettings settings;
            settings.strDelimiter = QString::fromLatin1(c.pszDelimiter);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszDelimiter, int(c.chExpected), int(settings.GetSeparator().unicode()));
        }
    }

    // Random trees written as path lines in file order (children after their parent,
    // siblings numbered at random) come back as the same tree.
    // Paths whose packs nest 999 and 1000 levels deep are read; one level more ends the
    // import with the reason.
    void testPathsNestDownToTheBound()
    {
        for (const int nDepth : {CPack::nMaxDepth - 1, CPack::nMaxDepth, CPack::nMaxDepth + 1}) {
            QStringList lines;
            QString strPath = QStringLiteral("1");
            for (int n = 0; n <= nDepth; ++n, strPath += QStringLiteral(".1"))
                lines << strPath + QStringLiteral(";Level %1").arg(n + 1);
            CModelFixture fx;
            const std::string strCase = std::to_string(nDepth);
            if (nDepth <= CPack::nMaxDepth) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, int(lines.size()), Import(fx.Root(), lines, {{1, 2}}));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nDepth, fx.Root()->GetLevelsBelow());
                continue;
            }
            try {
                Import(fx.Root(), lines, {{1, 2}});
                CPPUNIT_FAIL("read " + strCase + " levels");
            } catch (const CXmlError& error) {
                CPPUNIT_ASSERT_EQUAL(Std(FormatResourceString(27142, CPack::nMaxDepth)), Std(error.GetDescription()));
            }
        }
    }

    void testGeneratedPathFiles()
    {
        QRandomGenerator random(4711);
        for (int nCase = 0; nCase < 150; ++nCase) {
            SNode root;
            int nNames = 0;
            GenerateChildren(root, random, 0, nNames);
            QStringList lines;
            WriteLines(root, QString(), lines);
            CModelFixture fx;
            const std::string strFile = Std(lines.join(u" | "));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strFile, int(lines.size()), Import(fx.Root(), lines, {{1, 2}}));
            CheckPack(root, fx.Root(), strFile);
        }
    }

    // Random level lines against the tree the plain open-chain reading gives.
    void testGeneratedLevelFiles()
    {
        static const QString names[] = {u"A"_qs, u"B"_qs, u"C"_qs};
        QRandomGenerator random(815);
        for (int nCase = 0; nCase < 200; ++nCase) {
            SLevelPack expected;
            expected.strName = QStringLiteral("Project");
            std::vector<SLevelPack*> chain = {&expected};
            QStringList lines;
            int nTasks = 0;
            const int nLines = random.bounded(1, 12);
            for (int nLine = 0; nLine < nLines; ++nLine) {
                const int nDepth = random.bounded(0, 4);
                QStringList levels;
                for (int i = 0; i < nDepth; ++i)
                    levels.append(names[random.bounded(3)]);
                const int nLineTasks = random.bounded(0, 3);
                QStringList tasks;
                for (int i = 0; i < nLineTasks; ++i)
                    tasks.append(QStringLiteral("T%1").arg(++nTasks));
                QStringList cells = levels;
                while (cells.size() < 3)
                    cells.append(QString());
                cells += tasks;
                while (cells.size() < 5)
                    cells.append(QString());
                lines.append(cells.join(u';'));

                // The plain reading: keep the part of the chain the names agree with.
                std::size_t nKeep = 1;
                while (nKeep < chain.size() && int(nKeep) <= levels.size() &&
                       chain[nKeep]->strName == levels[int(nKeep) - 1])
                    ++nKeep;
                chain.resize(nKeep);
                for (int i = int(nKeep) - 1; i < levels.size(); ++i) {
                    auto pPack = std::make_unique<SLevelPack>();
                    pPack->strName = levels[i];
                    chain.back()->packs.push_back(std::move(pPack));
                    chain.push_back(chain.back()->packs.back().get());
                }
                chain.back()->tasks += tasks;
            }
            CModelFixture fx;
            const std::string strFile = Std(lines.join(u" | "));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strFile, int(lines.size()), Import(fx.Root(), lines, {{35, 36, 37, 3, 4}, 1}));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strFile, Std(LevelTreeText(expected)), Std(TreeText(fx.Root())));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCsvProjectTest, "Formats");
