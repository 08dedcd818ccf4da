// The pool editor's pages of project categories, statuses and customers with their record
// panes: which records each page lists, the panes' fields and their locks on member rows,
// edits that reach the pool, and OK and Cancel of the sheet.
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "controls/VelmoraxPropertySheet.h"
#include "dialogs/ResourceDialog.h"
#include "dialogs/ResourcePage.h"
#include "dialogs/ResourceProjectCategoryPage.h"
#include "dialogs/ResourceProjectCustomerDialog.h"
#include "dialogs/ResourceProjectCustomerPage.h"
#include "dialogs/ResourceProjectPropertyDialog.h"
#include "dialogs/ResourceProjectStatusPage.h"
#include "dialogs/ResourceSheet.h"
#include "dialogs/ResourceSheetRunner.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNodeList.h"
#include "platform/ui/DialogItem.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

#include <map>
#include <memory>

namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

void Pump()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

const QString strBody = QStringLiteral(
    "<calendars max_id=\"1\"><calendar id=\"1\" name=\"Standard\" code=\"STD\" notes=\"\" rgb_color=\"16777215\">"
    "<week><dayweek id=\"1\" shift=\"\"/><dayweek id=\"2\" shift=\"08:00-16:00\"/><dayweek id=\"3\" shift=\"\"/>"
    "<dayweek id=\"4\" shift=\"\"/><dayweek id=\"5\" shift=\"\"/><dayweek id=\"6\" shift=\"\"/>"
    "<dayweek id=\"7\" shift=\"\"/></week><exeption/></calendar></calendars>"
    "<categorys max_id=\"12000\" step=\"1000\">"
    "<category_group id=\"11000\" max_id=\"11002\" name=\"Build\">"
    "<category id=\"11001\" code=\"B1\" name=\"House\" notes=\"n1\"/>"
    "<category id=\"11002\" code=\"B2\" name=\"Bridge\" notes=\"\"/></category_group>"
    "<category_group id=\"12000\" max_id=\"12001\" name=\"Repair\">"
    "<category id=\"12001\" code=\"R1\" name=\"Roof\" notes=\"\"/></category_group></categorys>"
    "<statuses max_id=\"11000\" step=\"1000\"><status_group id=\"11000\" max_id=\"11001\" name=\"Open\">"
    "<status id=\"11001\" code=\"O\" name=\"new\" notes=\"\"/></status_group></statuses>"
    "<customers max_id=\"12000\" step=\"1000\">"
    "<customer_group id=\"11000\" max_id=\"11003\" name=\"Acme\" url=\"acme.example\" street_address=\"Main 1\" "
    "postal_code=\"12345\" city=\"Town\" state_province=\"\" country=\"DE\">"
    "<customer id=\"11001\" code=\"C1\" contact_person=\"Bo\" email=\"bo@acme.example\" phone_number=\"1\" "
    "notes=\"\"/>"
    "<customer id=\"11002\" code=\"C2\" contact_person=\"Cy\" email=\"\" phone_number=\"2\" notes=\"\"/>"
    "<customer id=\"11003\" code=\"C3\" contact_person=\"\" email=\"\" phone_number=\"\" notes=\"\"/>"
    "</customer_group>"
    "<customer_group id=\"12000\" max_id=\"12001\" name=\"Beta\" url=\"\" street_address=\"\" postal_code=\"\" "
    "city=\"\" state_province=\"\" country=\"\"><customer id=\"12001\" code=\"\" contact_person=\"\" email=\"\" "
    "phone_number=\"\" notes=\"\"/></customer_group></customers>");

class CPagesFixture
{
public:
    CPagesFixture()
    {
        m_strPath = m_dir.filePath(QStringLiteral("pool.xml"));
        QFile file(m_strPath);
        file.open(QIODevice::WriteOnly);
        file.write((QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kalmoro_reference version=\"5\">\n") +
                    strBody + QStringLiteral("</kalmoro_reference>\n"))
                       .toUtf8());
        file.close();
        m_pool.LoadFile(m_strPath);
    }

    void Open()
    {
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

    ~CPagesFixture()
    {
        if (m_pSheet && m_pSheet->isVisible())
            m_pSheet->reject();
    }

    static CResourcePage* ShowKind(CResourceSheet* pSheet, int nKind)
    {
        CResourcePage* pPage = pSheet->GetResourcePage(nKind);
        pSheet->SetActivePage(pSheet->GetPageIndex(pPage));
        Pump();
        Pump();
        return pPage;
    }

    static void Select(CResourcePage* pPage, int nRow)
    {
        pPage->GetList()->SetSelectedItem(nRow);
        Pump();
    }

    static QString Text(CResourceDialog* pDialog, int nId)
    {
        const auto* pEdit = qobject_cast<const QLineEdit*>(::GetDlgItem(pDialog, nId));
        if (pEdit)
            return pEdit->text();
        const auto* pLabel = qobject_cast<const QLabel*>(::GetDlgItem(pDialog, nId));
        return pLabel ? pLabel->text() : QStringLiteral("<none>");
    }

    static bool Enabled(CResourceDialog* pDialog, int nId)
    {
        const QWidget* pControl = ::GetDlgItem(pDialog, nId);
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), pControl);
        return pControl->isEnabled();
    }

    // Types into a pane field the way the user does: focus, select all, keys.
    static void TypeIntoPane(CResourceDialog* pDialog, int nId, const QString& strText)
    {
        QWidget* pControl = ::GetDlgItem(pDialog, nId);
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), pControl && pControl->isEnabled());
        pControl->setFocus();
        Pump();
        if (auto* pEdit = qobject_cast<QLineEdit*>(pControl))
            pEdit->selectAll();
        QTest::keyClicks(pControl, strText);
        Pump();
    }

    static QStringList Column(const CResourcePage* pPage, int nColumn)
    {
        QStringList arr;
        for (int r = 0; r < pPage->GetList()->GetRowCount(); ++r)
            arr << pPage->GetList()->GetItemString(r, nColumn);
        return arr;
    }

    QString Attribute(const QString& strXPath, const char16_t* pszName) const
    {
        const CXmlNode node = m_pSheet->m_reference.GetNode(strXPath);
        CPPUNIT_ASSERT_MESSAGE(S(strXPath), !node.IsNull());
        return GetAttributStringXML(node, pszName);
    }

    QTemporaryDir m_dir;
    QString m_strPath;
    CResourceReference m_pool;
    std::unique_ptr<CResourceSheet> m_pSheet;
};

// Customer fields with their column, attribute and whether the firm (group) holds it.
struct SCustomerField {
    int nId;
    int nColumn;
    const char16_t* pszAttribute;
    bool bGroup;
};
const SCustomerField arrCustomerFields[] = {
    {16420, 1, u"name", true},           {17010, 2, u"code", false},          {17119, 3, u"url", true},
    {17120, 4, u"street_address", true}, {17121, 5, u"postal_code", true},    {17122, 6, u"city", true},
    {17123, 7, u"state_province", true}, {17124, 8, u"country", true},        {17125, 9, u"contact_person", false},
    {17026, 10, u"email", false},        {17126, 11, u"phone_number", false}, {16430, 12, u"notes", false},
};
} // namespace

class CProjectPropertyPagesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CProjectPropertyPagesTest);
    CPPUNIT_TEST(testPagesOfTheirKinds);
    CPPUNIT_TEST(testCategoryPaneLoadsAndLocks);
    CPPUNIT_TEST(testCustomerPaneLoadsAndLocks);
    CPPUNIT_TEST(testPaneEditsReachThePool);
    CPPUNIT_TEST(testListEditsReachThePane);
    CPPUNIT_TEST(testOkSavesAndCancelKeepsThePoolFile);
    CPPUNIT_TEST(testGeneratedCustomerEdits);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPagesOfTheirKinds()
    {
        CPagesFixture fixture;
        fixture.Open();
        CResourceSheet* pSheet = fixture.m_pSheet.get();
        CPPUNIT_ASSERT(dynamic_cast<CResourceProjectCategoryPage*>(pSheet->GetResourcePage(6)));
        CPPUNIT_ASSERT(dynamic_cast<CResourceProjectStatusPage*>(pSheet->GetResourcePage(7)));
        CPPUNIT_ASSERT(dynamic_cast<CResourceProjectCustomerPage*>(pSheet->GetResourcePage(8)));
        CResourcePage* pCategories = CPagesFixture::ShowKind(pSheet, 6);
        CPPUNIT_ASSERT_EQUAL(std::string("House,Bridge,,Roof,,"), S(CPagesFixture::Column(pCategories, 3).join(u',')));
        CPPUNIT_ASSERT_EQUAL(std::string("Build,Build,,Repair,,"), S(CPagesFixture::Column(pCategories, 1).join(u',')));
        CPPUNIT_ASSERT(!pCategories->GetList()->IsColumnVisible(4));
        CResourcePage* pStatuses = CPagesFixture::ShowKind(pSheet, 7);
        CPPUNIT_ASSERT_EQUAL(std::string("new,,"), S(CPagesFixture::Column(pStatuses, 3).join(u',')));
        CResourcePage* pCustomers = CPagesFixture::ShowKind(pSheet, 8);
        CPPUNIT_ASSERT_EQUAL(13, pCustomers->GetList()->GetColumnCountExt());
        CPPUNIT_ASSERT_EQUAL(std::string("Town,Town,Town,,,,"), S(CPagesFixture::Column(pCustomers, 6).join(u',')));
        CPPUNIT_ASSERT_EQUAL(std::string("Bo,Cy,,,,,"), S(CPagesFixture::Column(pCustomers, 9).join(u',')));
        CPPUNIT_ASSERT(!pCustomers->GetList()->IsColumnVisible(12));
        // Nothing on these pages refuses a deletion.
        for (CResourcePage* pPage : {pCategories, pStatuses, pCustomers})
            CPPUNIT_ASSERT(pPage->CanDelete(QStringLiteral("11001")));
    }

    void testCategoryPaneLoadsAndLocks()
    {
        CPagesFixture fixture;
        fixture.Open();
        CResourcePage* pPage = CPagesFixture::ShowKind(fixture.m_pSheet.get(), 6);
        CResourceDialog* pPane = pPage->GetDialog();
        CPPUNIT_ASSERT(dynamic_cast<CResourceProjectPropertyDialog*>(pPane));
        const int arrFields[] = {17013, 17010, 16420, 16430};
        const struct {
            const char* pszName;
            int nRow;
            const char* pszTexts; // id, group, code, name, notes
            const char* pszEnabled;
        } arrCases[] = {
            {"first of its group", 0, "11.001|Build|B1|House|n1", "1111"},
            {"member row", 1, "11.002|Build|B2|Bridge|", "0111"},
            {"no row", -1, "||||", "0000"},
        };
        for (const auto& c : arrCases) {
            CPagesFixture::Select(pPage, c.nRow);
            QStringList arrTexts{CPagesFixture::Text(pPane, 16440)};
            QString strEnabled;
            for (const int nId : arrFields) {
                arrTexts << CPagesFixture::Text(pPane, nId);
                strEnabled += CPagesFixture::Enabled(pPane, nId) ? u'1' : u'0';
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszTexts), S(arrTexts.join(u'|')));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszEnabled), S(strEnabled));
        }
    }

    void testCustomerPaneLoadsAndLocks()
    {
        CPagesFixture fixture;
        fixture.Open();
        CResourcePage* pPage = CPagesFixture::ShowKind(fixture.m_pSheet.get(), 8);
        CResourceDialog* pPane = pPage->GetDialog();
        CPPUNIT_ASSERT(dynamic_cast<CResourceProjectCustomerDialog*>(pPane));
        for (const int nRow : {0, 1, 2, -1}) {
            CPagesFixture::Select(pPage, nRow);
            for (const SCustomerField& field : arrCustomerFields) {
                const std::string strCase = std::to_string(nRow) + "/" + std::to_string(field.nId);
                const bool bExpected = nRow == 0 || (nRow > 0 && !field.bGroup);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bExpected, CPagesFixture::Enabled(pPane, field.nId));
                const QString strCell = nRow >= 0 ? pPage->GetList()->GetItemString(nRow, field.nColumn) : QString();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, S(strCell), S(CPagesFixture::Text(pPane, field.nId)));
            }
        }
        CPagesFixture::Select(pPage, 1);
        CPPUNIT_ASSERT_EQUAL(std::string("11.002"), S(CPagesFixture::Text(pPane, 16440)));
        CPPUNIT_ASSERT_EQUAL(std::string("Acme"), S(CPagesFixture::Text(pPane, 16420)));
        CPPUNIT_ASSERT_EQUAL(std::string("Cy"), S(CPagesFixture::Text(pPane, 17125)));
    }

    void testPaneEditsReachThePool()
    {
        CPagesFixture fixture;
        fixture.Open();
        CResourceSheet* pSheet = fixture.m_pSheet.get();
        const struct {
            const char* pszName;
            int nKind;
            int nRow;
            int nField;
            const char* pszTyped;
            QString strXPath;
            const char16_t* pszAttribute;
            int nColumn;
        } arrCases[] = {
            {"category group", 6, 0, 17013, "Building", QStringLiteral("categorys/category_group[ @id = '11000' ]"),
             u"name", 1},
            {"category code", 6, 1, 17010, "B9", QStringLiteral("categorys/category_group/category[ @id = '11002' ]"),
             u"code", 2},
            {"status name", 7, 0, 16420, "fresh", QStringLiteral("statuses/status_group/status[ @id = '11001' ]"),
             u"name", 3},
            {"status notes", 7, 0, 16430, "see", QStringLiteral("statuses/status_group/status[ @id = '11001' ]"),
             u"notes", 4},
            {"customer city", 8, 0, 17122, "City", QStringLiteral("customers/customer_group[ @id = '11000' ]"), u"city",
             6},
            {"customer phone", 8, 2, 17126, "333", QStringLiteral("customers/customer_group/customer[ @id = '11003' ]"),
             u"phone_number", 11},
        };
        for (const auto& c : arrCases) {
            CResourcePage* pPage = CPagesFixture::ShowKind(pSheet, c.nKind);
            CPagesFixture::Select(pPage, c.nRow);
            CPagesFixture::TypeIntoPane(pPage->GetDialog(), c.nField, QString::fromLatin1(c.pszTyped));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszTyped),
                                         S(fixture.Attribute(c.strXPath, c.pszAttribute)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszTyped),
                                         S(pPage->GetList()->GetItemString(c.nRow, c.nColumn)));
        }
        // The firm's city is the group's: all three contacts show it.
        CResourcePage* pCustomers = CPagesFixture::ShowKind(pSheet, 8);
        CPPUNIT_ASSERT_EQUAL(std::string("City,City,City,,,,"), S(CPagesFixture::Column(pCustomers, 6).join(u',')));
    }

    void testListEditsReachThePane()
    {
        CPagesFixture fixture;
        fixture.Open();
        CResourcePage* pPage = CPagesFixture::ShowKind(fixture.m_pSheet.get(), 6);
        CPagesFixture::Select(pPage, 0);
        CVelmoraxListCtrlExt* pList = pPage->GetList();
        pList->EditCell(0, pList->GetDisplayIndex(3));
        CVelmoraxListCtrlExt::CColumn* pColumn = pList->GetEditingColumn();
        CPPUNIT_ASSERT(pColumn && pColumn->GetEditorWnd());
        if (auto* pEdit = qobject_cast<QLineEdit*>(pColumn->GetEditorWnd()))
            pEdit->selectAll();
        QTest::keyClicks(pColumn->GetEditorWnd(), QStringLiteral("Hall"));
        pList->EndEdit(true);
        Pump();
        CPPUNIT_ASSERT_EQUAL(
            std::string("Hall"),
            S(fixture.Attribute(QStringLiteral("categorys/category_group/category[ @id = '11001' ]"), u"name")));
        CPPUNIT_ASSERT_EQUAL(std::string("Hall"), S(CPagesFixture::Text(pPage->GetDialog(), 16420)));
    }

    void testOkSavesAndCancelKeepsThePoolFile()
    {
        CResourceSheetRunner runner;
        IResourceSheetRunner* pPrevious = SetResourceSheetRunner(&runner);
        for (const bool bOk : {true, false}) {
            CPagesFixture fixture;
            const QByteArray bytesBefore = ReadFile(fixture.m_strPath);
            CResourceReference pool;
            pool.CopyFrom(fixture.m_pool);
            pool.BuildCaches();
            SResourceSheetRequest request;
            request.nCaptionId = 25910;
            request.nStartPage = 0;
            QTimer::singleShot(0, [&] {
                auto* pSheet = dynamic_cast<CResourceSheet*>(QApplication::activeModalWidget());
                CPPUNIT_ASSERT(pSheet);
                pSheet->activateWindow();
                QApplication::setActiveWindow(pSheet);
                Pump();
                CResourcePage* pCategories = CPagesFixture::ShowKind(pSheet, 6);
                CPagesFixture::Select(pCategories, 2 + 1);
                CPagesFixture::TypeIntoPane(pCategories->GetDialog(), 16420, QStringLiteral("Gutter"));
                CResourcePage* pCustomers = CPagesFixture::ShowKind(pSheet, 8);
                CPagesFixture::Select(pCustomers, 1);
                CPagesFixture::TypeIntoPane(pCustomers->GetDialog(), 17026, QStringLiteral("cy@acme.example"));
                pSheet->PressButton(bOk ? CVelmoraxPropertySheet::PSBTN_OK : CVelmoraxPropertySheet::PSBTN_CANCEL);
            });
            CPPUNIT_ASSERT_EQUAL(bOk, GetResourceSheetRunner().RunResourceSheet(pool, request));
            if (bOk) {
                // The caller saves the pool it got back: the file then holds both edits.
                CPPUNIT_ASSERT(pool.SaveFile(fixture.m_strPath));
                CResourceReference reloaded;
                reloaded.LoadFile(fixture.m_strPath);
                CPPUNIT_ASSERT_EQUAL(std::string("Gutter"),
                                     S(GetAttributStringXML(reloaded.GetNode(QStringLiteral(
                                                                "categorys/category_group/category[ @id = '12001' ]")),
                                                            u"name")));
                CPPUNIT_ASSERT_EQUAL(std::string("cy@acme.example"),
                                     S(GetAttributStringXML(reloaded.GetNode(QStringLiteral(
                                                                "customers/customer_group/customer[ @id = '11002' ]")),
                                                            u"email")));
            } else {
                CPPUNIT_ASSERT_EQUAL(
                    std::string("Roof"),
                    S(GetAttributStringXML(
                        pool.GetNode(QStringLiteral("categorys/category_group/category[ @id = '12001' ]")), u"name")));
                CPPUNIT_ASSERT(bytesBefore == ReadFile(fixture.m_strPath));
            }
        }
        SetResourceSheetRunner(pPrevious);
    }

    // Random edits through the customer pane on random rows against a plain model of the
    // pool's attributes: locked fields refuse, the others write the firm or the contact.
    void testGeneratedCustomerEdits()
    {
        QRandomGenerator random(6213);
        CPagesFixture fixture;
        fixture.Open();
        CResourcePage* pPage = CPagesFixture::ShowKind(fixture.m_pSheet.get(), 8);
        CResourceReference& pool = fixture.m_pSheet->m_reference;
        // Rows 0-2 are Acme's contacts, row 4 Beta's.
        const int arrRows[] = {0, 1, 2, 4};
        const int arrIds[] = {11001, 11002, 11003, 12001};
        std::map<std::pair<int, QString>, QString> model; // (item id or -group id, attribute) -> value
        const auto key = [](int nId, bool bGroup, const char16_t* pszAttribute) {
            return std::pair<int, QString>(bGroup ? -(nId - nId % 1000) : nId, QString::fromUtf16(pszAttribute));
        };
        for (int i = 0; i < 4; ++i) {
            const CXmlNode item = pool.GetNodeResource(8, arrIds[i]);
            for (const SCustomerField& field : arrCustomerFields)
                model[key(arrIds[i], field.bGroup, field.pszAttribute)] =
                    GetAttributStringXML(field.bGroup ? item.GetParentNode() : item, field.pszAttribute);
        }
        for (int nStep = 0; nStep < 40; ++nStep) {
            const int i = int(random.bounded(4));
            const SCustomerField& field = arrCustomerFields[random.bounded(int(std::size(arrCustomerFields)))];
            CPagesFixture::Select(pPage, arrRows[i]);
            const bool bMember = i == 1 || i == 2;
            const bool bEnabled = CPagesFixture::Enabled(pPage->GetDialog(), field.nId);
            CPPUNIT_ASSERT_EQUAL(!(bMember && field.bGroup), bEnabled);
            if (!bEnabled)
                continue;
            const QString strText = QStringLiteral("v%1").arg(nStep);
            CPagesFixture::TypeIntoPane(pPage->GetDialog(), field.nId, strText);
            model[key(arrIds[i], field.bGroup, field.pszAttribute)] = strText;
        }
        for (int i = 0; i < 4; ++i) {
            const CXmlNode item = pool.GetNodeResource(8, arrIds[i]);
            for (const SCustomerField& field : arrCustomerFields) {
                const QString strActual =
                    GetAttributStringXML(field.bGroup ? item.GetParentNode() : item, field.pszAttribute);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(arrIds[i]) + S(QString::fromUtf16(field.pszAttribute)),
                                             S(model[key(arrIds[i], field.bGroup, field.pszAttribute)]), S(strActual));
            }
        }
    }

private:
    static QByteArray ReadFile(const QString& strPath)
    {
        QFile file(strPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CProjectPropertyPagesTest, "PoolEditor");
