#include "dialogs/DBDocumentDialog.h"
#include "BaseCalss/model/ArrayDBDocument.h"
#include "BaseCalss/model/DmsDocument.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/ResourceModule.h"
#include "foundation/SilentMode.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

// The documents dialog of a server project: adding files (chosen or dropped), changing a
// description and deleting records all land in the edited copy only; OK hands the copy
// over, Cancel leaves the project's list as it was.
namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

CDmsDocument* Stored(int nId, const QString& strName, const QString& strDescription)
{
    auto* pDocument = new CDmsDocument;
    pDocument->m_nId = nId;
    pDocument->m_nProjectId = 7;
    pDocument->m_strName = strName;
    pDocument->m_strDescription = strDescription;
    pDocument->m_nFileSize = 1000 + nId;
    return pDocument;
}

// "name:description:id" per record.
QString Summary(const CArrayDBDocument& documents)
{
    QStringList list;
    for (qsizetype i = 0; i < documents.GetSize(); ++i) {
        const CDmsDocument* pDocument = documents.GetAt(i);
        list.append(
            QStringLiteral("%1:%2:%3").arg(pDocument->m_strName, pDocument->m_strDescription).arg(pDocument->m_nId));
    }
    return list.join(u'|');
}

void Click(QWidget* pWidget)
{
    CPPUNIT_ASSERT(pWidget);
    QTest::mouseClick(pWidget, Qt::LeftButton);
}
} // namespace

class CDBDocumentDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDBDocumentDialogTest);
    CPPUNIT_TEST(testAddChangeDeleteRecordedInTheCopy);
    CPPUNIT_TEST(testOkHandsOverCancelLeaves);
    CPPUNIT_TEST(testDroppedFilesBecomeUploadsTextDoesNothing);
    CPPUNIT_TEST(testNotOnServerAddsNothing);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_bSilent = 1;
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_original.RemoveAll();
        m_original.Add(Stored(1, QStringLiteral("plan.pdf"), QStringLiteral("Plan")));
        m_original.Add(Stored(2, QStringLiteral("offer.docx"), QStringLiteral("Offer")));
        m_pFolder = std::make_unique<QTemporaryDir>();
        m_strFile = m_pFolder->filePath(QStringLiteral("site photo.jpg"));
        QFile file(m_strFile);
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
    }

    void tearDown() override
    {
        CDBDocumentDialog::s_chooseFiles = nullptr;
        m_original.RemoveAll();
        m_pFolder.reset();
    }

    // Through the controls: Add with a chosen file, a new description typed for the second
    // record, the first record deleted.
    void testAddChangeDeleteRecordedInTheCopy()
    {
        CArrayDBDocument copy;
        copy.Copy(m_original);
        CPack pack;
        CDBDocumentDialog dialog(&copy, &pack, 7, 12);
        CPPUNIT_ASSERT(dialog.Create());
        QTreeWidget* pList = dialog.GetList();
        CPPUNIT_ASSERT_EQUAL(2, pList->topLevelItemCount());
        CPPUNIT_ASSERT_EQUAL(std::string("offer.docx"),
                             S(pList->topLevelItem(1)->text(CDBDocumentDialog::nColumnName)));
        const QString strFile = m_strFile;
        CDBDocumentDialog::s_chooseFiles = [strFile](QWidget*) { return QStringList{strFile}; };
        Click(dialog.GetDlgItem(CDBDocumentDialog::IDC_ADD));
        CPPUNIT_ASSERT_EQUAL(3, pList->topLevelItemCount());
        const CDmsDocument* pAdded = copy.GetAt(2);
        CPPUNIT_ASSERT_EQUAL(-1, pAdded->m_nId);
        CPPUNIT_ASSERT_EQUAL(7, pAdded->m_nProjectId);
        CPPUNIT_ASSERT_EQUAL(12, pAdded->m_nFolderId);
        CPPUNIT_ASSERT_EQUAL(S(pack.GetUUID()), S(pAdded->m_strParentUuid));
        CPPUNIT_ASSERT_EQUAL(S(m_strFile), S(pAdded->m_strLocalFile));

        pList->setCurrentItem(pList->topLevelItem(1));
        auto* pEdit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CDBDocumentDialog::IDC_DESCRIPTION));
        CPPUNIT_ASSERT_EQUAL(std::string("Offer"), S(pEdit->text()));
        pEdit->selectAll();
        QTest::keyClicks(pEdit, QStringLiteral("Final offer"));
        CPPUNIT_ASSERT_EQUAL(std::string("Final offer"),
                             S(pList->topLevelItem(1)->text(CDBDocumentDialog::nColumnDescription)));

        pList->setCurrentItem(pList->topLevelItem(0));
        Click(dialog.GetDlgItem(CDBDocumentDialog::IDC_DELETE));
        CPPUNIT_ASSERT_EQUAL(std::string("offer.docx:Final offer:2|site photo.jpg::-1"), S(Summary(copy)));
        CPPUNIT_ASSERT_EQUAL(2, pList->topLevelItemCount());
        // The project's own list is untouched and differs from the copy.
        CPPUNIT_ASSERT_EQUAL(std::string("plan.pdf:Plan:1|offer.docx:Offer:2"), S(Summary(m_original)));
        CPPUNIT_ASSERT(copy.IsDifferent(m_original));
        dialog.EndDialog(2);
    }

    // Modal: OK answers 1 and the copy carries the deletion; Cancel answers 2 (the caller
    // drops the copy, the project's list stays).
    void testOkHandsOverCancelLeaves()
    {
        for (const int nButton : {1, 2}) {
            CArrayDBDocument copy;
            copy.Copy(m_original);
            CPack pack;
            CDBDocumentDialog dialog(&copy, &pack, 7, -1);
            QTimer::singleShot(0, [nButton] {
                auto* pDialog = dynamic_cast<CDBDocumentDialog*>(QApplication::activeModalWidget());
                CPPUNIT_ASSERT(pDialog);
                pDialog->GetList()->setCurrentItem(pDialog->GetList()->topLevelItem(1));
                Click(pDialog->GetDlgItem(CDBDocumentDialog::IDC_DELETE));
                Click(pDialog->GetDlgItem(nButton));
            });
            CPPUNIT_ASSERT_EQUAL(qint64(nButton), dialog.DoModal());
            CPPUNIT_ASSERT_EQUAL(std::string("plan.pdf:Plan:1"), S(Summary(copy)));
            CPPUNIT_ASSERT_EQUAL(std::string("plan.pdf:Plan:1|offer.docx:Offer:2"), S(Summary(m_original)));
        }
    }

    // The drop target sits on the list: a dropped file becomes a pending upload and a row;
    // dropped text is refused and changes nothing.
    void testDroppedFilesBecomeUploadsTextDoesNothing()
    {
        CArrayDBDocument copy;
        copy.Copy(m_original);
        CPack pack;
        CDBDocumentDialog dialog(&copy, &pack, 7, -1);
        CPPUNIT_ASSERT(dialog.Create());
        QMimeData text;
        text.setText(QStringLiteral("just words"));
        CPPUNIT_ASSERT_EQUAL(int(Qt::IgnoreAction), int(dialog.m_dropTarget.OnDropEx(&text)));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), copy.GetSize());
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(m_strFile)});
        CPPUNIT_ASSERT_EQUAL(int(Qt::CopyAction), int(dialog.m_dropTarget.OnDropEx(&files)));
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), copy.GetSize());
        CPPUNIT_ASSERT_EQUAL(-1, copy.GetAt(2)->m_nId);
        // The dropped file is taken into the temporary folder (under a free name there).
        const CDmsDocument* pDropped = copy.GetAt(2);
        CPPUNIT_ASSERT(pDropped->m_strName.startsWith(u"site photo") && pDropped->m_strName.endsWith(u".jpg"));
        QFile dropped(pDropped->m_strLocalFile);
        CPPUNIT_ASSERT(dropped.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT(dropped.readAll() == "jpeg");
        dropped.close();
        dropped.remove();
        CPPUNIT_ASSERT_EQUAL(3, dialog.GetList()->topLevelItemCount());
        dialog.EndDialog(2);
    }

    // A project not stored on the server takes no file.
    void testNotOnServerAddsNothing()
    {
        CArrayDBDocument copy;
        CPack pack;
        CDBDocumentDialog dialog(&copy, &pack, -1, -1);
        CPPUNIT_ASSERT(dialog.Create());
        const QString strFile = m_strFile;
        CDBDocumentDialog::s_chooseFiles = [strFile](QWidget*) { return QStringList{strFile}; };
        dialog.OnAdd();
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), copy.GetSize());
        CPPUNIT_ASSERT_EQUAL(0, dialog.GetList()->topLevelItemCount());
        dialog.EndDialog(2);
    }

private:
    CArrayDBDocument m_original;
    std::unique_ptr<QTemporaryDir> m_pFolder;
    QString m_strFile;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDBDocumentDialogTest, "ServerDialogs");
