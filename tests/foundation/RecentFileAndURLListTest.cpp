#include "foundation/RecentFileAndURLList.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{

std::string S(const QString& strText)
{
    return strText.toStdString();
}

QString Path(int n)
{
    return QStringLiteral("/data/plans/plan%1.kpj").arg(n);
}

} // namespace

class CRecentFileAndURLListTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRecentFileAndURLListTest);
    CPPUNIT_TEST(testOrder);
    CPPUNIT_TEST(testRefusedAndVerbatim);
    CPPUNIT_TEST(testDisplayNames);
    CPPUNIT_TEST(testStored);
    CPPUNIT_TEST(testGeneratedAgainstPlainList);
    CPPUNIT_TEST_SUITE_END();

public:
    // Adding entry 5 again moves it to the top and shifts 1-4 down; a 21st distinct path
    // drops the last entry.
    void testOrder()
    {
        CRecentFileAndURLList list;
        for (int n = 1; n <= 5; ++n)
            list.Add(Path(n));
        CPPUNIT_ASSERT_EQUAL(S(Path(5)), S(list.GetAt(0)));
        list.Add(Path(1));
        const QStringList expected = {Path(1), Path(5), Path(4), Path(3), Path(2)};
        CPPUNIT_ASSERT_EQUAL(S(expected.join(u'|')), S(list.Entries().join(u'|')));
        for (int n = 6; n <= 21; ++n)
            list.Add(Path(n));
        CPPUNIT_ASSERT_EQUAL(qsizetype(20), list.Entries().size());
        CPPUNIT_ASSERT_EQUAL(S(Path(21)), S(list.GetAt(0)));
        CPPUNIT_ASSERT(!list.Entries().contains(Path(2)));
        // Paths compare case-sensitively: another case is another file.
        list.Add(QStringLiteral("/data/plans/PLAN21.kpj"));
        CPPUNIT_ASSERT_EQUAL(S(Path(21)), S(list.GetAt(1)));
    }

    void testRefusedAndVerbatim()
    {
        CRecentFileAndURLList list;
        list.Add(QStringLiteral("/dev/@DEVICE:camera"));
        CPPUNIT_ASSERT(list.Entries().isEmpty());
        const QString strReference = QStringLiteral("https://sis.example.org/project/7/12/-1/-1/0/1/0/0/0/Plan%2FA");
        list.Add(strReference);
        CPPUNIT_ASSERT_EQUAL(S(strReference), S(list.GetAt(0)));
        list.Add(QStringLiteral("https://x.example.org/") + QString(2000, u'a'));
        CPPUNIT_ASSERT_EQUAL(CRecentFileAndURLList::nMaxReferenceLength, list.GetAt(0).size());
        // A name beginning like a scheme in upper case is a relative path made full.
        list.Add(QStringLiteral("HTTP.kpj"));
        CPPUNIT_ASSERT(list.GetAt(0).startsWith(u'/'));
        CPPUNIT_ASSERT(list.GetAt(0).endsWith(QStringLiteral("/HTTP.kpj")));
    }

    void testDisplayNames()
    {
        CRecentFileAndURLList list;
        list.Add(QStringLiteral("/home/user/projects/2024/very/deep/folder/Bridge.kpj"));
        list.Add(QStringLiteral("/data/Short.kpj"));
        list.Add(QStringLiteral("https://sis.example.org/project/7/12/-1/-1/0/1/0/0/0/Plan%2FA"));
        struct SCase {
            const char* pszName;
            int nIndex;
            QString strFolder;
            const char* pszExpected;
        };
        const SCase cases[] = {
            {"server reference", 0, QString(), "Plan%2FA"},
            {"short path", 1, QString(), "/data/Short.kpj"},
            {"in the current folder", 1, QStringLiteral("/data"), "Short.kpj"},
            {"long path shortened", 2, QString(), "/home/.../Bridge.kpj"},
        };
        for (const SCase& item : cases) {
            QString strName;
            CPPUNIT_ASSERT_MESSAGE(item.pszName, list.GetDisplayName(strName, item.nIndex, item.strFolder));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, std::string(item.pszExpected), S(strName));
        }
        QString strName;
        CPPUNIT_ASSERT(!list.GetDisplayName(strName, 7, QString()));
    }

    void testStored()
    {
        CRecentFileAndURLList list(QStringLiteral("Recent File List Test"));
        list.Add(Path(1));
        list.Add(Path(2));
        list.WriteList();
        CRecentFileAndURLList read(QStringLiteral("Recent File List Test"));
        read.ReadList();
        CPPUNIT_ASSERT_EQUAL(S(list.Entries().join(u'|')), S(read.Entries().join(u'|')));
        CRecentFileAndURLList empty(QStringLiteral("Recent File List Test"));
        empty.WriteList();
        read.ReadList();
        CPPUNIT_ASSERT(read.Entries().isEmpty());
    }

    // Random adds against a plain most-recent-first list without repeats.
    void testGeneratedAgainstPlainList()
    {
        CRecentFileAndURLList list;
        QStringList plain;
        quint32 nSeed = 12345;
        for (int i = 0; i < 500; ++i) {
            nSeed = nSeed * 1103515245u + 12345u;
            const QString strPath = Path(int((nSeed >> 16) % 30));
            list.Add(strPath);
            plain.removeAll(strPath);
            plain.prepend(strPath);
            while (plain.size() > 20)
                plain.removeLast();
            CPPUNIT_ASSERT_EQUAL(S(plain.join(u'|')), S(list.Entries().join(u'|')));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRecentFileAndURLListTest, "Foundation");
