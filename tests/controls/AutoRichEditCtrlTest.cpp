#include "controls/AutoRichEditCtrl.h"
#include "controls/SupperBar.h"
#include "tests/QtGeometryTraits.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QMainWindow>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QtEndian>

#include <cppunit/extensions/HelperMacros.h>

#include <cstring>

class CAutoRichEditCtrlTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CAutoRichEditCtrlTest);
    CPPUNIT_TEST(testStreamInChunks);
    CPPUNIT_TEST(testRtfInAndOut);
    CPPUNIT_TEST(testSelectionFont);
    CPPUNIT_TEST(testFontListNamesEachFaceOnce);
    CPPUNIT_TEST(testPastedPicturesGetStorages);
    CPPUNIT_TEST(testBarFitsThePanel);
    CPPUNIT_TEST_SUITE_END();

public:
    void testStreamInChunks()
    {
        QString strCookie(5000, u'x');
        QByteArray buffer;
        CPPUNIT_ASSERT_EQUAL(qsizetype(4096), StreamInFromString(strCookie, buffer, 4096));
        CPPUNIT_ASSERT_EQUAL(qsizetype(4096), buffer.size());
        CPPUNIT_ASSERT_EQUAL(qsizetype(904), StreamInFromString(strCookie, buffer, 4096));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), StreamInFromString(strCookie, buffer, 4096));
        CPPUNIT_ASSERT(strCookie.isEmpty());
        QString strOut;
        StreamOutToString(strOut, QByteArray("caf\xE9"));
        StreamOutToString(strOut, QByteArray());
        CPPUNIT_ASSERT_EQUAL(std::string("caf\xC3\xA9"), strOut.toStdString());
    }

    void testRtfInAndOut()
    {
        CAutoRichEditCtrl edit;
        const QString strRtf =
            QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs16 &[Page] / {\\b &[Pages]}\\par second}");
        edit.StreamInRtf(strRtf, 7);
        CPPUNIT_ASSERT_EQUAL(std::string("&[Page] / &[Pages]\nsecond"), edit.toPlainText().toStdString());
        CAutoRichEditCtrl copy;
        copy.SetRtf(edit.GetRtf());
        CPPUNIT_ASSERT_EQUAL(edit.toPlainText().toStdString(), copy.toPlainText().toStdString());
        QTextCursor cursor(copy.document());
        cursor.setPosition(12);
        CPPUNIT_ASSERT_EQUAL(int(QFont::Bold), cursor.charFormat().fontWeight());
        CPPUNIT_ASSERT_EQUAL(8.0, cursor.charFormat().fontPointSize());
    }

    void testSelectionFont()
    {
        CAutoRichEditCtrl edit;
        edit.SetRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b bold} {\\i it}}");
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(0);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
        CPPUNIT_ASSERT_EQUAL(std::string("Arial"), edit.GetSelectionFontName().toStdString());
        CPPUNIT_ASSERT_EQUAL(10.0, edit.GetSelectionFontSize());
        // A plain font for a bold selection: face and size change, bold stays.
        QFont plain(QStringLiteral("DejaVu Serif"));
        plain.setPointSize(14);
        edit.ApplySelectionFont(plain);
        QTextCursor check(edit.document());
        check.setPosition(2);
        CPPUNIT_ASSERT_EQUAL(int(QFont::Bold), check.charFormat().fontWeight());
        CPPUNIT_ASSERT_EQUAL(14.0, check.charFormat().fontPointSize());
        CPPUNIT_ASSERT_EQUAL(std::string("DejaVu Serif"), edit.GetSelectionFontName().toStdString());
        // A font chosen italic makes the selection italic.
        QFont italic = plain;
        italic.setItalic(true);
        edit.ApplySelectionFont(italic);
        check.setPosition(2);
        CPPUNIT_ASSERT(check.charFormat().fontItalic());
        QStringList fonts;
        CollectTrueTypeFont(fonts);
        CPPUNIT_ASSERT(!fonts.isEmpty());
    }

    // A face that two foundries make is listed by the font database once per foundry, as
    // "DejaVu Sans [PfEd]" and "DejaVu Sans [ZZZZ]"; the font list names the face once.
    void testFontListNamesEachFaceOnce()
    {
        QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        QByteArray font = file.readAll();
        CPPUNIT_ASSERT(SetFontVendor(font, "ZZZZ"));
        const int nFont = QFontDatabase::addApplicationFontFromData(font);
        CPPUNIT_ASSERT(nFont >= 0);
        QStringList fonts;
        CollectTrueTypeFont(fonts);
        QFontDatabase::removeApplicationFont(nFont);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fonts.count(QStringLiteral("DejaVu Sans")));
        for (const QString& strFont : fonts)
            CPPUNIT_ASSERT_MESSAGE(strFont.toStdString(), !strFont.contains(QLatin1String(" [")));
    }

    // Writes the vendor id of the font's OS/2 table (the foundry the font database reads).
    static bool SetFontVendor(QByteArray& font, const char szVendor[4])
    {
        const int nTables = qFromBigEndian<quint16>(font.constData() + 4);
        for (int i = 0; i < nTables; ++i) {
            const char* pEntry = font.constData() + 12 + 16 * i;
            if (QByteArray(pEntry, 4) != "OS/2")
                continue;
            const quint32 nOffset = qFromBigEndian<quint32>(pEntry + 8);
            std::memcpy(font.data() + nOffset + 58, szVendor, 4);
            return true;
        }
        return false;
    }

    void testPastedPicturesGetStorages()
    {
        CAutoRichEditCtrl edit(nullptr, true);
        CPPUNIT_ASSERT(edit.m_bCallbackSet);
        QImage image(5, 5, QImage::Format_RGB32);
        image.fill(Qt::red);
        for (int i = 0; i < 2; ++i) {
            QMimeData data;
            data.setImageData(image);
            edit.insertFromMimeData(&data);
        }
        CPPUNIT_ASSERT_EQUAL(2, edit.GetStorageCount());
        for (const char* pszName : {"REOLEStorage1", "REOLEStorage2"})
            CPPUNIT_ASSERT(
                !edit.document()->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(pszName))).isNull());
        // Without the callback a picture is not taken in.
        CAutoRichEditCtrl plain;
        QMimeData data;
        data.setImageData(image);
        CPPUNIT_ASSERT(!plain.canInsertFromMimeData(&data) || plain.GetStorageCount() == 0);
        plain.insertFromMimeData(&data);
        CPPUNIT_ASSERT_EQUAL(0, plain.GetStorageCount());
    }

    void testBarFitsThePanel()
    {
        QMainWindow frame;
        auto* pBar = new CSupperBar(&frame);
        frame.addDockWidget(Qt::BottomDockWidgetArea, pBar);
        CPPUNIT_ASSERT(!pBar->OnCreate(nullptr, 1.0));
        auto* pPanel = new QWidget;
        CPPUNIT_ASSERT(pBar->OnCreate(pPanel, 1.5));
        CPPUNIT_ASSERT_EQUAL(QSize(1632, 352), pBar->GetDefaultSize());
        CPPUNIT_ASSERT_EQUAL(QRect(QPoint(10, 10), QPoint(1644, 414)), pBar->GetFloatingRect());
        frame.resize(900, 700);
        frame.show();
        QApplication::processEvents();
        for (const QSize& size : {QSize(500, 200), QSize(640, 260)}) {
            pBar->setFloating(true);
            pBar->resize(size);
            QApplication::processEvents();
            CPPUNIT_ASSERT_EQUAL(pBar->widget()->size(), pPanel->size());
            CPPUNIT_ASSERT_EQUAL(QPoint(0, 0), pPanel->pos());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CAutoRichEditCtrlTest, "Dialogs");
