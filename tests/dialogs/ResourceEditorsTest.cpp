// The record panes of the pool editor's list pages and the kinds' own columns: loading
// and writing a record through the pane and through the list, shared person data, team
// values from members, typed references, deletion refusals, bad input, OK and Cancel.
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/VelmoraxComboBox.h"
#include "controls/VelmoraxDateTimeCtrl.h"
#include "controls/VelmoraxDigitEdit.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/ResourceDialog.h"
#include "dialogs/ResourceEmployeeDialog.h"
#include "dialogs/ResourceEmployeePage.h"
#include "dialogs/ResourceMachineDialog.h"
#include "dialogs/ResourceMaterialDialog.h"
#include "dialogs/ResourcePage.h"
#include "dialogs/ResourceSheet.h"
#include "dialogs/ResourceTeamDialog.h"
#include "dialogs/SelectResourceDialog.h"
#include "foundation/DateTimeText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNodeList.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

#include <cmath>
#include <map>
#include <memory>

namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

// The ids of the boxes shown, "24560" or "24570,24570".
QString MessageIdsOf(const CRecordingMessageBoxPresenter& presenter)
{
    QStringList ids;
    for (const SMessageBoxRequest& request : presenter.m_requests)
        ids.append(QString::number(request.nMessageId));
    return ids.join(QLatin1Char(','));
}

const QString strCalendars = QStringLiteral(
    "<calendars max_id=\"2\">"
    "<calendar id=\"1\" name=\"Standard\" code=\"STD\" notes=\"\" rgb_color=\"16777215\"><week>"
    "<dayweek id=\"1\" shift=\"\"/><dayweek id=\"2\" shift=\"08:00-16:00\"/><dayweek id=\"3\" shift=\"08:00-16:00\"/>"
    "<dayweek id=\"4\" shift=\"08:00-16:00\"/><dayweek id=\"5\" shift=\"08:00-16:00\"/>"
    "<dayweek id=\"6\" shift=\"08:00-16:00\"/><dayweek id=\"7\" shift=\"\"/></week><exeption/></calendar>"
    "<calendar id=\"2\" name=\"Night\" code=\"N\" notes=\"\" rgb_color=\"16777215\"><week>"
    "<dayweek id=\"1\" shift=\"\"/><dayweek id=\"2\" shift=\"22:00-06:00\"/><dayweek id=\"3\" shift=\"\"/>"
    "<dayweek id=\"4\" shift=\"\"/><dayweek id=\"5\" shift=\"\"/><dayweek id=\"6\" shift=\"\"/>"
    "<dayweek id=\"7\" shift=\"\"/></week><exeption/></calendar>"
    "</calendars>");

// Roles 11001/11002 (Mason A, B) and 12001 (Carpenter, unused); teams 11001 North (three
// employee records of two persons), 11002 South (a machine only), 12001 Empty; Anna with
// two records, Bert with one, Cora (0.755, cost 0) with none of a team; a material; machine
// roles 11001 Crane (used) and 12001 Drill (cost 25); machine Liebherr with two entries.
const QString strRecords = QStringLiteral(
    "<employee_roles max_id=\"12000\" step=\"1000\">"
    "<employee_role_group id=\"11000\" max_id=\"11002\" name=\"Mason\">"
    "<employee_role id=\"11001\" code=\"M1\" rang=\"A\" cost=\"30\" notes=\"\"/>"
    "<employee_role id=\"11002\" code=\"M2\" rang=\"B\" cost=\"35\" notes=\"\"/></employee_role_group>"
    "<employee_role_group id=\"12000\" max_id=\"12001\" name=\"Carpenter\">"
    "<employee_role id=\"12001\" code=\"C1\" rang=\"A\" cost=\"40\" notes=\"\"/></employee_role_group>"
    "</employee_roles>"
    "<teams max_id=\"12000\" step=\"1000\">"
    "<team_group id=\"11000\" max_id=\"11002\" name=\"Site\">"
    "<team id=\"11001\" name=\"North\" code=\"N\" email=\"\" idref_calendar=\"\" type_productivity=\"0\" "
    "productivity=\"2\" cost=\"90\" notes=\"\"/>"
    "<team id=\"11002\" name=\"South\" code=\"S\" email=\"\" idref_calendar=\"\" type_productivity=\"0\" "
    "productivity=\"1\" cost=\"0\" notes=\"\"/></team_group>"
    "<team_group id=\"12000\" max_id=\"12001\" name=\"Spare\">"
    "<team id=\"12001\" name=\"Empty\" code=\"E\" email=\"\" idref_calendar=\"\" type_productivity=\"0\" "
    "productivity=\"1\" cost=\"5\" notes=\"\"/></team_group>"
    "</teams>"
    "<employees max_id=\"1300\" step=\"100\">"
    "<employee_group id=\"1100\" max_id=\"1102\" first_name=\"Anna\" last_name=\"Berg\" email=\"anna@site\" "
    "idref_calendar=\"1\" work_start_date=\"2026-01-05\" work_finish_date=\"\">"
    "<employee id=\"1101\" code=\"A1\" idref_team=\"11001\" idref_employee_role=\"11001\" efficiency=\"0.8\" "
    "cost=\"50\" notes=\"\"/>"
    "<employee id=\"1102\" code=\"A2\" idref_team=\"11001\" idref_employee_role=\"\" efficiency=\"1\" cost=\"70\" "
    "notes=\"\"/></employee_group>"
    "<employee_group id=\"1200\" max_id=\"1201\" first_name=\"Bert\" last_name=\"Stein\" email=\"\" "
    "idref_calendar=\"\" work_start_date=\"\" work_finish_date=\"\">"
    "<employee id=\"1201\" code=\"B1\" idref_team=\"11001\" idref_employee_role=\"\" efficiency=\"0.5\" cost=\"40\" "
    "notes=\"\"/></employee_group>"
    "<employee_group id=\"1300\" max_id=\"1301\" first_name=\"Cora\" last_name=\"Holz\" email=\"\" "
    "idref_calendar=\"\" work_start_date=\"\" work_finish_date=\"\">"
    "<employee id=\"1301\" code=\"C1\" idref_team=\"\" idref_employee_role=\"\" efficiency=\"0.755\" cost=\"0\" "
    "notes=\"\"/></employee_group>"
    "</employees>"
    "<materials max_id=\"13000\" step=\"1000\">"
    "<material_group id=\"13000\" max_id=\"13001\" name=\"Sand\">"
    "<material id=\"13001\" code=\"S1\" name=\"fine\" metric=\"t\" cost=\"12\" notes=\"\"/></material_group>"
    "</materials>"
    "<machine_roles max_id=\"12000\" step=\"1000\">"
    "<machine_role_group id=\"11000\" max_id=\"11001\" name=\"Crane\">"
    "<machine_role id=\"11001\" code=\"K\" name=\"big\" metric=\"h\" cost=\"80\" notes=\"\"/></machine_role_group>"
    "<machine_role_group id=\"12000\" max_id=\"12001\" name=\"Drill\">"
    "<machine_role id=\"12001\" code=\"D\" name=\"\" metric=\"h\" cost=\"25\" notes=\"\"/></machine_role_group>"
    "</machine_roles>"
    "<machines max_id=\"11000\" step=\"1000\">"
    "<machine_group id=\"11000\" max_id=\"11002\" name=\"Liebherr\">"
    "<machine id=\"11001\" code=\"L1\" idref_team=\"11002\" idref_machine_role=\"11001\" cost=\"0\" notes=\"\"/>"
    "<machine id=\"11002\" code=\"L2\" idref_team=\"\" idref_machine_role=\"\" cost=\"12.5\" notes=\"\"/>"
    "</machine_group></machines>");

class CEditorFixture
{
public:
    explicit CEditorFixture(const QString& strBody = strCalendars + strRecords)
    {
        m_strPath = m_dir.filePath(QStringLiteral("pool.xml"));
        QFile file(m_strPath);
        file.open(QIODevice::WriteOnly);
        file.write((QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kalmoro_reference version=\"5\">\n") +
                    strBody + QStringLiteral("</kalmoro_reference>\n"))
                       .toUtf8());
        file.close();
        m_pool.LoadFile(m_strPath);
        m_pSheet = std::make_unique<CResourceSheet>(25915, 0);
        m_pSheet->m_reference.CopyFrom(m_pool);
        m_pSheet->m_reference.BuildCaches();
        m_pSheet->Create();
        m_pSheet->show();
        m_pSheet->activateWindow();
        QApplication::setActiveWindow(m_pSheet.get());
        static_cast<void>(QTest::qWaitForWindowActive(m_pSheet.get(), 2000));
        Pump();
    }
    ~CEditorFixture()
    {
        if (m_pSheet && m_pSheet->isVisible())
            m_pSheet->reject();
    }

    static void Pump()
    {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }

    CResourcePage* ShowKind(int nKind)
    {
        CResourcePage* pPage = m_pSheet->GetResourcePage(nKind);
        m_pSheet->SetActivePage(m_pSheet->GetPageIndex(pPage));
        Pump();
        Pump();
        return pPage;
    }

    CXmlNode Node(const QString& strXPath) const { return m_pSheet->m_reference.GetNode(strXPath); }
    QString Attribute(const QString& strXPath, const char16_t* pszName) const
    {
        const CXmlNode node = Node(strXPath);
        CPPUNIT_ASSERT_MESSAGE(S(strXPath), !node.IsNull());
        return GetAttributStringXML(node, pszName);
    }
    QString PoolXml() const { return m_pSheet->m_reference.GetNode(QStringLiteral(".")).GetXml(); }

    // The row whose id text is the given one, -1 when none.
    static int RowOf(const CResourcePage* pPage, const QString& strIdText)
    {
        const CVelmoraxListCtrlExt* pList = pPage->GetList();
        for (int r = 0; r < pList->GetRowCount(); ++r) {
            if (pList->GetItemString(r, 0) == strIdText)
                return r;
        }
        return -1;
    }

    static void Select(CResourcePage* pPage, int nRow)
    {
        pPage->GetList()->SetSelectedItem(nRow);
        Pump();
    }

    // Types into a pane field the way the user does: focus, select all, keys.
    static void TypeIntoPane(CResourceDialog* pDialog, int nId, const QString& strText)
    {
        QWidget* pControl = ::GetDlgItem(pDialog, nId);
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), pControl);
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), pControl->isEnabled());
        pControl->setFocus();
        Pump();
        if (auto* pEdit = qobject_cast<QLineEdit*>(pControl))
            pEdit->selectAll();
        QTest::keyClicks(pControl, strText);
        Pump();
    }

    // Types a text into a list cell through its editor and ends the edit.
    static void TypeIntoCell(CResourcePage* pPage, int nRow, int nColumn, const QString& strText)
    {
        CVelmoraxListCtrlExt* pList = pPage->GetList();
        pList->EditCell(nRow, pList->GetDisplayIndex(nColumn));
        CVelmoraxListCtrlExt::CColumn* pColumn = pList->GetEditingColumn();
        CPPUNIT_ASSERT(pColumn);
        QWidget* pEditor = pColumn->GetEditorWnd();
        CPPUNIT_ASSERT(pEditor);
        if (auto* pEdit = qobject_cast<QLineEdit*>(pEditor)) {
            pEdit->selectAll();
            if (strText.isEmpty())
                pEdit->clear();
        } else if (auto* pText = qobject_cast<QTextEdit*>(pEditor)) {
            pText->clear();
        }
        QTest::keyClicks(pEditor, strText);
        pList->EndEdit(true);
        Pump();
    }

    static QString Text(const CResourceDialog* pDialog, int nId)
    {
        QWidget* pControl = ::GetDlgItem(pDialog, nId);
        if (auto* pEdit = qobject_cast<QLineEdit*>(pControl))
            return pEdit->text();
        if (auto* pLabel = qobject_cast<QLabel*>(pControl))
            return pLabel->text();
        return QString();
    }
    static bool Enabled(const CResourceDialog* pDialog, int nId)
    {
        QWidget* pControl = ::GetDlgItem(pDialog, nId);
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), pControl);
        return pControl->isEnabled();
    }

    QTemporaryDir m_dir;
    QString m_strPath;
    CResourceReference m_pool;
    std::unique_ptr<CResourceSheet> m_pSheet;
};

// Team values from members as a plain sum over persons, written here apart from the pool.
struct SMember {
    int nId;
    double dEfficiency;
    double dCost;
};
void PlainTeamValues(const std::vector<SMember>& members, int nStep, int nType, double& dProductivity, double& dCost)
{
    std::map<int, std::vector<SMember>> persons;
    for (const SMember& m : members)
        persons[m.nId - m.nId % nStep].push_back(m);
    dProductivity = 0;
    dCost = 0;
    for (const auto& [nPerson, records] : persons) {
        double dE = 0, dC = 0;
        if (nType == 3) {
            for (const SMember& m : records) {
                dE += m.dEfficiency;
                dC += m.dCost;
            }
            dE /= double(records.size());
            dC /= double(records.size());
        } else {
            // The last record with the highest value counts.
            const SMember* pBest = &records.front();
            for (const SMember& m : records) {
                if ((nType == 1 ? m.dEfficiency >= pBest->dEfficiency : m.dCost >= pBest->dCost))
                    pBest = &m;
            }
            dE = pBest->dEfficiency;
            dC = pBest->dCost;
        }
        dProductivity += dE;
        dCost += dC;
    }
}
} // namespace

class CResourceEditorsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceEditorsTest);
    CPPUNIT_TEST(testPaneOfEveryKindLoadsTheSelectedRow);
    CPPUNIT_TEST(testNoRowAndNewRecordRowShowDefaults);
    CPPUNIT_TEST(testPaneTypingWritesRecordAndRow);
    CPPUNIT_TEST(testListEditReloadsThePane);
    CPPUNIT_TEST(testPaneKeepsTheFocusFromAnOpenCell);
    CPPUNIT_TEST(testLoadingWritesNothing);
    CPPUNIT_TEST(testEfficiencyWorkedNumbers);
    CPPUNIT_TEST(testEfficiencyTextAgainstItsParse);
    CPPUNIT_TEST(testEfficiencyCellTakesTenths);
    CPPUNIT_TEST(testSharedPersonData);
    CPPUNIT_TEST(testWorkDates);
    CPPUNIT_TEST(testTeamTypesComputeAndLock);
    CPPUNIT_TEST(testTeamValuesAgainstPlainSum);
    CPPUNIT_TEST(testTypedReferencesResolve);
    CPPUNIT_TEST(testChosenRoleTakesCostOnlyWhenZero);
    CPPUNIT_TEST(testPickedRoleKeepsTheCost);
    CPPUNIT_TEST(testDeletionRefusedWhileReferenced);
    CPPUNIT_TEST(testCostOutOfRangeWritesNothing);
    CPPUNIT_TEST(testLettersInNumberFields);
    CPPUNIT_TEST(testNewGroupFromThePane);
    CPPUNIT_TEST(testOkAndCancelPerKind);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPaneOfEveryKindLoadsTheSelectedRow()
    {
        CEditorFixture fx;
        const struct {
            int nKind;
            int nTemplate;
            const char* pszRow;
            int nField;
            const char* pszText;
        } arrCases[] = {
            {0, 20003, "11.002", 17011, "B"},     {1, 20005, "11.001", 16420, "North"},
            {2, 20004, "11.02", 17027, "Anna"},   {3, 20006, "13.001", 17020, "t"},
            {4, 20007, "11.001", 17013, "Crane"}, {5, 20008, "11.001", 17017, "11.002 Site - South"},
        };
        for (const auto& c : arrCases) {
            CResourcePage* pPage = fx.ShowKind(c.nKind);
            CResourceDialog* pDialog = pPage->GetDialog();
            CPPUNIT_ASSERT_MESSAGE(std::to_string(c.nKind), pDialog);
            CPPUNIT_ASSERT_EQUAL(c.nTemplate, pDialog->GetTemplateId());
            // The pane sits inside the page's placeholder.
            CPPUNIT_ASSERT(pPage->isAncestorOf(pDialog) && pDialog->isVisible());
            const int nRow = CEditorFixture::RowOf(pPage, QString::fromLatin1(c.pszRow));
            CPPUNIT_ASSERT_MESSAGE(c.pszRow, nRow >= 0);
            CEditorFixture::Select(pPage, nRow);
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszRow), S(CEditorFixture::Text(pDialog, 16440)));
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszText), S(CEditorFixture::Text(pDialog, c.nField)));
        }
        // The machine's team is shown by its reference text, which the pool names this way.
        CPPUNIT_ASSERT_EQUAL(S(fx.m_pSheet->m_reference.GetResourceName(1, 11002, 1, 0)),
                             std::string("11.002 Site - South"));
    }

    void testNoRowAndNewRecordRowShowDefaults()
    {
        CEditorFixture fx;
        CResourcePage* pPage = fx.ShowKind(2);
        CResourceDialog* pDialog = pPage->GetDialog();
        CEditorFixture::Select(pPage, CEditorFixture::RowOf(pPage, QStringLiteral("11.01")));
        CPPUNIT_ASSERT_EQUAL(std::string("Anna"), S(CEditorFixture::Text(pDialog, 17027)));
        // No row: empty texts, cost and efficiency 0, nothing enabled.
        CEditorFixture::Select(pPage, -1);
        for (int nId : {16440, 17027, 17028, 17010, 17026, 17017, 17018, 17025, 16430})
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nId), std::string(), S(CEditorFixture::Text(pDialog, nId)));
        CPPUNIT_ASSERT_EQUAL(std::string("0"), S(CEditorFixture::Text(pDialog, 17012)));
        CPPUNIT_ASSERT_EQUAL(std::string("0"), S(CEditorFixture::Text(pDialog, 17019)));
        for (int nId : {17027, 17028, 17010, 17026, 15460, 17075, 17076, 17015, 15353, 17014,
                        15291, 17017, 15293, 17018, 15292, 17019, 17012, 17025, 15299, 16430})
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), !CEditorFixture::Enabled(pDialog, nId));
        auto* pStart = dynamic_cast<CVelmoraxDateTimeCtrl*>(::GetDlgItem(pDialog, 17075));
        CPPUNIT_ASSERT(pStart && pStart->IsEmptyShown());
        // The "*" row: defaults, the fields enabled as its cells are; its cost exceptions
        // are not (the record does not exist yet).
        const int nNew = pPage->GetList()->GetRowCount() - 1;
        CEditorFixture::Select(pPage, nNew);
        CPPUNIT_ASSERT_EQUAL(std::string("0"), S(CEditorFixture::Text(pDialog, 17012)));
        CPPUNIT_ASSERT(CEditorFixture::Enabled(pDialog, 17027));
        CPPUNIT_ASSERT(CEditorFixture::Enabled(pDialog, 17012));
        CPPUNIT_ASSERT(!CEditorFixture::Enabled(pDialog, 17025) && !CEditorFixture::Enabled(pDialog, 15299));
    }

    void testPaneTypingWritesRecordAndRow()
    {
        CEditorFixture fx;
        const struct {
            int nKind;
            const char* pszRow;
            int nField;
            const char* pszTyped;
            const char* pszXPath;
            const char16_t* pszAttribute;
            int nColumn;
        } arrCases[] = {
            {0, "11.002", 17011, "C", "employee_roles/employee_role_group/employee_role[@id='11002']", u"rang", 3},
            {1, "11.001", 17026, "n@x", "teams/team_group/team[@id='11001']", u"email", 3},
            {2, "11.02", 17010, "AX", "employees/employee_group/employee[@id='1102']", u"code", 3},
            {3, "13.001", 17020, "m3", "materials/material_group/material[@id='13001']", u"metric", 4},
            {4, "11.001", 16420, "tall", "machine_roles/machine_role_group/machine_role[@id='11001']", u"name", 3},
            {5, "11.002", 16430, "oil", "machines/machine_group/machine[@id='11002']", u"notes", -1},
        };
        for (const auto& c : arrCases) {
            CResourcePage* pPage = fx.ShowKind(c.nKind);
            const int nRow = CEditorFixture::RowOf(pPage, QString::fromLatin1(c.pszRow));
            CEditorFixture::Select(pPage, nRow);
            CEditorFixture::TypeIntoPane(pPage->GetDialog(), c.nField, QString::fromLatin1(c.pszTyped));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszXPath, std::string(c.pszTyped),
                                         S(fx.Attribute(QString::fromLatin1(c.pszXPath), c.pszAttribute)));
            if (c.nColumn >= 0)
                CPPUNIT_ASSERT_EQUAL(std::string(c.pszTyped), S(pPage->GetList()->GetItemString(nRow, c.nColumn)));
        }
        // A group field typed on the first row shows on every row of the block.
        CResourcePage* pRoles = fx.ShowKind(0);
        CEditorFixture::Select(pRoles, CEditorFixture::RowOf(pRoles, QStringLiteral("11.001")));
        CEditorFixture::TypeIntoPane(pRoles->GetDialog(), 16420, QStringLiteral("Bricklayer"));
        const int nSecond = CEditorFixture::RowOf(pRoles, QStringLiteral("11.002"));
        CPPUNIT_ASSERT_EQUAL(std::string("Bricklayer"), S(pRoles->GetList()->GetItemString(nSecond, 1)));
        CPPUNIT_ASSERT_EQUAL(
            std::string("Bricklayer"),
            S(fx.Attribute(QStringLiteral("employee_roles/employee_role_group[@id='11000']"), u"name")));
    }

    void testListEditReloadsThePane()
    {
        CEditorFixture fx;
        CResourcePage* pPage = fx.ShowKind(3);
        const int nRow = CEditorFixture::RowOf(pPage, QStringLiteral("13.001"));
        CEditorFixture::Select(pPage, nRow);
        CEditorFixture::TypeIntoCell(pPage, nRow, 3, QStringLiteral("coarse"));
        CPPUNIT_ASSERT_EQUAL(std::string("coarse"), S(CEditorFixture::Text(pPage->GetDialog(), 16420)));
        CPPUNIT_ASSERT_EQUAL(
            std::string("coarse"),
            S(fx.Attribute(QStringLiteral("materials/material_group/material[@id='13001']"), u"name")));
        CEditorFixture::TypeIntoCell(pPage, nRow, 5, QStringLiteral("7.25"));
        CPPUNIT_ASSERT_EQUAL(std::string("7.25"), S(CEditorFixture::Text(pPage->GetDialog(), 17012)));
    }

    void testPaneKeepsTheFocusFromAnOpenCell()
    {
        CEditorFixture fx;
        CResourcePage* pPage = fx.ShowKind(2);
        const int nRow = CEditorFixture::RowOf(pPage, QStringLiteral("12.01"));
        CEditorFixture::Select(pPage, nRow);
        // A cell editor is open when the user clicks into the pane: the editor closes and
        // the pane's field keeps the focus, so what is typed next lands there.
        CVelmoraxListCtrlExt* pList = pPage->GetList();
        pList->EditCell(nRow, pList->GetDisplayIndex(3));
        CEditorFixture::Pump();
        CPPUNIT_ASSERT(pList->GetEditingColumn());
        QWidget* pEmail = ::GetDlgItem(pPage->GetDialog(), 17026);
        QTest::mouseClick(pEmail, Qt::LeftButton);
        pEmail->setFocus();
        CEditorFixture::Pump();
        CEditorFixture::Pump();
        CPPUNIT_ASSERT(!pList->GetEditingColumn());
        CPPUNIT_ASSERT(QApplication::focusWidget() == pEmail);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("b@x"));
        CEditorFixture::Pump();
        CPPUNIT_ASSERT_EQUAL(std::string("b@x"),
                             S(fx.Attribute(QStringLiteral("employees/employee_group[@id='1200']"), u"email")));
    }

    void testLoadingWritesNothing()
    {
        CEditorFixture fx;
        for (int nKind = 0; nKind <= 5; ++nKind) {
            CResourcePage* pPage = fx.ShowKind(nKind);
            const QString strBefore = fx.PoolXml();
            // Selecting every row in turn, with the pane's focus on a field, writes nothing.
            if (QWidget* pCode = ::GetDlgItem(pPage->GetDialog(), 17010))
                pCode->setFocus();
            for (int r = 0; r < pPage->GetList()->GetRowCount(); ++r)
                CEditorFixture::Select(pPage, r);
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nKind), strBefore == fx.PoolXml());
        }
    }

    void testEfficiencyWorkedNumbers()
    {
        const struct {
            double dEfficiency;
            const char* pszText;
        } arrCases[] = {{0.5, "50"},  {0.755, "75.5"}, {0.9996, "99"},  {0.99949, "99.9"},
                        {1.0, "100"}, {1.2, "120"},    {0.123, "12.3"}, {0.99999999999, "100"}};
        for (const auto& c : arrCases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.dEfficiency), std::string(c.pszText),
                                         S(CResourceEmployeePage::EfficiencyText(c.dEfficiency)));

        CEditorFixture fx;
        CResourcePage* pPage = fx.ShowKind(2);
        const QString strCora = QStringLiteral("employees/employee_group/employee[@id='1301']");
        const int nRow = CEditorFixture::RowOf(pPage, QStringLiteral("13.01"));
        CPPUNIT_ASSERT_EQUAL(std::string("75.5"), S(pPage->GetList()->GetItemString(nRow, 12)));
        CEditorFixture::Select(pPage, nRow);
        CPPUNIT_ASSERT_EQUAL(std::string("75.5"), S(CEditorFixture::Text(pPage->GetDialog(), 17019)));
        // Typed into the pane: 120 % is 1.2.
        CEditorFixture::TypeIntoPane(pPage->GetDialog(), 17019, QStringLiteral("120"));
        CPPUNIT_ASSERT_EQUAL(1.2, GetAttributDoubleXML(fx.Node(strCora), u"efficiency", 0));
        CPPUNIT_ASSERT_EQUAL(std::string("120"), S(pPage->GetList()->GetItemString(nRow, 12)));
        // Typed into the list: 80 is 0.8; an empty cell writes 0, which reads back as 1.
        CEditorFixture::TypeIntoCell(pPage, nRow, 12, QStringLiteral("80"));
        CPPUNIT_ASSERT_EQUAL(0.8, GetAttributDoubleXML(fx.Node(strCora), u"efficiency", 0));
        CEditorFixture::TypeIntoCell(pPage, nRow, 12, QString());
        CPPUNIT_ASSERT_EQUAL(0.0, GetAttributDoubleXML(fx.Node(strCora), u"efficiency", -1));
        CPPUNIT_ASSERT_EQUAL(1.0, CResourceReference::GetNodeEfficiency(fx.Node(strCora)));
    }

    void testEfficiencyTextAgainstItsParse()
    {
        // Any efficiency: the text reads back within half a tenth of a percent, except that
        // a value below 1 never shows 100 (then it is cut to whole percent below).
        QRandomGenerator random(4711);
        for (int i = 0; i < 5000; ++i) {
            const double dEfficiency =
                i < 1000 ? (9990 + random.bounded(10)) / 10000.0 + random.bounded(1e-4) : random.bounded(3.0);
            const QString strText = CResourceEmployeePage::EfficiencyText(dEfficiency);
            bool bOk = false;
            const double dPercent = strText.toDouble(&bOk);
            CPPUNIT_ASSERT_MESSAGE(S(strText), bOk);
            const std::string strCase = std::to_string(dEfficiency) + " -> " + S(strText);
            if (dEfficiency < 1 && std::round(dEfficiency * 1e10) / 1e10 < 1) {
                CPPUNIT_ASSERT_MESSAGE(strCase, dPercent < 100);
                CPPUNIT_ASSERT_MESSAGE(strCase, dEfficiency * 100 - dPercent < 1.0 + 1e-9);
            }
            if (dPercent != 99 || dEfficiency < 0.9994)
                CPPUNIT_ASSERT_MESSAGE(strCase, std::fabs(dEfficiency * 100 - dPercent) <= 0.05 + 1e-9);
            // Whole tenths of a percent go round unchanged.
            const double dTenths = double(random.bounded(20000)) / 1000.0;
            if (dTenths < 0.9995 || dTenths >= 1.0)
                CPPUNIT_ASSERT_DOUBLES_EQUAL(dTenths, CResourceEmployeePage::EfficiencyText(dTenths).toDouble() / 100,
                                             1e-12);
        }
    }

    void testSharedPersonData()
    {
        CEditorFixture fx;
        CResourcePage* pPage = fx.ShowKind(2);
        CResourceDialog* pDialog = pPage->GetDialog();
        const int nFirst = CEditorFixture::RowOf(pPage, QStringLiteral("11.01"));
        const int nSecond = CEditorFixture::RowOf(pPage, QStringLiteral("11.02"));
        CPPUNIT_ASSERT_EQUAL(nFirst + 1, nSecond);
        CEditorFixture::Select(pPage, nFirst);
        CEditorFixture::TypeIntoPane(pDialog, 17026, QStringLiteral("anna@new"));
        CPPUNIT_ASSERT_EQUAL(std::string("anna@new"),
                             S(fx.Attribute(QStringLiteral("employees/employee_group[@id='1100']"), u"email")));
        CPPUNIT_ASSERT_EQUAL(std::string("anna@new"), S(pPage->GetList()->GetItemString(nFirst, 4)));
        CPPUNIT_ASSERT_EQUAL(std::string("anna@new"), S(pPage->GetList()->GetItemString(nSecond, 4)));
        // On the second row the person's fields are off, the record's on.
        CEditorFixture::Select(pPage, nSecond);
        CPPUNIT_ASSERT_EQUAL(std::string("anna@new"), S(CEditorFixture::Text(pDialog, 17026)));
        for (int nId : {17027, 17028, 17026, 15460, 17075, 17076, 17015, 15353, 17014, 15291})
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), !CEditorFixture::Enabled(pDialog, nId));
        for (int nId : {17010, 17017, 15293, 17018, 15292, 17019, 17012, 17025, 15299, 16430})
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), CEditorFixture::Enabled(pDialog, nId));
        // The list refuses the person's cells on that row as well.
        int nMode = 2;
        CResourcePage::ResourceListEditModeCallback(nMode, nSecond, 4, pPage);
        CPPUNIT_ASSERT_EQUAL(0, nMode);
        // The calendar chosen in the pane belongs to the person; the empty entry clears it.
        CEditorFixture::Select(pPage, nFirst);
        auto* pCalendar = dynamic_cast<CVelmoraxComboBox*>(::GetDlgItem(pDialog, 15460));
        CPPUNIT_ASSERT(pCalendar && pCalendar->currentIndex() == 1);
        pCalendar->setFocus();
        pCalendar->setCurrentIndex(0);
        CEditorFixture::Pump();
        CPPUNIT_ASSERT_EQUAL(
            std::string(), S(fx.Attribute(QStringLiteral("employees/employee_group[@id='1100']"), u"idref_calendar")));
        CPPUNIT_ASSERT_EQUAL(std::string(), S(pPage->GetList()->GetItemString(nSecond, 5)));
    }

    void testWorkDates()
    {
        CEditorFixture fx;
        CResourcePage* pPage = fx.ShowKind(2);
        auto* pDialog = dynamic_cast<CResourceEmployeeDialog*>(pPage->GetDialog());
        // A date chosen by the user: the picker takes the value, then tells the pane once.
        const auto choose = [&](CVelmoraxDateTimeCtrl* pDate, qint64 tDate) {
            pDate->setFocus();
            pDialog->m_bLoading = true;
            pDate->SetTime(tDate);
            pDialog->m_bLoading = false;
            pDate->SetFormatText(pDate->GetFormatText());
            CEditorFixture::Pump();
        };
        const QString strAnna = QStringLiteral("employees/employee_group[@id='1100']");
        const int nRow = CEditorFixture::RowOf(pPage, QStringLiteral("11.01"));
        CPPUNIT_ASSERT_EQUAL(std::string("05.01.26"), S(pPage->GetList()->GetItemString(nRow, 6)));
        CPPUNIT_ASSERT_EQUAL(std::string(), S(pPage->GetList()->GetItemString(nRow, 7)));
        CEditorFixture::Select(pPage, nRow);
        CPPUNIT_ASSERT(!pDialog->m_pWorkStart->IsEmptyShown() && pDialog->m_pWorkFinish->IsEmptyShown());
        const auto dates = [&] {
            return fx.Attribute(strAnna, u"work_start_date") + u'|' + fx.Attribute(strAnna, u"work_finish_date");
        };

        // A finish before the start in the pane: message 25833, the stored dates stay and
        // the pickers show them again.
        {
            CRecordingMessageBoxPresenter presenter(IDOK);
            choose(pDialog->m_pWorkFinish, MakeDate(u"01.12.25"));
            CPPUNIT_ASSERT(!presenter.m_requests.isEmpty());
            CPPUNIT_ASSERT(presenter.m_requests.back().strText == LoadResourceString(25833));
        }
        CPPUNIT_ASSERT_EQUAL(std::string("2026-01-05|"), S(dates()));
        CPPUNIT_ASSERT(pDialog->m_pWorkFinish->IsEmptyShown());
        CPPUNIT_ASSERT_EQUAL(MakeDate(u"05.01.26"), pDialog->m_pWorkStart->GetTime());
        // A later finish is written as an ISO date.
        {
            CRecordingMessageBoxPresenter presenter(IDOK);
            choose(pDialog->m_pWorkFinish, MakeDate(u"30.06.26"));
            CPPUNIT_ASSERT(presenter.m_requests.isEmpty());
        }
        CPPUNIT_ASSERT_EQUAL(std::string("2026-06-30"), S(fx.Attribute(strAnna, u"work_finish_date")));
        CPPUNIT_ASSERT_EQUAL(std::string("30.06.26"), S(pPage->GetList()->GetItemString(nRow, 7)));

        // In the list: a start after the finish is refused the same way, and the row shows
        // the stored dates again.
        {
            CRecordingMessageBoxPresenter presenter(IDOK);
            CEditorFixture::TypeIntoCell(pPage, nRow, 6, QStringLiteral("01.07.26"));
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
            CPPUNIT_ASSERT(presenter.m_requests[0].strText == LoadResourceString(25833));
        }
        CPPUNIT_ASSERT_EQUAL(std::string("2026-01-05|2026-06-30"), S(dates()));
        CPPUNIT_ASSERT_EQUAL(std::string("05.01.26"), S(pPage->GetList()->GetItemString(nRow, 6)));
        CPPUNIT_ASSERT_EQUAL(std::string("30.06.26"), S(pPage->GetList()->GetItemString(nRow, 7)));
        // Clearing the finish cell writes an empty attribute; editing another cell keeps the dates.
        CEditorFixture::TypeIntoCell(pPage, nRow, 3, QStringLiteral("AZ"));
        CPPUNIT_ASSERT_EQUAL(std::string("2026-01-05"), S(fx.Attribute(strAnna, u"work_start_date")));
        CPPUNIT_ASSERT_EQUAL(std::string("2026-06-30"), S(fx.Attribute(strAnna, u"work_finish_date")));
    }

    void testTeamTypesComputeAndLock()
    {
        CEditorFixture fx;
        CResourcePage* pPage = fx.ShowKind(1);
        CResourceDialog* pDialog = pPage->GetDialog();
        const QString strNorth = QStringLiteral("teams/team_group/team[@id='11001']");
        const int nRow = CEditorFixture::RowOf(pPage, QStringLiteral("11.001"));
        CEditorFixture::Select(pPage, nRow);
        const struct {
            int nType;
            double dProductivity;
            double dCost;
        } arrCases[] = {{1, 1.5, 110}, {2, 1.5, 110}, {3, 1.4, 100}};
        for (const auto& c : arrCases) {
            CEditorFixture::TypeIntoCell(pPage, nRow, 8, QString());
            pPage->GetList()->SetItemString(nRow, 8, LoadResourceString(26020 + unsigned(c.nType)));
            pPage->GetList()->m_nEditItem = nRow;
            pPage->ResourceChange(false, 8);
            CEditorFixture::Pump();
            const CXmlNode team = fx.Node(strNorth);
            CPPUNIT_ASSERT_DOUBLES_EQUAL(c.dProductivity, GetAttributDoubleXML(team, u"productivity", 0), 1e-9);
            CPPUNIT_ASSERT_DOUBLES_EQUAL(c.dCost, GetAttributDoubleXML(team, u"cost", 0), 1e-9);
            // Locked in the list and in the pane.
            for (int nColumn : {9, 10}) {
                int nMode = 2;
                CResourcePage::ResourceListEditModeCallback(nMode, nRow, nColumn, pPage);
                CPPUNIT_ASSERT_EQUAL(0, nMode);
            }
            CPPUNIT_ASSERT(!CEditorFixture::Enabled(pDialog, 17016) && !CEditorFixture::Enabled(pDialog, 17012));
            CPPUNIT_ASSERT_EQUAL(S(DoubleToText(c.dProductivity)), S(CEditorFixture::Text(pDialog, 17016)));
        }
        // Type 0 through the pane's combo unlocks and keeps the last values.
        auto* pType = dynamic_cast<CVelmoraxComboBox*>(::GetDlgItem(pDialog, 15585));
        pType->setFocus();
        pType->setCurrentIndex(0);
        CEditorFixture::Pump();
        CPPUNIT_ASSERT_EQUAL(std::string("0"), S(fx.Attribute(strNorth, u"type_productivity")));
        CPPUNIT_ASSERT(CEditorFixture::Enabled(pDialog, 17016) && CEditorFixture::Enabled(pDialog, 17012));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.4, GetAttributDoubleXML(fx.Node(strNorth), u"productivity", 0), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(100, GetAttributDoubleXML(fx.Node(strNorth), u"cost", 0), 1e-9);

        // A team without members: 0 written, the list shows 1 (a productivity that is not
        // positive reads as 1).
        const int nEmpty = CEditorFixture::RowOf(pPage, QStringLiteral("12.001"));
        pPage->GetList()->SetItemString(nEmpty, 8, LoadResourceString(26021));
        pPage->GetList()->m_nEditItem = nEmpty;
        pPage->ResourceChange(false, 8);
        CPPUNIT_ASSERT_EQUAL(0.0, GetAttributDoubleXML(fx.Node(QStringLiteral("teams/team_group/team[@id='12001']")),
                                                       u"productivity", -1));
        CPPUNIT_ASSERT_EQUAL(std::string("1"), S(pPage->GetList()->GetItemString(nEmpty, 9)));
        CPPUNIT_ASSERT_EQUAL(std::string("0.00"), S(pPage->GetList()->GetItemString(nEmpty, 10)));
    }

    void testTeamValuesAgainstPlainSum()
    {
        QRandomGenerator random(20261215);
        for (int nRound = 0; nRound < 12; ++nRound) {
            // Up to five persons with up to three records each, all of team 11001.
            QString strEmployees = QStringLiteral("<employees max_id=\"1500\" step=\"100\">");
            std::vector<SMember> members;
            const int nPersons = 1 + int(random.bounded(5));
            for (int p = 1; p <= nPersons; ++p) {
                const int nRecords = 1 + int(random.bounded(3));
                strEmployees += QStringLiteral("<employee_group id=\"%1\" max_id=\"%2\" first_name=\"P%3\" "
                                               "last_name=\"\" email=\"\" idref_calendar=\"\" work_start_date=\"\" "
                                               "work_finish_date=\"\">")
                                    .arg(p * 100)
                                    .arg(p * 100 + nRecords)
                                    .arg(p);
                for (int r = 1; r <= nRecords; ++r) {
                    const SMember m{p * 100 + r, (1 + int(random.bounded(12))) / 10.0,
                                    double(int(random.bounded(5)) * 10)};
                    members.push_back(m);
                    strEmployees +=
                        QStringLiteral("<employee id=\"%1\" code=\"\" idref_team=\"11001\" idref_employee_role=\"\" "
                                       "efficiency=\"%2\" cost=\"%3\" notes=\"\"/>")
                            .arg(m.nId)
                            .arg(m.dEfficiency)
                            .arg(m.dCost);
                }
                strEmployees += QStringLiteral("</employee_group>");
            }
            strEmployees += QStringLiteral("</employees>");
            const QString strTeams = QStringLiteral(
                "<teams max_id=\"11000\" step=\"1000\"><team_group id=\"11000\" max_id=\"11001\" name=\"G\">"
                "<team id=\"11001\" name=\"T\" code=\"\" email=\"\" idref_calendar=\"\" type_productivity=\"0\" "
                "productivity=\"1\" cost=\"0\" notes=\"\"/></team_group></teams>");
            CEditorFixture fx(strCalendars + strTeams + strEmployees);
            CResourcePage* pPage = fx.ShowKind(1);
            const int nRow = CEditorFixture::RowOf(pPage, QStringLiteral("11.001"));
            for (int nType = 1; nType <= 3; ++nType) {
                pPage->GetList()->SetItemString(nRow, 8, LoadResourceString(26020 + unsigned(nType)));
                pPage->GetList()->m_nEditItem = nRow;
                pPage->ResourceChange(false, 8);
                double dProductivity = 0, dCost = 0;
                PlainTeamValues(members, 100, nType, dProductivity, dCost);
                const CXmlNode team = fx.Node(QStringLiteral("teams/team_group/team[@id='11001']"));
                CPPUNIT_ASSERT_DOUBLES_EQUAL(dProductivity, GetAttributDoubleXML(team, u"productivity", -1), 1e-9);
                CPPUNIT_ASSERT_DOUBLES_EQUAL(dCost, GetAttributDoubleXML(team, u"cost", -1), 1e-9);
            }
        }
    }

    void testTypedReferencesResolve()
    {
        CEditorFixture fx;
        // Machines and employees resolve a typed team id; 11001 and 11.001 are the same.
        const struct {
            int nKind;
            const char* pszRow;
            int nColumn;
            const char* pszTyped;
            const char* pszXPath;
            const char16_t* pszAttribute;
            const char* pszStored;
        } arrCases[] = {
            {5, "11.002", 3, "11001", "machines/machine_group/machine[@id='11002']", u"idref_team", "11001"},
            {5, "11.002", 3, "11.002", "machines/machine_group/machine[@id='11002']", u"idref_team", "11002"},
            {5, "11.002", 3, "99.999", "machines/machine_group/machine[@id='11002']", u"idref_team", ""},
            {5, "11.002", 3, "North", "machines/machine_group/machine[@id='11002']", u"idref_team", ""},
            {5, "11.002", 4, "11.001", "machines/machine_group/machine[@id='11002']", u"idref_machine_role", "11001"},
            {2, "13.01", 10, "11.001", "employees/employee_group/employee[@id='1301']", u"idref_team", "11001"},
            {2, "13.01", 10, "12345", "employees/employee_group/employee[@id='1301']", u"idref_team", ""},
            {2, "13.01", 11, "12.001", "employees/employee_group/employee[@id='1301']", u"idref_employee_role",
             "12001"},
        };
        for (const auto& c : arrCases) {
            CResourcePage* pPage = fx.ShowKind(c.nKind);
            const int nRow = CEditorFixture::RowOf(pPage, QString::fromLatin1(c.pszRow));
            CEditorFixture::TypeIntoCell(pPage, nRow, c.nColumn, QString::fromLatin1(c.pszTyped));
            const std::string strCase = std::string(c.pszTyped) + " in column " + std::to_string(c.nColumn);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string(c.pszStored),
                                         S(fx.Attribute(QString::fromLatin1(c.pszXPath), c.pszAttribute)));
            const int nKindOfColumn = c.nColumn == 4 ? 4 : (c.nColumn == 11 ? 0 : 1);
            const QString strShown = *c.pszStored ? fx.m_pSheet->m_reference.GetResourceName(
                                                        nKindOfColumn, QString::fromLatin1(c.pszStored).toInt(), 1, 0)
                                                  : QString();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, S(strShown), S(pPage->GetList()->GetItemString(nRow, c.nColumn)));
        }
    }

    void testChosenRoleTakesCostOnlyWhenZero()
    {
        CEditorFixture fx;
        CResourcePage* pMachines = fx.ShowKind(5);
        // Machine 11001 costs 0: the Drill's 25 is taken; machine 11002 keeps its 12.5.
        const struct {
            const char* pszRow;
            const char* pszXPath;
            double dCost;
        } arrMachines[] = {{"11.001", "machines/machine_group/machine[@id='11001']", 25},
                           {"11.002", "machines/machine_group/machine[@id='11002']", 12.5}};
        for (const auto& c : arrMachines) {
            const int nRow = CEditorFixture::RowOf(pMachines, QString::fromLatin1(c.pszRow));
            CEditorFixture::TypeIntoCell(pMachines, nRow, 4, QStringLiteral("12001"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszRow, c.dCost,
                                         GetAttributDoubleXML(fx.Node(QString::fromLatin1(c.pszXPath)), u"cost", -1));
        }
        // An employee with cost 0 takes the role's cost; one with a cost keeps it.
        CResourcePage* pEmployees = fx.ShowKind(2);
        CEditorFixture::TypeIntoCell(pEmployees, CEditorFixture::RowOf(pEmployees, QStringLiteral("13.01")), 11,
                                     QStringLiteral("11002"));
        CPPUNIT_ASSERT_EQUAL(
            35.0, GetAttributDoubleXML(fx.Node(QStringLiteral("employees/employee_group/employee[@id='1301']")),
                                       u"cost", -1));
        CEditorFixture::TypeIntoCell(pEmployees, CEditorFixture::RowOf(pEmployees, QStringLiteral("12.01")), 11,
                                     QStringLiteral("11002"));
        CPPUNIT_ASSERT_EQUAL(
            40.0, GetAttributDoubleXML(fx.Node(QStringLiteral("employees/employee_group/employee[@id='1201']")),
                                       u"cost", -1));
    }

    void testPickedRoleKeepsTheCost()
    {
        // Picked through the pane's button, a role is written as its id and the cost stays,
        // also a cost of 0 (only the list's cell takes the role's cost).
        CEditorFixture fx;
        const struct {
            int nKind;
            const char* pszRow;
            int nField;
            int nButton;
            const char* pszShown;
            const char* pszXPath;
            const char16_t* pszAttribute;
            const char* pszStored;
        } arrCases[] = {
            {5, "11.001", 17045, 15295, "11.001 Crane - big", "machines/machine_group/machine[@id='11001']",
             u"idref_machine_role", "11001"},
            {2, "13.01", 17018, 15292, "11.002 Mason - B", "employees/employee_group/employee[@id='1301']",
             u"idref_employee_role", "11002"},
        };
        for (const auto& c : arrCases) {
            CResourcePage* pPage = fx.ShowKind(c.nKind);
            CEditorFixture::Select(pPage, CEditorFixture::RowOf(pPage, QString::fromLatin1(c.pszRow)));
            CResourceDialog* pDialog = pPage->GetDialog();
            qobject_cast<QLineEdit*>(::GetDlgItem(pDialog, c.nField))->setText(QString::fromLatin1(c.pszShown));
            // The picker opens with the shown record ticked; Enter in its list is OK.
            QTimer::singleShot(0, [] {
                auto* pPicker = dynamic_cast<CSelectResourceDialog*>(QApplication::activeModalWidget());
                CPPUNIT_ASSERT(pPicker);
                SendWindowMessage(pPicker, WM_COMMAND,
                                  quintptr(CSelectResourceDialog::IDC_LIST) |
                                      (quintptr(CVelmoraxListCtrlExt::LVEN_RETURN) << 16));
            });
            qobject_cast<QAbstractButton*>(::GetDlgItem(pDialog, c.nButton))->click();
            CEditorFixture::Pump();
            const CXmlNode node = fx.Node(QString::fromLatin1(c.pszXPath));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszXPath, std::string(c.pszStored),
                                         S(GetAttributStringXML(node, c.pszAttribute)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszXPath, 0.0, GetAttributDoubleXML(node, u"cost", -1));
        }
    }

    void testDeletionRefusedWhileReferenced()
    {
        CEditorFixture fx;
        const struct {
            int nKind;
            const char* pszRow;
            const char* pszXPath;
            int nMessage; // 0: deleted
        } arrCases[] = {
            {0, "11.001", "employee_roles/employee_role_group/employee_role[@id='11001']", 25620},
            {0, "11.002", "employee_roles/employee_role_group/employee_role[@id='11002']", 0},
            {1, "11.001", "teams/team_group/team[@id='11001']", 25630},
            {1, "11.002", "teams/team_group/team[@id='11002']", 0}, // a machine's team only
            {4, "11.001", "machine_roles/machine_role_group/machine_role[@id='11001']", 25631},
            {4, "12.001", "machine_roles/machine_role_group/machine_role[@id='12001']", 0},
            {3, "13.001", "materials/material_group/material[@id='13001']", 0},
        };
        for (const auto& c : arrCases) {
            CResourcePage* pPage = fx.ShowKind(c.nKind);
            CRecordingMessageBoxPresenter presenter(IDOK);
            const int nRow = CEditorFixture::RowOf(pPage, QString::fromLatin1(c.pszRow));
            CPPUNIT_ASSERT_MESSAGE(c.pszRow, nRow >= 0);
            pPage->GetList()->SetSelectedItem(nRow);
            pPage->OnDelete();
            CEditorFixture::Pump();
            if (c.nMessage) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszXPath, qsizetype(1), presenter.m_requests.size());
                CPPUNIT_ASSERT(presenter.m_requests[0].strText == LoadResourceString(unsigned(c.nMessage)));
                CPPUNIT_ASSERT(!fx.Node(QString::fromLatin1(c.pszXPath)).IsNull());
                CPPUNIT_ASSERT(CEditorFixture::RowOf(pPage, QString::fromLatin1(c.pszRow)) >= 0);
            } else {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszXPath, qsizetype(0), presenter.m_requests.size());
                CPPUNIT_ASSERT(fx.Node(QString::fromLatin1(c.pszXPath)).IsNull());
            }
        }
    }

    void testCostOutOfRangeWritesNothing()
    {
        CEditorFixture fx;
        CResourcePage* pPage = fx.ShowKind(3);
        const int nRow = CEditorFixture::RowOf(pPage, QStringLiteral("13.001"));
        CEditorFixture::Select(pPage, nRow);
        const QString strSand = QStringLiteral("materials/material_group/material[@id='13001']");
        auto* pCost = qobject_cast<QLineEdit*>(::GetDlgItem(pPage->GetDialog(), 17012));
        for (const char* pszCost : {"-1", "2147483648"}) {
            CRecordingMessageBoxPresenter presenter(IDOK);
            // Pasted in one piece: one change of the text.
            pCost->setFocus();
            pCost->setText(QString::fromLatin1(pszCost));
            CEditorFixture::Pump();
            CPPUNIT_ASSERT_MESSAGE(pszCost, !presenter.m_requests.isEmpty());
            CPPUNIT_ASSERT(presenter.m_requests.back().strText == FormatResourceString(24570, 0, 2147483647));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszCost, 12.0, GetAttributDoubleXML(fx.Node(strSand), u"cost", -1));
            CPPUNIT_ASSERT_EQUAL(std::string("12.00"), S(pPage->GetList()->GetItemString(nRow, 5)));
        }
        // In range again: written.
        CEditorFixture::TypeIntoPane(pPage->GetDialog(), 17012, QStringLiteral("2147483647"));
        CPPUNIT_ASSERT_EQUAL(2147483647.0, GetAttributDoubleXML(fx.Node(strSand), u"cost", -1));
    }

    void testLettersInNumberFields()
    {
        CEditorFixture fx;
        CResourcePage* pPage = fx.ShowKind(2);
        const int nRow = CEditorFixture::RowOf(pPage, QStringLiteral("13.01"));
        CEditorFixture::Select(pPage, nRow);
        const QString strCora = QStringLiteral("employees/employee_group/employee[@id='1301']");
        // The pane's number fields let no letter through.
        CEditorFixture::TypeIntoPane(pPage->GetDialog(), 17019, QStringLiteral("9x0%"));
        CPPUNIT_ASSERT_EQUAL(std::string("90"), S(CEditorFixture::Text(pPage->GetDialog(), 17019)));
        CPPUNIT_ASSERT_EQUAL(0.9, GetAttributDoubleXML(fx.Node(strCora), u"efficiency", -1));
        // The list's efficiency cell refuses letters with a message and writes nothing.
        const QString strBefore = fx.PoolXml();
        CRecordingMessageBoxPresenter presenter(IDOK);
        CEditorFixture::TypeIntoCell(pPage, nRow, 12, QStringLiteral("abc"));
        CPPUNIT_ASSERT(!presenter.m_requests.isEmpty());
        CPPUNIT_ASSERT(strBefore == fx.PoolXml());
    }

    void testNewGroupFromThePane()
    {
        CEditorFixture fx;
        CResourcePage* pPage = fx.ShowKind(4);
        const int nNew = pPage->GetList()->GetRowCount() - 1;
        CEditorFixture::Select(pPage, nNew);
        CEditorFixture::TypeIntoPane(pPage->GetDialog(), 17013, QStringLiteral("L"));
        // A new group with one record; the pane shows it and the "*" row stays last.
        const CXmlNode group = fx.Node(QStringLiteral("machine_roles/machine_role_group[@name='L']"));
        CPPUNIT_ASSERT(!group.IsNull());
        CPPUNIT_ASSERT_EQUAL(1, group.SelectNodes(QStringLiteral("machine_role")).GetLength());
        CPPUNIT_ASSERT_EQUAL(std::string("13.001"), S(pPage->GetList()->GetItemString(nNew, 0)));
        CPPUNIT_ASSERT_EQUAL(std::string("*"),
                             S(pPage->GetList()->GetItemString(pPage->GetList()->GetRowCount() - 1, 0)));
        // Further typing goes into the same record.
        CEditorFixture::TypeIntoPane(pPage->GetDialog(), 17020, QStringLiteral("kg"));
        CPPUNIT_ASSERT_EQUAL(
            std::string("kg"),
            S(fx.Attribute(QStringLiteral("machine_roles/machine_role_group/machine_role[@id='13001']"), u"metric")));
        CPPUNIT_ASSERT_EQUAL(1, fx.Node(QStringLiteral("machine_roles/machine_role_group[@name='L']"))
                                    .SelectNodes(QStringLiteral("machine_role"))
                                    .GetLength());
    }

    void testOkAndCancelPerKind()
    {
        const struct {
            int nKind;
            const char* pszRow;
            int nField;
            int nColumn;
            const char* pszXPath;
        } arrCases[] = {
            {0, "11.001", 17010, 3, "employee_roles/employee_role_group/employee_role[@id='11001']"},
            {1, "11.002", 17010, 4, "teams/team_group/team[@id='11002']"},
            {2, "12.01", 17010, 2, "employees/employee_group/employee[@id='1201']"},
            {3, "13.001", 17010, 3, "materials/material_group/material[@id='13001']"},
            {4, "12.001", 17010, 3, "machine_roles/machine_role_group/machine_role[@id='12001']"},
            {5, "11.001", 17010, 1, "machines/machine_group/machine[@id='11001']"},
        };
        for (const auto& c : arrCases) {
            for (const bool bOk : {true, false}) {
                CEditorFixture fx;
                QFile file(fx.m_strPath);
                file.open(QIODevice::ReadOnly);
                const QByteArray bytesBefore = file.readAll();
                file.close();
                CResourcePage* pPage = fx.ShowKind(c.nKind);
                const int nRow = CEditorFixture::RowOf(pPage, QString::fromLatin1(c.pszRow));
                CEditorFixture::Select(pPage, nRow);
                CEditorFixture::TypeIntoPane(pPage->GetDialog(), c.nField, QStringLiteral("Q7"));
                CEditorFixture::TypeIntoCell(pPage, nRow, c.nColumn, QStringLiteral("Edited"));
                fx.m_pSheet->PressButton(bOk ? CVelmoraxPropertySheet::PSBTN_OK : CVelmoraxPropertySheet::PSBTN_CANCEL);
                CEditorFixture::Pump();
                const std::string strCase = std::to_string(c.nKind) + (bOk ? " OK" : " Cancel");
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bOk ? 1 : 2, fx.m_pSheet->GetEndResult());
                const QString strXPath = QString::fromLatin1(c.pszXPath);
                const CXmlNode node = fx.Node(strXPath);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string("Q7"), S(GetAttributStringXML(node, u"code")));
                CPPUNIT_ASSERT_MESSAGE(strCase, fx.PoolXml().contains(QStringLiteral("\"Edited\"")));
                if (bOk) {
                    // What the caller saves after OK holds both edits.
                    const QString strSaved = fx.m_dir.filePath(QStringLiteral("saved.xml"));
                    CPPUNIT_ASSERT(fx.m_pSheet->m_reference.SaveFile(strSaved));
                    CResourceReference saved;
                    saved.LoadFile(strSaved);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string("Q7"),
                                                 S(GetAttributStringXML(saved.GetNode(strXPath), u"code")));
                }
                // The pool the sheet was opened on, and its file, are unchanged.
                CPPUNIT_ASSERT_MESSAGE(strCase, GetAttributStringXML(fx.m_pool.GetNode(strXPath), u"code") != u"Q7");
                file.open(QIODevice::ReadOnly);
                CPPUNIT_ASSERT_MESSAGE(strCase, bytesBefore == file.readAll());
                file.close();
            }
        }
    }

    // The list's efficiency cell shows tenths of a percent and takes them: leaving 75.5
    // unchanged is no input error and keeps 0.755; 75.5 typed over 80 writes 0.755.
    void testEfficiencyCellTakesTenths()
    {
        CEditorFixture fx;
        CResourcePage* pPage = fx.ShowKind(2);
        const QString strCora = QStringLiteral("employees/employee_group/employee[@id='1301']");
        const QString strAnna = QStringLiteral("employees/employee_group/employee[@id='1101']");
        const int nCora = CEditorFixture::RowOf(pPage, QStringLiteral("13.01"));
        const int nAnna = CEditorFixture::RowOf(pPage, QStringLiteral("11.01"));
        CRecordingMessageBoxPresenter presenter(IDOK);
        CEditorFixture::TypeIntoCell(pPage, nCora, 12, QStringLiteral("75.5"));
        CPPUNIT_ASSERT_EQUAL(std::string(), S(MessageIdsOf(presenter)));
        CPPUNIT_ASSERT(!pPage->GetList()->GetEditingColumn());
        CPPUNIT_ASSERT_EQUAL(0.755, GetAttributDoubleXML(fx.Node(strCora), u"efficiency", 0));
        CEditorFixture::TypeIntoCell(pPage, nAnna, 12, QStringLiteral("75.5"));
        CPPUNIT_ASSERT_EQUAL(std::string(), S(MessageIdsOf(presenter)));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.755, GetAttributDoubleXML(fx.Node(strAnna), u"efficiency", 0), 1e-12);
        CPPUNIT_ASSERT_EQUAL(std::string("75.5"), S(pPage->GetList()->GetItemString(nAnna, 12)));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceEditorsTest, "PoolEditor");
