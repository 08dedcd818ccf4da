// The conflict suite's cut of one section out of a report text: a table of cases, and
// generated reports against a plain walk over their lines.
#include "BaseTestCase/McpTestCaseProjekt.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QStringList>

#include <random>

class CMcpKonfliktAbschnittTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpKonfliktAbschnittTest);
    CPPUNIT_TEST(testFaelle);
    CPPUNIT_TEST(testErzeugt);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFaelle()
    {
        const QString strBericht = QStringLiteral("report:\n  statusDate: \"12.10.2026 08:00\"\n  category: all\n"
                                                  "delayed:\n  - { name: Verspaetet }\n  - { name: Zwei }\n"
                                                  "overload: []\nunassigned:\n  - { name: Offen }\n");
        const struct {
            const char* pszKey;
            const char* pszAbschnitt;
        } faelle[] = {
            {"delayed", "delayed:\n  - { name: Verspaetet }\n  - { name: Zwei }\n"},
            {"overload", "overload: []\n"},                  // an empty section is found too
            {"unassigned", "unassigned:\n  - { name: Offen }\n"}, // up to the end of the text
            {"report", ""},                                   // the first line is never found
            {"statusDate", ""},                               // a header field is indented
            {"resourceLoss", ""},
            {"delay", ""}, // the colon belongs to the key
        };
        for (const auto& fall : faelle)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(fall.pszKey, QString::fromLatin1(fall.pszAbschnitt).toStdString(),
                                         KonfliktAbschnitt(strBericht, QString::fromLatin1(fall.pszKey)).toStdString());
        // A text without a last line feed ends the section at its end; an empty line ends it.
        CPPUNIT_ASSERT(KonfliktAbschnitt(QStringLiteral("x\nk:\n  a"), QStringLiteral("k")) == QStringLiteral("k:\n  a"));
        CPPUNIT_ASSERT(KonfliktAbschnitt(QStringLiteral("x\nk:\n  a\n\n  b\n"), QStringLiteral("k")) == QStringLiteral("k:\n  a\n"));
    }

    void testErzeugt()
    {
        std::mt19937 rng(98);
        const QStringList keys = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        for (int nLauf = 0; nLauf < 500; ++nLauf) {
            QStringList zeilen = {QStringLiteral("report:")};
            const int nZeilen = int(rng() % 10);
            for (int i = 0; i < nZeilen; ++i) {
                switch (rng() % 4) {
                case 0: zeilen.append(keys[rng() % 3] + QStringLiteral(":")); break;
                case 1: zeilen.append(keys[rng() % 3] + QStringLiteral(": []")); break;
                case 2: zeilen.append(QStringLiteral("  - { n: %1 }").arg(i)); break;
                default: zeilen.append(QString()); break;
                }
            }
            QString strText = zeilen.join(u'\n');
            if (rng() % 2)
                strText += u'\n';
            const QStringList teile = strText.split(u'\n');
            for (const QString& strKey : keys) {
                // Plain: the first line after the first that starts with the key and a colon,
                // then the following lines that begin with a blank, each with its line feed.
                QString strErwartet;
                for (qsizetype i = 1; i < teile.size() && strErwartet.isEmpty(); ++i) {
                    if (!teile[i].startsWith(strKey + u':'))
                        continue;
                    qsizetype j = i;
                    do {
                        strErwartet += teile[j];
                        if (j + 1 < teile.size())
                            strErwartet += u'\n';
                        ++j;
                    } while (j < teile.size() && teile[j].startsWith(u' '));
                }
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), strErwartet.toStdString(), KonfliktAbschnitt(strText, strKey).toStdString());
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpKonfliktAbschnittTest, "SelfTest");
