// The import dialogs of the window side: the Microsoft Project resource dialog (which work
// resources it lists, choosing and clearing kinds in the list and for all at once, OK and
// Cancel, and an import through the document with the dialog driven as a user would) and
// the delimited-text import wizard (the preview following the delimiter and the title line,
// the fields offered per structure type, Finish storing the settings, and a CSV import
// through the document with the wizard driven by input).
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/formats/MsProjectImport.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/ComboBoxEx.h"
#include "controls/VelmoraxButton.h"
#include "controls/VelmoraxEdit.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/ImportAssignmentPage.h"
#include "dialogs/ImportDelimiterPage.h"
#include "dialogs/ImportSheetRunner.h"
#include "dialogs/ImportTextSheet.h"
#include "dialogs/MSPDialog.h"
#include "dialogs/MSPDialogRunner.h"
#include "foundation/DateTimeText.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceModule.h"
#include "foundation/Settings.h"
#include "foundation/StaticTables.h"
#include "foundation/XmlHelpers.h"
#include "platform/ui/DialogItem.h"
#include "tests/document/DocumentFixture.h"
#include "tests/formats/HandOverScope.h"
#include "tests/formats/TreeText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

#include <functional>
#include <string>

namespace
{
std::string Std(const QString& strText)
{
    return strText.toStdString();
}

void Pump()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

QString DataPath(const QString& strPath)
{
    return qEnvironmentVariable("VELM_TEST_DATA") + u'/' + strPath;
}

QStringList ReadLines(const QString& strPath)
{
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

CXmlDocument LoadMspDocument(const QString& strPath)
{
    CXmlDocument document = CXmlDocument::Create();
    InitMsProjectDocument(document);
    CPPUNIT_ASSERT(document.Load(strPath));
    document.SetSelectionNamespaces(QStringLiteral("xmlns:msp='%1'").arg(g_strMsProjectNamespace));
    return document;
}

const QString strKindsFile = QStringLiteral("dialogs/import/resource-kinds.xml");

// Picks a choice of the choice column of a row through the list's editor and the keys.
void ChooseInCell(CVelmoraxListCtrlExt* pList, int nRow, int nColumn, const QString& strChoice)
{
    auto* pColumn = dynamic_cast<CVelmoraxListCtrlExt::CColumnComboBox*>(pList->GetColumn(nColumn));
    CPPUNIT_ASSERT(pColumn);
    const qsizetype nIndex = pColumn->m_arrChoices.indexOf(strChoice);
    CPPUNIT_ASSERT_MESSAGE(Std(strChoice), nIndex >= 0);
    pList->EditCell(nRow, pList->GetDisplayIndex(nColumn));
    auto* pCombo = dynamic_cast<CComboBoxEx*>(pList->GetEditingColumn()->GetEditorWnd());
    CPPUNIT_ASSERT(pCombo);
    QTest::keyClick(pCombo->GetEdit(), Qt::Key_Home);
    for (qsizetype i = 0; i < nIndex; ++i)
        QTest::keyClick(pCombo->GetEdit(), Qt::Key_Right);
    pList->EndEdit(true);
    Pump();
}

QString KindChoice(int nKind)
{
    return nKind < 0 ? QStringLiteral("(not imported)") : GetResourceKindText(nKind);
}

QString KeyChoice(quint32 nKey)
{
    return CImportTextSheet::GetKeyCaption(nKey);
}

// Runs a script on the modal window of type T once it shows (the document's import opens
// it from inside its own call).
template <class T> class CModalScript
{
public:
    explicit CModalScript(std::function<void(T*)> fnScript) : m_fnScript(std::move(fnScript))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            T* pWindow = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (!pWindow || !pWindow->isVisible())
                return;
            m_timer.stop();
            ++m_nRuns;
            m_fnScript(pWindow);
        });
        m_timer.start(10);
    }
    int m_nRuns = 0;

private:
    std::function<void(T*)> m_fnScript;
    QTimer m_timer;
};

// Keeps the stored import settings and placement of the program across a test.
class CImportSettingsScope
{
public:
    CImportSettingsScope()
        : m_saved(SCsvImportSettings::FromProgramSettings()), m_strPlacement(g_settings.Placement.ImportSheet)
    {
    }
    ~CImportSettingsScope()
    {
        m_saved.StoreToProgramSettings();
        g_settings.Placement.ImportSheet = m_strPlacement;
    }

private:
    SCsvImportSettings m_saved;
    QString m_strPlacement;
};

// The codes of the pool's items of one kind, in pool order.
QString PoolCodes(CResourceReference* pPool, int nKind)
{
    QStringList codes;
    for (const CXmlNode& item :
         pPool->m_pXmlDocument.GetDocumentElement().SelectNodes(g_strItemPaths[nKind].toString()))
        codes << GetAttributStringXML(item, u"code");
    return codes.join(u',');
}

QString PoolByKind(CResourceReference* pPool)
{
    QStringList kinds;
    for (int nKind = 0; nKind <= 5; ++nKind)
        kinds << QStringLiteral("%1:%2").arg(nKind).arg(PoolCodes(pPool, nKind));
    return kinds.join(u' ');
}

class CScriptedChooser : public CMspResourceKindChooser
{
public:
    explicit CScriptedChooser(const QList<std::pair<int, int>>& kinds) : m_kinds(kinds)
    {
        SetMspResourceKindChooser(this);
    }
    ~CScriptedChooser() override { SetMspResourceKindChooser(nullptr); }
    bool ChooseResourceKinds(const CXmlDocument&, CMapResourceKind& mapKinds) override
    {
        for (const auto& [nUid, nKind] : m_kinds)
            mapKinds.SetAt(nUid, nKind);
        return true;
    }

private:
    QList<std::pair<int, int>> m_kinds;
};

QString MapText(const CMapResourceKind& map)
{
    QStringList entries;
    for (int nUid = 0; nUid <= 10; ++nUid) {
        int nKind = -1;
        if (map.Lookup(nUid, nKind))
            entries << QStringLiteral("%1=%2").arg(nUid).arg(nKind);
    }
    return entries.join(u',');
}
} // namespace

class CImportDialogsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CImportDialogsTest);
    CPPUNIT_TEST(testMspListsWorkResourcesOnly);
    CPPUNIT_TEST(testMspChooseAndClearKinds);
    CPPUNIT_TEST(testMspButtonsGiveEveryResourceTheKind);
    CPPUNIT_TEST(testMspOkKeepsMapCancelEndsLoad);
    CPPUNIT_TEST(testMspKindDropDownShowsWholeChoices);
    CPPUNIT_TEST(testMspImportThroughTheDocument);
    CPPUNIT_TEST(testWizardPreviewFollowsDelimiterAndHeader);
    CPPUNIT_TEST(testWizardOffersKeysOfTheStructureType);
    CPPUNIT_TEST(testWizardFinishStoresSettings);
    CPPUNIT_TEST(testWizardCsvImportThroughTheDocument);
    CPPUNIT_TEST(testWizardPreviewAgainstPlainSplit);
    CPPUNIT_TEST(testWizardProposesWhatTheLinesTell);
    CPPUNIT_TEST(testWizardFinishNeedsANameColumn);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { CPPUNIT_ASSERT(LoadResourceModule().IsOk()); }

    void testMspListsWorkResourcesOnly()
    {
        const CXmlDocument document = LoadMspDocument(DataPath(strKindsFile));
        CMapResourceKind map;
        CMSPDialog dlg;
        dlg.m_pMapKind = &map;
        dlg.m_pXMLDocument = document;
        CPPUNIT_ASSERT(dlg.Create());
        CVelmoraxListCtrlExt* pList = dlg.GetList();
        // Type 1 and no type, UID above 0; the material, the cost resource and UID 0 are not.
        const struct {
            int nUid;
            const char* pszName;
            const char* pszCode;
            const char* pszRate;
        } rows[] = {{1, "Mason", "M-1", "42.5"},
                    {2, "Crane", "CR", "120"},
                    {5, "Smith, Anna", "AS", "50"},
                    {7, "Paving crew", "", ""}};
        CPPUNIT_ASSERT_EQUAL(int(std::size(rows)), pList->GetRowCount());
        for (int r = 0; r < pList->GetRowCount(); ++r) {
            CPPUNIT_ASSERT_EQUAL(quint64(rows[r].nUid), pList->GetItemData(r));
            CPPUNIT_ASSERT_EQUAL(std::string(rows[r].pszName), Std(pList->GetItemString(r, CMSPDialog::nColumnName)));
            CPPUNIT_ASSERT_EQUAL(std::string(rows[r].pszCode), Std(pList->GetItemString(r, CMSPDialog::nColumnCode)));
            CPPUNIT_ASSERT_EQUAL(std::string(rows[r].pszRate), Std(pList->GetItemString(r, CMSPDialog::nColumnRate)));
            CPPUNIT_ASSERT_EQUAL(std::string("(not imported)"), Std(pList->GetItemString(r, CMSPDialog::nColumnKind)));
        }
        // The dialog lists what the loader counts.
        CPPUNIT_ASSERT_EQUAL(CountMsProjectWorkResources(document.GetDocumentElement()), pList->GetRowCount());
        CPPUNIT_ASSERT(map.IsEmpty());
        // The kind buttons carry the program's kind texts.
        for (int i = 0; i < 5; ++i) {
            auto* pButton = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(CMSPDialog::IDC_ALL_FIRST + i));
            CPPUNIT_ASSERT(pButton);
            CPPUNIT_ASSERT_EQUAL(Std(GetResourceKindText(CMSPDialog::arrKinds[i])), Std(pButton->text()));
        }
    }

    void testMspChooseAndClearKinds()
    {
        const CXmlDocument document = LoadMspDocument(DataPath(strKindsFile));
        CMapResourceKind map;
        CMSPDialog dlg;
        dlg.m_pMapKind = &map;
        dlg.m_pXMLDocument = document;
        CPPUNIT_ASSERT(dlg.Create());
        dlg.show();
        Pump();
        CVelmoraxListCtrlExt* pList = dlg.GetList();
        // Kind -1: "(not imported)". Each step opens the cell's editor on the kind the
        // cell shows, so "Employee" must not open on "Employee role".
        const struct {
            const char* pszName;
            int nRow;
            int nKind;
            const char* pszMap;
        } steps[] = {
            {"Mason an employee", 0, 2, "1=2"},    {"Crane a machine", 1, 5, "1=2,2=5"},
            {"Smith a team", 2, 1, "1=2,2=5,5=1"}, {"Mason a machine role instead", 0, 4, "1=4,2=5,5=1"},
            {"Crane cleared", 1, -1, "1=4,5=1"},   {"paving crew an employee role", 3, 0, "1=4,5=1,7=0"},
        };
        for (const auto& step : steps) {
            ChooseInCell(pList, step.nRow, CMSPDialog::nColumnKind, KindChoice(step.nKind));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.pszName, std::string(step.pszMap), Std(MapText(map)));
        }
        // The editor opened on "Employee" and closed again keeps "Employee".
        ChooseInCell(pList, 0, CMSPDialog::nColumnKind, KindChoice(2));
        pList->EditCell(0, pList->GetDisplayIndex(CMSPDialog::nColumnKind));
        auto* pCombo = dynamic_cast<CComboBoxEx*>(pList->GetEditingColumn()->GetEditorWnd());
        CPPUNIT_ASSERT(pCombo);
        QTest::keyClick(pCombo->GetEdit(), Qt::Key_Space);
        QTest::keyClick(pCombo->GetEdit(), Qt::Key_Space);
        pList->EndEdit(true);
        Pump();
        CPPUNIT_ASSERT_EQUAL(std::string("1=2,5=1,7=0"), Std(MapText(map)));
        CPPUNIT_ASSERT_EQUAL(Std(GetResourceKindText(2)), Std(pList->GetItemString(0, CMSPDialog::nColumnKind)));
        CPPUNIT_ASSERT_EQUAL(std::string("(not imported)"), Std(pList->GetItemString(1, CMSPDialog::nColumnKind)));
        dlg.hide();
    }

    void testMspButtonsGiveEveryResourceTheKind()
    {
        const CXmlDocument document = LoadMspDocument(DataPath(strKindsFile));
        CMapResourceKind map;
        CMSPDialog dlg;
        dlg.m_pMapKind = &map;
        dlg.m_pXMLDocument = document;
        CPPUNIT_ASSERT(dlg.Create());
        dlg.show();
        Pump();
        for (int i = 0; i < 5; ++i) {
            const int nKind = CMSPDialog::arrKinds[i];
            auto* pButton = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(CMSPDialog::IDC_ALL_FIRST + i));
            QTest::mouseClick(pButton, Qt::LeftButton);
            Pump();
            const QString strExpected = QStringLiteral("1=%1,2=%1,5=%1,7=%1").arg(nKind);
            CPPUNIT_ASSERT_EQUAL(Std(strExpected), Std(MapText(map)));
            for (int r = 0; r < dlg.GetList()->GetRowCount(); ++r)
                CPPUNIT_ASSERT_EQUAL(Std(GetResourceKindText(nKind)),
                                     Std(dlg.GetList()->GetItemString(r, CMSPDialog::nColumnKind)));
        }
        // One resource cleared after the button: only its entry goes.
        ChooseInCell(dlg.GetList(), 2, CMSPDialog::nColumnKind, KindChoice(-1));
        CPPUNIT_ASSERT_EQUAL(std::string("1=5,2=5,7=5"), Std(MapText(map)));
        dlg.hide();
    }

    // The kind cell's drop-down, opened with the mouse on its button, shows five whole
    // choices of its six in its list box and no horizontal scroll bar; the rows it paints
    // cover the list box's inside from its top to its bottom.
    void testMspKindDropDownShowsWholeChoices()
    {
        const CXmlDocument document = LoadMspDocument(DataPath(strKindsFile));
        CMapResourceKind map;
        CMSPDialog dlg;
        dlg.m_pMapKind = &map;
        dlg.m_pXMLDocument = document;
        CPPUNIT_ASSERT(dlg.Create());
        dlg.show();
        Pump();
        CVelmoraxListCtrlExt* pList = dlg.GetList();
        pList->EditCell(0, pList->GetDisplayIndex(CMSPDialog::nColumnKind));
        auto* pCombo = dynamic_cast<CComboBoxEx*>(pList->GetEditingColumn()->GetEditorWnd());
        CPPUNIT_ASSERT(pCombo);
        const int h = pCombo->geometry().height();
        QTest::mouseClick(pCombo->GetButton(), Qt::LeftButton);
        Pump();
        CPPUNIT_ASSERT(pCombo->IsDroppedDown());
        QListWidget* pBox = pCombo->GetListBox();
        CPPUNIT_ASSERT_EQUAL(6, pBox->count());
        CPPUNIT_ASSERT_EQUAL(5 * h + 2, pBox->height());
        CPPUNIT_ASSERT(!pBox->horizontalScrollBar()->isVisible());
        const QRect rectInside = pBox->viewport()->geometry();
        CPPUNIT_ASSERT_EQUAL(5 * h, rectInside.height());
        for (int i = 0; i < 5; ++i) {
            const QRect rectItem = pBox->visualItemRect(pBox->item(i));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(i), i * h, rectItem.top());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(i), h, rectItem.height());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(i), rectInside.width(), rectItem.width());
        }
        pList->EndEdit(false);
        dlg.hide();
    }

    void testMspOkKeepsMapCancelEndsLoad()
    {
        const CXmlDocument document = LoadMspDocument(DataPath(strKindsFile));
        CMSPDialogRunner runner;
        {
            CMapResourceKind map;
            CModalScript<CMSPDialog> script([](CMSPDialog* pDlg) {
                QTest::mouseClick(qobject_cast<QAbstractButton*>(pDlg->GetDlgItem(CMSPDialog::IDC_ALL_FIRST + 1)),
                                  Qt::LeftButton);
                QTest::mouseClick(qobject_cast<QAbstractButton*>(pDlg->GetDlgItem(IDOK)), Qt::LeftButton);
            });
            CPPUNIT_ASSERT(runner.ChooseResourceKinds(document, map));
            CPPUNIT_ASSERT_EQUAL(1, script.m_nRuns);
            CPPUNIT_ASSERT_EQUAL(std::string("1=1,2=1,5=1,7=1"), Std(MapText(map)));
        }
        {
            CMapResourceKind map;
            CModalScript<CMSPDialog> script([](CMSPDialog* pDlg) {
                QTest::mouseClick(qobject_cast<QAbstractButton*>(pDlg->GetDlgItem(IDCANCEL)), Qt::LeftButton);
            });
            CPPUNIT_ASSERT(!runner.ChooseResourceKinds(document, map));
            CPPUNIT_ASSERT_EQUAL(1, script.m_nRuns);
        }
    }

    // The dialog driven by input gives the same pool as a chooser answering with the same
    // kinds: the resources arrive under their kinds; the unchosen one is not imported.
    void testMspImportThroughTheDocument()
    {
        const QString strPath = DataPath(strKindsFile);
        QString strByChooser;
        {
            CDocumentFixture fx;
            CScriptedChooser chooser({{1, 2}, {2, 5}, {5, 2}});
            CPPUNIT_ASSERT(fx.doc.LoadXML(strPath));
            strByChooser = PoolByKind(fx.Main()->GetReference());
        }
        CPPUNIT_ASSERT_EQUAL(std::string("0: 1: 2:M-1,AS 3:C25 4: 5:CR"), Std(strByChooser));

        CDocumentFixture fx;
        CMSPDialogRunner::Register();
        CModalScript<CMSPDialog> script([](CMSPDialog* pDlg) {
            // Everyone an employee, the crane a machine, the paving crew left out.
            QTest::mouseClick(qobject_cast<QAbstractButton*>(pDlg->GetDlgItem(CMSPDialog::IDC_ALL_FIRST + 2)),
                              Qt::LeftButton);
            ChooseInCell(pDlg->GetList(), 1, CMSPDialog::nColumnKind, KindChoice(5));
            ChooseInCell(pDlg->GetList(), 3, CMSPDialog::nColumnKind, KindChoice(-1));
            QTest::mouseClick(qobject_cast<QAbstractButton*>(pDlg->GetDlgItem(IDOK)), Qt::LeftButton);
        });
        const bool bLoaded = fx.doc.LoadXML(strPath);
        CMSPDialogRunner::Unregister();
        CPPUNIT_ASSERT(bLoaded);
        CPPUNIT_ASSERT_EQUAL(1, script.m_nRuns);
        CPPUNIT_ASSERT_EQUAL(Std(strByChooser), Std(PoolByKind(fx.Main()->GetReference())));

        // Cancel in the dialog ends the load and leaves the project as it was.
        const QByteArray before = fx.Bytes();
        CMSPDialogRunner::Register();
        CModalScript<CMSPDialog> cancel([](CMSPDialog* pDlg) {
            QTest::mouseClick(qobject_cast<QAbstractButton*>(pDlg->GetDlgItem(IDCANCEL)), Qt::LeftButton);
        });
        const bool bCancelled = !fx.doc.LoadXML(strPath);
        CMSPDialogRunner::Unregister();
        CPPUNIT_ASSERT(bCancelled);
        CPPUNIT_ASSERT(before == fx.Bytes());
    }

    void testWizardPreviewFollowsDelimiterAndHeader()
    {
        CImportSettingsScope scope;
        g_settings.Delimiter.ImportDelimiterPage = QStringLiteral(",");
        g_settings.Header.ImportDelimiterPage = 0;
        const QStringList lines = ReadLines(DataPath(QStringLiteral("formats/csv/paths.csv")));
        CImportTextSheet sheet;
        sheet.m_pLines = &lines;
        CPPUNIT_ASSERT(sheet.Create());
        sheet.show();
        Pump();
        CImportDelimiterPage* pPage = sheet.GetDelimiterPage();
        CVelmoraxListCtrlExt* pPreview = pPage->GetPreview();
        CPPUNIT_ASSERT_EQUAL(1, pPage->GetDelimiterCombo()->currentIndex());
        // At commas the lines stay whole: one column, every line a row.
        CPPUNIT_ASSERT_EQUAL(1, pPreview->GetShownColumnCount());
        CPPUNIT_ASSERT_EQUAL(5, pPreview->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(std::string("1.1;Erdarbeiten;01.07.24 08:00;02.07.24 17:00;Aushub mit Bagger"),
                             Std(pPreview->GetItemString(2, 0)));

        // The semicolon by the keys: five columns.
        pPage->GetDelimiterCombo()->setFocus();
        QTest::keyClick(pPage->GetDelimiterCombo(), Qt::Key_Home);
        Pump();
        CPPUNIT_ASSERT_EQUAL(std::string(";"), Std(sheet.m_settings.strDelimiter));
        CPPUNIT_ASSERT_EQUAL(5, pPreview->GetShownColumnCount());
        CPPUNIT_ASSERT_EQUAL(5, pPreview->GetRowCount());
        // The header shows those five and no column of an earlier split.
        QHeaderView* pHeader = pPreview->horizontalHeader();
        CPPUNIT_ASSERT_EQUAL(5, int(pHeader->count() - pHeader->hiddenSectionCount()));
        CPPUNIT_ASSERT_EQUAL(std::string("Column 2"), Std(pPreview->GetColumn(1)->m_strTitle));
        CPPUNIT_ASSERT_EQUAL(std::string("Erdarbeiten"), Std(pPreview->GetItemString(2, 1)));

        // The title line: its cells name the columns and it is no longer a row.
        QTest::mouseClick(pPage->GetHeaderCheck(), Qt::LeftButton, {},
                          QPoint(4, pPage->GetHeaderCheck()->height() / 2));
        Pump();
        CPPUNIT_ASSERT(sheet.m_settings.bHeader);
        CPPUNIT_ASSERT_EQUAL(4, pPreview->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(std::string("Name"), Std(pPreview->GetColumn(1)->m_strTitle));
        CPPUNIT_ASSERT_EQUAL(std::string("Rohbau"), Std(pPreview->GetItemString(0, 1)));

        // Another character typed: the blank splits each date from its time.
        pPage->GetDelimiterCombo()->setFocus();
        QTest::keyClick(pPage->GetDelimiterCombo(), Qt::Key_End);
        CPPUNIT_ASSERT(pPage->GetOtherEdit()->isEnabled());
        pPage->GetOtherEdit()->clear();
        QTest::keyClicks(pPage->GetOtherEdit(), QStringLiteral(" "));
        Pump();
        CPPUNIT_ASSERT_EQUAL(std::string(" "), Std(sheet.m_settings.strDelimiter));
        CPPUNIT_ASSERT_EQUAL(std::string("08:00;02.07.24"), Std(pPreview->GetItemString(1, 1)));

        // The week start follows a week format only.
        CPPUNIT_ASSERT(!pPage->GetWeekStartCombo()->isEnabled());
        pPage->GetTimeFormatEdit()->clear();
        QTest::keyClicks(pPage->GetTimeFormatEdit(), QStringLiteral("YYYY-WW"));
        CPPUNIT_ASSERT(pPage->GetWeekStartCombo()->isEnabled());
        sheet.hide();
    }

    void testWizardOffersKeysOfTheStructureType()
    {
        CImportSettingsScope scope;
        // Keys of both types stored: 35 is a level name, 13 a start date of the path form.
        SCsvImportSettings settings = SCsvImportSettings::FromProgramSettings();
        settings.strDelimiter = QStringLiteral(";");
        settings.bHeader = true;
        settings.nTypeStruct = 0;
        settings.listKeys = {1, 35, 13, 24, 65};
        settings.StoreToProgramSettings();
        const QStringList lines = ReadLines(DataPath(QStringLiteral("formats/csv/paths.csv")));
        for (int nType = 0; nType <= 1; ++nType) {
            const std::string strCase = "structure type " + std::to_string(nType);
            CImportTextSheet sheet;
            sheet.m_pLines = &lines;
            CPPUNIT_ASSERT(sheet.Create());
            sheet.show();
            Pump();
            sheet.GetDelimiterPage()->GetTypeStructCombo()->setCurrentIndex(nType);
            sheet.PressButton(CVelmoraxPropertySheet::PSBTN_NEXT);
            Pump();
            CImportAssignmentPage* pPage = sheet.GetAssignmentPage();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 1, sheet.GetActiveIndex());
            CVelmoraxListCtrlExt* pList = pPage->GetList();
            // The choices are the titles the program lists for the type.
            QStringList arrTitles;
            ListImportColumnTitles(nType, arrTitles);
            auto* pColumn = dynamic_cast<CVelmoraxListCtrlExt::CColumnComboBox*>(
                pList->GetColumn(CImportAssignmentPage::nColumnField));
            CPPUNIT_ASSERT(pColumn);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Std(arrTitles.join(u'|')), Std(pColumn->m_arrChoices.join(u'|')));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 5, pList->GetRowCount());
            CPPUNIT_ASSERT_EQUAL(std::string("Nr"), Std(pList->GetItemString(0, CImportAssignmentPage::nColumnTitle)));
            CPPUNIT_ASSERT_EQUAL(std::string("Rohbau"),
                                 Std(pList->GetItemString(1, CImportAssignmentPage::nColumnSample)));
            // Keys the type does not offer show as not imported.
            const quint32 arrShown[2][5] = {{1, 0, 13, 24, 65}, {0, 35, 0, 0, 65}};
            for (int nColumn = 0; nColumn < 5; ++nColumn)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Std(CImportTextSheet::GetKeyCaption(arrShown[nType][nColumn])),
                                             Std(pList->GetItemString(nColumn, CImportAssignmentPage::nColumnField)));
            sheet.PressButton(CVelmoraxPropertySheet::PSBTN_CANCEL);
            Pump();
        }
        // Cancel stored nothing.
        CPPUNIT_ASSERT((QList<quint32>{1, 35, 13, 24, 65}) == g_settings.Assignment.ImportAssignmentPage);
        CPPUNIT_ASSERT_EQUAL(0, g_settings.TypeStruct.ImportDelimiterPage);
    }

    void testWizardFinishStoresSettings()
    {
        CImportSettingsScope scope;
        SCsvImportSettings settings = SCsvImportSettings::FromProgramSettings();
        settings.strDelimiter = QStringLiteral(",");
        settings.strTimeFormat = QStringLiteral("DD.MM.YY hh:mm");
        settings.bHeader = false;
        settings.nTypeStruct = 1;
        settings.nWeekStart = 2;
        settings.listKeys = {35, 3};
        settings.StoreToProgramSettings();
        const QStringList lines = ReadLines(DataPath(QStringLiteral("formats/csv/paths.csv")));
        CImportTextSheet sheet;
        sheet.m_pLines = &lines;
        CPPUNIT_ASSERT(sheet.Create());
        sheet.show();
        Pump();
        CImportDelimiterPage* pDelimiter = sheet.GetDelimiterPage();
        pDelimiter->GetDelimiterCombo()->setCurrentIndex(0);
        pDelimiter->GetHeaderCheck()->setChecked(true);
        pDelimiter->GetTypeStructCombo()->setCurrentIndex(0);
        pDelimiter->GetTimeFormatEdit()->setText(QStringLiteral("YYYY-WW"));
        pDelimiter->GetWeekStartCombo()->setCurrentIndex(3); // Wednesday
        sheet.PressButton(CVelmoraxPropertySheet::PSBTN_NEXT);
        Pump();
        CVelmoraxListCtrlExt* pList = sheet.GetAssignmentPage()->GetList();
        const quint32 arrKeys[5] = {1, 2, 13, 0, 45};
        for (int nRow = 0; nRow < 5; ++nRow)
            ChooseInCell(pList, nRow, CImportAssignmentPage::nColumnField, KeyChoice(arrKeys[nRow]));
        sheet.PressButton(CVelmoraxPropertySheet::PSBTN_FINISH);
        Pump();
        CPPUNIT_ASSERT_EQUAL(int(CImportSheet::nIdFinish), sheet.GetEndResult());
        CPPUNIT_ASSERT_EQUAL(std::string(";"), Std(g_settings.Delimiter.ImportDelimiterPage));
        CPPUNIT_ASSERT_EQUAL(std::string("YYYY-WW"), Std(g_settings.TimeFormat.ImportDelimiterPage));
        CPPUNIT_ASSERT_EQUAL(1, g_settings.Header.ImportDelimiterPage);
        CPPUNIT_ASSERT_EQUAL(0, g_settings.TypeStruct.ImportDelimiterPage);
        CPPUNIT_ASSERT_EQUAL(4, g_settings.WeekStart.ImportDelimiterPage);
        CPPUNIT_ASSERT((QList<quint32>{1, 2, 13, 0, 45}) == g_settings.Assignment.ImportAssignmentPage);
    }

    // The wizard, driven by input, gives the settings the import reads: the tree of the
    // file as the document's own import builds it with those settings.
    void testWizardCsvImportThroughTheDocument()
    {
        CImportSettingsScope scope;
        SCsvImportSettings settings = SCsvImportSettings::FromProgramSettings();
        settings.strDelimiter = QStringLiteral(",");
        settings.strTimeFormat = QStringLiteral("DD.MM.YY hh:mm");
        settings.bHeader = false;
        settings.nTypeStruct = 0;
        settings.listKeys.clear();
        settings.StoreToProgramSettings();
        CHandOverScope kind(9);
        CDocumentFixture fx;
        fx.BuildProject();
        CImportSheetRunner::Register();
        CModalScript<CImportTextSheet> script([](CImportTextSheet* pSheet) {
            CImportDelimiterPage* pPage = pSheet->GetDelimiterPage();
            pPage->GetDelimiterCombo()->setFocus();
            QTest::keyClick(pPage->GetDelimiterCombo(), Qt::Key_Home);
            QTest::mouseClick(pPage->GetHeaderCheck(), Qt::LeftButton, {},
                              QPoint(4, pPage->GetHeaderCheck()->height() / 2));
            pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_NEXT);
            Pump();
            // Path, name, start, finish, notes.
            const quint32 arrKeys[5] = {1, 2, 13, 24, 65};
            for (int nRow = 0; nRow < 5; ++nRow)
                ChooseInCell(pSheet->GetAssignmentPage()->GetList(), nRow, CImportAssignmentPage::nColumnField,
                             KeyChoice(arrKeys[nRow]));
            pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_FINISH);
        });
        const bool bLoaded = fx.doc.LoadTXT(DataPath(QStringLiteral("formats/csv/paths.csv")));
        CImportSheetRunner::Unregister();
        CPPUNIT_ASSERT(bLoaded);
        CPPUNIT_ASSERT_EQUAL(1, script.m_nRuns);
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT_EQUAL(std::string("paths[Rohbau(Erdarbeiten,Fundamente)](Abnahme)"), Std(TreeText(fx.Main())));
        CPPUNIT_ASSERT_EQUAL(std::string("Aushub mit Bagger"),
                             Std(fx.Main()->m_packs.GetHead()->m_tasks.GetHead()->m_strNotes));
        CPPUNIT_ASSERT((QList<quint32>{1, 2, 13, 24, 65}) == g_settings.Assignment.ImportAssignmentPage);

        // Cancelled, nothing is imported and the project stays.
        const QByteArray before = fx.Bytes();
        CImportSheetRunner::Register();
        CModalScript<CImportTextSheet> cancel(
            [](CImportTextSheet* pSheet) { pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_CANCEL); });
        const bool bCancelled = !fx.doc.LoadTXT(DataPath(QStringLiteral("formats/csv/paths.csv")));
        CImportSheetRunner::Unregister();
        CPPUNIT_ASSERT(bCancelled);
        CPPUNIT_ASSERT(before == fx.Bytes());
    }

    // Generated lines and delimiters: every preview cell is the plain split's cell, trimmed,
    // and the preview has as many columns as the widest line.
    void testWizardPreviewAgainstPlainSplit()
    {
        CImportSettingsScope scope;
        QRandomGenerator random(4711);
        const QString strAlphabet = QStringLiteral("ab ;,\t|x1.");
        const char16_t arrDelimiters[] = {u';', u',', u'\t', u' ', u'|'};
        for (int nRun = 0; nRun < 25; ++nRun) {
            QStringList lines;
            const int nLines = 1 + int(random.bounded(8));
            for (int n = 0; n < nLines; ++n) {
                QString strLine;
                const int nLength = 1 + int(random.bounded(20));
                for (int i = 0; i < nLength; ++i)
                    strLine += strAlphabet[int(random.bounded(strAlphabet.size()))];
                lines << strLine;
            }
            const QChar chDelimiter(arrDelimiters[random.bounded(int(std::size(arrDelimiters)))]);
            g_settings.Delimiter.ImportDelimiterPage = QString(chDelimiter);
            g_settings.Header.ImportDelimiterPage = 0;
            CImportTextSheet sheet;
            sheet.m_pLines = &lines;
            CPPUNIT_ASSERT(sheet.Create());
            CVelmoraxListCtrlExt* pPreview = sheet.GetDelimiterPage()->GetPreview();
            qsizetype nWidest = 0;
            QList<QStringList> expected;
            for (const QString& strLine : lines) {
                nWidest = std::max(nWidest, strLine.split(chDelimiter).size());
                if (strLine.trimmed().isEmpty())
                    continue;
                QStringList cells;
                for (const QString& strCell : strLine.split(chDelimiter))
                    cells << strCell.trimmed();
                expected << cells;
            }
            const std::string strCase = "run " + std::to_string(nRun);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, int(nWidest), pPreview->GetShownColumnCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, int(expected.size()), pPreview->GetRowCount());
            for (int r = 0; r < expected.size(); ++r) {
                for (int c = 0; c < int(nWidest); ++c)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Std(c < expected[r].size() ? expected[r][c] : QString()),
                                                 Std(pPreview->GetItemString(r, c)));
            }
        }
    }

    // A file whose first line holds field names and whose dates carry four-digit years,
    // opened with the first start's settings (no title line, "DD.MM.YY hh:mm", no
    // columns): the title line is ticked, the date format read from the dates, and the
    // columns titled as fields are read into those fields.
    void testWizardProposesWhatTheLinesTell()
    {
        CImportSettingsScope scope;
        SCsvImportSettings settings;
        settings.strDelimiter = QStringLiteral(";");
        settings.strTimeFormat = QStringLiteral("DD.MM.YY hh:mm");
        settings.StoreToProgramSettings();
        const QStringList lines = ReadLines(DataPath(QStringLiteral("formats/csv/plan-titles.txt")));
        CImportTextSheet sheet;
        sheet.m_pLines = &lines;
        CPPUNIT_ASSERT(sheet.Create());
        sheet.show();
        Pump();
        CImportDelimiterPage* pPage = sheet.GetDelimiterPage();
        CPPUNIT_ASSERT(pPage->GetHeaderCheck()->isChecked());
        CPPUNIT_ASSERT_EQUAL(std::string("DD.MM.YYYY"), Std(pPage->GetTimeFormatEdit()->text()));
        CVelmoraxListCtrlExt* pPreview = pPage->GetPreview();
        CPPUNIT_ASSERT_EQUAL(4, pPreview->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(std::string("Start"), Std(pPreview->GetColumn(2)->m_strTitle));
        CPPUNIT_ASSERT_EQUAL(std::string("Requirements"), Std(pPreview->GetItemString(0, 0)));

        QTest::mouseClick(sheet.GetButton(CVelmoraxPropertySheet::ID_WIZNEXT + CVelmoraxPropertySheet::kKitOffset),
                          Qt::LeftButton);
        Pump();
        CPPUNIT_ASSERT_EQUAL(1, sheet.GetActiveIndex());
        CVelmoraxListCtrlExt* pList = sheet.GetAssignmentPage()->GetList();
        const struct {
            const char* pszTitle;
            quint32 nKey;
        } rows[] = {{"Name", 2}, {"Duration", 0}, {"Start", 13}, {"Predecessor", 0}};
        CPPUNIT_ASSERT_EQUAL(int(std::size(rows)), pList->GetRowCount());
        for (int nRow = 0; nRow < pList->GetRowCount(); ++nRow) {
            CPPUNIT_ASSERT_EQUAL(std::string(rows[nRow].pszTitle),
                                 Std(pList->GetItemString(nRow, CImportAssignmentPage::nColumnTitle)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(rows[nRow].pszTitle, Std(KeyChoice(rows[nRow].nKey)),
                                         Std(pList->GetItemString(nRow, CImportAssignmentPage::nColumnField)));
        }
        sheet.PressButton(CVelmoraxPropertySheet::PSBTN_CANCEL);
        Pump();
        // Cancel kept the stored settings as they were.
        CPPUNIT_ASSERT_EQUAL(0, g_settings.Header.ImportDelimiterPage);
        CPPUNIT_ASSERT_EQUAL(std::string("DD.MM.YY hh:mm"), Std(g_settings.TimeFormat.ImportDelimiterPage));
    }

    // Finish while no column gives the names is refused with a message that says so, and
    // the wizard stays; with the name column chosen again the file is imported through the
    // document: named tasks on the file's dates, the project named after the file.
    void testWizardFinishNeedsANameColumn()
    {
        CImportSettingsScope scope;
        SCsvImportSettings settings;
        settings.strDelimiter = QStringLiteral(";");
        settings.strTimeFormat = QStringLiteral("DD.MM.YY hh:mm");
        settings.StoreToProgramSettings();
        CHandOverScope kind(9);
        CDocumentFixture fx;
        fx.BuildProject();
        CImportSheetRunner::Register();
        qsizetype nBoxesAtRefusal = -1;
        bool bStayed = false;
        CModalScript<CImportTextSheet> script([&](CImportTextSheet* pSheet) {
            QTest::mouseClick(
                pSheet->GetButton(CVelmoraxPropertySheet::ID_WIZNEXT + CVelmoraxPropertySheet::kKitOffset),
                Qt::LeftButton);
            Pump();
            CVelmoraxListCtrlExt* pList = pSheet->GetAssignmentPage()->GetList();
            ChooseInCell(pList, 0, CImportAssignmentPage::nColumnField, KeyChoice(0));
            QTest::mouseClick(
                pSheet->GetButton(CVelmoraxPropertySheet::ID_WIZFINISH + CVelmoraxPropertySheet::kKitOffset),
                Qt::LeftButton);
            Pump();
            nBoxesAtRefusal = fx.boxes.m_requests.size();
            bStayed = pSheet->isVisible() && pSheet->GetActiveIndex() == 1;
            ChooseInCell(pList, 0, CImportAssignmentPage::nColumnField, KeyChoice(CsvKey::Name));
            QTest::mouseClick(
                pSheet->GetButton(CVelmoraxPropertySheet::ID_WIZFINISH + CVelmoraxPropertySheet::kKitOffset),
                Qt::LeftButton);
        });
        const bool bLoaded = fx.doc.LoadTXT(DataPath(QStringLiteral("formats/csv/plan-titles.txt")));
        CImportSheetRunner::Unregister();
        CPPUNIT_ASSERT(bLoaded);
        CPPUNIT_ASSERT_EQUAL(1, script.m_nRuns);
        CPPUNIT_ASSERT(bStayed);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), nBoxesAtRefusal);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(26162, int(fx.boxes.m_requests.first().nMessageId));
        CPPUNIT_ASSERT_EQUAL(std::string("plan-titles(Requirements,Architecture,UI mockups,Review)"),
                             Std(TreeText(fx.Main())));
        const char* arrDays[] = {"04.01.27", "07.01.27", "14.01.27", "20.01.27"};
        int nTask = 0;
        for (const CTask* pTask : fx.Main()->m_tasks)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(pTask->m_strName), std::string(arrDays[nTask++]),
                                         Std(FormatDate(pTask->m_timeStart)));
        CPPUNIT_ASSERT((QList<quint32>{2, 0, 13, 0}) == g_settings.Assignment.ImportAssignmentPage);
        CPPUNIT_ASSERT_EQUAL(1, g_settings.Header.ImportDelimiterPage);
        CPPUNIT_ASSERT_EQUAL(std::string("DD.MM.YYYY"), Std(g_settings.TimeFormat.ImportDelimiterPage));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CImportDialogsTest, "ShellDialogs");
