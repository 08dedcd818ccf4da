// The task's resource record: copy and comparison, the binary form of every schema, the
// "resource" element, id remapping, and the pack's shared-resource lists.
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Settings.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/MemFile.h"
#include "tests/PoolCacheFixture.h"

#include <QFile>

#include <cppunit/extensions/HelperMacros.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr unsigned nSchemaCurrent = 127;

std::string S(const QString& strText)
{
    return strText.toStdString();
}

QByteArray Written(unsigned nSchema, const std::function<void(CArchive&)>& fWrite)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.SetSchema(nSchema);
    fWrite(ar);
    ar.Close();
    return file.GetData();
}

// Reads the bytes with the schema; returns the bytes left over.
qint64 Read(const QByteArray& bytes, unsigned nSchema, const std::function<void(CArchive&)>& fRead)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.SetSchema(nSchema);
    fRead(ar);
    return ar.GetBytesLeft();
}

CResourceVirtual* AddVirtual(CResource& resource, int nType, int nId)
{
    auto* pVirtual = new CResourceVirtual(nId);
    resource.EditResourceVirtuals(nType).AddTail(pVirtual);
    return pVirtual;
}

// A record with every field set and one assignment of every kind, each with every field.
void FillRecord(CResource& resource)
{
    resource.SetPhysicalMetric(QStringLiteral("m\u00B2"));
    resource.SetPhysicalNorm(1800.5);
    resource.SetPhysicalVolume(12.25);
    resource.SetLabourIntensity(5000000000LL);
    resource.SetDuration(28800);
    resource.SetExtraCost(99.5);
    resource.SetTypeExtraCost(typeExtraCostLabourIntensity);
    resource.SetPaymentCost(1234.5);
    resource.SetPaymentDelay(86400 * 3);
    resource.SetPaymentDate(1720051200);
    resource.m_nArchiveReserve = 42;
    resource.SetTypeFixed(typeFixedAll);
    resource.SetRedistributionDynamic(1);
    for (int nType = 0; nType < g_nResourceKindCount; ++nType) {
        CResourceVirtual* pVirtual = AddVirtual(resource, nType, 1000 + nType);
        pVirtual->SetQuantity(2 + nType);
        pVirtual->SetUtilization(0.75);
        pVirtual->SetUtilizationAdd(0.125);
        pVirtual->SetProductivity(1.5);
        pVirtual->SetEfficiency(0.8);
        pVirtual->SetOwner(1);
        pVirtual->SetTypeCalculate(typeCalculateDuration);
        pVirtual->SetAmount(3.5);
        pVirtual->GetCalendarDisables().AddPeriod(1720000000, 1720003600, 1);
        pVirtual->GetTimeSheets().AddPeriod(1720080000, 1720094400, 1);
        pVirtual->SetVolume(14400 + nType);
        pVirtual->SetTimeSheetNotes(QStringLiteral("booked\r\nlate"));
        pVirtual->SetVolumeOpen(3600);
        pVirtual->SetNotes(QStringLiteral("note %1").arg(nType));
        pVirtual->SetVolumeCompensator(-1800);
        pVirtual->SetSubstitutionId(nType == typeResourceEmployee ? 1101 : 0);
    }
}

// One assignment as a file of the given schema holds it.
void WriteOldVirtual(CArchive& ar, unsigned nSchema)
{
    ar << qint32(11001) << qint32(2) << 0.5;
    if (nSchema >= 47)
        ar << qint64(28800);
    else
        ar << quint32(28800);
    ar << 0.9;
    if (nSchema >= 75)
        ar << qint32(1);
    if (nSchema >= 12)
        ar << 1.25;
    if (nSchema >= 22)
        ar << qint32(typeCalculateLabourIntensity);
    ar << 6.5;
    if (nSchema >= 39) {
        ar << qint32(1);
        if (nSchema > 75)
            ar << qint32(1);
        if (nSchema >= 47)
            ar << qint64(1720000000) << qint64(1720003600);
        else
            ar << quint32(1720000000) << quint32(1720003600);
    }
    if (nSchema >= 50)
        ar << qint32(0); // no time sheets
    if (nSchema >= 68)
        ar << QStringLiteral("sheet notes");
    if (nSchema >= 52)
        ar << qint64(28800);
    if (nSchema >= 69)
        ar << QStringLiteral("notes");
    if (nSchema >= 99)
        ar << qint64(-3600);
    if (nSchema >= 108)
        ar << qint32(0);
    if (nSchema >= 109)
        ar << 0.25;
}

// A record as a file of the given schema holds it, with one employee role and, from 37, one
// machine.
void WriteOldRecord(CArchive& ar, unsigned nSchema)
{
    if (nSchema >= 10)
        ar << QStringLiteral("t");
    if (nSchema >= 33)
        ar << 1800.0;
    else if (nSchema >= 13)
        ar << quint32(1800);
    if (nSchema >= 10)
        ar << 4.0;
    auto WriteTime = [&](qint64 nValue) {
        if (nSchema >= 47)
            ar << nValue;
        else
            ar << quint32(nValue);
    };
    if (nSchema >= 11)
        WriteTime(7200);
    WriteTime(3600);
    ar << 10.5 << qint32(3);
    if (nSchema >= 20) {
        ar << 99.0;
        WriteTime(86400);
        WriteTime(1720000000);
        ar << qint32(7);
    }
    if (nSchema >= 18)
        ar << qint32(typeFixedLabourIntensity) << qint32(1);
    if (nSchema >= 77 && nSchema <= 124)
        ar << qint32(12345);
    for (int nType = 0; nType < g_nResourceKindCount; ++nType) {
        if (nType == typeResourceMachine && nSchema < 37)
            break;
        const bool bOne = nType == typeResourceEmployeeRole || nType == typeResourceMachine;
        ar << qint32(bOne ? 1 : 0);
        if (bOne)
            WriteOldVirtual(ar, nSchema);
    }
}

} // namespace

class CResourceTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceTest);
    CPPUNIT_TEST(testNewRecordAndAssignment);
    CPPUNIT_TEST(testCopyAndIsEqual);
    CPPUNIT_TEST(testEveryFieldCounts);
    CPPUNIT_TEST(testArchiveRoundTrip);
    CPPUNIT_TEST(testArchiveAsPlainWrites);
    CPPUNIT_TEST(testArchiveOlderSchemas);
    CPPUNIT_TEST(testArchiveTruncated);
    CPPUNIT_TEST(testXmlRoundTrip);
    CPPUNIT_TEST(testXmlReading);
    CPPUNIT_TEST(testXmlReadingAgainstXPath);
    CPPUNIT_TEST(testXmlCompensator);
    CPPUNIT_TEST(testXmlPlannedTimeSheets);
    CPPUNIT_TEST(testRemapAndRemoveIds);
    CPPUNIT_TEST(testSharedLevelAndTasks);
    CPPUNIT_TEST(testSharedArchive);
    CPPUNIT_TEST_SUITE_END();

public:
    void testNewRecordAndAssignment()
    {
        const CResourceVirtual virt(7);
        CPPUNIT_ASSERT_EQUAL(7, virt.GetId());
        CPPUNIT_ASSERT_EQUAL(int(typeCalculateDefault), virt.GetTypeCalculate());
        CPPUNIT_ASSERT_EQUAL(quint32(0), virt.GetQuantity());
        CPPUNIT_ASSERT_EQUAL(0.0, virt.GetUtilization() + virt.GetUtilizationAdd() + virt.GetProductivity() +
                                      virt.GetEfficiency() + virt.GetAmount());
        CPPUNIT_ASSERT_EQUAL(0LL, virt.GetVolume() + virt.GetVolumeOpen() + virt.GetVolumeCompensator());
        CPPUNIT_ASSERT_EQUAL(0, virt.GetOwner() + virt.GetSubstitutionId());

        const CResource resource;
        CPPUNIT_ASSERT(resource.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(int(typeFixedDuration), resource.GetTypeFixed());
        CPPUNIT_ASSERT_EQUAL(-1, resource.GetLeadingType());
    }

    void testCopyAndIsEqual()
    {
        CResource resource;
        FillRecord(resource);
        CResource copy;
        AddVirtual(copy, typeResourceTeam, 5); // replaced by the copy
        copy.Copy(resource);
        CPPUNIT_ASSERT(copy.IsEqual(resource));
        CPPUNIT_ASSERT_EQUAL(42, copy.GetArchiveReserve());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), copy.GetResourceVirtuals(typeResourceTeam).GetCount());
        CPPUNIT_ASSERT_MESSAGE("deep copy", copy.FindResourceVirtual(typeResourceTeam, 1001) !=
                                                resource.FindResourceVirtual(typeResourceTeam, 1001));
        CPPUNIT_ASSERT(!copy.FindResourceVirtual(typeResourceTeam, 5));

        // The order of the assignments counts.
        CResource first, second;
        AddVirtual(first, typeResourceEmployee, 1);
        AddVirtual(first, typeResourceEmployee, 2);
        AddVirtual(second, typeResourceEmployee, 2);
        AddVirtual(second, typeResourceEmployee, 1);
        CPPUNIT_ASSERT(!first.IsEqual(second));
        second.EditResourceVirtuals(typeResourceEmployee).DeleteAll();
        AddVirtual(second, typeResourceEmployee, 1);
        CPPUNIT_ASSERT_MESSAGE("lengths differ", !first.IsEqual(second));
    }

    // Changing any one field makes the records differ.
    void testEveryFieldCounts()
    {
        struct SCase {
            const char* pszName;
            std::function<void(CResource&)> fChange;
        };
        auto Virtual = [](CResource& r) { return r.FindResourceVirtual(typeResourceEmployee, 1002); };
        const SCase s_cases[] = {
            {"metric case", [](CResource& r) { r.SetPhysicalMetric(QStringLiteral("M\u00B2")); }},
            {"norm", [](CResource& r) { r.SetPhysicalNorm(1800.25); }},
            {"physical volume", [](CResource& r) { r.SetPhysicalVolume(1); }},
            {"labour intensity", [](CResource& r) { r.SetLabourIntensity(1); }},
            {"duration", [](CResource& r) { r.SetDuration(1); }},
            {"extra cost", [](CResource& r) { r.SetExtraCost(1); }},
            {"extra cost basis", [](CResource& r) { r.SetTypeExtraCost(0); }},
            {"payment cost", [](CResource& r) { r.SetPaymentCost(1); }},
            {"payment delay", [](CResource& r) { r.SetPaymentDelay(1); }},
            {"payment date", [](CResource& r) { r.SetPaymentDate(1); }},
            {"archive reserve", [](CResource& r) { r.m_nArchiveReserve = 1; }},
            {"fixed type", [](CResource& r) { r.SetTypeFixed(0); }},
            {"redistribution", [](CResource& r) { r.SetRedistributionDynamic(0); }},
            {"id", [&](CResource& r) { Virtual(r)->SetId(9); }},
            {"quantity", [&](CResource& r) { Virtual(r)->SetQuantity(9); }},
            {"utilization", [&](CResource& r) { Virtual(r)->SetUtilization(0.5); }},
            {"utilization add", [&](CResource& r) { Virtual(r)->SetUtilizationAdd(0); }},
            {"volume", [&](CResource& r) { Virtual(r)->m_nVolume = 1; }},
            {"productivity", [&](CResource& r) { Virtual(r)->SetProductivity(1); }},
            {"efficiency", [&](CResource& r) { Virtual(r)->SetEfficiency(1); }},
            {"owner", [&](CResource& r) { Virtual(r)->SetOwner(0); }},
            {"type calculate", [&](CResource& r) { Virtual(r)->SetTypeCalculate(4); }},
            {"amount", [&](CResource& r) { Virtual(r)->SetAmount(1); }},
            {"calendar disables", [&](CResource& r) { Virtual(r)->GetCalendarDisables().AddPeriod(1, 2, 1); }},
            {"time sheets", [&](CResource& r) { Virtual(r)->GetTimeSheets().RemoveAll(); }},
            {"time sheet notes", [&](CResource& r) { Virtual(r)->SetTimeSheetNotes(QString()); }},
            {"volume open", [&](CResource& r) { Virtual(r)->SetVolumeOpen(1); }},
            {"notes", [&](CResource& r) { Virtual(r)->SetNotes(QStringLiteral("NOTE 2")); }},
            {"volume compensator", [&](CResource& r) { Virtual(r)->SetVolumeCompensator(0); }},
            {"substitution id", [&](CResource& r) { Virtual(r)->SetSubstitutionId(0); }},
        };
        CResource resource;
        FillRecord(resource);
        for (const SCase& c : s_cases) {
            CResource changed;
            changed.Copy(resource);
            c.fChange(changed);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !changed.IsEqual(resource));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !resource.IsEqual(changed));
        }
    }

    void testArchiveRoundTrip()
    {
        CResource resource;
        FillRecord(resource);
        const QByteArray bytes = Written(nSchemaCurrent, [&](CArchive& ar) { resource.StoreArchive(ar); });
        CResource loaded;
        CPPUNIT_ASSERT_EQUAL(0LL, Read(bytes, nSchemaCurrent, [&](CArchive& ar) { loaded.LoadArchive(ar); }));
        CPPUNIT_ASSERT(loaded.IsEqual(resource));
        CPPUNIT_ASSERT_EQUAL(5000000000LL, loaded.GetLabourIntensity());
        CPPUNIT_ASSERT_EQUAL(1101, loaded.FindResourceVirtual(typeResourceEmployee, 1002)->GetSubstitutionId());
        // The value of a time sheet is its confirmation and travels with it.
        CPPUNIT_ASSERT_EQUAL(
            1, loaded.FindResourceVirtual(typeResourceEmployee, 1002)->GetTimeSheets().GetHead()->m_nValue);
    }

    // Generated records (empty and long texts, up to a few assignments of every kind with
    // period lists of any length, notes past the one-byte length): StoreArchive writes
    // exactly the plain field-by-field form, each assignment by its own StoreArchive.
    void testArchiveAsPlainWrites()
    {
        std::mt19937 random(142);
        const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        const auto text = [&]() {
            static const int s_lengths[] = {0, 0, 1, 7, 254, 255, 300, 700};
            return QString(s_lengths[pick(int(std::size(s_lengths)))], QChar(u'a' + pick(26)));
        };
        const auto periods = [&](CPeriods& list) {
            qint64 t = pick(1000);
            for (int n = pick(3) == 0 ? pick(60) : pick(3); n > 0; --n) {
                const qint64 tStart = t + 1 + pick(5000);
                t = tStart + 1 + pick(5000);
                list.AddTail(tStart, t, pick(3));
            }
        };
        for (int nCase = 0; nCase < 300; ++nCase) {
            CResource resource;
            resource.SetPhysicalMetric(text());
            resource.SetPhysicalNorm(random() / 7.0);
            resource.SetPhysicalVolume(-double(random()) / 3.0);
            resource.SetLabourIntensity(qint64(random()) << pick(30));
            resource.SetDuration(pick(1 << 30));
            resource.SetExtraCost(random() / 9.0);
            resource.SetTypeExtraCost(pick(4));
            resource.SetPaymentCost(random() / 11.0);
            resource.SetPaymentDelay(-pick(100000));
            resource.SetPaymentDate(qint64(random()) * 3);
            resource.SetTypeFixed(pick(3));
            resource.SetRedistributionDynamic(pick(2));
            for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind) {
                for (int n = pick(3) == 0 ? pick(6) : 0; n > 0; --n) {
                    CResourceVirtual* pVirtual = AddVirtual(resource, nKind, 1 + pick(100000));
                    pVirtual->SetQuantity(quint32(random()));
                    pVirtual->SetUtilization(random() / 13.0);
                    pVirtual->SetUtilizationAdd(pick(2) ? 0.0 : random() / 17.0);
                    pVirtual->SetVolume(qint64(random()) * pick(1000) - 500);
                    pVirtual->SetProductivity(random() / 19.0);
                    pVirtual->SetEfficiency(random() / 23.0);
                    pVirtual->SetOwner(pick(5) - 1);
                    pVirtual->SetTypeCalculate(pick(6));
                    pVirtual->SetAmount(random() / 29.0);
                    periods(pVirtual->GetCalendarDisables());
                    periods(pVirtual->GetTimeSheets());
                    pVirtual->SetTimeSheetNotes(text());
                    pVirtual->SetVolumeOpen(pick(100000));
                    pVirtual->SetNotes(text());
                    pVirtual->SetVolumeCompensator(-pick(1000));
                    pVirtual->SetSubstitutionId(pick(3) ? 0 : pick(5000));
                }
            }
            const QByteArray bytes = Written(nSchemaCurrent, [&](CArchive& ar) { resource.StoreArchive(ar); });
            const QByteArray plain = Written(nSchemaCurrent, [&](CArchive& ar) {
                ar << resource.GetPhysicalMetric() << resource.GetPhysicalNorm() << resource.GetPhysicalVolume()
                   << resource.GetLabourIntensity() << resource.GetDuration() << resource.GetExtraCost()
                   << qint32(resource.GetTypeExtraCost()) << resource.GetPaymentCost() << resource.GetPaymentDelay()
                   << resource.GetPaymentDate() << qint32(resource.GetArchiveReserve())
                   << qint32(resource.GetTypeFixed()) << qint32(resource.GetRedistributionDynamic());
                for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind) {
                    ar.WriteInt32Count(resource.GetResourceVirtuals(nKind).GetCount());
                    for (const CResourceVirtual* pVirtual : resource.GetResourceVirtuals(nKind))
                        pVirtual->StoreArchive(ar);
                }
            });
            CPPUNIT_ASSERT_MESSAGE("case " + std::to_string(nCase), bytes == plain);
            CResource loaded;
            CPPUNIT_ASSERT_EQUAL(0LL, Read(bytes, nSchemaCurrent, [&](CArchive& ar) { loaded.LoadArchive(ar); }));
            CPPUNIT_ASSERT_MESSAGE("case " + std::to_string(nCase), loaded.IsEqual(resource));
        }
    }

    void testArchiveOlderSchemas()
    {
        struct SCase {
            const char* pszName;
            unsigned nSchema;
            const char* pszMetric;
            double dNorm, dPhysicalVolume;
            qint64 nLabourIntensity, nPayment;
            int nTypeFixed, nReserve, nTypeCalculate, nOwner, nDisables;
            double dProductivity;
            qsizetype nMachines;
        };
        static const SCase s_cases[] = {
            {"current", 127, "t", 1800, 4, 7200, 86400, 1, 7, 2, 1, 1, 1.25, 1},
            {"dropped field read", 100, "t", 1800, 4, 7200, 86400, 1, 7, 2, 1, 1, 1.25, 1},
            {"no dropped field", 125, "t", 1800, 4, 7200, 86400, 1, 7, 2, 1, 1, 1.25, 1},
            {"4-byte times", 46, "t", 1800, 4, 7200, 86400, 1, 7, 2, 0, 1, 1.25, 1},
            {"no machines, no disables", 36, "t", 1800, 4, 7200, 86400, 1, 7, 2, 0, 0, 1.25, 0},
            {"4-byte norm, no type calculate", 17, "t", 1800, 4, 7200, 0, 0, 0, 0, 0, 0, 1.25, 0},
            {"oldest", 9, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        };
        for (const SCase& c : s_cases) {
            const QByteArray bytes = Written(c.nSchema, [&](CArchive& ar) { WriteOldRecord(ar, c.nSchema); });
            CResource loaded;
            const qint64 nLeft = Read(bytes, c.nSchema, [&](CArchive& ar) { loaded.LoadArchive(ar); });
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0LL, nLeft);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszMetric), S(loaded.GetPhysicalMetric()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dNorm, loaded.GetPhysicalNorm());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dPhysicalVolume, loaded.GetPhysicalVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nLabourIntensity, loaded.GetLabourIntensity());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 3600LL, loaded.GetDuration());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 10.5, loaded.GetExtraCost());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 3, loaded.GetTypeExtraCost());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nPayment, loaded.GetPaymentDelay());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nPayment ? 1720000000LL : 0LL, loaded.GetPaymentDate());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nReserve, loaded.GetArchiveReserve());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nTypeFixed, loaded.GetTypeFixed());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nTypeFixed, loaded.GetRedistributionDynamic());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nMachines,
                                         loaded.GetResourceVirtuals(typeResourceMachine).GetCount());
            const CResourceVirtual* pRole = loaded.FindResourceVirtual(typeResourceEmployeeRole, 11001);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pRole);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, quint32(2), pRole->GetQuantity());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 28800LL, pRole->GetVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nTypeCalculate, pRole->GetTypeCalculate());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nOwner, pRole->GetOwner());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dProductivity, pRole->GetProductivity());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nDisables, pRole->GetCalendarDisables().GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 6.5, pRole->GetAmount());
        }
    }

    void testArchiveTruncated()
    {
        CResource resource;
        FillRecord(resource);
        QByteArray bytes = Written(nSchemaCurrent, [&](CArchive& ar) { resource.StoreArchive(ar); });
        bytes.chop(5);
        CResource loaded;
        CPPUNIT_ASSERT_THROW(Read(bytes, nSchemaCurrent, [&](CArchive& ar) { loaded.LoadArchive(ar); }),
                             CArchiveException);
    }

    void testXmlRoundTrip()
    {
        CResource resource;
        resource.SetPhysicalMetric(QStringLiteral("m\u00B3 <&>"));
        resource.SetPhysicalNorm(1800.5);
        resource.SetPhysicalVolume(12.25);
        resource.SetLabourIntensity(5000000000LL);
        resource.SetDuration(28800);
        resource.SetExtraCost(99.5);
        resource.SetTypeExtraCost(typeExtraCostPhysicalVolume);
        resource.SetPaymentCost(1234.5);
        resource.SetPaymentDelay(86400 * 3);
        resource.SetPaymentDate(1720051200);
        resource.SetTypeFixed(typeFixedAll);
        resource.SetRedistributionDynamic(1);
        for (int nType = 0; nType < g_nResourceKindCount; ++nType) {
            for (int nId : {1000 + nType, 900}) {
                CResourceVirtual* pVirtual = AddVirtual(resource, nType, nId);
                pVirtual->SetTypeCalculate(0);
                pVirtual->SetNotes(QStringLiteral("n%1").arg(nId));
                if (nType == typeResourceMaterial) {
                    pVirtual->SetAmount(2.5);
                    pVirtual->SetTypeCalculate(typeCalculatePhysicalVolume);
                    continue;
                }
                pVirtual->SetUtilization(0.75);
                if (nType == typeResourceEmployeeRole || nType == typeResourceMachineRole)
                    pVirtual->SetQuantity(3);
                if (nType <= typeResourceEmployee)
                    pVirtual->SetVolume(14400);
                if (nType == typeResourceTeam)
                    pVirtual->SetProductivity(1.5);
                if (nType == typeResourceEmployee) {
                    pVirtual->SetUtilizationAdd(0.125);
                    pVirtual->GetCalendarDisables().AddPeriod(1720000000, 1720003600, 1);
                    pVirtual->GetCalendarDisables().AddPeriod(1720090000, 1720093600, 1);
                    pVirtual->GetTimeSheets().AddPeriod(1720080000, 1720094400, 1);
                    pVirtual->SetVolumeOpen(3600);
                    pVirtual->SetVolumeCompensator(-1800);
                    pVirtual->SetSubstitutionId(nId == 900 ? 1002 : 0);
                    pVirtual->SetEfficiency(0.8);
                    pVirtual->SetOwner(1);
                    pVirtual->SetTimeSheetNotes(QStringLiteral("booked\r\nlate"));
                }
            }
        }
        const CXmlDocument document = CXmlDocument::Create();
        const CXmlNode task = document.AppendChild(document.CreateElement(u"task"));
        resource.SaveXML(task, nullptr, nullptr, 0);

        const CXmlNode element = task.SelectSingleNode(u"resource");
        CPPUNIT_ASSERT(!element.IsNull());
        CPPUNIT_ASSERT_EQUAL(std::string("2024-07-04"), S(element.GetAttribute(u"payment_date")));
        static const char16_t* s_arrLists[] = {u"employee_roles", u"teams",         u"employees",
                                               u"materials",      u"machine_roles", u"machines"};
        const CXmlNodeList lists = element.GetChildNodes();
        CPPUNIT_ASSERT_EQUAL(6, lists.GetLength());
        for (int i = 0; i < 6; ++i) {
            CPPUNIT_ASSERT_EQUAL(S(QString::fromUtf16(s_arrLists[i])), S(lists.GetItem(i).GetNodeName()));
            CPPUNIT_ASSERT_EQUAL(std::string("0"), S(lists.GetItem(i).GetAttribute(u"view_cost")));
        }

        // Through text, as a file would carry it.
        const CXmlDocument reread = CXmlDocument::Create();
        CPPUNIT_ASSERT(reread.LoadXml(document.GetXml()));
        CResource loaded;
        loaded.LoadXML(reread.SelectSingleNode(u"task/resource"));
        CPPUNIT_ASSERT(loaded.IsEqual(resource));
    }

    void testXmlReading()
    {
        const CXmlDocument document = CXmlDocument::Create();
        CPPUNIT_ASSERT(document.LoadXml(
            QStringLiteral("<task><resource duration=\"7200\" payment_date=\"not a date\">"
                           "<employee_roles/><teams><team id=\"11001\" utilization=\"1\" volume=\"3600\"/></teams>"
                           "<employees><employee id=\"1101\" volume=\"7200\" time_sheet_notes=\"a&#10;b&#13;&#10;c\">"
                           "<time_sheets><time_sheet confirmed=\"0\" start_datetime=\"2024-07-01T08:00:00\" "
                           "finish_datetime=\"2024-07-01T12:00:00\"/>"
                           "<time_sheet confirmed=\"1\" start_datetime=\"2024-07-02T08:00:00\" "
                           "finish_datetime=\"2024-07-02T12:00:00\"/></time_sheets></employee>"
                           "<employee id=\"1201\" volume=\"3600\"/></employees>"
                           "<materials/><machine_roles/><machines/></resource></task>")));
        const CXmlNode element = document.SelectSingleNode(u"task/resource");

        const int nDefault = g_settings.Default.nTypeResourceFixed;
        g_settings.Default.nTypeResourceFixed = typeFixedLabourIntensity;
        CResource resource;
        resource.SetTypeExtraCost(typeExtraCostDuration);
        resource.LoadXML(element);
        CResource explicitZero;
        element.SetAttribute(u"type_fixed", u"0");
        explicitZero.LoadXML(element);
        g_settings.Default.nTypeResourceFixed = nDefault;

        CPPUNIT_ASSERT_EQUAL_MESSAGE("missing type_fixed", int(typeFixedLabourIntensity), resource.GetTypeFixed());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("present type_fixed", int(typeFixedDuration), explicitZero.GetTypeFixed());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("basis kept", int(typeExtraCostDuration), resource.GetTypeExtraCost());
        CPPUNIT_ASSERT_EQUAL(0LL, resource.GetPaymentDate());
        CPPUNIT_ASSERT_EQUAL(7200LL, resource.GetDuration());

        const CResourceVirtual* pTeam = resource.FindResourceVirtual(typeResourceTeam, 11001);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("a team's open volume is its volume", 3600LL, pTeam->GetVolumeOpen());
        CPPUNIT_ASSERT_EQUAL(0, pTeam->GetTypeCalculate());
        const CResourceVirtual* pBooked = resource.FindResourceVirtual(typeResourceEmployee, 1101);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("unconfirmed sheets ignored", 1, pBooked->GetTimeSheets().GetCount());
        CPPUNIT_ASSERT_EQUAL(std::string("a\r\nb\r\nc"), S(pBooked->GetTimeSheetNotes()));
        const CResourceVirtual* pPlain = resource.FindResourceVirtual(typeResourceEmployee, 1201);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("no volume_open: 0", 0LL, pPlain->GetVolumeOpen());
    }

    void testXmlCompensator()
    {
        CResource resource;
        CResourceVirtual* pShort = AddVirtual(resource, typeResourceEmployee, 1101);
        pShort->SetVolumeCompensator(-3600);
        CResourceVirtual* pProposed = AddVirtual(resource, typeResourceEmployee, 1201);
        pProposed->SetVolumeCompensator(-7200);
        pProposed->SetUtilizationAdd(0.25);
        CResourceVirtual* pSubstitute = AddVirtual(resource, typeResourceEmployee, 1301);
        pSubstitute->SetSubstitutionId(1101);
        pSubstitute->SetVolume(1800);
        pSubstitute->SetVolumeCompensator(-99);
        CPPUNIT_ASSERT_EQUAL(-1800LL, resource.GetLabourIntensityCompensator());
        const CXmlDocument document = CXmlDocument::Create();
        const CXmlNode task = document.AppendChild(document.CreateElement(u"task"));
        resource.SaveXML(task, nullptr, nullptr, 0);
        CPPUNIT_ASSERT_EQUAL(std::string("-1800"),
                             S(task.SelectSingleNode(u"resource").GetAttribute(u"labour_intensity_compensator")));
    }

    // Employees 1101 and 1102 of one pool group at utilisation 0.5 with open volume: their
    // working stretches of the first day, the second employee in the second half of each.
    void testXmlPlannedTimeSheets()
    {
        CResourceReference pool;
        QFile file(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/model/resourcepool.xml"));
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT(pool.m_pXmlDocument.LoadBytes(file.readAll()));
        pool.BuildCaches();

        CTask task;
        task.m_nCalendarId = 1;
        task.m_timeStart = July2024(1) + 8 * 3600;
        task.m_timeFinish = July2024(5) + 17 * 3600;
        CResource& resource = task.GetResource();
        for (const auto& [nId, nVolume] : {std::pair(1101, 8 * 3600), std::pair(1102, 4 * 3600)}) {
            CResourceVirtual* pVirtual = AddVirtual(resource, typeResourceEmployee, nId);
            pVirtual->SetUtilization(0.5);
            pVirtual->SetEfficiency(1.0);
            pVirtual->SetVolume(nVolume);
        }
        struct SCase {
            const char* pszName;
            qint64 nHorizon;
            const char* pszSheets;
        };
        static const SCase s_cases[] = {
            {"one day", 86400,
             "1101 0 2024-07-01T08:00:00 2024-07-01T10:00:00;1101 0 2024-07-01T13:00:00 2024-07-01T15:00:00;"
             "1102 0 2024-07-01T10:00:00 2024-07-01T12:00:00;1102 0 2024-07-01T15:00:00 2024-07-01T17:00:00;"},
            {"no horizon", 0, ""},
        };
        for (const SCase& c : s_cases) {
            const CXmlDocument document = CXmlDocument::Create();
            const CXmlNode element = document.AppendChild(document.CreateElement(u"task"));
            resource.SaveXML(element, &pool, &task, c.nHorizon);
            QString strSheets;
            for (const CXmlNode employee : element.SelectNodes(u"resource/employees/employee")) {
                for (const CXmlNode sheet : employee.SelectNodes(u"time_sheets/time_sheet")) {
                    strSheets += employee.GetAttribute(u"id") + u' ' + sheet.GetAttribute(u"confirmed") + u' ' +
                                 sheet.GetAttribute(u"start_datetime") + u' ' + sheet.GetAttribute(u"finish_datetime") +
                                 u';';
                }
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszSheets), S(strSheets));
        }
    }

    void testRemapAndRemoveIds()
    {
        CResourceVirtuals virtuals;
        for (int nId : {1101, 1201, 1301}) {
            auto* pVirtual = new CResourceVirtual(nId);
            virtuals.AddTail(pVirtual);
        }
        virtuals.Find(1301)->SetSubstitutionId(1101);
        virtuals.RemapIds({{1101, 1102}, {1201, 1202}, {5, 6}});
        CPPUNIT_ASSERT(virtuals.Find(1102) && virtuals.Find(1202) && virtuals.Find(1301));
        CPPUNIT_ASSERT_EQUAL(1102, virtuals.Find(1301)->GetSubstitutionId());

        // A deleted employee takes its substitute along; a zero flag deletes nothing.
        virtuals.RemoveDeletedIds({{1102, 1}, {1202, 0}});
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), virtuals.GetCount());
        CPPUNIT_ASSERT(virtuals.Find(1202));
        virtuals.DeleteAll();

        CResourceVirtuals sorted;
        for (int nId : {30, 10, 20})
            sorted.InsertSorted(new CResourceVirtual(nId));
        CPPUNIT_ASSERT_EQUAL(10, sorted.GetHead()->GetId());
        CPPUNIT_ASSERT_EQUAL(30, sorted.GetTail()->GetId());
        sorted.DeleteAll();
    }

    void testSharedLevelAndTasks()
    {
        const CResourceShared shared(1101, 2, 0.5);
        struct SCase {
            const char* pszName;
            int nType;
            double dLevel;
        };
        static const SCase s_cases[] = {
            {"machine role", typeResourceMachineRole, 1.0},
            {"machine", typeResourceMachine, 0.5},
            {"employee role", typeResourceEmployeeRole, 0.0},
        };
        for (const SCase& c : s_cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dLevel, shared.GetLevel(c.nType));
        CPPUNIT_ASSERT_EQUAL(0, CResourceShared(7, 1.0).GetQuantity());

        CTask first, second;
        CResourceShareds shareds;
        auto* pBoth = new CResourceShared(1101, 1.0);
        pBoth->GetTasks().AddTail(&first);
        pBoth->GetTasks().AddTail(&second);
        auto* pOnly = new CResourceShared(1102, 1.0);
        pOnly->GetTasks().AddTail(&first);
        shareds.AddTail(pBoth);
        shareds.AddTail(pOnly);
        shareds.RemoveTask(&first);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("an entry without tasks goes", qsizetype(1), shareds.GetCount());
        CPPUNIT_ASSERT(shareds.Find(1101)->ContainsTask(&second));
        CPPUNIT_ASSERT(!shareds.Find(1101)->ContainsTask(&first));
        shareds.DeleteAll();
    }

    void testSharedArchive()
    {
        CTask first, second;
        first.m_nId = 5000000001LL;
        second.m_nId = 17;
        CPack pack;
        pack.m_nId = 3;
        CResourceShareds shareds;
        auto* pShared = new CResourceShared(1101, 2, 0.5);
        pShared->m_nReserve = 77;
        pShared->SetNotes(QStringLiteral("crane"));
        pShared->GetTasks().AddTail(&first);
        pShared->GetTasks().AddTail(&second);
        shareds.AddTail(pShared);

        CMapShapes map;
        map.SetAt(first.m_nId, &first);
        map.SetAt(second.m_nId, &second);
        map.SetAt(pack.m_nId, &pack);

        const QByteArray bytes = Written(nSchemaCurrent, [&](CArchive& ar) { shareds.LoadArchive(ar, nullptr); });
        CResourceShareds loaded;
        CPPUNIT_ASSERT_EQUAL(0LL, Read(bytes, nSchemaCurrent, [&](CArchive& ar) { loaded.LoadArchive(ar, &map); }));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), loaded.GetCount());
        const CResourceShared* pLoaded = loaded.GetHead();
        CPPUNIT_ASSERT_EQUAL(1101, pLoaded->GetId());
        CPPUNIT_ASSERT_EQUAL(2, pLoaded->GetQuantity());
        CPPUNIT_ASSERT_EQUAL(0.5, pLoaded->GetUtilization());
        CPPUNIT_ASSERT_EQUAL(77LL, pLoaded->m_nReserve);
        CPPUNIT_ASSERT_EQUAL(std::string("crane"), S(pLoaded->GetNotes()));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pLoaded->GetTasks().GetCount());
        CPPUNIT_ASSERT(pLoaded->GetTasks().GetHead() == &first);
        loaded.DeleteAll();

        // Schema 46: 32-bit ids, no notes; unknown ids and packs are dropped.
        const QByteArray old = Written(46, [&](CArchive& ar) {
            ar << qint32(1) << qint32(1101) << qint32(0) << 1.0 << qint64(0);
            ar << qint32(3) << quint32(17) << quint32(3) << quint32(99);
        });
        CPPUNIT_ASSERT_EQUAL(0LL, Read(old, 46, [&](CArchive& ar) { loaded.LoadArchive(ar, &map); }));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), loaded.GetHead()->GetTasks().GetCount());
        CPPUNIT_ASSERT(loaded.GetHead()->GetTasks().GetHead() == &second);
        CPPUNIT_ASSERT(loaded.GetHead()->GetNotes().isEmpty());
        loaded.DeleteAll();
        shareds.DeleteAll();
    }

    // The assignment lists read in one walk of the children, against the XPath reading
    // ("list/item", "calendar_disables/calendar_disable", "time_sheets/time_sheet[@confirmed
    // > 0]"): generated elements with lists repeated, out of order and between other
    // children, time sheets confirmed by every kind of number text or not at all, disables
    // forwards and reversed.
    void testXmlReadingAgainstXPath()
    {
        static const char* const arrLists[] = {"employee_roles", "teams",         "employees",
                                               "materials",      "machine_roles", "machines"};
        static const char* const arrItems[] = {"employee_role", "team",         "employee",
                                               "material",      "machine_role", "machine"};
        static const char* const arrConfirmed[] = {"0", "1", "2", "-1", "abc", "0.5", " 3 ", "", "1e1", nullptr};
        const auto day = [](unsigned nDay) {
            return QStringLiteral("2024-07-%1T08:00:00").arg(nDay, 2, 10, QChar(u'0'));
        };
        std::mt19937 random(8128);
        int nSheets = 0;
        for (int nCase = 0; nCase < 60; ++nCase) {
            QString strXml = QStringLiteral("<task><resource duration=\"7200\">");
            int nId = 100;
            for (unsigned nChild = 1 + random() % 9; nChild > 0; --nChild) {
                if (random() % 5 == 0) {
                    strXml += QStringLiteral("<notes>x</notes>");
                    continue;
                }
                const unsigned nKind = random() % 6;
                strXml += QStringLiteral("<%1>").arg(QLatin1String(arrLists[nKind]));
                for (unsigned nItem = random() % 4; nItem > 0; --nItem) {
                    strXml += QStringLiteral("<%1 id=\"%2\" quantity=\"%3\">")
                                  .arg(QLatin1String(arrItems[nKind]))
                                  .arg(++nId)
                                  .arg(1 + random() % 3);
                    if (nKind == typeResourceEmployee) {
                        for (unsigned nList = random() % 3; nList > 0; --nList) {
                            strXml += QStringLiteral("<time_sheets><other/>");
                            for (unsigned nSheet = random() % 4; nSheet > 0; --nSheet) {
                                const char* pszConfirmed = arrConfirmed[random() % 10];
                                const unsigned nDay = 1 + random() % 20;
                                strXml += QStringLiteral("<time_sheet");
                                if (pszConfirmed)
                                    strXml += QStringLiteral(" confirmed=\"%1\"").arg(QLatin1String(pszConfirmed));
                                strXml += QStringLiteral(" start_datetime=\"%1\" finish_datetime=\"%2\"/>")
                                              .arg(day(nDay), day(nDay + 1));
                            }
                            strXml += QStringLiteral("</time_sheets>");
                        }
                        for (unsigned nList = random() % 3; nList > 0; --nList) {
                            strXml += QStringLiteral("<calendar_disables>");
                            for (unsigned nDisable = random() % 3; nDisable > 0; --nDisable) {
                                const unsigned nDay = 1 + random() % 20;
                                const unsigned nOther = 1 + random() % 20;
                                strXml += QStringLiteral("<calendar_disable start_datetime=\"%1\" "
                                                         "finish_datetime=\"%2\"/>")
                                              .arg(day(nDay), day(nOther));
                            }
                            strXml += QStringLiteral("</calendar_disables>");
                        }
                    }
                    strXml += QStringLiteral("</%1>").arg(QLatin1String(arrItems[nKind]));
                }
                strXml += QStringLiteral("</%1>").arg(QLatin1String(arrLists[nKind]));
            }
            strXml += QStringLiteral("</resource></task>");
            const CXmlDocument document = CXmlDocument::Create();
            CPPUNIT_ASSERT(document.LoadXml(strXml));
            const CXmlNode element = document.SelectSingleNode(u"task/resource");
            CResource resource;
            resource.LoadXML(element);
            const std::string strCase = "case " + std::to_string(nCase);
            for (int nKind = 0; nKind < 6; ++nKind) {
                std::vector<const CResourceVirtual*> read;
                for (const CResourceVirtual* pVirtual : resource.GetResourceVirtuals(nKind))
                    read.push_back(pVirtual);
                size_t nAt = 0;
                const QString strPath = QLatin1String(arrLists[nKind]) + u'/' + QLatin1String(arrItems[nKind]);
                for (const CXmlNode item : element.SelectNodes(strPath)) {
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": an item is missing", nAt < read.size());
                    const CResourceVirtual* pVirtual = read[nAt++];
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, GetAttributIntXML(item, u"id", 0), pVirtual->GetId());
                    if (nKind != typeResourceEmployee)
                        continue;
                    CPeriods sheets;
                    for (const CXmlNode sheet : item.SelectNodes(u"time_sheets/time_sheet[ @confirmed > 0 ]")) {
                        sheets.AddPeriod(GetAttributDateTimeXML(sheet, u"start_datetime", 0),
                                         GetAttributDateTimeXML(sheet, u"finish_datetime", 0),
                                         GetAttributIntXML(sheet, u"confirmed", 0));
                        ++nSheets;
                    }
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": time sheets", sheets.IsEqual(pVirtual->GetTimeSheets()));
                    CPeriods disables;
                    for (const CXmlNode disable : item.SelectNodes(u"calendar_disables/calendar_disable")) {
                        const qint64 tStart = GetAttributDateTimeXML(disable, u"start_datetime", 0);
                        const qint64 tFinish = GetAttributDateTimeXML(disable, u"finish_datetime", 0);
                        if (tStart < tFinish)
                            disables.AddTail(tStart, tFinish, 1);
                    }
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": disables", disables.IsEqual(pVirtual->GetCalendarDisables()));
                }
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": item count", read.size(), nAt);
            }
        }
        CPPUNIT_ASSERT(nSheets > 20);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceTest, "Model");
