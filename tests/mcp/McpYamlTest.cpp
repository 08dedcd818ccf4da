#include "McpTestJson.h"

#include "BaseMcp/tools/McpYaml.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <random>

// The report writer's scalars: the quoting rule on the named cases, and generated texts and
// numbers read back by a standard YAML reader (python3-yaml), which must give every text
// back unchanged and as a string, and every number as the number written.
namespace
{
struct SScalarCase {
    const char* pszName;
    const char16_t* pszText;
    const char16_t* pszExpected;
};

const SScalarCase g_scalars[] = {
    {"plain name", u"Planner", u"Planner"},
    {"colon and inner quotes", u"Phase: \"Q4\" #2", u"\"Phase: \\\"Q4\\\" #2\""},
    {"yes", u"yes", u"\"yes\""},
    {"twelve", u"12", u"\"12\""},
    {"true", u"true", u"\"true\""},
    {"no", u"no", u"\"no\""},
    {"tilde", u"~", u"\"~\""},
    {"decimal comma", u"1,5", u"\"1,5\""},
    {"negative", u"-3", u"\"-3\""},
    {"dash", u"-", u"\"-\""},
    {"letter E", u"E", u"E"},
    {"line feed", u"a\nb", u"\"a\\nb\""},
    {"empty", u"", u"\"\""},
    {"leading blank", u" a", u"\" a\""},
    {"capital True", u"True", u"\"True\""},
    {"NULL", u"NULL", u"\"NULL\""},
    {"hexadecimal", u"0x1F", u"\"0x1F\""},
    {"infinity", u".inf", u"\".inf\""},
    {"not a number", u".NaN", u"\".NaN\""},
    {"underscore digits", u"1_000", u"\"1_000\""},
    {"octal", u"0o17", u"\"0o17\""},
    {"binary", u"0b101", u"\"0b101\""},
    {"on", u"On", u"\"On\""},
    {"merge key", u"<<", u"\"<<\""},
    {"bell", u"a\u0007b", u"\"a\\x07b\""},
    {"line separator", u"a\u2028b", u"\"a\\Lb\""},
    {"date", u"2026-01-05", u"\"2026-01-05\""},
    {"word with digits", u"Phase 2", u"Phase 2"},
};

// Reads the YAML text with python3-yaml; the values under "report" as a JSON array in key
// order k0, k1, ...
QJsonArray ReadBack(const QString& strYaml, int nCount)
{
    QTemporaryDir folder;
    CPPUNIT_ASSERT(folder.isValid());
    const QString strFile = folder.filePath(QStringLiteral("report.yaml"));
    QFile file(strFile);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
    file.write(strYaml.toUtf8());
    file.close();
    QProcess process;
    process.start(QStringLiteral("python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import json, sys, yaml\n"
                                  "data = yaml.safe_load(open(sys.argv[1], encoding='utf-8'))['report']\n"
                                  "values = [data['k%d' % n] for n in range(int(sys.argv[2]))]\n"
                                  "print(json.dumps([[type(v).__name__, v] for v in values]))\n"),
                   strFile, QString::number(nCount)});
    CPPUNIT_ASSERT(process.waitForFinished(120000));
    const QByteArray output = process.readAllStandardOutput();
    CPPUNIT_ASSERT_EQUAL_MESSAGE(process.readAllStandardError().toStdString(), 0, process.exitCode());
    return QJsonDocument::fromJson(output).array();
}

QString RandomText(std::mt19937& random)
{
    static const QString s_pieces[] = {
        QStringLiteral("True"),   QStringLiteral("NULL"),   QStringLiteral("1,5"),        QStringLiteral(".inf"),
        QStringLiteral("0x1F"),   QStringLiteral("yes"),    QStringLiteral("~"),          QStringLiteral("-"),
        QStringLiteral("12"),     QStringLiteral("1e5"),    QStringLiteral("Off"),        QStringLiteral("2026-01-05"),
        QStringLiteral("<<"),     QStringLiteral("="),      QStringLiteral(" "),          QStringLiteral("Plan"),
        QStringLiteral("--- "),   QStringLiteral("..."),    QStringLiteral("1:20"),       QStringLiteral("_1"),
        QStringLiteral("é"),      QStringLiteral("中"),     QStringLiteral("\U0001F600"), QStringLiteral("\u2028"),
        QStringLiteral("\u2029"), QStringLiteral("\uFEFF"), QStringLiteral("\u0085"),     QStringLiteral("\u00A0"),
    };
    static const QString s_specials = QStringLiteral(":#{}[],&*?|>!%@`'\"\\-+.=<~ \t\r\n");
    QString strText;
    const int nParts = int(random() % 5);
    for (int n = 0; n < nParts; ++n) {
        switch (random() % 4) {
        case 0:
            strText += s_pieces[random() % std::size(s_pieces)];
            break;
        case 1:
            strText += s_specials[qsizetype(random() % unsigned(s_specials.size()))];
            break;
        case 2: // every control character, DEL and the C1 controls
            strText += QChar(char16_t(random() % 2 ? random() % 0x20 : 0x7F + random() % 0x21));
            break;
        default:
            strText += QChar(char16_t(u'0' + random() % 10));
            break;
        }
    }
    return strText;
}
} // namespace

class CMcpYamlTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpYamlTest);
    CPPUNIT_TEST(testScalarCases);
    CPPUNIT_TEST(testNumbers);
    CPPUNIT_TEST(testCasesReadBack);
    CPPUNIT_TEST(testGeneratedTextsReadBack);
    CPPUNIT_TEST(testGeneratedNumbersReadBack);
    CPPUNIT_TEST_SUITE_END();

public:
    void testScalarCases()
    {
        for (const SScalarCase& c : g_scalars)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(QString::fromUtf16(c.pszExpected)),
                                         Std(McpYamlScalar(QString::fromUtf16(c.pszText))));
    }

    void testNumbers()
    {
        CPPUNIT_ASSERT_EQUAL(std::string("0.1"), Std(*McpYamlNumber(0.1)));
        CPPUNIT_ASSERT_EQUAL(std::string("1.23456789e+10"), Std(*McpYamlNumber(12345678901.0)));
        CPPUNIT_ASSERT_EQUAL(std::string("-2.5"), Std(*McpYamlNumber(-2.5)));
        CPPUNIT_ASSERT_EQUAL(std::string("1.0e+20"), Std(*McpYamlNumber(1e20)));
        // Non-finite values are left out, never written as "nan" or "inf".
        CPPUNIT_ASSERT(!McpYamlNumber(std::nan("")));
        CPPUNIT_ASSERT(!McpYamlNumber(HUGE_VAL));
        QString strLine = QStringLiteral("{ a: 1");
        McpYamlAddNumber(strLine, u"b", std::nan(""));
        McpYamlAddNumber(strLine, u"c", 2.0);
        CPPUNIT_ASSERT_EQUAL(std::string("{ a: 1, c: 2"), Std(strLine));
    }

    void testCasesReadBack()
    {
        QString strYaml = QStringLiteral("report:\n");
        int n = 0;
        for (const SScalarCase& c : g_scalars)
            McpYamlLine(strYaml, QStringLiteral("k%1").arg(n++), McpYamlScalar(QString::fromUtf16(c.pszText)));
        const QJsonArray values = ReadBack(strYaml, n);
        CPPUNIT_ASSERT_EQUAL(qsizetype(n), values.size());
        n = 0;
        for (const SScalarCase& c : g_scalars) {
            const QJsonArray value = values[n++].toArray();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("str"), Std(value[0].toString()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(QString::fromUtf16(c.pszText)), Std(value[1].toString()));
        }
    }

    void testGeneratedTextsReadBack()
    {
        std::mt19937 random(4242);
        for (int nRound = 0; nRound < 4; ++nRound) {
            QStringList texts;
            QString strYaml = QStringLiteral("report:\n");
            for (int n = 0; n < 500; ++n) {
                texts.append(RandomText(random));
                McpYamlLine(strYaml, QStringLiteral("k%1").arg(n), McpYamlScalar(texts.last()));
            }
            const QJsonArray values = ReadBack(strYaml, int(texts.size()));
            CPPUNIT_ASSERT_EQUAL(texts.size(), values.size());
            for (qsizetype n = 0; n < texts.size(); ++n) {
                const QJsonArray value = values[n].toArray();
                const std::string strCase = Std(McpYamlScalar(texts[n]));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string("str"), Std(value[0].toString()));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Std(texts[n]), Std(value[1].toString()));
            }
        }
    }

    void testGeneratedNumbersReadBack()
    {
        std::mt19937_64 random(77);
        std::uniform_real_distribution<double> exponent(-12, 14);
        QList<double> numbers;
        QString strYaml = QStringLiteral("report:\n");
        for (int n = 0; n < 400; ++n) {
            const double dValue =
                (random() % 2 ? -1 : 1) * std::pow(10.0, exponent(random)) * (random() % 3 ? 1.0 : 0.0);
            numbers.append(McpYamlNumber(dValue)->toDouble());
            McpYamlLine(strYaml, QStringLiteral("k%1").arg(n), *McpYamlNumber(dValue));
        }
        const QJsonArray values = ReadBack(strYaml, int(numbers.size()));
        for (qsizetype n = 0; n < numbers.size(); ++n) {
            const QJsonArray value = values[n].toArray();
            const std::string strType = Std(value[0].toString());
            CPPUNIT_ASSERT_MESSAGE(strType, strType == "int" || strType == "float");
            CPPUNIT_ASSERT_EQUAL(numbers[n], value[1].toDouble());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpYamlTest, "McpLayer");
