#include "controls/ColorDialog.h"
#include "controls/FileDialog.h"
#include "controls/FontDialog.h"
#include "controls/PrintDialog.h"
#include "controls/UnattendedAnswers.h"
#include "foundation/MessageBox.h"
#include "foundation/UnattendedMode.h"
#include "platform/ui/PrintInfo.h"
#include "tests/QtGeometryTraits.h"

#include <QDir>
#include <QFileDialog>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

#include <cppunit/extensions/HelperMacros.h>

class CCommonDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCommonDialogTest);
    CPPUNIT_TEST(testFilterConversion);
    CPPUNIT_TEST(testUnattendedFileDialogs);
    CPPUNIT_TEST(testMissingFolderOpensNearestParent);
    CPPUNIT_TEST(testUnattendedFontColourPrint);
    CPPUNIT_TEST(testFontRecordRoundTrip);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { Reset(); }
    void tearDown() override { Reset(); }

    void testFilterConversion()
    {
        struct SCase {
            const char* pszName;
            const char* pszFilter;
            QStringList expected;
        };
        const SCase cases[] = {
            {"Excel export",
             "Microsoft Excel Format (*.xls)|*.xls|All Files (*.*)|*.*||",
             {"Microsoft Excel Format (*.xls)", "All Files (*.*)"}},
            {"text without patterns", "Projects|*.vpx;*.xml||", {"Projects (*.vpx *.xml)"}},
            {"empty", "", {}},
            {"unterminated pair", "Only text", {}},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszName, c.expected.join(u'|').toStdString(),
                CFileDialog::ConvertFilter(QString::fromUtf8(c.pszFilter)).join(u'|').toStdString());
        CPPUNIT_ASSERT_EQUAL(
            std::string("/t/a.xls"),
            (CFileDialog::WithDefaultExtension(QStringLiteral("/t/a"), QStringLiteral("xls"))).toStdString());
        CPPUNIT_ASSERT_EQUAL(
            std::string("/t/a.txt"),
            (CFileDialog::WithDefaultExtension(QStringLiteral("/t/a.txt"), QStringLiteral("xls"))).toStdString());
    }

    void testUnattendedFileDialogs()
    {
        g_bTestModeDialogs = true;
        g_nTestModeDialogDelayMs = 0;
        g_nTestModeDialogOk = 2;
        CUnattendedAnswers::PushPath(QStringLiteral("/tmp/velm/export"));
        {
            CFileDialog dialog(false, QStringLiteral(".xls"), QString(), CFileDialog::OFN_OVERWRITEPROMPT,
                               QStringLiteral("Microsoft Excel Format (*.xls)|*.xls|All Files (*.*)|*.*||"));
            CPPUNIT_ASSERT_EQUAL(IDOK, dialog.DoModal());
            CPPUNIT_ASSERT_EQUAL(std::string("/tmp/velm/export.xls"), (dialog.GetPathName()).toStdString());
            CPPUNIT_ASSERT_EQUAL(std::string("xls"), (dialog.GetFileExt()).toStdString());
        }
        {
            // Nothing queued: the dialog answers the name it was opened with.
            CFileDialog dialog(true, QString(), QStringLiteral("/tmp/velm/plan.vpx"));
            CPPUNIT_ASSERT_EQUAL(IDOK, dialog.DoModal());
            CPPUNIT_ASSERT_EQUAL(std::string("plan.vpx"), (dialog.GetFileName()).toStdString());
        }
        CPPUNIT_ASSERT_EQUAL(0, g_nTestModeDialogOk);
        CUnattendedAnswers::PushPath(QStringLiteral("/tmp/unused"));
        CFileDialog dialog(true);
        CPPUNIT_ASSERT_EQUAL(IDCANCEL, dialog.DoModal());
        CPPUNIT_ASSERT(dialog.GetPathName().isEmpty());
        CPPUNIT_ASSERT_EQUAL(-1, g_nTestModeDialogOk);
    }

    // A folder not made yet opens the dialog at its nearest existing parent with no name typed
    // in, not with the missing folder's name in the file name field.
    void testMissingFolderOpensNearestParent()
    {
        struct COpenedFileDialog : CFileDialog {
            using CFileDialog::CFileDialog;
            using CFileDialog::MakeDialog;
        };
        QTemporaryDir dir;
        const QString strRoot = QDir(dir.path()).canonicalPath();
        QDir(strRoot).mkpath(QStringLiteral("data"));
        const struct {
            QString strAsked;
            QString strExpected;
        } cases[] = {
            {strRoot + QStringLiteral("/data"), strRoot + QStringLiteral("/data")},
            {strRoot + QStringLiteral("/data/Templates"), strRoot + QStringLiteral("/data")},
            {strRoot + QStringLiteral("/data/a/b/c"), strRoot + QStringLiteral("/data")},
            {strRoot + QStringLiteral("/data/file.kpj/x"), strRoot + QStringLiteral("/data")},
            {QString(), QString()},
        };
        QFile file(strRoot + QStringLiteral("/data/file.kpj"));
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        file.close();
        for (const auto& c : cases) {
            CPPUNIT_ASSERT_EQUAL(c.strExpected.toStdString(), CFileDialog::ExistingFolder(c.strAsked).toStdString());
            if (c.strAsked.isEmpty())
                continue;
            COpenedFileDialog dialog(true, QStringLiteral(".kpj"), QString(), CFileDialog::OFN_FILEMUSTEXIST,
                                     QStringLiteral("Velmorax Project (*.kpj)|*.kpj||"));
            dialog.SetInitialFolder(c.strAsked);
            std::unique_ptr<QDialog> pDialog(dialog.MakeDialog(nullptr));
            auto* pFileDialog = qobject_cast<QFileDialog*>(pDialog.get());
            CPPUNIT_ASSERT(pFileDialog);
            CPPUNIT_ASSERT_EQUAL(c.strExpected.toStdString(), pFileDialog->directory().absolutePath().toStdString());
            CPPUNIT_ASSERT(pFileDialog->selectedFiles().isEmpty() ||
                           QFileInfo(pFileDialog->selectedFiles().front()).isDir());
        }
    }

    void testUnattendedFontColourPrint()
    {
        g_bTestModeDialogs = true;
        g_nTestModeDialogDelayMs = 0;
        g_nTestModeDialogOk = 3;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(12);
        font.setBold(true);
        CUnattendedAnswers::PushFont(font);
        CFontDialog fontDialog;
        CPPUNIT_ASSERT_EQUAL(IDOK, fontDialog.DoModal());
        CPPUNIT_ASSERT_EQUAL(std::string("DejaVu Sans"), (fontDialog.GetFaceName()).toStdString());
        CPPUNIT_ASSERT_EQUAL(120, fontDialog.GetSize());
        LOGFONTW record;
        fontDialog.GetCurrentFont(&record);
        CPPUNIT_ASSERT_EQUAL(qint32(-16), record.lfHeight);
        CPPUNIT_ASSERT_EQUAL(qint32(700), record.lfWeight);

        CUnattendedAnswers::PushColor(0x00336699);
        CColorDialog colourDialog(0x00FFFFFF);
        CPPUNIT_ASSERT_EQUAL(IDOK, colourDialog.DoModal());
        CPPUNIT_ASSERT_EQUAL(quint32(0x00336699), colourDialog.GetColor());
        CPPUNIT_ASSERT_EQUAL(QColor(0x99, 0x66, 0x33), CColorDialog::ToQColor(0x00336699));

        CUnattendedAnswers::PushPageRange(2, 3);
        CPrintDialog printDialog;
        printDialog.SetPageRange(1, 4);
        CPPUNIT_ASSERT_EQUAL(IDOK, printDialog.DoModal());
        CPrintInfo info;
        info.SetMaxPage(4);
        printDialog.ApplyTo(info);
        CPPUNIT_ASSERT_EQUAL(2u, info.GetFromPage());
        CPPUNIT_ASSERT_EQUAL(3u, info.GetToPage());
    }

    // Font records through the font and back at several resolutions: face, weight class,
    // flags and the pixel height (within one pixel of rounding) survive.
    void testFontRecordRoundTrip()
    {
        QRandomGenerator random(9);
        for (int nCase = 0; nCase < 100; ++nCase) {
            LOGFONTW record;
            record.lfHeight = -random.bounded(6, 72);
            record.lfWeight = random.bounded(2) ? 700 : 400;
            record.lfItalic = quint8(random.bounded(2));
            record.lfUnderline = quint8(random.bounded(2));
            record.lfStrikeOut = quint8(random.bounded(2));
            const QString strFace = QStringLiteral("Face %1").arg(nCase);
            for (qsizetype i = 0; i < strFace.size(); ++i)
                record.lfFaceName[i] = strFace.at(i).unicode();
            const int nDpi = random.bounded(2) ? 96 : 144;
            const LOGFONTW back = CFontDialog::RecordFromFont(CFontDialog::FontFromRecord(record, nDpi), nDpi);
            CPPUNIT_ASSERT(std::abs(back.lfHeight - record.lfHeight) <= 1);
            CPPUNIT_ASSERT_EQUAL(record.lfWeight, back.lfWeight);
            CPPUNIT_ASSERT_EQUAL(record.lfItalic, back.lfItalic);
            CPPUNIT_ASSERT_EQUAL(record.lfUnderline, back.lfUnderline);
            CPPUNIT_ASSERT_EQUAL(record.lfStrikeOut, back.lfStrikeOut);
            CPPUNIT_ASSERT(std::u16string_view(back.lfFaceName) == std::u16string_view(record.lfFaceName));
        }
    }

private:
    static void Reset()
    {
        g_bTestModeDialogs = false;
        g_nTestModeDialogOk = 0;
        g_nTestModeDialogDelayMs = 2000;
        CUnattendedAnswers::Clear();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCommonDialogTest, "Dialogs");
