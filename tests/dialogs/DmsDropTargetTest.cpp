// The document lists' drop target: dropped files become pending uploads of the current
// element, copied into the program's temporary folder; other data is refused.
#include "BaseCalss/model/ArrayDBDocument.h"
#include "BaseCalss/model/DmsDocument.h"
#include "dialogs/BaseDBDocument.h"
#include "foundation/FileUtil.h"
#include "foundation/MessageBox.h"
#include "foundation/ProgramFolders.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>

#include <cerrno>
#include <map>
#include <string>

namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

// A document list that counts its reloads.
class CRecordingDocumentList : public CBaseDBDocument
{
public:
    CRecordingDocumentList() { SetElement(&m_documents, QStringLiteral("uuid-of-task-7"), 41, 5); }
    void Load() override { m_loads.append(int(m_documents.GetSize())); }

    CArrayDBDocument m_documents;
    // The number of records at each reload.
    QList<int> m_loads;
};

// The program's temporary folder inside a folder of the test for the scope.
class CTempFolderScope
{
public:
    CTempFolderScope() : m_saved(qgetenv("TMPDIR"))
    {
        CPPUNIT_ASSERT(m_folder.isValid());
        qputenv("TMPDIR", m_folder.path().toUtf8());
    }
    ~CTempFolderScope()
    {
        if (m_saved.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_saved);
    }
    CTempFolderScope(const CTempFolderScope&) = delete;
    CTempFolderScope& operator=(const CTempFolderScope&) = delete;

    QString Folder() const { return m_folder.path() + QStringLiteral("/Velmorax/"); }
    QStringList Files() const { return QDir(Folder()).entryList(QDir::Files, QDir::Name); }

private:
    QTemporaryDir m_folder;
    QByteArray m_saved;
};

struct SItem {
    QString strName;
    QByteArray contents;
    bool bSizeValid = false;
    quint32 nSize = 0;
    bool bDelivered = true;
};

// Virtual files as a mail program offers them.
QMimeData* VirtualFiles(const CDmsDropTarget& target, const QList<SItem>& items)
{
    QByteArray descriptors(4 + 592 * items.size(), '\0');
    uchar* p = reinterpret_cast<uchar*>(descriptors.data());
    qToLittleEndian<quint32>(quint32(items.size()), p);
    auto* pData = new QMimeData;
    for (qsizetype j = 0; j < items.size(); ++j) {
        uchar* pDescriptor = p + 4 + 592 * j;
        qToLittleEndian<quint32>(items[j].bSizeValid ? 0x40u : 0u, pDescriptor);
        qToLittleEndian<quint32>(items[j].nSize, pDescriptor + 68);
        for (qsizetype u = 0; u < items[j].strName.size() && u < 259; ++u)
            qToLittleEndian<quint16>(items[j].strName[u].unicode(), pDescriptor + 72 + 2 * u);
        if (items[j].bDelivered)
            pData->setData(target.m_cfFileContents + QStringLiteral(";index=") + QString::number(j), items[j].contents);
    }
    pData->setData(target.m_cfFileGroupDescriptor, descriptors);
    return pData;
}

QByteArray FileBytes(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WriteFile(const QString& strPath, const QByteArray& bytes)
{
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return strPath;
}
} // namespace

class CDmsDropTargetTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDmsDropTargetTest);
    CPPUNIT_TEST(testTwoDroppedFilesBecomeTwoUploads);
    CPPUNIT_TEST(testOtherDataIsRefused);
    CPPUNIT_TEST(testVirtualFiles);
    CPPUNIT_TEST(testVirtualFileOnFullDiskStaysMissing);
    CPPUNIT_TEST(testNamesStayInTheFolder);
    CPPUNIT_TEST(testProjectNotOnServer);
    CPPUNIT_TEST(testGeneratedVirtualDrops);
    CPPUNIT_TEST_SUITE_END();

public:
    // Two files dragged from a file manager onto the list window: two pending uploads of
    // the current element, copies in the temporary folder, one reload after the second.
    void testTwoDroppedFilesBecomeTwoUploads()
    {
        CTempFolderScope temp;
        QTemporaryDir source;
        const QString strFirst = WriteFile(source.filePath(QStringLiteral("offer.pdf")), "PDF bytes");
        QDir(source.path()).mkdir(QStringLiteral("sub"));
        const QString strSecond = WriteFile(source.filePath(QStringLiteral("sub/offer.pdf")), "other offer");
        CRecordingDocumentList list;
        QListWidget window;
        list.m_dropTarget.Register(&window);

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(strFirst), QUrl::fromLocalFile(strSecond)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.viewport(), &enter);
        CPPUNIT_ASSERT(enter.isAccepted());
        CPPUNIT_ASSERT_EQUAL(int(Qt::CopyAction), int(enter.dropAction()));
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.viewport(), &drop);
        CPPUNIT_ASSERT(drop.isAccepted());
        CPPUNIT_ASSERT_EQUAL(int(Qt::CopyAction), int(drop.dropAction()));

        CPPUNIT_ASSERT_EQUAL(qsizetype(2), list.m_documents.GetSize());
        const struct {
            const char* pszName;
            const char* pszFile;
            QByteArray bytes;
        } expected[] = {
            {"first", "offer.pdf", "PDF bytes"},
            {"second, same name", "offer(1).pdf", "other offer"},
        };
        for (int i = 0; i < 2; ++i) {
            const CDmsDocument* pDocument = list.m_documents[i];
            CPPUNIT_ASSERT_EQUAL_MESSAGE(expected[i].pszName, -1, int(pDocument->m_nId));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(expected[i].pszName,
                                         S(temp.Folder() + QString::fromLatin1(expected[i].pszFile)),
                                         S(pDocument->m_strLocalFile));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(expected[i].pszName, std::string(expected[i].pszFile),
                                         S(pDocument->m_strName));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(expected[i].pszName, std::string("uuid-of-task-7"),
                                         S(pDocument->m_strParentUuid));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(expected[i].pszName, 41, int(pDocument->m_nProjectId));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(expected[i].pszName, 5, int(pDocument->m_nFolderId));
            CPPUNIT_ASSERT_MESSAGE(expected[i].pszName, FileBytes(pDocument->m_strLocalFile) == expected[i].bytes);
        }
        CPPUNIT_ASSERT_EQUAL(1, int(list.m_loads.size()));
        CPPUNIT_ASSERT_EQUAL(2, list.m_loads[0]);
        // The sources stay where they were.
        CPPUNIT_ASSERT(FileBytes(strFirst) == "PDF bytes");
    }

    // Text, a remote address, a folder or nothing at all: no drop, no record, no file, no
    // reload.
    void testOtherDataIsRefused()
    {
        CTempFolderScope temp;
        QTemporaryDir source;
        CRecordingDocumentList list;
        QListWidget window;
        list.m_dropTarget.Register(&window);
        QMimeData text;
        text.setText(QStringLiteral("/etc/passwd"));
        QMimeData remote;
        remote.setUrls({QUrl(QStringLiteral("https://example.org/file.pdf"))});
        QMimeData folder;
        folder.setUrls({QUrl::fromLocalFile(source.path())});
        QMimeData empty;
        const struct {
            const char* pszName;
            const QMimeData* pData;
        } cases[] = {{"text", &text}, {"remote address", &remote}, {"folder", &folder}, {"empty", &empty}};
        for (const auto& c : cases) {
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, c.pData, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.viewport(), &enter);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !enter.isAccepted());
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, c.pData, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.viewport(), &drop);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !drop.isAccepted());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, int(Qt::IgnoreAction), int(list.m_dropTarget.OnDropEx(c.pData)));
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), list.m_documents.GetSize());
        CPPUNIT_ASSERT(list.m_loads.isEmpty());
        CPPUNIT_ASSERT(temp.Files().isEmpty());
    }

    // Attachments of a mail program: equal names numbered from the next free number, the
    // valid size cuts the stream, an item without contents is skipped, one reload after
    // the last item.
    void testVirtualFiles()
    {
        CTempFolderScope temp;
        CPPUNIT_ASSERT(QDir().mkpath(temp.Folder()));
        WriteFile(temp.Folder() + QStringLiteral("scan.png"), "earlier drop");
        WriteFile(temp.Folder() + QStringLiteral("scan(1).png"), "earlier drop");
        CRecordingDocumentList list;
        QList<SItem> items = {
            {QStringLiteral("scan.png"), "0123456789", true, 4, true},
            {QStringLiteral("scan.png"), "abcdef", false, 2, true},
            {QStringLiteral("lost.txt"), "never", false, 0, false},
            {QStringLiteral("notes"), "xyz", true, 10, true},
        };
        std::unique_ptr<QMimeData> pData(VirtualFiles(list.m_dropTarget, items));
        CPPUNIT_ASSERT_EQUAL(int(Qt::CopyAction), int(list.m_dropTarget.OnDragOver(pData.get())));
        CPPUNIT_ASSERT_EQUAL(int(Qt::CopyAction), int(list.m_dropTarget.OnDropEx(pData.get())));
        const struct {
            const char* pszFile;
            QByteArray bytes;
        } expected[] = {{"scan(2).png", "0123"}, {"scan(3).png", "abcdef"}, {"notes", "xyz"}};
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), list.m_documents.GetSize());
        for (int i = 0; i < 3; ++i) {
            CPPUNIT_ASSERT_EQUAL(std::string(expected[i].pszFile), S(list.m_documents[i]->m_strName));
            CPPUNIT_ASSERT(FileBytes(list.m_documents[i]->m_strLocalFile) == expected[i].bytes);
        }
        CPPUNIT_ASSERT_EQUAL(1, int(list.m_loads.size()));
        CPPUNIT_ASSERT_EQUAL(3, list.m_loads[0]);
        CPPUNIT_ASSERT(!QFileInfo::exists(temp.Folder() + QStringLiteral("lost.txt")));
    }

    // A disk that fills up while a virtual file is written: no part of the file is left for
    // the upload, the record still comes (its upload then says the file cannot be read), and
    // with room again the next drop is written whole.
    void testVirtualFileOnFullDiskStaysMissing()
    {
        const struct {
            const char* pszName;
            EFileWriteStep step;
        } cases[] = {{"full at once", EFileWriteStep::Opened}, {"full half way", EFileWriteStep::HalfWritten},
                     {"full at the end", EFileWriteStep::Written}};
        for (const auto& c : cases) {
            CTempFolderScope temp;
            CRecordingDocumentList list;
            const QList<SItem> items = {{QStringLiteral("mail.eml"), QByteArray(100000, 'm'), false, 0, true}};
            std::unique_ptr<QMimeData> pData(VirtualFiles(list.m_dropTarget, items));
            static EFileWriteStep s_step;
            s_step = c.step;
            const FileWriteStepHook pPrevious =
                SetFileWriteStepHook([](EFileWriteStep step) { return step == s_step ? ENOSPC : 0; });
            const int nAction = int(list.m_dropTarget.OnDropEx(pData.get()));
            SetFileWriteStepHook(pPrevious);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, int(Qt::CopyAction), nAction);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), list.m_documents.GetSize());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !QFileInfo::exists(list.m_documents[0]->m_strLocalFile));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(), S(temp.Files().join(u'|')));

            CPPUNIT_ASSERT_EQUAL(int(Qt::CopyAction), int(list.m_dropTarget.OnDropEx(pData.get())));
            CPPUNIT_ASSERT_EQUAL(qsizetype(2), list.m_documents.GetSize());
            CPPUNIT_ASSERT(FileBytes(list.m_documents[1]->m_strLocalFile) == items[0].contents);
        }
    }

    // Names from outside cannot leave the temporary folder.
    void testNamesStayInTheFolder()
    {
        CTempFolderScope temp;
        CRecordingDocumentList list;
        const QList<SItem> items = {
            {QStringLiteral("../../escape.txt"), "a", false, 0, true},
            {QStringLiteral("..\\..\\win.txt"), "b", false, 0, true},
            {QStringLiteral(".."), "c", false, 0, true},
            {QStringLiteral(""), "d", false, 0, true},
        };
        std::unique_ptr<QMimeData> pData(VirtualFiles(list.m_dropTarget, items));
        CPPUNIT_ASSERT_EQUAL(int(Qt::CopyAction), int(list.m_dropTarget.OnDropEx(pData.get())));
        CPPUNIT_ASSERT_EQUAL(qsizetype(4), list.m_documents.GetSize());
        for (int i = 0; i < 4; ++i) {
            const QString strFile = list.m_documents[i]->m_strLocalFile;
            CPPUNIT_ASSERT_EQUAL(S(temp.Folder()), S(QFileInfo(strFile).absolutePath() + u'/'));
        }
        CPPUNIT_ASSERT_EQUAL(std::string("document|document(1)|escape.txt|win.txt"), S(temp.Files().join(u'|')));
    }

    // A project that is not on the server takes no documents: the message, no record.
    void testProjectNotOnServer()
    {
        CTempFolderScope temp;
        QTemporaryDir source;
        const QString strFile = WriteFile(source.filePath(QStringLiteral("plan.pdf")), "x");
        CRecordingDocumentList list;
        list.SetElement(&list.m_documents, QStringLiteral("uuid"), -1, -1);
        CRecordingMessageBoxPresenter boxes(IDOK);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(strFile)});
        list.m_dropTarget.OnDropEx(&data);
        CPPUNIT_ASSERT_EQUAL(1, int(boxes.m_requests.size()));
        CPPUNIT_ASSERT_EQUAL(int(CBaseDBDocument::nIdsNotOnServer), boxes.m_requests[0].nMessageId);
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), list.m_documents.GetSize());
    }

    // Random drops of virtual files against a plain model of the folder: the name each item
    // gets, its bytes, and which items are listed.
    void testGeneratedVirtualDrops()
    {
        QRandomGenerator random(3141);
        const QString names[] = {QStringLiteral("a.txt"), QStringLiteral("a(1).txt"), QStringLiteral("b"),
                                 QStringLiteral("c.tar.gz"), QStringLiteral("a")};
        for (int nRun = 0; nRun < 40; ++nRun) {
            CTempFolderScope temp;
            CRecordingDocumentList list;
            std::map<QString, QByteArray> model;
            QStringList expectedNames;
            const int nDrops = 1 + int(random.bounded(3));
            for (int nDrop = 0; nDrop < nDrops; ++nDrop) {
                QList<SItem> items;
                const int nItems = 1 + int(random.bounded(6));
                for (int i = 0; i < nItems; ++i) {
                    SItem item;
                    item.strName = names[random.bounded(5)];
                    item.contents = QByteArray(int(random.bounded(50)), char('a' + random.bounded(26)));
                    item.bSizeValid = random.bounded(2) == 1;
                    item.nSize = quint32(random.bounded(60));
                    item.bDelivered = random.bounded(5) != 0;
                    items.append(item);
                    if (!item.bDelivered)
                        continue;
                    // The plain model: the first free "(n)" before the last extension.
                    QString strName = item.strName;
                    const qsizetype nPoint = strName.lastIndexOf(u'.');
                    const QString strStem = nPoint > 0 ? strName.left(nPoint) : strName;
                    const QString strExtension = nPoint > 0 ? strName.mid(nPoint) : QString();
                    for (int n = 1; model.count(strName); ++n)
                        strName = strStem + QStringLiteral("(%1)").arg(n) + strExtension;
                    const qsizetype nBytes =
                        item.bSizeValid ? qMin<qsizetype>(item.contents.size(), item.nSize) : item.contents.size();
                    model[strName] = item.contents.left(nBytes);
                    expectedNames.append(strName);
                }
                std::unique_ptr<QMimeData> pData(VirtualFiles(list.m_dropTarget, items));
                CPPUNIT_ASSERT_EQUAL(int(Qt::CopyAction), int(list.m_dropTarget.OnDropEx(pData.get())));
            }
            const std::string strRun = "run " + std::to_string(nRun);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRun, int(expectedNames.size()), int(list.m_documents.GetSize()));
            for (int i = 0; i < expectedNames.size(); ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strRun, S(expectedNames[i]), S(list.m_documents[i]->m_strName));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRun, nDrops, int(list.m_loads.size()));
            for (const auto& [strName, bytes] : model)
                CPPUNIT_ASSERT_MESSAGE(strRun + " " + S(strName), FileBytes(temp.Folder() + strName) == bytes);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRun, int(model.size()), int(temp.Files().size()));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDmsDropTargetTest, "Dialogs");
