// The documents page of the properties panel: when the panel offers it, and the documents
// of the working task or project edited through its controls.
#include "dialogs/DBDocumentPage.h"
#include "BaseCalss/model/ArrayDBDocument.h"
#include "BaseCalss/model/DmsDocument.h"
#include "foundation/XmlHelpers.h"
#include "tests/dialogs/PropertiesPanelFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
const QString strKey = QStringLiteral("dokumente");

// The document may read the server's documents.
void GrantDocumentRead(CKalmoroDoc* pDoc)
{
    const CXmlNode root = pDoc->m_pXMLPermissions.GetDocumentElement();
    const CXmlNode permission = root.AppendChild(pDoc->m_pXMLPermissions.CreateElement(u"permission"));
    SetAttributStringXML(permission, u"name", QStringLiteral("ROLE_DMS_DOCUMENT_READ"));
}

void ClickButton(QWidget* pButton)
{
    CPPUNIT_ASSERT(pButton);
    QTest::mouseClick(pButton, Qt::LeftButton);
    CPanelProject::Settle();
}
} // namespace

class CDBDocumentPageTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDBDocumentPageTest);
    CPPUNIT_TEST(testOfferedForServerProjectsWithPermission);
    CPPUNIT_TEST(testEditsTheWorkingCopy);
    CPPUNIT_TEST_SUITE_END();

public:
    void tearDown() override { CBaseDBDocument::s_chooseFiles = nullptr; }

    // The page follows the notes page of a task and of a project only with switch T12 on,
    // for a project stored on the server, to a user who may read its documents.
    void testOfferedForServerProjectsWithPermission()
    {
        const struct {
            const char* name;
            bool bSwitch;
            int nSource;
            bool bPermission;
            bool bOffered;
        } cases[] = {
            {"all given", true, 6, true, true},       {"switch off", false, 6, true, false},
            {"local project", true, 0, true, false},  {"server template", true, 7, true, false},
            {"no permission", true, 6, false, false},
        };
        for (const auto& c : cases) {
            CPanelProject p(1);
            g_settings.bShowDialogTask[12] = c.bSwitch;
            p.pDoc->m_pBase->m_typeSource = c.nSource;
            if (c.bPermission)
                GrantDocumentRead(p.pDoc);
            for (const int nKind : {0, 1}) {
                const std::string name = std::string(c.name) + ", kind " + std::to_string(nKind);
                if (nKind == 0)
                    p.pDoc->DialogTask(p.Task(0));
                else
                    p.pDoc->DialogPack(p.Root());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nKind, p.Panel()->GetType());
                const QStringList keys = p.Panel()->GetVisiblePageKeys();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.bOffered, keys.contains(strKey));
                if (c.bOffered) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(name, int(keys.indexOf(QStringLiteral("notizen"))) + 1,
                                                 int(keys.indexOf(strKey)));
                }
            }
        }
    }

    // Add, describe and delete through the page's controls: the working copy of the task
    // changes, the task itself does not; the tab shows image 1 while there are documents.
    void testEditsTheWorkingCopy()
    {
        QTemporaryDir folder;
        const QString strFile = folder.filePath(QStringLiteral("site photo.jpg"));
        QFile file(strFile);
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
        file.close();
        CBaseDBDocument::s_chooseFiles = [strFile](QWidget*) { return QStringList{strFile}; };

        CPanelProject p(1);
        g_settings.bShowDialogTask[12] = true;
        g_settings.LastFolderId.DBDocumentPage = 12;
        p.pDoc->m_pBase->m_typeSource = 6;
        p.pDoc->m_nProjectId = 7;
        GrantDocumentRead(p.pDoc);
        p.pDoc->DialogTask(p.Task(0));
        CSuperDialog* pPanel = p.Panel();
        const int nPage = int(pPanel->GetVisiblePageKeys().indexOf(strKey));
        CPPUNIT_ASSERT(nPage >= 0);
        CPPUNIT_ASSERT(pPanel->SetActivePage(nPage));
        CPanelProject::Settle();
        CDBDocumentPage* pPage = pPanel->GetDBDocumentPage();
        CPPUNIT_ASSERT(pPanel->GetActivePage() == pPage);
        CPPUNIT_ASSERT(!pPage->IsLoadPending());
        CPPUNIT_ASSERT_EQUAL(999, pPanel->GetTabImage(nPage));

        ClickButton(p.Control<QWidget>(CDBDocumentPage::IDC_ADD));
        const CArrayDBDocument& documents = pPanel->m_pTaskCopy->GetDocuments();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), documents.GetSize());
        const CDmsDocument* pAdded = documents.GetAt(0);
        CPPUNIT_ASSERT_EQUAL(-1, pAdded->m_nId);
        CPPUNIT_ASSERT_EQUAL(7, pAdded->m_nProjectId);
        CPPUNIT_ASSERT_EQUAL(12, pAdded->m_nFolderId);
        CPPUNIT_ASSERT_EQUAL(p.Task(0)->GetUUID().toStdString(), pAdded->m_strParentUuid.toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("site photo.jpg"), pAdded->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(1, pPage->GetList()->topLevelItemCount());
        pPanel->SetTabImage();
        CPPUNIT_ASSERT_EQUAL(1, pPanel->GetTabImage(nPage));

        auto* pDescription = p.Control<QLineEdit>(CDBDocumentPage::IDC_DESCRIPTION);
        CPPUNIT_ASSERT(pDescription && pDescription->isEnabled());
        pDescription->setFocus();
        QTest::keyClicks(pDescription, QStringLiteral("North side"));
        CPPUNIT_ASSERT_EQUAL(std::string("North side"), documents.GetAt(0)->m_strDescription.toStdString());
        CPPUNIT_ASSERT(pPanel->Save());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), p.Task(0)->GetDocuments().GetSize());

        ClickButton(p.Control<QWidget>(CDBDocumentPage::IDC_DELETE));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), documents.GetSize());
        CPPUNIT_ASSERT_EQUAL(0, pPage->GetList()->topLevelItemCount());
        CPPUNIT_ASSERT(!p.Control<QWidget>(CDBDocumentPage::IDC_DELETE)->isEnabled());

        // Without a server project nothing is added: message 25876.
        p.pDoc->m_nProjectId = -1;
        p.pDoc->DialogTask(p.Task(0));
        CPPUNIT_ASSERT(pPanel->SetActivePage(nPage));
        CPanelProject::Settle();
        CRecordingMessageBoxPresenter boxes;
        ClickButton(p.Control<QWidget>(CDBDocumentPage::IDC_ADD));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("25876"), MessageIds(boxes));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), pPanel->m_pTaskCopy->GetDocuments().GetSize());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDBDocumentPageTest, "PropertiesPanel");
