#include "foundation/FileUtil.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <string>

class CFileUtilTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CFileUtilTest);
    CPPUNIT_TEST(testCreateFolderPath);
    CPPUNIT_TEST(testIsExist);
    CPPUNIT_TEST(testMakeUniqueFileName);
    CPPUNIT_TEST(testHasFileExtension);
    CPPUNIT_TEST(testCopyFolderTree);
    CPPUNIT_TEST(testCopyFolderTreeFailure);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_pFolder = std::make_unique<QTemporaryDir>();
        CPPUNIT_ASSERT(m_pFolder->isValid());
        m_strRoot = m_pFolder->path();
    }

    void tearDown() override { m_pFolder.reset(); }

    void testCreateFolderPath()
    {
        const QString strDeep = m_strRoot + QStringLiteral("/a/b c/d");
        CPPUNIT_ASSERT(CreateFolderPath(strDeep));
        CPPUNIT_ASSERT(QFileInfo(strDeep).isDir());
        // Existing path: nothing changes, still true; a trailing separator is fine too.
        Touch(strDeep + QStringLiteral("/keep.txt"), "x");
        CPPUNIT_ASSERT(CreateFolderPath(strDeep));
        CPPUNIT_ASSERT(CreateFolderPath(strDeep + u'/'));
        CPPUNIT_ASSERT(QFileInfo::exists(strDeep + QStringLiteral("/keep.txt")));
        // A path that cannot be made is still answered with true; the failure shows later.
        Touch(m_strRoot + QStringLiteral("/file"), "x");
        CPPUNIT_ASSERT(CreateFolderPath(m_strRoot + QStringLiteral("/file/sub")));
        CPPUNIT_ASSERT(!QFileInfo::exists(m_strRoot + QStringLiteral("/file/sub")));
    }

    void testIsExist()
    {
        Touch(m_strRoot + QStringLiteral("/f.txt"), "x");
        CPPUNIT_ASSERT(IsExist(m_strRoot + QStringLiteral("/f.txt")));
        CPPUNIT_ASSERT(IsExist(m_strRoot));
        CPPUNIT_ASSERT(!IsExist(m_strRoot + QStringLiteral("/nothing.txt")));
        CPPUNIT_ASSERT(!IsExist(QString()));
        // Long names exist like any other (no 260-character limit).
        QString strLong = m_strRoot;
        for (int i = 0; i < 6; ++i)
            strLong += u'/' + QString(60, QChar(u'a' + i));
        CPPUNIT_ASSERT(CreateFolderPath(strLong));
        CPPUNIT_ASSERT(strLong.size() > 300);
        CPPUNIT_ASSERT(IsExist(strLong));
        Touch(strLong + QStringLiteral("/x.kpj"), "x");
        CPPUNIT_ASSERT_EQUAL((strLong + QStringLiteral("/x(1).kpj")).toStdString(),
                             MakeUniqueFileName(strLong + QStringLiteral("/x.kpj")).toStdString());
    }

    void testMakeUniqueFileName()
    {
        Touch(m_strRoot + QStringLiteral("/report.xls"), "x");
        Touch(m_strRoot + QStringLiteral("/report(1).xls"), "x");
        Touch(m_strRoot + QStringLiteral("/notes"), "x");
        Touch(m_strRoot + QStringLiteral("/.hidden"), "x");
        CreateFolderPath(m_strRoot + QStringLiteral("/v1.2"));
        Touch(m_strRoot + QStringLiteral("/v1.2/plan"), "x");
        Touch(m_strRoot + QStringLiteral("/archive.tar.gz"), "x");
        struct SCase {
            const char16_t* pszName;
            const char16_t* pszExpected;
        };
        static const SCase cases[] = {
            {u"/report.xls", u"/report(2).xls"},
            {u"/notes", u"/notes(1)"},
            {u"/free.kpj", u"/free.kpj"},
            {u"/.hidden", u"/.hidden(1)"},
            {u"/v1.2/plan", u"/v1.2/plan(1)"},
            {u"/v1.2", u"/v1(1).2"},
            {u"/archive.tar.gz", u"/archive.tar(1).gz"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(QString::fromUtf16(c.pszName).toStdString(),
                                         (m_strRoot + QString::fromUtf16(c.pszExpected)).toStdString(),
                                         MakeUniqueFileName(m_strRoot + QString::fromUtf16(c.pszName)).toStdString());
    }

    void testHasFileExtension()
    {
        struct SCase {
            const char16_t* pszPath;
            const char16_t* pszExtension;
            bool bHas;
        };
        static const SCase cases[] = {
            {u"/x/case.TCS", u"tcs", true},  {u"/x/casextcs", u"tcs", true}, {u"/x/plan.kpj", u"KPJ", true},
            {u"/x/plan.kpj", u"mbk", false}, {u"pj", u"kpj", false},         {u"/x/plan.kpj.bak", u"kpj", false},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                QString::fromUtf16(c.pszPath).toStdString(), c.bHas,
                HasFileExtension(QString::fromUtf16(c.pszPath), QString::fromUtf16(c.pszExtension)));
    }

    void testCopyFolderTree()
    {
        const QString strSource = m_strRoot + QStringLiteral("/source");
        CreateFolderPath(strSource + QStringLiteral("/sub/deeper"));
        CreateFolderPath(strSource + QStringLiteral("/empty"));
        Touch(strSource + QStringLiteral("/top.txt"), "top");
        Touch(strSource + QStringLiteral("/noext"), "plain");
        Touch(strSource + QStringLiteral("/.dot"), "hidden");
        Touch(strSource + QStringLiteral("/sub/mid.txt"), "mid");
        Touch(strSource + QStringLiteral("/sub/deeper/low.txt"), "low");
        // The target exists with an older file of the same name, which is replaced.
        const QString strTarget = m_strRoot + QStringLiteral("/target");
        CreateFolderPath(strTarget);
        Touch(strTarget + QStringLiteral("/top.txt"), "old and longer");

        CPPUNIT_ASSERT(CopyFolderTree(strSource + QStringLiteral("/*.*"), strTarget));
        struct SCase {
            const char16_t* pszFile;
            const char* pszContent;
        };
        static const SCase cases[] = {
            {u"/top.txt", "top"},
            {u"/noext", "plain"},
            {u"/.dot", "hidden"},
            {u"/sub/mid.txt", "mid"},
            {u"/sub/deeper/low.txt", "low"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(QString::fromUtf16(c.pszFile).toStdString(), std::string(c.pszContent),
                                         Content(strTarget + QString::fromUtf16(c.pszFile)));
        CPPUNIT_ASSERT(QFileInfo(strTarget + QStringLiteral("/empty")).isDir());

        // A missing target is created (one level); a pattern that finds nothing is success.
        const QString strEmptySource = m_strRoot + QStringLiteral("/source/empty");
        CPPUNIT_ASSERT(CopyFolderTree(strEmptySource + QStringLiteral("/*.*"), m_strRoot + QStringLiteral("/fresh")));
        CPPUNIT_ASSERT(QFileInfo(m_strRoot + QStringLiteral("/fresh")).isDir());
        CPPUNIT_ASSERT(
            CopyFolderTree(m_strRoot + QStringLiteral("/nowhere/*.*"), m_strRoot + QStringLiteral("/fresh2")));
    }

    void testCopyFolderTreeFailure()
    {
        const QString strSource = m_strRoot + QStringLiteral("/source");
        CreateFolderPath(strSource + QStringLiteral("/sub"));
        Touch(strSource + QStringLiteral("/sub/a.txt"), "a");
        // The target's "sub" is a file, so the subfolder cannot be copied.
        const QString strTarget = m_strRoot + QStringLiteral("/target");
        CreateFolderPath(strTarget);
        Touch(strTarget + QStringLiteral("/sub"), "in the way");
        CPPUNIT_ASSERT(!CopyFolderTree(strSource + QStringLiteral("/*.*"), strTarget));

        // A target below the source is not copied into itself.
        const QString strInner = strSource + QStringLiteral("/copy");
        QFile::remove(strTarget + QStringLiteral("/sub"));
        CPPUNIT_ASSERT(CopyFolderTree(strSource + QStringLiteral("/*.*"), strInner));
        CPPUNIT_ASSERT_EQUAL(std::string("a"), Content(strInner + QStringLiteral("/sub/a.txt")));
        CPPUNIT_ASSERT(!QFileInfo::exists(strInner + QStringLiteral("/copy")));
    }

private:
    static void Touch(const QString& strPath, const char* pszContent)
    {
        QFile file(strPath);
        CPPUNIT_ASSERT_MESSAGE(strPath.toStdString(), file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pszContent);
    }

    static std::string Content(const QString& strPath)
    {
        QFile file(strPath);
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll().toStdString();
    }

    std::unique_ptr<QTemporaryDir> m_pFolder;
    QString m_strRoot;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CFileUtilTest, "Foundation");
