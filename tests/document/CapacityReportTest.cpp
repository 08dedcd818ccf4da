// The capacity report: the XML of fixture views against expected files, the cases without
// data, projects and portfolios, and generated projects against the rows' own totals.
#include "BaseCalss/document/CapacityReport.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/XmlNodeList.h"
#include "tests/AssignmentFixture.h"
#include "tests/document/DocumentFileFixture.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace
{
constexpr int nEmployeeAnna = 1201;
constexpr int nEmployeeBen = 1401;
constexpr int nRoleSenior = 11001;
constexpr int nRoleEngineer = 11002;

std::string S(const QString& str)
{
    return str.toStdString();
}

qint64 ModelTime(const QString& strText)
{
    QDateTime time = QDateTime::fromString(strText, Qt::ISODate);
    time.setTimeSpec(Qt::UTC);
    return time.toSecsSinceEpoch();
}

// The document fixture's project, the view at one step a day. The employees' view: Anna
// on task 13, Ben on tasks 11 and 12. The capacity view of employees (rows by role, the
// employees of the role as its offer): engineers on tasks 12 and 13, a senior on task 11.
void BuildStaffedProject(CDocumentFixture& fx, int nView)
{
    fx.BuildProject();
    const bool bCapacity = nView == 12;
    const int nKind = bCapacity ? typeResourceEmployeeRole : typeResourceEmployee;
    const int nFirst = bCapacity ? nRoleEngineer : nEmployeeAnna;
    const int nSecond = bCapacity ? nRoleSenior : nEmployeeBen;
    AddTestAssignment(fx.Task(13), nKind, nFirst, 8 * nHour);
    AddTestAssignment(fx.Task(12), nKind, bCapacity ? nRoleEngineer : nEmployeeBen, 8 * nHour);
    AddTestAssignment(fx.Task(11), nKind, nSecond, 8 * nHour);
    fx.Base()->m_pFilterResource->AddResource(nKind, nFirst, 1);
    fx.Base()->m_pFilterResource->AddResource(nKind, nSecond, 1);
    fx.Main()->GetConfig()->m_nScalePosTime = 10;
    fx.Base()->m_typeControl = nView;
    fx.doc.UpdateResourceInfos(true);
}

QByteArray ExpectedBytes(const QString& strName)
{
    QFile file(QString::fromLocal8Bit(qgetenv("VELM_TEST_DATA")) + QStringLiteral("/capacity-report/") + strName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// On a difference the report is left beside the test's other artefacts for a look.
void KeepActual(const QString& strName, const QByteArray& bytes)
{
    const QByteArray folder = qgetenv("VELM_TEST_ARTEFACTS");
    const QString strFolder = folder.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(folder);
    QDir().mkpath(strFolder);
    QFile file(strFolder + QStringLiteral("/") + strName);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}
} // namespace

class CCapacityReportTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCapacityReportTest);
    CPPUNIT_TEST(testFixtureViewsMatchExpectedFiles);
    CPPUNIT_TEST(testNoCapacityDataDoesNothing);
    CPPUNIT_TEST(testProjectAndPortfolioEntries);
    CPPUNIT_TEST(testSaveThroughTheDialog);
    CPPUNIT_TEST(testGeneratedProjectsAgainstRowTotals);
    CPPUNIT_TEST_SUITE_END();

public:
    // The employees' capacity view (with offers) and the employees' demand view (without).
    void testFixtureViewsMatchExpectedFiles()
    {
        static const struct {
            const char* pszName;
            int nView;
            const char16_t* pszFile;
        } cases[] = {
            {"capacity of employees", 12, u"employees-capacity.xml"},
            {"demand of employees", 6, u"employees-demand.xml"},
        };
        for (const auto& c : cases) {
            CDocumentFileFixture files;
            CDocumentFixture& fx = files.doc;
            BuildStaffedProject(fx, c.nView);
            fx.doc.m_nProjectId = 77;
            fx.doc.m_mapVersionId.SetAt(77, 5);
            const CXmlDocument report = CCapacityReport(fx.doc).Build();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !report.IsNull());
            const QByteArray bytes = report.SaveToBytes();
            const QString strFile = QString::fromUtf16(c.pszFile);
            if (bytes != ExpectedBytes(strFile))
                KeepActual(strFile, bytes);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, S(QString::fromUtf8(ExpectedBytes(strFile))),
                                         S(QString::fromUtf8(bytes)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nView == 12,
                                         !report.SelectSingleNode(u"report/items/item/offer").IsNull());
        }
    }

    // Without capacity data (no resource view built yet) there is no report and no dialog.
    void testNoCapacityDataDoesNothing()
    {
        CDocumentFileFixture files;
        files.BuildProject();
        CPPUNIT_ASSERT(CCapacityReport(files.Doc()).Build().IsNull());
        files.dialogs.m_strSavePath = files.Path(QStringLiteral("report.xml"));
        CPPUNIT_ASSERT(!CCapacityReport(files.Doc()).OnProjectSISReportSave());
        CPPUNIT_ASSERT(files.dialogs.m_listSaveAsked.isEmpty());
    }

    // A project that is neither on the server nor in a portfolio adds neither entry and
    // leaves both ids out of its items. A project entry carries the document's version (-1
    // without one); a portfolio lists a project per sub-pack; each entry is made once.
    void testProjectAndPortfolioEntries()
    {
        CDocumentFileFixture files;
        BuildStaffedProject(files.doc, 6);
        CCapacityReport builder(files.Doc());
        const CXmlDocument report = builder.Build();
        CPPUNIT_ASSERT(report.SelectSingleNode(u"report/projects/project").IsNull());
        CPPUNIT_ASSERT(report.SelectSingleNode(u"report/portfolios/portfolio").IsNull());
        CPPUNIT_ASSERT(report.SelectSingleNode(u"report/items/item[@project_id or @portfolio_id]").IsNull());
        CPPUNIT_ASSERT(!report.SelectSingleNode(u"report/items/item").IsNull());

        files.Doc().m_mapCombineVersionId.SetAt(9, 3);
        files.Doc().m_mapProjectId.SetAt(10, 44);
        files.Doc().m_mapVersionId.SetAt(77, 6);
        const CXmlNode portfolios = report.SelectSingleNode(u"report/portfolios");
        const CXmlNode projects = report.SelectSingleNode(u"report/projects");
        for (int nTime = 0; nTime < 2; ++nTime) {
            builder.AddReportPortfolio(portfolios, 9, 1);
            builder.AddReportProject(projects, 77, 10);
            builder.AddReportProject(projects, 78, 1);
        }
        const CXmlNodeList listed = portfolios.SelectNodes(u"portfolio");
        CPPUNIT_ASSERT_EQUAL(1, int(listed.GetLength()));
        const CXmlNode portfolio = listed.GetItem(0);
        CPPUNIT_ASSERT_EQUAL(std::string("9"), S(portfolio.GetAttribute(u"id")));
        CPPUNIT_ASSERT_EQUAL(std::string("3"), S(portfolio.GetAttribute(u"version_id")));
        CPPUNIT_ASSERT_EQUAL(std::string("Project"), S(portfolio.GetAttribute(u"name")));
        const CXmlNodeList members = portfolio.SelectNodes(u"project");
        CPPUNIT_ASSERT_EQUAL(1, int(members.GetLength()));
        CPPUNIT_ASSERT_EQUAL(std::string("44"), S(members.GetItem(0).GetAttribute(u"id")));
        CPPUNIT_ASSERT_EQUAL(std::string("-1"), S(members.GetItem(0).GetAttribute(u"version_id")));
        CPPUNIT_ASSERT_EQUAL(S(files.Main()->GetPackById(10)->m_strName), S(members.GetItem(0).GetAttribute(u"name")));
        const CXmlNodeList own = projects.SelectNodes(u"project");
        CPPUNIT_ASSERT_EQUAL(2, int(own.GetLength()));
        CPPUNIT_ASSERT_EQUAL(std::string("6"), S(own.GetItem(0).GetAttribute(u"version_id")));
        CPPUNIT_ASSERT_EQUAL(std::string("-1"), S(own.GetItem(1).GetAttribute(u"version_id")));
        CPPUNIT_ASSERT_EQUAL(std::string("Project"), S(own.GetItem(1).GetAttribute(u"name")));
    }

    // The report goes where the save dialog says, as the XML that Build gives; cancelling
    // writes nothing; the project stays unmodified either way.
    void testSaveThroughTheDialog()
    {
        CDocumentFileFixture files;
        BuildStaffedProject(files.doc, 12);
        const bool bModified = files.Doc().IsModified();
        CPPUNIT_ASSERT(!CCapacityReport(files.Doc()).OnProjectSISReportSave());
        CPPUNIT_ASSERT_EQUAL(1, int(files.dialogs.m_listSaveAsked.size()));
        CPPUNIT_ASSERT_EQUAL(std::string("13 Project"), S(files.dialogs.m_listSaveAsked[0]));
        const QString strPath = files.Path(QStringLiteral("report.xml"));
        files.dialogs.m_strSavePath = strPath;
        CPPUNIT_ASSERT(CCapacityReport(files.Doc()).OnProjectSISReportSave());
        CPPUNIT_ASSERT(CDocumentFileFixture::FileBytes(strPath) == CCapacityReport(files.Doc()).Build().SaveToBytes());
        CPPUNIT_ASSERT_EQUAL(bModified, files.Doc().IsModified());
    }

    // Random staffing of employees (demand view) or roles (capacity view): every item lies
    // in the period; every id an item or offer names has exactly one entry; and per
    // resource the demands of its items add up to its rows' demand over the steps walked.
    void testGeneratedProjectsAgainstRowTotals()
    {
        QRandomGenerator random(4242);
        for (int nRun = 0; nRun < 12; ++nRun) {
            const std::string strRun = "run " + std::to_string(nRun);
            const bool bCapacity = nRun % 2 == 1;
            const int nKind = bCapacity ? typeResourceEmployeeRole : typeResourceEmployee;
            const int employees[] = {bCapacity ? nRoleSenior : nEmployeeAnna, bCapacity ? nRoleEngineer : nEmployeeBen};
            const QString strAttribute = bCapacity ? QStringLiteral("employee_role_id") : QStringLiteral("employee_id");
            const QString strEntry = bCapacity ? QStringLiteral("report/employee_roles/employee_role[@id='%1']")
                                               : QStringLiteral("report/employees/employee[@id='%1']");
            CDocumentFileFixture files;
            CDocumentFixture& fx = files.doc;
            fx.BuildProject();
            for (int i = 0; i < 6; ++i) {
                CTask* pTask = fx.model.AddTask(fx.Main(), 100 + i, July2024(1 + int(random.bounded(12))) + 8 * nHour,
                                                qint64(4 + random.bounded(30)) * nHour);
                AddTestAssignment(pTask, nKind, employees[random.bounded(2)], qint64(1 + random.bounded(16)) * nHour);
            }
            fx.Main()->UpdateTimeFromChildren();
            for (const int nEmployee : employees)
                fx.Base()->m_pFilterResource->AddResource(nKind, nEmployee, 1);
            fx.Main()->GetConfig()->m_nScalePosTime = 10;
            fx.Base()->m_typeControl = bCapacity ? 12 : 6;
            fx.doc.UpdateResourceInfos(true);
            const CXmlDocument report = CCapacityReport(fx.doc).Build();
            CPPUNIT_ASSERT_MESSAGE(strRun, !report.IsNull());

            const QString strStart = report.GetDocumentElement().GetAttribute(u"start_datetime");
            const QString strFinish = report.GetDocumentElement().GetAttribute(u"finish_datetime");
            std::map<QString, double> demandOf;
            std::map<QString, std::pair<qint64, qint64>> rangeOf;
            const CXmlNodeList items = report.SelectNodes(u"report/items/item");
            for (int i = 0; i < items.GetLength(); ++i) {
                const CXmlNode item = items.GetItem(i);
                const QString strEmployee = item.GetAttribute(strAttribute);
                const qint64 tFrom = ModelTime(item.GetAttribute(u"start_datetime"));
                const qint64 tTo = ModelTime(item.GetAttribute(u"finish_datetime"));
                CPPUNIT_ASSERT_MESSAGE(strRun, tFrom < tTo);
                CPPUNIT_ASSERT_MESSAGE(strRun, item.GetAttribute(u"finish_datetime") > strStart);
                CPPUNIT_ASSERT_MESSAGE(strRun, item.GetAttribute(u"start_datetime") < strFinish);
                demandOf[strEmployee] += item.GetAttribute(u"demand").toDouble();
                auto [it, bNew] = rangeOf.try_emplace(strEmployee, tFrom, tTo);
                if (!bNew) {
                    it->second.first = qMin(it->second.first, tFrom);
                    it->second.second = qMax(it->second.second, tTo);
                }
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strRun, 1, int(report.SelectNodes(strEntry.arg(strEmployee)).GetLength()));
                const CXmlNodeList offers = item.SelectNodes(u"offer");
                for (int o = 0; o < offers.GetLength(); ++o) {
                    const QString strId = offers.GetItem(o).GetAttribute(u"employee_id");
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(
                        strRun, 1,
                        int(report.SelectNodes(QStringLiteral("report/employees/employee[@id='%1']").arg(strId))
                                .GetLength()));
                }
            }
            CPPUNIT_ASSERT_MESSAGE(strRun, !demandOf.empty());
            // The rows' own demand over the range their items cover.
            const CResourceInfos* pInfos = fx.Base()->m_pResourceInfos;
            SItemValueSource source;
            fx.Main()->GetItemValueSource(source);
            const int nDisplay = fx.Base()->GetControlConfig(false)->m_nResourceView;
            for (const auto& [strId, dReported] : demandOf) {
                double dTotal = 0.0;
                for (qsizetype r = 0; r < pInfos->GetSize(); ++r) {
                    const CResourceInfo* pInfo = pInfos->GetAt(r);
                    if (pInfo->m_nKind == nKind && QString::number(pInfo->m_nResourceId) == strId)
                        dTotal += pInfo->m_quantitysDemand.GetItemValue(source, nDisplay, rangeOf[strId].first,
                                                                        rangeOf[strId].second, pInfo->m_nKind,
                                                                        pInfo->m_nResourceId);
                }
                CPPUNIT_ASSERT_MESSAGE(strRun + " resource " + S(strId), std::fabs(dTotal - dReported) < 1e-6);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCapacityReportTest, "Document");
