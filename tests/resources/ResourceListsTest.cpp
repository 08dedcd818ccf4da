// The six assignment lists of a resource record are made on their first change: a record
// that only reads, stores, loads, copies or schedules without assignments allocates
// nothing, and every operation agrees with a plain model of six id lists.
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr unsigned nSchemaCurrent = 127;

QByteArray Stored(const CResource& resource)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.SetSchema(nSchemaCurrent);
    resource.StoreArchive(ar);
    ar.Close();
    return file.GetData();
}

void Load(CResource& resource, const QByteArray& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.SetSchema(nSchemaCurrent);
    resource.LoadArchive(ar);
}

// The plain model: the ids of each kind in list order.
using CPlainLists = std::array<std::vector<int>, g_nResourceKindCount>;

CPlainLists IdsOf(const CResource& resource)
{
    CPlainLists lists;
    for (int nType = 0; nType < g_nResourceKindCount; ++nType) {
        for (const CResourceVirtual* pVirtual : resource.GetResourceVirtuals(nType))
            lists[size_t(nType)].push_back(pVirtual->GetId());
    }
    return lists;
}

bool PlainEmpty(const CPlainLists& lists)
{
    for (const std::vector<int>& ids : lists) {
        if (!ids.empty())
            return false;
    }
    return true;
}

int PlainLeadingType(const CPlainLists& lists)
{
    for (const int nType : {typeResourceEmployee, typeResourceTeam, typeResourceEmployeeRole}) {
        if (!lists[size_t(nType)].empty())
            return nType;
    }
    return -1;
}

} // namespace

class CResourceListsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceListsTest);
    CPPUNIT_TEST(testReadsAllocateNothing);
    CPPUNIT_TEST(testEmptyRecordBytes);
    CPPUNIT_TEST(testEditedListsStay);
    CPPUNIT_TEST(testAgainstPlainLists);
    CPPUNIT_TEST_SUITE_END();

public:
    // Every operation of a record without assignments that needs no list leaves the lists
    // unmade: reads, the archive both ways, copies and comparisons between such records,
    // the duration and effort updates and a rebuild of the duration over a span.
    void testReadsAllocateNothing()
    {
        struct SCase {
            const char* name;
            void (*fAct)(CResource& resource);
        };
        const SCase cases[] = {
            {"reads", [](CResource& r) {
                 for (int nType = 0; nType < g_nResourceKindCount; ++nType) {
                     CPPUNIT_ASSERT(r.GetResourceVirtuals(nType).IsEmpty());
                     CPPUNIT_ASSERT(!r.FindResourceVirtual(nType, 7));
                 }
                 CPPUNIT_ASSERT(r.IsEmpty());
                 CPPUNIT_ASSERT_EQUAL(-1, r.GetLeadingType());
                 CPPUNIT_ASSERT_EQUAL(-1, r.GetCalendarType());
                 CPPUNIT_ASSERT_EQUAL(qint64(0), r.GetLabourIntensityCompensator());
             }},
            {"store", [](CResource& r) { CPPUNIT_ASSERT(!Stored(r).isEmpty()); }},
            {"load", [](CResource& r) {
                 const CResource empty;
                 Load(r, Stored(empty));
             }},
            {"copy and compare", [](CResource& r) {
                 CResource other;
                 other.Copy(r);
                 r.Copy(other);
                 CPPUNIT_ASSERT(r.IsEqual(other));
                 CPPUNIT_ASSERT(!other.m_arrVirtuals.IsAllocated());
             }},
            {"remove all", [](CResource& r) { r.RemoveAllVirtuals(); }},
            {"effort and duration", [](CResource& r) {
                 r.SetLabourIntensity(8 * 3600);
                 r.UpdateLabourIntensity(1, 3600);
                 r.UpdateLabourIntensity(0, 3600);
                 r.DistributeLabourIntensity(3600);
                 r.UpdateDurationFromVirtuals(3600);
                 r.ApplyDuration(nullptr, 0, 0, 1719820800, 3600, 0);
             }},
            {"rebuild duration", [](CResource& r) {
                 r.RebuildDuration(nullptr, 0, 0, 1719820800, 1719820800 + 8 * 3600, 3600, 0);
                 r.RebuildVirtualVolumes(nullptr, 0, 0, 1719820800, 1719820800 + 8 * 3600);
             }},
        };
        for (const SCase& c : cases) {
            CResource resource;
            c.fAct(resource);
            CPPUNIT_ASSERT_MESSAGE(c.name, !resource.m_arrVirtuals.IsAllocated());
        }
        // A new task carries a record without lists.
        CTask task;
        CPPUNIT_ASSERT(!task.m_resource.m_arrVirtuals.IsAllocated());
    }

    // The archive of a record without lists ends in six zero counts, as six empty lists
    // write them, and reading it back gives the same bytes.
    void testEmptyRecordBytes()
    {
        CResource resource;
        resource.SetDuration(5 * 3600);
        const QByteArray bytes = Stored(resource);
        CPPUNIT_ASSERT(bytes.size() > 24);
        CPPUNIT_ASSERT_EQUAL(std::string(24, '\0'), bytes.right(24).toStdString());
        CResource loaded;
        Load(loaded, bytes);
        CPPUNIT_ASSERT(!loaded.m_arrVirtuals.IsAllocated());
        CPPUNIT_ASSERT_EQUAL(qint64(5 * 3600), loaded.GetDuration());
        CPPUNIT_ASSERT(bytes == Stored(loaded));
    }

    // A list handed out for a change stays the record's list through later changes of
    // other kinds, removals and copies.
    void testEditedListsStay()
    {
        CResource resource;
        CResourceVirtuals& employees = resource.EditResourceVirtuals(typeResourceEmployee);
        CPPUNIT_ASSERT(resource.m_arrVirtuals.IsAllocated());
        employees.AddTail(new CResourceVirtual(1201));
        resource.EditResourceVirtuals(typeResourceMaterial).AddTail(new CResourceVirtual(3001));
        resource.RemoveAllVirtuals();
        CResource other;
        other.EditResourceVirtuals(typeResourceEmployee).AddTail(new CResourceVirtual(1202));
        resource.Copy(other);
        CPPUNIT_ASSERT_EQUAL(&employees, &resource.EditResourceVirtuals(typeResourceEmployee));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), employees.GetCount());
        CPPUNIT_ASSERT_EQUAL(1202, employees.GetHead()->GetId());
        CPPUNIT_ASSERT(resource.GetResourceVirtuals(typeResourceMaterial).IsEmpty());
    }

    // Random edits of three records (adds at the tail and sorted, removals, clearing,
    // copies between the records, archive round trips) against plain id lists: the ids,
    // emptiness, leading kind, comparisons and stored bytes agree after every step.
    void testAgainstPlainLists()
    {
        std::mt19937 random(67);
        for (int nRound = 0; nRound < 60; ++nRound) {
            CResource records[3];
            CPlainLists plains[3];
            for (int nStep = 0; nStep < 80; ++nStep) {
                const size_t i = random() % 3;
                CResource& record = records[i];
                CPlainLists& plain = plains[i];
                const int nType = int(random() % g_nResourceKindCount);
                std::vector<int>& ids = plain[size_t(nType)];
                switch (random() % 8) {
                case 0:
                case 1: {
                    const int nId = 1000 + int(random() % 40);
                    record.EditResourceVirtuals(nType).AddTail(new CResourceVirtual(nId));
                    ids.push_back(nId);
                    break;
                }
                case 2: {
                    const int nId = 1000 + int(random() % 40);
                    record.EditResourceVirtuals(nType).InsertSorted(new CResourceVirtual(nId));
                    // Before the first id it is smaller than; at the tail when it is not
                    // smaller than the tail's.
                    auto it = ids.end();
                    if (!ids.empty() && nId < ids.back())
                        it = std::find_if(ids.begin(), ids.end(), [nId](int nOther) { return nId < nOther; });
                    ids.insert(it, nId);
                    break;
                }
                case 3:
                    if (!ids.empty()) {
                        const size_t nAt = random() % ids.size();
                        CResourceVirtuals& list = record.EditResourceVirtuals(nType);
                        POSITION position = list.FindIndex(qsizetype(nAt));
                        CPPUNIT_ASSERT(list.RemoveVirtual(list.GetAt(position)));
                        ids.erase(ids.begin() + ptrdiff_t(nAt));
                    }
                    break;
                case 4:
                    if (random() % 4 == 0) {
                        record.RemoveAllVirtuals();
                        plain = CPlainLists();
                    }
                    break;
                case 5: {
                    const size_t j = random() % 3;
                    record.Copy(records[j]);
                    plain = plains[j];
                    break;
                }
                case 6: {
                    CResource loaded;
                    Load(loaded, Stored(record));
                    CPPUNIT_ASSERT(IdsOf(loaded) == plain);
                    CPPUNIT_ASSERT(loaded.IsEqual(record));
                    CPPUNIT_ASSERT(Stored(loaded) == Stored(record));
                    CPPUNIT_ASSERT_EQUAL(!PlainEmpty(plain), loaded.m_arrVirtuals.IsAllocated());
                    break;
                }
                default:
                    break;
                }
                CPPUNIT_ASSERT(IdsOf(record) == plain);
                CPPUNIT_ASSERT_EQUAL(PlainEmpty(plain), record.IsEmpty());
                CPPUNIT_ASSERT_EQUAL(PlainLeadingType(plain), record.GetLeadingType());
                const size_t j = random() % 3;
                CPPUNIT_ASSERT_EQUAL(plains[j] == plain, records[j].IsEqual(record));
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceListsTest, "Model");
