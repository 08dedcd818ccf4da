// The document's project XML: save, open, save gives the same bytes; the golden file of a
// small project; the prologue settings; ISO-8859-1 and UTF-8 files; refused files leave
// the open project; the status date and read time; the upload form and its export; saved
// views created and applied inside their bracket, the ribbon rename and the hint.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/model/Shapes.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <string>

namespace
{

std::string Std(const QString& strText)
{
    return strText.toStdString();
}

std::string Std(const QByteArray& bytes)
{
    return bytes.toStdString();
}

QByteArray ReadBytes(const QString& strPath)
{
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void WriteBytes(const QString& strPath, const QByteArray& bytes)
{
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QString DataPath(const QString& strName)
{
    return qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/formats/") + strName;
}

// Keeps the XML settings of the program and restores them.
class CXmlSettingsScope
{
public:
    CXmlSettingsScope()
        : m_strEncoding(g_settings.XML.strEncoding), m_strSchema(g_settings.XML.strSchema),
          m_strStylesheet(g_settings.strXmlStylesheet)
    {
        g_settings.XML.strEncoding = QStringLiteral("UTF-8");
        g_settings.XML.strSchema.clear();
        g_settings.strXmlStylesheet.clear();
    }
    ~CXmlSettingsScope()
    {
        g_settings.XML.strEncoding = m_strEncoding;
        g_settings.XML.strSchema = m_strSchema;
        g_settings.strXmlStylesheet = m_strStylesheet;
    }

private:
    QString m_strEncoding;
    QString m_strSchema;
    QString m_strStylesheet;
};

// The frame that records the ribbon rename.
class CRenameFrame : public CRecordingMainFrame
{
public:
    explicit CRenameFrame(CDocumentJournal& journal) : CRecordingMainFrame(journal), m_journal(journal) {}
    void FavoritContextRename(int nTypeControlBase, const QString& strName) override
    {
        m_journal.Add(QStringLiteral("rename %1 %2").arg(nTypeControlBase).arg(strName));
    }

private:
    CDocumentJournal& m_journal;
};

// A small project with fixed uuids, so that its file is the same on every run.
void BuildSmallProject(CDocumentFixture& fx)
{
    fx.BuildProject();
    CPack* pMain = fx.Main();
    pMain->m_strUUID = QStringLiteral("00000000-0000-4000-8000-000000000001");
    pMain->m_timeRead = July2024(1);
    pMain->m_timeUpdate = July2024(2);
    pMain->m_strNotes = QStringLiteral("Müller & Söhne <Bau>");
    int n = 2;
    CShapes shapes;
    pMain->GetAllShapes(shapes);
    for (CShape* pShape : shapes)
        pShape->SetUUID(QStringLiteral("00000000-0000-4000-8000-%1").arg(n++, 12, 10, QLatin1Char('0')));
    // Header and footer texts come back without trailing line breaks.
    for (QString& strSignature : pMain->m_strSignature) {
        while (strSignature.endsWith(u'\n') || strSignature.endsWith(u'\r') || strSignature.endsWith(u' '))
            strSignature.chop(1);
    }
}

} // namespace

class CDocumentXmlTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDocumentXmlTest);
    CPPUNIT_TEST(testSaveOpenSaveGivesIdenticalBytes);
    CPPUNIT_TEST(testGoldenFile);
    CPPUNIT_TEST(testPrologueSettings);
    CPPUNIT_TEST(testEncodings);
    CPPUNIT_TEST(testRefusedFilesLeaveTheProject);
    CPPUNIT_TEST(testTimesOfTheRoot);
    CPPUNIT_TEST(testTimeSheetsOfTheFileForm);
    CPPUNIT_TEST(testUploadForm);
    CPPUNIT_TEST(testFavoritCreate);
    CPPUNIT_TEST(testFavoritApply);
    CPPUNIT_TEST(testFavoritHint);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSaveOpenSaveGivesIdenticalBytes()
    {
        CXmlSettingsScope settings;
        QTemporaryDir dir;
        const QString strFirst = dir.filePath(QStringLiteral("first.xml"));
        const QString strSecond = dir.filePath(QStringLiteral("second.xml"));
        CDocumentFixture fx;
        BuildSmallProject(fx);
        fx.doc.SetModifiedFlag(true);
        CPPUNIT_ASSERT(fx.doc.SaveXML(strFirst));
        // The project's own file was not written: it stays changed.
        CPPUNIT_ASSERT(fx.doc.IsModified());

        // The update time is the one held in memory (the file's time, set by the open).
        CDocumentFixture other;
        other.Main()->m_timeUpdate = fx.Main()->m_timeUpdate;
        CPPUNIT_ASSERT(other.doc.LoadXML(strFirst));
        CPPUNIT_ASSERT_EQUAL(2, other.Base()->m_typeSource);
        CPPUNIT_ASSERT(other.doc.SaveXML(strSecond));
        CPPUNIT_ASSERT_EQUAL(Std(ReadBytes(strFirst)), Std(ReadBytes(strSecond)));
        CPPUNIT_ASSERT(other.boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), qsizetype(other.Main()->GetTaskCount()));
        CPPUNIT_ASSERT(other.Base()->m_pPack == other.Main());
    }

    void testGoldenFile()
    {
        CXmlSettingsScope settings;
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("small.xml"));
        CDocumentFixture fx;
        BuildSmallProject(fx);
        CPPUNIT_ASSERT(fx.doc.SaveXML(strPath));
        const QByteArray golden = ReadBytes(DataPath(QStringLiteral("small-project.xml")));
        CPPUNIT_ASSERT_EQUAL(Std(golden), Std(ReadBytes(strPath)));

        // And the golden file opens to the same file.
        CDocumentFixture other;
        other.Main()->m_timeUpdate = fx.Main()->m_timeUpdate;
        CPPUNIT_ASSERT(other.doc.LoadXML(DataPath(QStringLiteral("small-project.xml"))));
        CPPUNIT_ASSERT(other.doc.SaveXML(strPath));
        CPPUNIT_ASSERT_EQUAL(Std(golden), Std(ReadBytes(strPath)));

        // The same project as written while the pool copy kept the pool file's indentation
        // opens to the same file.
        CDocumentFixture indented;
        indented.Main()->m_timeUpdate = fx.Main()->m_timeUpdate;
        CPPUNIT_ASSERT(indented.doc.LoadXML(DataPath(QStringLiteral("small-project-indented-pool.xml"))));
        CPPUNIT_ASSERT(indented.doc.SaveXML(strPath));
        CPPUNIT_ASSERT_EQUAL(Std(golden), Std(ReadBytes(strPath)));
    }

    void testPrologueSettings()
    {
        CXmlSettingsScope settings;
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("p.xml"));
        CDocumentFixture fx;
        BuildSmallProject(fx);
        CPPUNIT_ASSERT(fx.doc.SaveXML(strPath));
        QByteArray bytes = ReadBytes(strPath);
        CPPUNIT_ASSERT(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        CPPUNIT_ASSERT(!bytes.contains("xml-stylesheet"));
        CPPUNIT_ASSERT(!bytes.contains("xmlns"));

        g_settings.XML.strSchema = QStringLiteral("kalmoro.xdr");
        g_settings.strXmlStylesheet = QStringLiteral("https://example.org/p.xsl");
        CPPUNIT_ASSERT(fx.doc.SaveXML(strPath));
        bytes = ReadBytes(strPath);
        CPPUNIT_ASSERT(bytes.contains("<?xml-stylesheet type=\"text/xsl\" href=\"https://example.org/p.xsl\"?>"));
        CPPUNIT_ASSERT(bytes.contains("<kalmoro version=\"13\" deadline_datetime=\"2024-07-01T00:00:00\" "
                                      "update_datetime=\"2024-07-02T00:00:00\" read_datetime=\"2024-07-01T00:00:00\" "
                                      "xmlns=\"x-schema:kalmoro.xdr\">"));
    }

    void testEncodings()
    {
        CXmlSettingsScope settings;
        QTemporaryDir dir;
        for (const char* pszEncoding : {"ISO-8859-1", "UTF-8"}) {
            g_settings.XML.strEncoding = QString::fromLatin1(pszEncoding);
            const QString strPath = dir.filePath(QString::fromLatin1(pszEncoding) + QStringLiteral(".xml"));
            CDocumentFixture fx;
            BuildSmallProject(fx);
            CPPUNIT_ASSERT(fx.doc.SaveXML(strPath));
            const QByteArray bytes = ReadBytes(strPath);
            CPPUNIT_ASSERT(bytes.startsWith(QByteArray("<?xml version=\"1.0\" encoding=\"") + pszEncoding + "\"?>"));
            const bool bLatin1 = QByteArray(pszEncoding) == "ISO-8859-1";
            CPPUNIT_ASSERT_EQUAL(bLatin1, bytes.contains("M\xFCller"));
            CPPUNIT_ASSERT_EQUAL(!bLatin1, bytes.contains("M\xC3\xBCller"));
            CDocumentFixture other;
            CPPUNIT_ASSERT(other.doc.LoadXML(strPath));
            CPPUNIT_ASSERT_EQUAL(Std(fx.Main()->m_strNotes), Std(other.Main()->m_strNotes));
        }
    }

    void testRefusedFilesLeaveTheProject()
    {
        CXmlSettingsScope settings;
        QTemporaryDir dir;
        CDocumentFixture fx;
        BuildSmallProject(fx);
        const QByteArray before = fx.Bytes();
        CPack* pMain = fx.Main();

        const QString strBroken = dir.filePath(QStringLiteral("broken.xml"));
        WriteBytes(strBroken, "<?xml version=\"1.0\"?>\n<kalmoro>\n<subproject id=\"1\">\n<tasks>\n</subproject>\n");
        CPPUNIT_ASSERT(!fx.doc.LoadXML(strBroken));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(fx.boxes.m_requests.size()));
        const QString strText = fx.boxes.m_requests[0].strText;
        CPPUNIT_ASSERT_MESSAGE(Std(strText),
                               strText.startsWith(QStringLiteral("Load Error:\nFile = ") + strBroken +
                                                  QStringLiteral("\nAt line = 5\n")));
        CPPUNIT_ASSERT_EQUAL(MB_ICONERROR, fx.boxes.m_requests[0].nFlags & 0xF0);

        // Well formed, but no subproject: the invalid-pointer form.
        const QString strEmpty = dir.filePath(QStringLiteral("empty.xml"));
        WriteBytes(strEmpty, "<kalmoro version=\"13\"/>");
        CPPUNIT_ASSERT(!fx.doc.LoadXML(strEmpty));
        CPPUNIT_ASSERT(fx.boxes.m_requests[1].strText.startsWith(QStringLiteral("Load Error:\nFile = ") + strEmpty +
                                                                 QStringLiteral("\nCode = 80004003")));

        // Another root element: message 25675.
        const QString strPool = dir.filePath(QStringLiteral("pool.xml"));
        WriteBytes(strPool, "<kalmoro_reference/>");
        CPPUNIT_ASSERT(!fx.doc.LoadXML(strPool));
        CPPUNIT_ASSERT_EQUAL(25675, fx.boxes.m_requests[2].nMessageId);

        CPPUNIT_ASSERT(fx.Main() == pMain);
        CPPUNIT_ASSERT_EQUAL(Std(before), Std(fx.Bytes()));
    }

    void testTimesOfTheRoot()
    {
        CXmlSettingsScope settings;
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("t.xml"));
        CDocumentFixture fx;
        BuildSmallProject(fx);
        fx.Main()->m_timeStatus = July2024(3);
        fx.Main()->m_timeRead = July2024(4);
        CPPUNIT_ASSERT(fx.doc.SaveXML(strPath));
        CDocumentFixture other;
        other.Main()->m_timeUpdate = July2024(9);
        CPPUNIT_ASSERT(other.doc.LoadXML(strPath));
        CPPUNIT_ASSERT_EQUAL(July2024(3), other.Main()->m_timeStatus);
        CPPUNIT_ASSERT_EQUAL(July2024(4), other.Main()->m_timeRead);
        CPPUNIT_ASSERT_EQUAL(July2024(9), other.Main()->m_timeUpdate);
        CPPUNIT_ASSERT_EQUAL(July2024(3), other.Base()->m_pLineControl->m_time);

        // Without the attributes (and without a version) the new document's values stay.
        WriteBytes(strPath, "<kalmoro><subproject id=\"1\" wbs_code=\"0\" start_datetime=\"2024-07-01T00:00:00\" "
                            "finish_datetime=\"2024-07-02T00:00:00\"/></kalmoro>");
        CDocumentFixture third;
        third.Main()->m_timeStatus = July2024(5);
        third.Main()->m_timeRead = July2024(6);
        CPPUNIT_ASSERT(third.doc.LoadXML(strPath));
        CPPUNIT_ASSERT_EQUAL(July2024(5), third.Main()->m_timeStatus);
        CPPUNIT_ASSERT_EQUAL(July2024(6), third.Main()->m_timeRead);
    }

    // Booked time sheets of the tree stay out of the file; the baselines keep theirs and
    // carry no planned ones.
    void testTimeSheetsOfTheFileForm()
    {
        CXmlSettingsScope settings;
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("sheets.xml"));
        CDocumentFixture fx;
        BuildSmallProject(fx);
        CTask* pTask = fx.Task(11);
        auto* pEmployee = new CResourceVirtual(1101);
        pEmployee->SetVolume(16 * nHour);
        pEmployee->SetVolumeOpen(8 * nHour);
        pEmployee->GetTimeSheets().AddPeriod(July2024(1) + 8 * nHour, July2024(1) + 12 * nHour, 1);
        pTask->m_resource.EditResourceVirtuals(2).AddTail(pEmployee);
        CPPUNIT_ASSERT(fx.Main()->AddPlan(QStringLiteral("Baseline")) != nullptr);
        CPPUNIT_ASSERT(fx.doc.SaveXML(strPath));

        CXmlDocument document = CXmlDocument::Create();
        CPPUNIT_ASSERT(document.Load(strPath));
        CPPUNIT_ASSERT_EQUAL(0, document.SelectNodes(u"kalmoro/subproject//time_sheet[@confirmed = 1]").GetLength());
        CPPUNIT_ASSERT(document.SelectSingleNode(u"kalmoro/plans/plan/subproject"));
        CPPUNIT_ASSERT_EQUAL(1, document.SelectNodes(u"kalmoro/plans//time_sheet[@confirmed = 1]").GetLength());
        CPPUNIT_ASSERT_EQUAL(0, document.SelectNodes(u"kalmoro/plans//time_sheet[@confirmed = 0]").GetLength());
    }

    void testUploadForm()
    {
        CXmlSettingsScope settings;
        g_settings.XML.strEncoding = QStringLiteral("ISO-8859-1");
        g_settings.XML.strSchema = QStringLiteral("kalmoro.xdr");
        QTemporaryDir dir;
        CDocumentFixture fx;
        BuildSmallProject(fx);
        fx.Main()->m_timeStatus = July2024(3);
        fx.doc.SetModifiedFlag(true);

        const QString strFile = dir.filePath(QStringLiteral("file.xml"));
        const QString strSis = dir.filePath(QStringLiteral("sis.xml"));
        CPPUNIT_ASSERT(fx.doc.SaveXML(strFile));
        fx.doc.SetModifiedFlag(true);
        QString strError;
        CPPUNIT_ASSERT(fx.doc.SaveSisXML(strSis, &strError));
        CPPUNIT_ASSERT(fx.doc.IsModified());
        const QByteArray sis = ReadBytes(strSis);
        CPPUNIT_ASSERT(sis.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
        CPPUNIT_ASSERT(sis.contains("<?xml-stylesheet type=\"text/xsl\" href=\"http"));
        // The built-in address is the stylesheet service's version 6 path.
        CPPUNIT_ASSERT(QRegularExpression(QStringLiteral("<\\?xml-stylesheet type=\"text/xsl\" href=\"https?://[^/\"]+/v6/kalmoro\\.xsl\"\\?>"))
                           .match(QString::fromUtf8(sis))
                           .hasMatch());
        CPPUNIT_ASSERT(!sis.contains("x-schema:"));

        // Byte for byte the serialization of the built form with the same address.
        const QString strAddress = QString::fromUtf8(sis.mid(sis.indexOf("href=\"") + 6).split('"').first());
        CPPUNIT_ASSERT_EQUAL(Std(sis), Std(fx.doc.BuildSisProjectXml(fx.Main(), 1814400, strAddress).SaveToBytes()));

        // The file form differs only in the prologue.
        const QByteArray file = ReadBytes(strFile);
        CXmlDocument fileDocument = CXmlDocument::Create();
        fileDocument.SetPreserveWhiteSpace(true);
        CPPUNIT_ASSERT(fileDocument.LoadBytes(file));
        const QString strFileText = fileDocument.GetXml();
        const QString strSisText = QString::fromUtf8(sis);
        CPPUNIT_ASSERT_EQUAL(Std(strSisText.mid(strSisText.indexOf(u"<subproject"))),
                             Std(strFileText.mid(strFileText.indexOf(u"<subproject"))));

        // A subproject's form carries the project pack's times.
        CPack* pSub = fx.Main()->m_packs.GetHead();
        const CXmlDocument part = fx.doc.BuildSisProjectXml(pSub, 0);
        const CXmlNode root = part.GetDocumentElement();
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("2024-07-03T00:00:00")), Std(root.GetAttribute(u"deadline_datetime")));
        CPPUNIT_ASSERT_EQUAL(Std(QString::number(pSub->m_nId)), Std(root.SelectSingleNode(u"subproject").GetAttribute(u"id")));
        CPPUNIT_ASSERT(!part.GetXml().contains(u"xml-stylesheet"));

        // A folder that does not exist.
        const QString strMissing = dir.filePath(QStringLiteral("missing/sis.xml"));
        CPPUNIT_ASSERT(!fx.doc.SaveSisXML(strMissing, &strError));
        CPPUNIT_ASSERT_MESSAGE(Std(strError),
                               strError.startsWith(QStringLiteral("Save Error:\nFile = ") + strMissing));
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
    }

    void testFavoritCreate()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CBase* pBase = fx.Base();
        // Replacing while no saved view is shown changes nothing.
        CPPUNIT_ASSERT_EQUAL(0, fx.doc.FavoritCreate(QStringLiteral("X"), true));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), qsizetype(fx.UndoCount()));

        pBase->m_typeControl = 2;
        pBase->m_pSnippet[0] = July2024(1);
        pBase->m_pSnippet[1] = July2024(5);
        pBase->m_strFilterText = QStringLiteral("Dig");
        CPPUNIT_ASSERT_EQUAL(1, fx.doc.FavoritCreate(QStringLiteral("Mine"), false));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(fx.Main()->m_arrFavorit.GetSize()));
        CFavorit* pFavorit = fx.Main()->m_arrFavorit.GetAt(0);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Mine")), Std(pFavorit->m_strName));
        CPPUNIT_ASSERT_EQUAL(2, pFavorit->m_typeControl);
        CPPUNIT_ASSERT_EQUAL(July2024(5), pFavorit->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Dig")), Std(pFavorit->m_strFilterText));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(fx.UndoCount()));

        // Shown as view 15 over view type 4: the replacement keeps the underlying type.
        pBase->m_typeControl = 15;
        pBase->m_typeControlBase = 4;
        pBase->m_pFavorit = pFavorit;
        CPPUNIT_ASSERT_EQUAL(1, fx.doc.FavoritCreate(QStringLiteral("Renamed"), true));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(fx.Main()->m_arrFavorit.GetSize()));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Renamed")), Std(pFavorit->m_strName));
        CPPUNIT_ASSERT_EQUAL(4, pFavorit->m_typeControl);
    }

    void testFavoritApply()
    {
        CDocumentFixture fx;
        CRenameFrame frame(fx.journal);
        fx.BuildProject();
        CBase* pBase = fx.Base();
        for (const char16_t* pszName : {u"One", u"Two"}) {
            auto* pFavorit = new CFavorit;
            pFavorit->m_strName = QString::fromUtf16(pszName);
            fx.Main()->m_arrFavorit.Add(pFavorit);
        }
        pBase->m_typeControl = 15;
        pBase->m_typeControlBase = 3;
        pBase->m_pFavorit = fx.Main()->m_arrFavorit.GetAt(1);

        // The shown view missing from the edited list: nothing changes.
        CArrFavorit edited;
        edited.Copy(fx.Main()->m_arrFavorit);
        delete edited.GetAt(1);
        edited.RemoveAt(1);
        CPPUNIT_ASSERT_EQUAL(0, fx.doc.FavoritApply(edited, nullptr));
        CPPUNIT_ASSERT_EQUAL(0, fx.doc.FavoritApply(edited, fx.Main()->m_arrFavorit.GetAt(1)));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), qsizetype(fx.Main()->m_arrFavorit.GetSize()));

        // Another view renamed: the ribbon is left alone.
        edited.Copy(fx.Main()->m_arrFavorit);
        edited.GetAt(0)->m_strName = QStringLiteral("Uno");
        const qsizetype nJournal = fx.journal.Size();
        CPPUNIT_ASSERT_EQUAL(1, fx.doc.FavoritApply(edited, edited.GetAt(1)));
        CPPUNIT_ASSERT(pBase->m_pFavorit == fx.Main()->m_arrFavorit.GetAt(1));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Uno")), Std(fx.Main()->m_arrFavorit.GetAt(0)->m_strName));
        CPPUNIT_ASSERT(!fx.journal.From(nJournal).join(u'\n').contains(u"rename"));

        // The shown view renamed: the ribbon's context takes the name.
        edited.GetAt(1)->m_strName = QStringLiteral("Dos");
        CPPUNIT_ASSERT_EQUAL(1, fx.doc.FavoritApply(edited, edited.GetAt(1)));
        CPPUNIT_ASSERT(fx.journal.From(nJournal).contains(QStringLiteral("rename 3 Dos")));
        CPPUNIT_ASSERT(pBase->m_pFavorit != edited.GetAt(1));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Dos")), Std(pBase->m_pFavorit->m_strName));
    }

    void testFavoritHint()
    {
        CDocumentFixture fx;
        const int nSaved = g_reference.m_nProjectFavorit;
        g_reference.m_nProjectFavorit = 1;
        fx.doc.ShowFavoritHint();
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
        g_reference.m_nProjectFavorit = 3;
        fx.doc.ShowFavoritHint();
        g_reference.m_nProjectFavorit = nSaved;
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(fx.boxes.m_requests.size()));
        CPPUNIT_ASSERT_EQUAL(28550, fx.boxes.m_requests[0].nMessageId);
        CPPUNIT_ASSERT(fx.boxes.m_requests[0].nFlags & 0x1000000);
        CPPUNIT_ASSERT(fx.boxes.m_requests[0].strText.contains(LoadResourceString(26668)));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDocumentXmlTest, "Formats");
