// ARPS estimates into sections, work items, assignments and the project's own pool: the
// worked effort numbers, section nesting, the resource kind map, codes that hold quotes and
// brackets, the dialect, the cost option, and generated estimates against a plain count.
#include "BaseCalss/formats/ArpsImport.h"
#include "BaseCalss/formats/ARPSDialog.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StaticTables.h"
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"
#include "tests/ModelFixture.h"
#include "tests/formats/ArpsTestSupport.h"
#include "tests/formats/TreeText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QRandomGenerator>

#include <map>
#include <set>
#include <string>

namespace
{

std::string Std(const QString& strText)
{
    return strText.toStdString();
}

CTask* TaskAt(const CPack* pPack, qsizetype nIndex)
{
    return pPack->m_tasks.GetAt(pPack->m_tasks.FindIndex(nIndex));
}

// The records of a kind in a pool whose code is exactly the text (compared here, not in XPath).
QList<CXmlNode> RecordsWithCode(CResourceReference* pPool, int nKind, const QString& strCode)
{
    QList<CXmlNode> list;
    for (const CXmlNode& record : pPool->GetNodeList(g_strItemPaths[nKind].toString())) {
        if (GetAttributStringXML(record, u"code") == strCode)
            list.append(record);
    }
    return list;
}

int RecordCount(CResourceReference* pPool, int nKind)
{
    return int(pPool->GetNodeList(g_strItemPaths[nKind].toString()).GetLength());
}

CMapArpsKinds DefaultKinds(const QStringList& lines)
{
    CMapArpsKinds mapKinds;
    SArpsOptions options = g_arpsOptions;
    CARPSDialog::Prepare(lines, mapKinds, options);
    g_arpsOptions.nLabourCode = options.nLabourCode;
    g_arpsOptions.nMachineCode = options.nMachineCode;
    g_arpsOptions.nMaterialCode = options.nMaterialCode;
    return mapKinds;
}

void PrepareRoot(CPack* pRoot)
{
    pRoot->m_timeStart = July2024(1);
    pRoot->m_timeFinish = July2024(31);
}

} // namespace

class CArpsImportTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CArpsImportTest);
    CPPUNIT_TEST(testWorkItemAndLabourLines);
    CPPUNIT_TEST(testSectionsNest);
    CPPUNIT_TEST(testResourceLinesAttachToTheLastItem);
    CPPUNIT_TEST(testPoolRecords);
    CPPUNIT_TEST(testCodesWithQuotesAndBrackets);
    CPPUNIT_TEST(testCodesWithControlCharacters);
    CPPUNIT_TEST(testDialect);
    CPPUNIT_TEST(testCostOption);
    CPPUNIT_TEST(testNegativeQuantityEndsTheItem);
    CPPUNIT_TEST(testKindMapDecides);
    CPPUNIT_TEST(testGeneratedEstimates);
    CPPUNIT_TEST(testSectionsNestDownToTheBound);
    CPPUNIT_TEST_SUITE_END();

public:
    // Quantity 10 at 1.5 hours per unit: norm 5400 s, effort 54000 s; a labour line of 2
    // hours per unit raises it to 72000 s, a later one of 1 hour leaves it there.
    void testWorkItemAndLabourLines()
    {
        CArpsOptionsScope scope;
        static const struct {
            const char* pszName;
            int nLabourLines;
            qint64 nEffort;
        } cases[] = {{"item alone", 0, 54000}, {"labour 2 h", 1, 72000}, {"then labour 1 h", 2, 72000}};
        for (const auto& c : cases) {
            CModelFixture fx;
            PrepareRoot(fx.Root());
            QStringList lines = {u"3#1#2024#x#y#Школа"_qs,
                                 ArpsItemLine(u"E1-01"_qs, u"м3"_qs, u"Грунт"_qs, u"120,50"_qs, u"1,5"_qs, u"10"_qs)};
            const QStringList labour = {ArpsResourceLine(u"L2"_qs, u"ч"_qs, u"Рабочий"_qs, 0, u"2"_qs, u"0"_qs),
                                        ArpsResourceLine(u"L1"_qs, u"ч"_qs, u"Рабочий"_qs, 0, u"1"_qs, u"0"_qs)};
            lines += labour.mid(0, c.nLabourLines);
            MapArpsResourcesToPool(fx.Root(), CMapArpsKinds(), lines);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("Школа"), Std(fx.Root()->m_strName));
            const CTask* pTask = TaskAt(fx.Root(), 0);
            const CResource& resource = pTask->m_resource;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nEffort, resource.GetLabourIntensity());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 5400.0, resource.GetPhysicalNorm());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 10.0, resource.GetPhysicalVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, resource.GetTypeFixed());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, g_settings.Default.nDuration, resource.GetDuration());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("м3"), Std(resource.GetPhysicalMetric()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("E1-01"), Std(pTask->m_strCode));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("Грунт"), Std(pTask->m_strName));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, July2024(1), pTask->m_timeStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0.0, resource.GetExtraCost());
        }
        // An effort that is no whole number of steps is raised to the next step.
        CModelFixture fx;
        MapArpsResourcesToPool(fx.Root(), CMapArpsKinds(),
                               {ArpsItemLine(u"E"_qs, u"м"_qs, u"T"_qs, u"0"_qs, u"0,1"_qs, u"3"_qs)});
        CPPUNIT_ASSERT_EQUAL(qint64(3600), TaskAt(fx.Root(), 0)->m_resource.GetLabourIntensity());
    }

    // Sections nested 999 and 1000 levels deep are read; one level more ends the import
    // with the reason.
    void testSectionsNestDownToTheBound()
    {
        CArpsOptionsScope scope;
        for (const int nDepth : {CPack::nMaxDepth - 1, CPack::nMaxDepth, CPack::nMaxDepth + 1}) {
            QStringList lines;
            for (int n = 1; n <= nDepth; ++n)
                lines << ArpsSectionLine(n, QStringLiteral("S%1").arg(n));
            lines << ArpsItemLine(u"C"_qs, u"м"_qs, u"Item"_qs, u"0"_qs, u"1"_qs, u"1"_qs);
            CModelFixture fx;
            PrepareRoot(fx.Root());
            const std::string strCase = std::to_string(nDepth);
            if (nDepth <= CPack::nMaxDepth) {
                MapArpsResourcesToPool(fx.Root(), CMapArpsKinds(), lines);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nDepth, fx.Root()->GetLevelsBelow());
                continue;
            }
            try {
                MapArpsResourcesToPool(fx.Root(), CMapArpsKinds(), lines);
                CPPUNIT_FAIL("read " + strCase + " levels");
            } catch (const CXmlError& error) {
                CPPUNIT_ASSERT_EQUAL(Std(FormatResourceString(27142, CPack::nMaxDepth)), Std(error.GetDescription()));
            }
        }
    }

    void testSectionsNest()
    {
        CArpsOptionsScope scope;
        const auto item = [](const char* pszName) {
            return ArpsItemLine(u"C"_qs, u"м"_qs, QString::fromLatin1(pszName), u"0"_qs, u"1"_qs, u"1"_qs);
        };
        static const struct {
            const char* pszName;
            QList<int> levels; // -1 a work item
            const char* pszTree;
        } cases[] = {
            {"levels from 1", {1, -1, 2, -1, 2, 1, -1}, "Project[S1[S3(I4),S5](I2),S6(I7)]"},
            {"levels from 0", {0, 1, 1, 0, -1}, "Project[S1[S2,S3],S4(I5)]"},
            {"deeper first", {3, 1, 2}, "Project[S1,S2[S3]]"},
            {"item before any section", {-1, 1, -1}, "Project[S2(I3)](I1)"},
        };
        for (const auto& c : cases) {
            CModelFixture fx;
            PrepareRoot(fx.Root());
            QStringList lines;
            int n = 0;
            for (const int nLevel : c.levels) {
                ++n;
                lines.append(nLevel < 0 ? item(QStringLiteral("I%1").arg(n).toLatin1().constData())
                                        : ArpsSectionLine(nLevel, QStringLiteral("S%1").arg(n)));
            }
            MapArpsResourcesToPool(fx.Root(), CMapArpsKinds(), lines);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszTree), Std(TreeText(fx.Root())));
        }
        // A new section: pool mode 2, the main pack's dates, WBS codes after its siblings.
        CModelFixture fx;
        PrepareRoot(fx.Root());
        MapArpsResourcesToPool(fx.Root(), CMapArpsKinds(), {item("A"), ArpsSectionLine(1, u"S"_qs)});
        const CPack* pSection = fx.Root()->m_packs.GetHead();
        CPPUNIT_ASSERT_EQUAL(2, pSection->m_nReferenceMode);
        CPPUNIT_ASSERT_EQUAL(qint64(2), pSection->m_nWbsCode);
        CPPUNIT_ASSERT_EQUAL(July2024(31), pSection->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(0, pSection->m_nCalendarId);
    }

    void testResourceLinesAttachToTheLastItem()
    {
        CArpsOptionsScope scope;
        CModelFixture fx;
        PrepareRoot(fx.Root());
        const QStringList lines = {
            ArpsSectionLine(1, u"S1"_qs),
            ArpsItemLine(u"E1"_qs, u"м3"_qs, u"A"_qs, u"0"_qs, u"1"_qs, u"2"_qs),
            ArpsSectionLine(1, u"S2"_qs),
            ArpsResourceLine(u"K1"_qs, u"маш.-ч"_qs, u"Кран"_qs, 1, u"0,5"_qs, u"900"_qs),
            ArpsMaterialLine(u"N1"_qs, u"т"_qs, u"Песок"_qs, u"410"_qs, u"7,5"_qs),
        };
        MapArpsResourcesToPool(fx.Root(), DefaultKinds(lines), lines);
        const CTask* pTask = TaskAt(fx.Root()->m_packs.GetHead(), 0);
        const CResourceVirtuals& machines = pTask->m_resource.GetResourceVirtuals(typeResourceMachineRole);
        const CResourceVirtuals& materials = pTask->m_resource.GetResourceVirtuals(typeResourceMaterial);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), machines.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), materials.GetCount());
        CPPUNIT_ASSERT_EQUAL(quint32(1), machines.GetHead()->GetQuantity());
        CPPUNIT_ASSERT_EQUAL(1.0, machines.GetHead()->GetUtilization());
        CPPUNIT_ASSERT_EQUAL(3, materials.GetHead()->GetTypeCalculate());
        CPPUNIT_ASSERT_EQUAL(7.5, materials.GetHead()->GetAmount());
        CPPUNIT_ASSERT(fx.Root()->m_packs.GetTail()->m_tasks.IsEmpty());
    }

    // One record per code, the pool's own values for a code it holds, and the project's own
    // pool with just the records it uses.
    void testPoolRecords()
    {
        CArpsOptionsScope scope;
        CModelFixture fx;
        PrepareRoot(fx.Root());
        const int nMaterialsBefore = RecordCount(fx.Pool(), typeResourceMaterial);
        const QStringList lines = {
            ArpsItemLine(u"E1"_qs, u"м3"_qs, u"A"_qs, u"0"_qs, u"1"_qs, u"2"_qs),
            ArpsMaterialLine(u"N1"_qs, u"т"_qs, u"Песок"_qs, u"410,5"_qs, u"1"_qs),
            ArpsMaterialLine(u"M-1"_qs, u"кг"_qs, u"Балка"_qs, u"1"_qs, u"2"_qs),
            ArpsItemLine(u"E2"_qs, u"м3"_qs, u"B"_qs, u"0"_qs, u"1"_qs, u"2"_qs),
            ArpsMaterialLine(u"N1"_qs, u"т"_qs, u"Песок"_qs, u"410,5"_qs, u"3"_qs),
        };
        MapArpsResourcesToPool(fx.Root(), DefaultKinds(lines), lines);
        // The application's pool (here the fixture's) is not changed.
        CPPUNIT_ASSERT_EQUAL(nMaterialsBefore, RecordCount(fx.Pool(), typeResourceMaterial));
        CPack* pRoot = fx.Root();
        CPPUNIT_ASSERT_EQUAL(0, pRoot->m_nReferenceMode);
        CResourceReference* pOwn = pRoot->GetReference();
        CPPUNIT_ASSERT(pOwn != fx.Pool());
        const QList<CXmlNode> sand = RecordsWithCode(pOwn, typeResourceMaterial, u"N1"_qs);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), sand.size());
        CPPUNIT_ASSERT_EQUAL(std::string("Песок"), Std(GetAttributStringXML(sand[0], u"name")));
        CPPUNIT_ASSERT_EQUAL(std::string("т"), Std(GetAttributStringXML(sand[0], u"metric")));
        CPPUNIT_ASSERT_EQUAL(410.5, GetAttributDoubleXML(sand[0], u"cost", 0.0));
        const QList<CXmlNode> beam = RecordsWithCode(pOwn, typeResourceMaterial, u"M-1"_qs);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), beam.size());
        CPPUNIT_ASSERT_EQUAL(std::string("Beam"), Std(GetAttributStringXML(beam[0], u"name")));
        CPPUNIT_ASSERT_EQUAL(11001, GetAttributIntXML(beam[0], u"id", 0));
        // Unused records stay out; the calendar of the project comes along.
        CPPUNIT_ASSERT_EQUAL(0, RecordCount(pOwn, typeResourceMachineRole));
        CPPUNIT_ASSERT_EQUAL(2, RecordCount(pOwn, typeResourceMaterial));
        CPPUNIT_ASSERT_EQUAL(1, pRoot->m_nCalendarId);
        CPPUNIT_ASSERT_EQUAL(1, pRoot->m_config.Get().m_bEditPhysicalVolume);
        CPPUNIT_ASSERT_EQUAL(1, pRoot->m_config.Get().m_bEditLabourIntensity);
        // Both items use the one sand record; the first lists its assignments by id.
        const int nSandId = GetAttributIntXML(sand[0], u"id", 0);
        const CResourceVirtuals& first = TaskAt(pRoot, 0)->m_resource.GetResourceVirtuals(typeResourceMaterial);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), first.GetCount());
        CPPUNIT_ASSERT_EQUAL(11001, first.GetHead()->GetId());
        CPPUNIT_ASSERT_EQUAL(nSandId, first.GetTail()->GetId());
        CPPUNIT_ASSERT_EQUAL(nSandId,
                             TaskAt(pRoot, 1)->m_resource.GetResourceVirtuals(typeResourceMaterial).GetHead()->GetId());
    }

    // A code is looked up as a literal: a record whose code holds both quotes and brackets
    // is found, and codes that would change a formatted XPath find nothing else.
    void testCodesWithQuotesAndBrackets()
    {
        CArpsOptionsScope scope;
        CModelFixture fx;
        PrepareRoot(fx.Root());
        const QString strTricky = u"Q'\"[1]"_qs;
        CXmlNode group;
        const CXmlNode record = fx.Pool()->AddResourceNode(typeResourceMaterial, group);
        SetAttributStringXML(record, u"code", strTricky);
        SetAttributStringXML(record, u"name", u"Особый"_qs);
        const int nTrickyId = GetAttributIntXML(record, u"id", 0);
        static const char* const injections[] = {"x' or @code!='", "M-1' or '1'='1", "\"] | //material[\"",
                                                 "']/..//*['"};
        QStringList lines = {ArpsItemLine(u"E1"_qs, u"м3"_qs, u"A"_qs, u"0"_qs, u"1"_qs, u"2"_qs),
                             ArpsMaterialLine(strTricky, u"т"_qs, u"Песок"_qs, u"1"_qs, u"1"_qs)};
        for (const char* pszCode : injections)
            lines.append(ArpsMaterialLine(QString::fromUtf8(pszCode), u"т"_qs, u"Другое"_qs, u"1"_qs, u"1"_qs));
        MapArpsResourcesToPool(fx.Root(), DefaultKinds(lines), lines);
        CResourceReference* pOwn = fx.Root()->GetReference();
        const CResourceVirtuals& materials = TaskAt(fx.Root(), 0)->m_resource.GetResourceVirtuals(typeResourceMaterial);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1 + std::size(injections)), materials.GetCount());
        CPPUNIT_ASSERT_EQUAL(nTrickyId, materials.GetHead()->GetId());
        CPPUNIT_ASSERT_EQUAL(
            std::string("Особый"),
            Std(GetAttributStringXML(RecordsWithCode(pOwn, typeResourceMaterial, strTricky).value(0), u"name")));
        for (const char* pszCode : injections) {
            const QList<CXmlNode> found = RecordsWithCode(pOwn, typeResourceMaterial, QString::fromUtf8(pszCode));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszCode, qsizetype(1), found.size());
            CPPUNIT_ASSERT_MESSAGE(pszCode, GetAttributIntXML(found[0], u"id", 0) > nTrickyId);
        }
    }

    // Characters that XML cannot hold never reach the pool: the record takes the code
    // without them (and finds a record of that code).
    void testCodesWithControlCharacters()
    {
        CArpsOptionsScope scope;
        CModelFixture fx;
        const QString strCode = QStringLiteral("M-\x01") + QChar(0xFFFF) + u"1"_qs;
        const QString strOther = QStringLiteral("N\x02") + QChar(0xD800) + u"2"_qs;
        const QStringList lines = {ArpsItemLine(u"E1"_qs, u"м"_qs, u"A"_qs, u"0"_qs, u"1"_qs, u"1"_qs),
                                   ArpsMaterialLine(strCode, u"т"_qs, u"Балка"_qs, u"1"_qs, u"1"_qs),
                                   ArpsMaterialLine(strOther, u"т\x03"_qs, u"Н\x04"_qs, u"1"_qs, u"1"_qs),
                                   ArpsMaterialLine(u"\x05"_qs, u"т"_qs, u"Пусто"_qs, u"1"_qs, u"1"_qs)};
        MapArpsResourcesToPool(fx.Root(), DefaultKinds(lines), lines);
        const CResourceVirtuals& materials = TaskAt(fx.Root(), 0)->m_resource.GetResourceVirtuals(typeResourceMaterial);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), materials.GetCount());
        CPPUNIT_ASSERT_EQUAL(11001, materials.GetHead()->GetId());
        const QList<CXmlNode> other = RecordsWithCode(fx.Root()->GetReference(), typeResourceMaterial, u"N2"_qs);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), other.size());
        CPPUNIT_ASSERT_EQUAL(std::string("Н"), Std(GetAttributStringXML(other[0], u"name")));
        CPPUNIT_ASSERT_EQUAL(std::string("т"), Std(GetAttributStringXML(other[0], u"metric")));
    }

    void testDialect()
    {
        CArpsOptionsScope scope;
        static const struct {
            const char* pszName;
            const char* pszHeader;
            int nLabour;
        } cases[] = {
            {"Bagira", "1#ARPS 1.10#Смета-Багира 3.5#x", 1},
            {"other program", "1#ARPS 1.10#Гранд-Смета 9#x", 0},
            {"no header", "3#1#2#3#4#Проект", 0},
        };
        for (const auto& c : cases) {
            const int nLabour = c.nLabour;
            const QStringList lines = {
                QString::fromUtf8(c.pszHeader),
                ArpsItemLine(u"E"_qs, u"м"_qs, u"A"_qs, u"0"_qs, u"1"_qs, u"1"_qs),
                ArpsResourceLine(u"R0"_qs, u"ч"_qs, u"Code 0"_qs, nLabour, u"3"_qs, u"0"_qs),
                ArpsResourceLine(u"R1"_qs, u"ч"_qs, u"Code 1"_qs, nLabour + 1, u"1"_qs, u"5"_qs),
                ArpsResourceLine(u"R2"_qs, u"т"_qs, u"Code 2"_qs, nLabour + 2, u"4"_qs, u"6"_qs),
                ArpsResourceLine(u"R9"_qs, u"т"_qs, u"Code 9"_qs, 9, u"4"_qs, u"6"_qs),
                ArpsMaterialLine(u"M"_qs, u"т"_qs, u"Material"_qs, u"6"_qs, u"2"_qs),
            };
            CMapArpsKinds mapKinds;
            SArpsOptions options;
            const QList<SArpsResource> listed = CARPSDialog::Prepare(lines, mapKinds, options);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nLabour, options.nLabourCode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nLabour + 1, options.nMachineCode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nLabour + 2, options.nMaterialCode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(4), listed.size()); // not the labour line
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszName, std::string("R1,R2,R9,M"),
                Std(QStringList{listed[0].strCode, listed[1].strCode, listed[2].strCode, listed[3].strCode}.join(
                    u',')));
            const CMapArpsKinds expected = {{u"R1"_qs, 4}, {u"R2"_qs, 3}, {u"M"_qs, 3}};
            CPPUNIT_ASSERT_MESSAGE(c.pszName, expected == mapKinds);

            // The import reads the same codes: the labour line sets the effort.
            g_arpsOptions = options;
            CModelFixture fx;
            MapArpsResourcesToPool(fx.Root(), mapKinds, lines);
            const CTask* pTask = TaskAt(fx.Root(), 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qint64(3 * 3600), pTask->m_resource.GetLabourIntensity());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1),
                                         pTask->m_resource.GetResourceVirtuals(typeResourceMachineRole).GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(2),
                                         pTask->m_resource.GetResourceVirtuals(typeResourceMaterial).GetCount());
        }
    }

    void testCostOption()
    {
        static const struct {
            const char* pszName;
            bool bCost;
            const char* pszPrice;
            double dExpected;
        } cases[] = {
            {"off", false, "120,50", 0.0},
            {"on", true, "120,50", 361.5},
            {"on, rounded to cents", true, "0,0015", 0.0},
            {"on, half a cent up", true, "10,335", 31.01},
        };
        for (const auto& c : cases) {
            CArpsOptionsScope scope(c.bCost);
            CModelFixture fx;
            MapArpsResourcesToPool(
                fx.Root(), CMapArpsKinds(),
                {ArpsItemLine(u"E"_qs, u"м"_qs, u"A"_qs, QString::fromLatin1(c.pszPrice), u"1"_qs, u"3"_qs)});
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, c.dExpected,
                                                 TaskAt(fx.Root(), 0)->m_resource.GetExtraCost(), 1e-9);
        }
    }

    void testNegativeQuantityEndsTheItem()
    {
        CArpsOptionsScope scope;
        CModelFixture fx;
        const QStringList lines = {
            ArpsItemLine(u"E1"_qs, u"м"_qs, u"A"_qs, u"0"_qs, u"1"_qs, u"1"_qs),
            ArpsItemLine(u"E2"_qs, u"м"_qs, u"B"_qs, u"0"_qs, u"1"_qs, u"-1"_qs),
            ArpsMaterialLine(u"N1"_qs, u"т"_qs, u"Песок"_qs, u"1"_qs, u"1"_qs),
            ArpsResourceLine(u"L"_qs, u"ч"_qs, u"Рабочий"_qs, 0, u"5"_qs, u"0"_qs),
        };
        MapArpsResourcesToPool(fx.Root(), DefaultKinds(lines), lines);
        CPPUNIT_ASSERT_EQUAL(std::string("Project(A)"), Std(TreeText(fx.Root())));
        const CTask* pTask = TaskAt(fx.Root(), 0);
        CPPUNIT_ASSERT(pTask->m_resource.GetResourceVirtuals(typeResourceMaterial).IsEmpty());
        CPPUNIT_ASSERT_EQUAL(qint64(3600), pTask->m_resource.GetLabourIntensity());
    }

    // Only codes in the map are imported, with the kind the map gives; short and unknown
    // records are skipped.
    void testKindMapDecides()
    {
        CArpsOptionsScope scope;
        CModelFixture fx;
        const QStringList lines = {
            ArpsItemLine(u"E1"_qs, u"м"_qs, u"A"_qs, u"0"_qs, u"1"_qs, u"1"_qs),
            ArpsMaterialLine(u"N1"_qs, u"т"_qs, u"Песок"_qs, u"1"_qs, u"1"_qs),
            ArpsMaterialLine(u"N2"_qs, u"т"_qs, u"Щебень"_qs, u"1"_qs, u"1"_qs),
            ArpsResourceLine(u"K1"_qs, u"ч"_qs, u"Кран"_qs, 1, u"1"_qs, u"1"_qs),
            u"20#1#N3#т#Short#0#0#0#0#0#0"_qs,
            u"30#N4#т#Short#2#1#1#0"_qs,
            u"99#1#2#3#4#5#6#7#8#9"_qs,
            u"10#1#S"_qs,
        };
        const CMapArpsKinds mapKinds = {{u"N1"_qs, 3}, {u"K1"_qs, 5}, {u"N4"_qs, 3}, {u"N3"_qs, 3}};
        MapArpsResourcesToPool(fx.Root(), mapKinds, lines);
        const CResource& resource = TaskAt(fx.Root(), 0)->m_resource;
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), resource.GetResourceVirtuals(typeResourceMaterial).GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), resource.GetResourceVirtuals(typeResourceMachine).GetCount());
        CPPUNIT_ASSERT(fx.Root()->m_packs.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1),
                             RecordsWithCode(fx.Root()->GetReference(), typeResourceMachine, u"K1"_qs).size());
    }

    // Random estimates: every work item with a quantity of 0 or more becomes a task, every
    // mapped resource line of a current item an assignment of a record with its code, one
    // record per code, each task's lists in ascending id order.
    void testGeneratedEstimates()
    {
        static const QString materials[] = {u"M-1"_qs, u"N1"_qs, u"N'2"_qs, u"N\"3"_qs, u"[N4]"_qs, u"N5 ]"_qs};
        static const QString machines[] = {u"CR"_qs, u"K'1"_qs, u"K\"2"_qs};
        QRandomGenerator random(2207);
        for (int nCase = 0; nCase < 60; ++nCase) {
            CArpsOptionsScope scope;
            QStringList lines = {u"1#ARPS#Гранд-Смета#x"_qs};
            int nTasks = 0;
            int nAssignments = 0;
            bool bCurrent = false;
            std::set<QString> setMaterials;
            std::set<QString> setMachines;
            const int nLines = random.bounded(1, 60);
            for (int i = 0; i < nLines; ++i) {
                switch (random.bounded(6)) {
                case 0:
                    lines.append(ArpsSectionLine(random.bounded(0, 4), QStringLiteral("S%1").arg(i)));
                    break;
                case 1: {
                    const bool bNegative = random.bounded(5) == 0;
                    lines.append(ArpsItemLine(QStringLiteral("E%1").arg(i), u"м"_qs, QStringLiteral("I%1").arg(i),
                                              u"10"_qs, u"0,5"_qs,
                                              bNegative ? u"-2"_qs : QString::number(random.bounded(0, 20))));
                    bCurrent = !bNegative;
                    nTasks += bNegative ? 0 : 1;
                    break;
                }
                case 2:
                case 3: {
                    const QString& strCode = materials[random.bounded(int(std::size(materials)))];
                    lines.append(ArpsMaterialLine(strCode, u"т"_qs, u"Материал"_qs, u"5"_qs, u"1,5"_qs));
                    if (bCurrent) {
                        ++nAssignments;
                        setMaterials.insert(strCode);
                    }
                    break;
                }
                case 4: {
                    const QString& strCode = machines[random.bounded(int(std::size(machines)))];
                    lines.append(ArpsResourceLine(strCode, u"маш.-ч"_qs, u"Машина"_qs, 1, u"1"_qs, u"9"_qs));
                    if (bCurrent) {
                        ++nAssignments;
                        setMachines.insert(strCode);
                    }
                    break;
                }
                default:
                    lines.append(ArpsResourceLine(u"L"_qs, u"ч"_qs, u"Рабочий"_qs, 0, u"2"_qs, u"0"_qs));
                    break;
                }
            }
            CModelFixture fx;
            PrepareRoot(fx.Root());
            const CMapArpsKinds mapKinds = DefaultKinds(lines);
            MapArpsResourcesToPool(fx.Root(), mapKinds, lines);
            const std::string strFile = Std(lines.join(u" | "));

            CTasks listTasks;
            fx.Root()->GetAllTasks(listTasks);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strFile, qsizetype(nTasks), listTasks.GetCount());
            CResourceReference* pOwn = fx.Root()->GetReference();
            int nFound = 0;
            for (const CTask* pTask : listTasks) {
                for (const int nKind : {int(typeResourceMaterial), int(typeResourceMachineRole)}) {
                    int nLastId = -1;
                    for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nKind)) {
                        CPPUNIT_ASSERT_MESSAGE(strFile, pVirtual->GetId() >= nLastId);
                        nLastId = pVirtual->GetId();
                        CPPUNIT_ASSERT_MESSAGE(strFile, !pOwn->GetNodeResource(nKind, pVirtual->GetId()).IsNull());
                        ++nFound;
                    }
                }
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strFile, nAssignments, nFound);
            for (const QString& strCode : setMaterials)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strFile, qsizetype(1),
                                             RecordsWithCode(pOwn, typeResourceMaterial, strCode).size());
            for (const QString& strCode : setMachines)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strFile, qsizetype(1),
                                             RecordsWithCode(pOwn, typeResourceMachineRole, strCode).size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strFile, int(setMaterials.size()), RecordCount(pOwn, typeResourceMaterial));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strFile, int(setMachines.size()), RecordCount(pOwn, typeResourceMachineRole));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CArpsImportTest, "Formats");
