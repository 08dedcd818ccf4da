#include "McpProjectFixture.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseMcp/McpJsonTextWriter.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpResponseLimit.h"
#include "BaseMcp/McpTools.h"
#include "foundation/CivilTime.h"
#include "tests/document/DocumentFileFixture.h"

#include <QTemporaryDir>

#include <cstring>
#include <random>

// The tree reader's answer written straight as text: the writer against the library's
// serialisation, value by value; the whole answer on generated projects against the value
// the reader builds otherwise, serialised by the library; and a violation of the output
// schema reported from the value, as for every other tool.
namespace
{
// The library's text of a value built from the same parts.
std::string LibraryText(const CMcpJson& value)
{
    return value.serialize();
}

QString RandomUnits(std::mt19937& random)
{
    // Every escape, two- and three-byte letters, pairs and lone halves of surrogates.
    static const char16_t units[] = {u'a', u'"', u'\\', u'/',   u'\n',  u'\r',  u'\t',  u'\b',  u'\f',  0x01,
                                     0x1F, 0x7F, 0xE4,  0x20AC, 0xFFFF, 0xD83D, 0xDE00, 0xDBFF, 0xDC00, u' '};
    QString strText;
    const int nLength = std::uniform_int_distribution<int>(0, 12)(random);
    std::uniform_int_distribution<int> unit(0, int(std::size(units)) - 1);
    for (int n = 0; n < nLength; ++n)
        strText += QChar(units[unit(random)]);
    return strText;
}

double RandomDouble(std::mt19937_64& random)
{
    for (;;) {
        const quint64 nBits = random();
        double dValue = 0;
        std::memcpy(&dValue, &nBits, sizeof(dValue));
        if (std::isfinite(dValue))
            return dValue;
    }
}

// One tool call run on the user-interface side: as text or as a value.
SMcpRequest RunTree(CKalmoroDoc& doc, const std::string& strArguments, bool bText)
{
    SMcpRequest request;
    request.strName = QStringLiteral("velmorax_project_tree_get");
    request.arguments = CMcpJson::parse(strArguments);
    request.bResultText = bText;
    CMcpTools::ExecuteToolCall(&doc, request, nullptr);
    return request;
}

// Ids the fixture pool holds, by resource kind (roles, teams, employees, materials, machine
// roles, machines).
const std::vector<int> g_poolIds[] = {{11001, 11002}, {11001, 11002, 11003}, {1101, 1102, 1201}, {11001}, {11001},
                                      {1101}};

int RandomId(std::mt19937& random, int nKind)
{
    const std::vector<int>& ids = g_poolIds[nKind];
    return ids[std::uniform_int_distribution<size_t>(0, ids.size() - 1)(random)];
}

CResourceVirtual* RandomRecord(std::mt19937& random, int nKind)
{
    auto* pRecord = new CResourceVirtual(RandomId(random, nKind));
    pRecord->SetQuantity(quint32(std::uniform_int_distribution<int>(0, 5)(random)));
    pRecord->SetUtilization(std::uniform_int_distribution<int>(0, 8)(random) / 8.0 + 0.1);
    pRecord->SetProductivity(std::uniform_int_distribution<int>(1, 3000)(random) / 1000.0);
    pRecord->SetAmount(std::uniform_int_distribution<int>(0, 10000)(random) / 7.0);
    pRecord->SetTypeCalculate(std::uniform_int_distribution<int>(0, 5)(random));
    if (std::uniform_int_distribution<int>(0, 2)(random) == 0)
        pRecord->SetNotes(RandomUnits(random));
    return pRecord;
}

// A project with nested packs and every member the answer can carry at random.
void BuildRandomProject(CDocumentFixture& fx, std::mt19937& random, std::vector<CShape*>& shapes)
{
    CModelFixture& model = fx.model;
    CPack* pMain = fx.Main();
    const auto chance = [&random](int nOneIn) {
        return std::uniform_int_distribution<int>(0, nOneIn - 1)(random) == 0;
    };
    pMain->m_timeStart = July2024(1);
    pMain->m_timeStatus = July2024(std::uniform_int_distribution<int>(1, 20)(random));
    pMain->m_bPortfolio = chance(4) ? 1 : 0;
    pMain->m_dPriority = std::uniform_int_distribution<int>(0, 1000)(random) / 999.0;
    pMain->m_nCategoryId = std::uniform_int_distribution<int>(0, 9)(random);
    pMain->m_nPlanSelect = std::uniform_int_distribution<int>(0, 3)(random);
    pMain->m_bTrustedScheduling = chance(2) ? 1 : 0;
    pMain->m_bFixTime = chance(2) ? 1 : 0;
    pMain->m_strCode = chance(2) ? RandomUnits(random) : QString();
    pMain->GetConfig()->m_nScalePosDuration = std::uniform_int_distribution<int>(0, 4)(random);
    pMain->GetConfig()->m_nStepTime = std::uniform_int_distribution<int>(0, 7200)(random);
    std::vector<CPack*> packs = {pMain};
    std::vector<CTask*> tasks;
    const int nShapes = std::uniform_int_distribution<int>(0, 45)(random);
    for (int nShape = 0; nShape < nShapes; ++nShape) {
        CPack* pParent = packs[std::uniform_int_distribution<size_t>(0, packs.size() - 1)(random)];
        const qint64 nId = 100 + nShape;
        const qint64 timeStart = July2024(1 + std::uniform_int_distribution<int>(0, 20)(random)) + 8 * nHour;
        CShape* pShape = nullptr;
        if (chance(4)) {
            CPack* pPack = model.AddPack(pParent, nId, timeStart, timeStart + 5 * 24 * nHour);
            pPack->m_colorrefFill = chance(2) ? quint32(random() & 0xFFFFFF) : CShape::colorrefNone;
            pPack->m_bPrimaryColor = chance(2) ? 1 : 0;
            for (int nTeam = std::uniform_int_distribution<int>(0, 2)(random); nTeam > 0; --nTeam)
                pPack->GetResourceShareds(1).AddTail(new CResourceShared(g_poolIds[1][size_t(nTeam)], 1.0));
            packs.push_back(pPack);
            pShape = pPack;
        } else {
            CTask* pTask =
                model.AddTask(pParent, nId, timeStart, std::uniform_int_distribution<qint64>(0, 40)(random) * 15 * 60);
            pTask->m_strNotes = chance(2) ? RandomUnits(random) : QString();
            pTask->m_dPercent = std::uniform_int_distribution<int>(0, 1000)(random) / 1000.0;
            pTask->m_bSubItem = chance(5) ? 1 : 0;
            pTask->GetResource().SetTypeFixed(std::uniform_int_distribution<int>(-1, 3)(random));
            pTask->GetResource().SetRedistributionDynamic(chance(3) ? 1 : 0);
            pTask->GetResource().SetPhysicalVolume(std::uniform_int_distribution<int>(0, 90)(random) / 9.0);
            for (int nKind = 0; nKind < 6; ++nKind) {
                for (int nRecord = std::uniform_int_distribution<int>(0, 2)(random); nRecord > 0; --nRecord)
                    pTask->GetResource().EditResourceVirtuals(nKind).AddTail(RandomRecord(random, nKind));
            }
            tasks.push_back(pTask);
            pShape = pTask;
        }
        pShape->m_strName = RandomUnits(random);
        pShape->m_strCode = chance(3) ? RandomUnits(random) : QString();
        pShape->m_bFixTime = chance(3) ? 1 : 0;
        pShape->m_nCalendarId = chance(2) ? 0 : 1;
        if (chance(8))
            pShape->m_nWbsCode = -1;
        shapes.push_back(pShape);
    }
    for (size_t n = 1; n < tasks.size(); n += 2) {
        CSerial* pSerial = model.AddLink(tasks[n - 1], tasks[n], std::uniform_int_distribution<int>(0, 4)(random));
        pSerial->m_nTypeDelay = std::uniform_int_distribution<int>(0, 2)(random);
        pSerial->m_nDelayTime = std::uniform_int_distribution<qint64>(-20, 20)(random) * 1800;
        pSerial->m_dDelayRelative = std::uniform_int_distribution<int>(-100, 100)(random) / 30.0;
    }
    // Machines and machine roles shared by a few tasks of a pack, recorded on the pack.
    for (int nShared = std::uniform_int_distribution<int>(0, 3)(random); nShared > 0 && tasks.size() > 1; --nShared) {
        const int nKind = chance(2) ? 4 : 5;
        auto* pShared =
            new CResourceShared(RandomId(random, nKind), std::uniform_int_distribution<int>(1, 3)(random), 0.5);
        for (CTask* pTask : tasks) {
            if (chance(3))
                pShared->m_tasks.AddTail(pTask);
        }
        packs[std::uniform_int_distribution<size_t>(0, packs.size() - 1)(random)]->GetResourceShareds(nKind).AddTail(
            pShared);
    }
    pMain->UpdateTimeFromChildren();
    pMain->RebuildTime(0, true);
    // Position ranges as a pass with the free-float setting leaves them.
    for (CTask* pTask : tasks) {
        pTask->m_timeEarliestStart = pTask->m_timeStart - std::uniform_int_distribution<qint64>(0, 9)(random) * nHour;
        pTask->m_timeLatestFinish = pTask->m_timeFinish + std::uniform_int_distribution<qint64>(0, 9)(random) * nHour;
    }
    pMain->EnsureUUIDs();
    shapes.push_back(pMain);
}
} // namespace

class CMcpTreeTextTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpTreeTextTest);
    CPPUNIT_TEST(testWriterTable);
    CPPUNIT_TEST(testWriterGeneratedAgainstLibrary);
    CPPUNIT_TEST(testTreeTextGeneratedAgainstValue);
    CPPUNIT_TEST(testViolationReportedFromValue);
    CPPUNIT_TEST(testAssignmentsOfEveryKindBytes);
    CPPUNIT_TEST_SUITE_END();

public:
    // Nested values, every escape, numbers at their edges: the library's bytes.
    void testWriterTable()
    {
        std::string strText;
        CMcpJsonTextWriter writer(strText);
        writer.BeginObject();
        writer.Key("a");
        writer.BeginArray();
        writer.Integer(std::numeric_limits<qint64>::min());
        writer.Integer(std::numeric_limits<qint64>::max());
        writer.Double(0.1);
        writer.Double(-0.0);
        writer.Double(2.0);
        writer.Double(1e17);
        writer.Double(1.5e-7);
        writer.Double(123456789012345678.0);
        writer.Boolean(true);
        writer.Boolean(false);
        writer.Null();
        writer.BeginArray();
        writer.EndArray();
        writer.BeginObject();
        writer.EndObject();
        writer.EndArray();
        writer.Key("b");
        writer.String(QStringView(u"q\"b\\s/\n\r\t\b\f\x01\x1f\u00e4\u20ac\U0001F600"));
        writer.Key("c");
        writer.String(std::string_view("\x7f\xc3\xa4"));
        writer.EndObject();
        CPPUNIT_ASSERT(writer.IsComplete());
        CPPUNIT_ASSERT(!writer.HasNonFinite());

        CMcpJson value = CMcpJson::object();
        CMcpJson& a = value["a"];
        a = CMcpJson::array();
        a[0] = CMcpJson::number(int64_t(std::numeric_limits<qint64>::min()));
        a[1] = CMcpJson::number(int64_t(std::numeric_limits<qint64>::max()));
        a[2] = CMcpJson::number(0.1);
        a[3] = CMcpJson::number(-0.0);
        a[4] = CMcpJson::number(2.0);
        a[5] = CMcpJson::number(1e17);
        a[6] = CMcpJson::number(1.5e-7);
        a[7] = CMcpJson::number(123456789012345678.0);
        a[8] = CMcpJson::boolean(true);
        a[9] = CMcpJson::boolean(false);
        a[10] = CMcpJson::null();
        a[11] = CMcpJson::array();
        a[12] = CMcpJson::object();
        value["b"] = McpJsonString(QStringView(u"q\"b\\s/\n\r\t\b\f\x01\x1f\u00e4\u20ac\U0001F600"));
        value["c"] = CMcpJson::string("\x7f\xc3\xa4");
        CPPUNIT_ASSERT_EQUAL(LibraryText(value), strText);

        std::string strInfinite;
        CMcpJsonTextWriter infinite(strInfinite);
        infinite.Double(std::numeric_limits<double>::infinity());
        CPPUNIT_ASSERT(infinite.HasNonFinite());
    }

    // Random texts of UTF-16 units (lone surrogate halves included, which the conversion
    // replaces as QString::toUtf8 does), random doubles of every magnitude, random integers.
    void testWriterGeneratedAgainstLibrary()
    {
        std::mt19937 random(20261214);
        std::mt19937_64 bits(7);
        for (int nCase = 0; nCase < 2000; ++nCase) {
            const QString strText = RandomUnits(random);
            const double dValue = RandomDouble(bits);
            const auto nValue = qint64(bits());
            std::string strWritten;
            CMcpJsonTextWriter writer(strWritten);
            writer.BeginArray();
            writer.String(strText);
            writer.Double(dValue);
            writer.Integer(nValue);
            writer.EndArray();
            CMcpJson value = CMcpJson::array(3);
            value[0] = McpJsonString(strText);
            value[1] = CMcpJson::number(dValue);
            value[2] = CMcpJson::number(int64_t(nValue));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nCase), LibraryText(value), strWritten);
        }
    }

    // Generated projects (packs nested at random, assignments of every kind, shared machines,
    // preferred teams, links of every type and distance kind, a portfolio now and then) read
    // with the arguments' combinations: the text is the library's serialisation of the value,
    // and it passed the output schema over its text.
    void testTreeTextGeneratedAgainstValue()
    {
        std::mt19937 random(57);
        for (int nProject = 0; nProject < 25; ++nProject) {
            CDocumentFixture fx;
            g_settings.Builder.bReserve = 1;
            std::vector<CShape*> shapes;
            BuildRandomProject(fx, random, shapes);
            std::vector<std::string> arguments = {"{}", R"({"depth":1})", R"({"depth":2})", R"({"depth":3})",
                                                  R"({"includePositionRange":true})"};
            // Roots: a few shapes that do not contain one another.
            std::string strRoots;
            std::vector<const CShape*> roots;
            for (int nTry = 0; nTry < 4; ++nTry) {
                const CShape* pShape = shapes[std::uniform_int_distribution<size_t>(0, shapes.size() - 1)(random)];
                bool bOverlap = false;
                for (const CShape* pRoot : roots) {
                    for (const CShape* p = pShape; p; p = p->m_pParent)
                        bOverlap = bOverlap || p == pRoot;
                    for (const CShape* p = pRoot; p; p = p->m_pParent)
                        bOverlap = bOverlap || p == pShape;
                }
                if (bOverlap)
                    continue;
                roots.push_back(pShape);
                strRoots += (strRoots.empty() ? "\"" : ",\"") + pShape->GetUUID().toStdString() + "\"";
            }
            arguments.push_back(R"({"rootUuids":[)" + strRoots + "]}");
            arguments.push_back(R"({"depth":1,"includePositionRange":true,"rootUuids":[)" + strRoots + "]}");
            for (const std::string& strArguments : arguments) {
                const std::string strCase = std::to_string(nProject) + " " + strArguments;
                const SMcpRequest value = RunTree(fx.doc, strArguments, false);
                const SMcpRequest text = RunTree(fx.doc, strArguments, true);
                CPPUNIT_ASSERT_MESSAGE(strCase + ": " + value.strError.toStdString() +
                                           value.strInternalError.toStdString(),
                                       value.strError.isEmpty() && value.strInternalError.isEmpty());
                CPPUNIT_ASSERT_MESSAGE(strCase, text.strError.isEmpty() && text.strInternalError.isEmpty());
                CPPUNIT_ASSERT_MESSAGE(strCase + ": the text did not pass its check", !text.strResultJson.empty());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, LibraryText(value.result), text.strResultJson);
                // The overview of an oversized answer read from the text by spans, against
                // the same overview read from the text parsed into a value.
                SMcpRequest parsed = text;
                CPPUNIT_ASSERT(McpJsonParse(text.strResultJson, parsed.result));
                QString strFromValue, strFromText;
                CMcpJson fromValue = CMcpJson::null(), fromText = CMcpJson::null();
                McpProjectTreeOverview(parsed, strFromValue, fromValue);
                McpProjectTreeOverviewText(text, text.strResultJson, strFromText, fromText);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strFromValue.toStdString(), strFromText.toStdString());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, LibraryText(fromValue), LibraryText(fromText));
                // A text cut anywhere is refused, never read in part.
                const size_t nCut = std::uniform_int_distribution<size_t>(1, text.strResultJson.size() - 1)(random);
                QString strCut;
                CMcpJson cut = CMcpJson::null();
                CPPUNIT_ASSERT_THROW(
                    McpProjectTreeOverviewText(text, std::string_view(text.strResultJson).substr(0, nCut), strCut, cut),
                    std::runtime_error);
            }
        }
    }

    // A start in the year 999 does not match the date pattern: the call through the endpoint
    // answers -32603 with the message the value's check gives, and the value form says the
    // same when run alone.
    void testViolationReportedFromValue()
    {
        CMcpProjectFixture fx;
        fx.BuildProject();
        fx.Task(CMcpProjectFixture::idTask41)->m_timeStart = MakeModelTime(999, 7, 8, 8);
        const SMcpRequest value = RunTree(fx.doc.doc, "{}", false);
        CPPUNIT_ASSERT(!value.strInternalError.isEmpty());
        CPPUNIT_ASSERT(value.strInternalError.contains(u"pattern") || value.strInternalError.contains(u"999"));
        const SMcpRequest text = RunTree(fx.doc.doc, "{}", true);
        CPPUNIT_ASSERT_EQUAL(value.strInternalError.toStdString(), text.strInternalError.toStdString());
        CPPUNIT_ASSERT(text.strResultJson.empty());

        const CMcpJson answer = J(fx.Body("velmorax_project_tree_get", "{}").c_str());
        const CMcpJson& error = answer.at("error");
        CPPUNIT_ASSERT_EQUAL(-32603, error.at("code").as_integer());
        CPPUNIT_ASSERT_EQUAL(std::string("output_schema_violation"), error.at("data").at("code").as_string());
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34220, value.strInternalError).toStdString(),
                             error.at("message").as_string());
    }
    // One task per row, each holding one assignment; a machine role and a machine shared over
    // two packs; a pack with a preferred team. Each task read alone gives the row's array as
    // these bytes and every other array of the task empty (the team array absent). The
    // project saved, opened, saved and opened again writes the same tree bytes each time.
    // The rounded numbers are exact in binary, so that their bytes are short.
    void testAssignmentsOfEveryKindBytes()
    {
        struct SCase {
            const char* pszKey;
            int nKind;
            int nId;
            quint32 nCount;
            double dUtilization;
            double dProductivity;
            double dAmount;
            int nMode;
            const char16_t* pszNotes;
            const char* pszExpected;
        };
        static const SCase cases[] = {
            {"assignments", 0, 11001, 3, 0.5, 1, 0, 0, u"",
             R"({"name":"Engineer","quantity":3,"rank":"Senior","roleId":11001,"utilization":0.5})"},
            {"assignments", 0, 11002, 1, 1.25, 1, 0, 0, u"",
             R"({"name":"Engineer","quantity":1,"rank":"","roleId":11002,"utilization":1.25})"},
            {"teamAssignments", 1, 11001, 4, 0.75, 1.24961, 0, 0, u"",
             R"({"name":"Assembly - Team A","productivity":1.25,"quantity":1,"teamId":11001,"utilization":0.75})"},
            {"employeeAssignments", 2, 1201, 4, 0.25, 1, 0, 0, u"",
             R"({"employeeId":1201,"name":"Müller, Anna","quantity":1,"utilization":0.25})"},
            {"materialAssignments", 3, 11001, 0, 1, 1, 2.5, 0, u"n \"1\"",
             R"({"calculatedQuantity":2.5,"calculationMode":"fixed","materialId":11001,"metric":"t","name":"Steel - Beam","notes":"n \"1\"","quantity":2.5})"},
            {"materialAssignments", 3, 11001, 0, 1, 1, 2.5, 1, u"",
             R"({"calculatedQuantity":20,"calculationMode":"duration","materialId":11001,"metric":"t","name":"Steel - Beam","quantity":2.5})"},
            {"materialAssignments", 3, 11001, 0, 1, 1, 2.5, 2, u"",
             R"({"calculatedQuantity":15,"calculationMode":"effort","materialId":11001,"metric":"t","name":"Steel - Beam","quantity":2.5})"},
            {"materialAssignments", 3, 11001, 0, 1, 1, 2.5, 3, u"",
             R"({"calculatedQuantity":10,"calculationMode":"deliverable","materialId":11001,"metric":"t","name":"Steel - Beam","quantity":2.5})"},
            {"materialAssignments", 3, 11001, 0, 1, 1, 2.37451, 7, u"",
             R"({"materialId":11001,"metric":"t","name":"Steel - Beam","quantity":2.375})"},
            {"machineRoleAssignments", 4, 11001, 2, 0.5, 1, 0, 0, u"",
             R"({"machineRoleId":11001,"name":"Crane","quantity":2,"utilization":0.5})"},
            {"machineAssignments", 5, 1101, 3, 0.625, 1, 0, 0, u"",
             R"({"machineId":1101,"name":"Liebherr LTM","quantity":1,"utilization":0.625})"},
        };
        static const char* const arrays[] = {"assignments",         "teamAssignments",        "employeeAssignments",
                                             "materialAssignments", "machineRoleAssignments", "machineAssignments"};

        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        CApplicationPoolScope pool;
        std::vector<std::string> trees;
        {
            CDocumentFixture fx;
            CModelFixture& model = fx.model;
            CPack* pMain = fx.Main();
            pMain->m_timeStart = July2024(1);
            pMain->m_timeStatus = July2024(1);
            CPack* pPack = model.AddPack(pMain, 10, July2024(1), July2024(10));
            pPack->GetResourceShareds(1).AddTail(new CResourceShared(11003, 1.0));
            std::vector<CTask*> tasks;
            qint64 nId = 20;
            for (const SCase& c : cases) {
                CTask* pTask = model.AddTask(pMain, ++nId, July2024(2) + 8 * nHour, 8 * nHour);
                pTask->GetResource().SetLabourIntensity(6 * nHour);
                pTask->GetResource().SetPhysicalVolume(4.0);
                auto* pRecord = new CResourceVirtual(c.nId);
                pRecord->SetQuantity(c.nCount);
                pRecord->SetUtilization(c.dUtilization);
                pRecord->SetProductivity(c.dProductivity);
                pRecord->SetAmount(c.dAmount);
                pRecord->SetTypeCalculate(c.nMode);
                pRecord->SetNotes(QString::fromUtf16(c.pszNotes));
                pTask->GetResource().EditResourceVirtuals(c.nKind).AddTail(pRecord);
                tasks.push_back(pTask);
            }
            // Shared: the machine role by the two tasks of the pack, the machine by the first
            // of them and a task at the top.
            CTask* pShared1 = model.AddTask(pPack, 41, July2024(3) + 8 * nHour, 8 * nHour);
            CTask* pShared2 = model.AddTask(pPack, 42, July2024(3) + 8 * nHour, 8 * nHour);
            CTask* pShared3 = model.AddTask(pMain, 43, July2024(3) + 8 * nHour, 8 * nHour);
            auto* pRole = new CResourceShared(11001, 2, 0.5);
            pRole->m_tasks.AddTail(pShared1);
            pRole->m_tasks.AddTail(pShared2);
            pPack->GetResourceShareds(4).AddTail(pRole);
            auto* pMachine = new CResourceShared(1101, 0.25);
            pMachine->m_tasks.AddTail(pShared3);
            pMachine->m_tasks.AddTail(pShared1);
            pMain->GetResourceShareds(5).AddTail(pMachine);
            pMain->UpdateTimeFromChildren();
            pMain->EnsureUUIDs();

            const auto read = [&fx](const CShape* pShape) {
                const SMcpRequest request =
                    RunTree(fx.doc, R"({"rootUuids":[")" + pShape->GetUUID().toStdString() + R"("]})", true);
                CPPUNIT_ASSERT_MESSAGE(request.strError.toStdString() + request.strInternalError.toStdString(),
                                       !request.strResultJson.empty());
                return request.strResultJson;
            };
            const auto uuid = [](const CShape* pShape) { return '"' + pShape->GetUUID().toStdString() + '"'; };
            for (size_t n = 0; n < std::size(cases); ++n) {
                const SCase& c = cases[n];
                const std::string strCase = std::to_string(n) + " " + c.pszKey;
                const std::string strText = read(tasks[n]);
                const std::string strArray = std::string("\"") + c.pszKey + "\":[" + c.pszExpected + "]";
                CPPUNIT_ASSERT_MESSAGE(strCase + ": " + strText, strText.find(strArray) != std::string::npos);
                CMcpJson answer = CMcpJson::null();
                CPPUNIT_ASSERT(McpJsonParse(strText, answer));
                const CMcpJson& task = answer.at("elements").at(0);
                for (const char* pszArray : arrays) {
                    if (std::strcmp(pszArray, c.pszKey) == 0)
                        continue;
                    if (std::strcmp(pszArray, "teamAssignments") == 0)
                        CPPUNIT_ASSERT_MESSAGE(strCase, !task.has_field(pszArray));
                    else
                        CPPUNIT_ASSERT_MESSAGE(strCase + " " + pszArray, task.at(pszArray).size() == 0);
                }
                CPPUNIT_ASSERT_MESSAGE(strCase, !task.has_field("sharedAssignments"));
            }
            const std::string strRole = R"({"machineRoleId":11001,"name":"Crane","quantity":2,"sharedTaskUuids":[)" +
                                        uuid(pShared2) + R"(],"type":"machine_role","utilization":0.5})";
            const std::string strMachine =
                R"({"machineId":1101,"name":"Liebherr LTM","quantity":1,"sharedTaskUuids":[)" + uuid(pShared3) +
                R"(],"type":"machine","utilization":0.25})";
            const std::string strFirst = read(pShared1);
            CPPUNIT_ASSERT_MESSAGE(strFirst, strFirst.find(R"("machineAssignments":[],"machineRoleAssignments":[],)") !=
                                                 std::string::npos);
            CPPUNIT_ASSERT_MESSAGE(strFirst, strFirst.find(R"("sharedAssignments":[)" + strRole + "," + strMachine +
                                                           "]") != std::string::npos);
            const std::string strThird = read(pShared3);
            const std::string strMachineThird =
                R"({"machineId":1101,"name":"Liebherr LTM","quantity":1,"sharedTaskUuids":[)" + uuid(pShared1) +
                R"(],"type":"machine","utilization":0.25})";
            CPPUNIT_ASSERT_MESSAGE(strThird, strThird.find(R"("sharedAssignments":[)" + strMachineThird + "]") !=
                                                 std::string::npos);
            const std::string strPack = read(pPack);
            CPPUNIT_ASSERT_MESSAGE(strPack,
                                   strPack.find(R"("preferredTeams":[{"name":"Assembly - Crew","teamId":11003}])") !=
                                       std::string::npos);

            trees.push_back(RunTree(fx.doc, "{}", true).strResultJson);
            CPPUNIT_ASSERT(fx.doc.OnSaveDocument(folder.filePath(QStringLiteral("0.kpj"))));
        }
        for (int nRound = 1; nRound <= 2; ++nRound) {
            CDocumentFixture fresh;
            CPPUNIT_ASSERT(
                fresh.doc.OnOpenDocument(folder.filePath(QString::number(nRound - 1) + QStringLiteral(".kpj"))));
            trees.push_back(RunTree(fresh.doc, "{}", true).strResultJson);
            CPPUNIT_ASSERT_EQUAL_MESSAGE("round " + std::to_string(nRound), trees.front(), trees.back());
            CPPUNIT_ASSERT(fresh.doc.OnSaveDocument(folder.filePath(QString::number(nRound) + QStringLiteral(".kpj"))));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpTreeTextTest, "McpLayer");
