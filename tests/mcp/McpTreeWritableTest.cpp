// Whether the whole tree answer can be written, looked at without writing it, against the
// writer itself: generated projects (subprojects, links of every delay kind, assignments of
// every kind, materials in every calculation mode, shared machines and machine roles on any
// pack, holding tasks below it or elsewhere) with none, one or two bad values put in (a date
// outside the formattable range, a number that is not finite, where it is written and where
// it is not); the check says "writable" exactly when the writer neither throws nor writes a
// number that is not finite.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseMcp/McpElementTreeWriter.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <exception>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{

// The writer without a pool: the names it would look up there are no dates or numbers.
bool WriterWrites(const CPack& main)
{
    std::string strText;
    try {
        CMcpElementTreeWriter writer(strText, nullptr, false);
        writer.ProjectTree(main, nullptr, -1, nullptr);
        return !writer.HasNonFinite();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

class CMcpTreeWritableTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpTreeWritableTest);
    CPPUNIT_TEST(testCheckAgreesWithTheWriter);
    CPPUNIT_TEST_SUITE_END();

public:
    void testCheckAgreesWithTheWriter()
    {
        const double dNaN = std::numeric_limits<double>::quiet_NaN();
        const double dInfinity = std::numeric_limits<double>::infinity();
        const qint64 tTooLate = July2024(1) + qint64(1000) * 366 * 86400;
        const qint64 tTooEarly = -qint64(2100) * 366 * 86400;
        int nWritable = 0, nNot = 0;
        for (unsigned nSeed = 1; nSeed <= 300; ++nSeed) {
            std::mt19937 random(nSeed);
            const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
            CModelFixture fx;
            CPack* pMain = fx.Root();
            pMain->m_timeStart = July2024(1);
            pMain->m_timeStatus = July2024(1);
            CPack* pSub = fx.AddPack(pMain, 2);
            CPack* pLower = fx.AddPack(pSub, 3);
            CPack* packs[] = {pMain, pSub, pLower};
            std::vector<CTask*> tasks;
            std::vector<CResourceVirtual*> records;
            for (int i = 0; i < 8; ++i) {
                CTask* pTask = fx.AddTask(packs[pick(3)], 10 + i, July2024(1 + pick(5)) + 8 * 3600, (1 + pick(16)) * 3600);
                for (int nKind = 0; nKind <= 5; ++nKind) {
                    if (pick(3) == 0)
                        records.push_back(AddTestAssignment(pTask, nKind, nKind == 2 ? 1101 : 1 + pick(3), 3600));
                }
                for (CResourceVirtual* pMaterial : pTask->m_resource.EditResourceVirtuals(3))
                    pMaterial->SetTypeCalculate(pick(5));
                tasks.push_back(pTask);
            }
            std::vector<CSerial*> links;
            for (size_t b = 1; b < tasks.size(); ++b) {
                CSerial* pLink = fx.AddLink(tasks[size_t(pick(int(b)))], tasks[b], pick(5));
                pLink->m_nTypeDelay = pick(3);
                pLink->m_dDelayRelative = 0.5;
                links.push_back(pLink);
            }
            // A shared machine of the subproject above the first task (when it lies there).
            auto* pShared = new CResourceShared(101, 1.0);
            pShared->GetTasks().AddTail(tasks[0]);
            pSub->GetResourceShareds(5).AddTail(pShared);
            // Shared machines and machine roles on any pack, holding tasks below it or not.
            std::vector<CResourceShared*> shareds{pShared};
            for (int nShared = pick(4); nShared > 0; --nShared) {
                auto* pMore = new CResourceShared(102 + nShared, 1.0);
                for (CTask* pTask : tasks) {
                    if (pick(3) == 0)
                        pMore->GetTasks().AddTail(pTask);
                }
                packs[pick(3)]->GetResourceShareds(4 + pick(2)).AddTail(pMore);
                shareds.push_back(pMore);
            }
            pMain->UpdateTimeFromChildren();
            for (int nBad = pick(3); nBad > 0; --nBad) {
                CTask* pTask = tasks[size_t(pick(int(tasks.size())))];
                const double dBad = pick(2) ? dNaN : -dInfinity;
                switch (pick(10)) {
                case 0:
                    pTask->m_timeFinish = tTooLate;
                    break;
                case 1:
                    packs[pick(3)]->m_timeStart = tTooEarly;
                    break;
                case 2:
                    pMain->m_timeStatus = pick(2) ? tTooLate : tTooEarly;
                    break;
                case 3:
                    pTask->m_dPercent = dBad;
                    break;
                case 4:
                    if (!records.empty())
                        records[size_t(pick(int(records.size())))]->SetUtilization(dBad);
                    break;
                case 5:
                    if (!records.empty())
                        records[size_t(pick(int(records.size())))]->SetProductivity(dBad);
                    break;
                case 6:
                    if (!records.empty())
                        records[size_t(pick(int(records.size())))]->SetAmount(pick(2) ? dBad : 1e308);
                    break;
                case 7:
                    pTask->m_resource.SetPhysicalVolume(dBad);
                    break;
                case 8:
                    links[size_t(pick(int(links.size())))]->m_dDelayRelative = dBad;
                    break;
                default:
                    if (pick(2))
                        shareds[size_t(pick(int(shareds.size())))]->m_dUtilization = dBad;
                    else
                        pMain->m_dPriority = dBad;
                    break;
                }
            }
            const bool bWrites = WriterWrites(*pMain);
            CPPUNIT_ASSERT_EQUAL_MESSAGE("seed " + std::to_string(nSeed), bWrites,
                                         CMcpElementTreeWriter::IsWritable(*pMain));
            // The same answer with the packs looked at on several threads.
            CPPUNIT_ASSERT_EQUAL_MESSAGE("seed " + std::to_string(nSeed) + " on threads", bWrites,
                                         CMcpElementTreeWriter::IsWritable(*pMain, 1));
            (bWrites ? nWritable : nNot) += 1;
        }
        // Both answers were compared many times.
        CPPUNIT_ASSERT(nWritable > 50);
        CPPUNIT_ASSERT(nNot > 50);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpTreeWritableTest, "McpLayer");
