// The integration server's patch of a loaded project, over the calendar "Standard"
// (Mon-Fri 08-12, 13-17; Thursday 3 October 2024 is a holiday).
#include "BaseCalss/formats/ExternPatch.h"
#include "tests/ArchiveReadBack.h"
#include "tests/ModelFixture.h"
#include "foundation/DateTimeText.h"
#include "foundation/XmlDocument.h"

#include <cppunit/extensions/HelperMacros.h>

#include <map>
#include <random>

namespace {

qint64 Oct(int nDay, int nHour = 0, int nMinute = 0)
{
    return 1727740800 + qint64(nDay - 1) * 86400 + nHour * 3600 + nMinute * 60;
}

constexpr qint64 H = 3600;

std::string Text(qint64 t)
{
    return FormatDate(t, u"%d.%m.%Y %H:%M").toStdString();
}

} // namespace

class CExternPatchTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CExternPatchTest);
    CPPUNIT_TEST(testPatch);
    CPPUNIT_TEST(testGeneratedTaskPatches);
    CPPUNIT_TEST(testSubprojectsNestDownToTheBound);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPatch()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        fx.Root()->SetUUID(QStringLiteral("P1"));
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        pPack->SetUUID(QStringLiteral("P10"));
        CTask* pA = fx.AddTask(pPack, 11, Oct(1, 8), 8 * H);
        pA->SetUUID(QStringLiteral("T11"));
        CTask* pB = fx.AddTask(pPack, 12, Oct(2, 8), 8 * H);
        pB->SetUUID(QStringLiteral("T12"));
        fx.AddLink(pA, pB);
        fx.Root()->UpdateTimeFromChildren();

        CXmlDocument doc = CXmlDocument::Create();
        CPPUNIT_ASSERT(doc.LoadXml(
            u"<patch>"
            u"<add_subproject parent_uuid=\"P10\" id=\"5\" wbs_code=\"0\" name=\"New\" uuid=\"S5\">"
            u"<tasks><task id=\"6\" wbs_code=\"1\" idref_subproject=\"5\" uuid=\"T6\" name=\"Added\""
            u" start_datetime=\"2024-10-01T07:00:00\" finish_datetime=\"2024-10-01T12:00:00\"/></tasks>"
            u"</add_subproject>"
            u"<add_subproject parent_uuid=\"nowhere\" id=\"7\" uuid=\"S7\"/>"
            u"<add_task uuid=\"T6\"/>"
            u"<add_task uuid=\"unknown\"/>"
            u"<group><patch_task uuid=\"T11\" name=\"Renamed\" code=\"C11\"/></group>"
            u"<patch_task uuid=\"unknown\" name=\"x\"/>"
            u"<patch_subproject uuid=\"P10\" name=\"Pack renamed\" code=\"PC\"/>"
            u"</patch>"));
        SExternPatchCounts counts;
        BuildExternPatch(doc, fx.Root(), counts);

        CPPUNIT_ASSERT_EQUAL(1, counts.m_nTasksAdded);
        CPPUNIT_ASSERT_EQUAL(1, counts.m_nTasksPatched);
        CPPUNIT_ASSERT_EQUAL(0, counts.m_nSerialsDeleted);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pPack->m_packs.GetCount());
        CPack* pNew = pPack->m_packs.GetHead();
        CPPUNIT_ASSERT_EQUAL(std::string("New"), pNew->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("next free id", qint64(13), pNew->m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("next WBS code under the parent", qint64(3), pNew->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(2, pNew->m_nReferenceMode);
        CPPUNIT_ASSERT(pNew->m_pReference == nullptr);
        CPPUNIT_ASSERT(pNew == fx.Root()->GetPackByUUID(QStringLiteral("S5")));

        CTask* pAdded = fx.Root()->GetTaskByUUID(QStringLiteral("T6"));
        CPPUNIT_ASSERT(pAdded != nullptr);
        CPPUNIT_ASSERT_EQUAL(qint64(14), pAdded->m_nId);
        CPPUNIT_ASSERT_EQUAL(qint64(1), pAdded->m_nWbsCode);
        // 07:00 is before the working day: the task starts at 08:00.
        CPPUNIT_ASSERT_EQUAL(Text(Oct(1, 8)), Text(pAdded->m_timeStart));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(1, 12)), Text(pAdded->m_timeFinish));
        CPPUNIT_ASSERT_EQUAL(4 * H, pAdded->GetDuration());

        CPPUNIT_ASSERT_EQUAL(std::string("Renamed"), pA->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("C11"), pA->m_strCode.toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("Pack renamed"), pPack->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("PC"), pPack->m_strCode.toStdString());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("link kept", qsizetype(1), pPack->m_serials.GetCount());
        CPPUNIT_ASSERT_EQUAL(Text(Oct(2, 8)), Text(pB->m_timeStart));
    }

    // Random patches of names and codes: each known task carries the last patch aimed at
    // it, the others keep theirs, and the counter is the number of known targets.
    void testGeneratedTaskPatches()
    {
        std::mt19937 rng(2207);
        for (int nRound = 0; nRound < 20; ++nRound) {
            CModelFixture fx;
            fx.Root()->m_timeStart = Oct(1);
            std::vector<CTask*> tasks;
            for (int n = 0; n < 8; ++n) {
                CTask* pTask = fx.AddTask(fx.Root(), 2 + n, Oct(1 + int(rng() % 5), 8), qint64(1 + rng() % 8) * H);
                pTask->SetUUID(QStringLiteral("T%1").arg(n));
                tasks.push_back(pTask);
            }
            fx.Root()->UpdateTimeFromChildren();
            QString strXml = QStringLiteral("<patch>");
            std::map<int, QString> expected;
            int nKnown = 0;
            for (int n = 0; n < 12; ++n) {
                const int nTarget = int(rng() % 10); // 8 and 9 are unknown
                const QString strName = QStringLiteral("N%1-%2").arg(nRound).arg(n);
                strXml += QStringLiteral("<patch_task uuid=\"T%1\" name=\"%2\" code=\"%2\"/>").arg(nTarget).arg(strName);
                if (nTarget < 8) {
                    expected[nTarget] = strName;
                    ++nKnown;
                }
            }
            strXml += QStringLiteral("</patch>");
            CXmlDocument doc = CXmlDocument::Create();
            CPPUNIT_ASSERT(doc.LoadXml(strXml));
            SExternPatchCounts counts;
            BuildExternPatch(doc, fx.Root(), counts);
            CPPUNIT_ASSERT_EQUAL(nKnown, counts.m_nTasksPatched);
            CPPUNIT_ASSERT_EQUAL(0, counts.m_nTasksAdded);
            for (int n = 0; n < 8; ++n) {
                const auto it = expected.find(n);
                const QString strName = it != expected.end() ? it->second : QStringLiteral("Task %1").arg(2 + n);
                CPPUNIT_ASSERT_EQUAL(strName.toStdString(), tasks[size_t(n)]->m_strName.toStdString());
                if (it != expected.end())
                    CPPUNIT_ASSERT_EQUAL(strName.toStdString(), tasks[size_t(n)]->m_strCode.toStdString());
            }
        }
    }

    // A subproject of one or two levels under a pack deep in the project: it enters the
    // project while its packs stay within CPack::nMaxDepth, else nothing of it does and it
    // is counted; the rest of the patch applies and the result saves and reads back.
    void testSubprojectsNestDownToTheBound()
    {
        static const struct {
            int nParentDepth;
            int nLevels;
            bool bApplied;
        } cases[] = {
            {CPack::nMaxDepth - 2, 1, true},  {CPack::nMaxDepth - 2, 2, true},  {CPack::nMaxDepth - 1, 1, true},
            {CPack::nMaxDepth - 1, 2, false}, {CPack::nMaxDepth, 1, false},     {CPack::nMaxDepth, 2, false},
        };
        for (const auto& c : cases) {
            const std::string strCase = std::to_string(c.nParentDepth) + " + " + std::to_string(c.nLevels);
            CModelFixture fx;
            fx.Root()->m_timeStart = Oct(1);
            CPack* pParent = fx.Root();
            for (int n = 0; n < c.nParentDepth; ++n)
                pParent = fx.AddPack(pParent, 10 + n);
            pParent->SetUUID(QStringLiteral("DEEP"));
            CTask* pOwn = fx.AddTask(pParent, 5000, Oct(1, 8), 8 * H);
            pOwn->SetUUID(QStringLiteral("OWN"));
            fx.Root()->UpdateTimeFromChildren();

            const QString strInner = c.nLevels == 2 ? QStringLiteral("<subprojects><subproject id=\"7\" uuid=\"S7\""
                                                                     " name=\"Inner\"/></subprojects>")
                                                    : QString();
            CXmlDocument doc = CXmlDocument::Create();
            CPPUNIT_ASSERT(doc.LoadXml(
                QStringLiteral("<patch><add_subproject parent_uuid=\"DEEP\" id=\"5\" uuid=\"S5\" name=\"New\">%1"
                               "<tasks><task id=\"6\" wbs_code=\"1\" idref_subproject=\"5\" uuid=\"T6\" name=\"Added\""
                               " start_datetime=\"2024-10-01T08:00:00\" finish_datetime=\"2024-10-01T12:00:00\"/>"
                               "</tasks></add_subproject>"
                               "<add_task uuid=\"T6\"/><patch_task uuid=\"OWN\" name=\"Renamed\"/></patch>")
                    .arg(strInner)));
            SExternPatchCounts counts;
            BuildExternPatch(doc, fx.Root(), counts);

            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.bApplied ? 0 : 1, counts.m_nSubprojectsTooDeep);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(c.bApplied ? 1 : 0), pParent->m_packs.GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.bApplied, fx.Root()->GetPackByUUID(QStringLiteral("S5")) != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.bApplied, fx.Root()->GetTaskByUUID(QStringLiteral("T6")) != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.bApplied ? 1 : 0, counts.m_nTasksAdded);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 1, counts.m_nTasksPatched);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string("Renamed"), pOwn->m_strName.toStdString());
            const int nLevels = c.nParentDepth + (c.bApplied ? c.nLevels : 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nLevels, fx.Root()->GetLevelsBelow());

            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nLevels, ArchiveReadBack(fx.Root(), strCase)->GetLevelsBelow());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CExternPatchTest, "Formats");
