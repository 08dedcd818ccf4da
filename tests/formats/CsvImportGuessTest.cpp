// What the delimited-text wizard proposes from a file's lines: titles matched to fields,
// the title line, and the date format; cases by name and generated files whose dates are
// read back against the days written.
#include "BaseCalss/formats/CsvImportGuess.h"
#include "foundation/DateTimeText.h"
#include "foundation/ResourceModule.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <cppunit/extensions/HelperMacros.h>

#include <string>

namespace
{
std::string Std(const QString& strText)
{
    return strText.toStdString();
}

QStringList Lines(const char* pszText)
{
    return QString::fromUtf8(pszText).split(u'\n');
}
} // namespace

class CCsvImportGuessTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCsvImportGuessTest);
    CPPUNIT_TEST(testTitlesMatchFields);
    CPPUNIT_TEST(testTitleLine);
    CPPUNIT_TEST(testDateFormat);
    CPPUNIT_TEST(testGeneratedFilesReadBack);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { CPPUNIT_ASSERT(LoadResourceModule().IsOk()); }

    void testTitlesMatchFields()
    {
        static const struct {
            const char* pszTitle;
            int nTypeStruct;
            quint32 nKey;
        } cases[] = {
            {"Name", 0, CsvKey::Name},
            {" name ", 0, CsvKey::Name},
            {"Start", 0, CsvKey::Start},      // the one field whose caption begins so
            {"start date", 0, CsvKey::Start}, // the caption itself
            {"Finish", 0, CsvKey::Finish},
            {"Path", 0, CsvKey::Path},
            {"Notes", 1, CsvKey::Notes},
            {"User field 1", 0, CsvKey::UserField + 1}, // not taken for user field 10 to 19
            {"User field", 0, 0},                       // begins twenty captions
            {"Duration", 0, 0},
            {"Predecessor", 0, 0},
            {"Sta", 0, 0},    // whole words only
            {"Name", 1, 0},   // level lines name their tasks one by one
            {"Task 1", 1, 0}, // name, start and finish of task 1
            {"Task 1 name", 1, CsvKey::TaskName + 1},
            {"Start", 1, 0},
            {"", 0, 0},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszTitle, c.nKey,
                                         CCsvImportGuess::MatchTitle(QString::fromUtf8(c.pszTitle), c.nTypeStruct));
        CPPUNIT_ASSERT(
            (QList<quint32>{2, 0, 13, 0}) ==
            CCsvImportGuess::KeysFromTitles({u"Name"_qs, u"Duration"_qs, u"Start"_qs, u"Predecessor"_qs}, 0));
    }

    void testTitleLine()
    {
        static const struct {
            const char* pszName;
            const char* pszLines;
            bool bStored;
            bool bHeader;
        } cases[] = {
            {"field names", "Name;Duration;Start\nA;3;04.01.2027\nB;5;07.01.2027", false, true},
            {"a title over a date column", "Was;Wann\nA;04.01.2027\nB;07.01.2027", false, true},
            {"a date in a date column", "A;04.01.2027\nB;07.01.2027", true, false},
            {"a date where field names stand", "Name;04.01.2027\nB;x", false, false},
            {"nothing tells: the stored flag", "Was;Wie\nA;B", true, true},
            {"nothing tells, stored off", "Was;Wie\nA;B", false, false},
            {"paths are no dates", "1;Rohbau\n1.1.1;Aushub\n1.1.2;Keller", false, false},
            {"one line of titles", "Name;Start", false, true},
            {"no lines", "", true, true},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bHeader,
                                         CCsvImportGuess::GuessHeader(Lines(c.pszLines), u';', c.bStored));
    }

    void testDateFormat()
    {
        static const struct {
            const char* pszName;
            const char* pszLines;
            const char* pszStored;
            const char* pszFormat;
        } cases[] = {
            {"four-digit years", "A;04.01.2027\nB;14.01.2027", "DD.MM.YY hh:mm", "DD.MM.YYYY"},
            {"the stored format fits", "A;04.01.27 08:00", "DD.MM.YY hh:mm", "DD.MM.YY hh:mm"},
            {"with times", "A;04.01.2027 08:00;05.01.2027 17:00", "DD.MM.YY", "DD.MM.YYYY hh:mm"},
            {"ISO", "A;2027-01-04", "DD.MM.YY hh:mm", "YYYY-MM-DD"},
            {"a day past the twelfth first", "A;25/12/2026\nB;01/02/2027", "DD.MM.YY hh:mm", "DD/MM/YYYY"},
            {"a month first", "A;12/25/2026\nB;01/02/2027", "DD.MM.YY hh:mm", "MM/DD/YYYY"},
            {"most cells win", "A;04.01.2027\nB;05.01.2027\nC;05.01.2027 08:00", "YYYY-WW", "DD.MM.YYYY"},
            {"no dates: the stored format", "A;B\nC;D", "YYYY-WW", "YYYY-WW"},
            {"the title line is not read", "04.01.27 08:00;x\n04.01.2027;y", "DD.MM.YY hh:mm", "DD.MM.YYYY"},
        };
        for (const auto& c : cases) {
            const bool bHeader = QByteArray(c.pszName).startsWith("the title line");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszFormat),
                                         Std(CCsvImportGuess::GuessDateFormat(Lines(c.pszLines), u';', bHeader,
                                                                              QString::fromUtf8(c.pszStored))));
        }
    }

    // Files written in one of the common forms, a day past the twelfth in the first line so
    // that the form is certain: the proposed format reads every date cell as the day and
    // time written, and a title line is proposed exactly when one was written.
    void testGeneratedFilesReadBack()
    {
        static const struct {
            const char* pszForm; // QDateTime's form of the writing
            bool bTwoDigitYear;
        } forms[] = {{"dd.MM.yyyy", false}, {"dd.MM.yyyy HH:mm", false}, {"yyyy-MM-dd", false},
                     {"MM/dd/yyyy", false}, {"dd/MM/yyyy HH:mm", false}, {"dd.MM.yy HH:mm", true},
                     {"dd.MM.yy", true},    {"yyyy-MM-dd HH:mm", false}};
        const char* arrStored[] = {"DD.MM.YY hh:mm", "YYYY-MM-DD", "MM/DD/YY"};
        QRandomGenerator random(2027);
        for (int nRun = 0; nRun < 200; ++nRun) {
            const auto& form = forms[random.bounded(int(std::size(forms)))];
            const bool bTitles = random.bounded(2) == 1;
            QStringList lines;
            if (bTitles)
                lines << (random.bounded(2) ? u"Name;Start;Count"_qs : u"Was;Wann;Wie viel"_qs);
            QList<qint64> expected;
            const int nLines = 1 + int(random.bounded(6));
            for (int n = 0; n < nLines; ++n) {
                const int nYear = form.bTwoDigitYear ? 2000 + int(random.bounded(60)) : 1980 + int(random.bounded(80));
                const int nMonth = 1 + int(random.bounded(12));
                const int nDay = n == 0 ? 13 + int(random.bounded(16)) : 1 + int(random.bounded(28));
                const bool bTime = QByteArray(form.pszForm).contains("HH");
                const QTime time = bTime ? QTime(int(random.bounded(24)), int(random.bounded(60))) : QTime(0, 0);
                const QDateTime moment(QDate(nYear, nMonth, nDay), time, Qt::UTC);
                expected << moment.toSecsSinceEpoch();
                lines << QStringLiteral("T%1;%2;%3")
                             .arg(n)
                             .arg(moment.toString(QString::fromLatin1(form.pszForm)))
                             .arg(n * 3);
            }
            const std::string strCase = Std(lines.join(u'|'));
            const QString strStored = QString::fromLatin1(arrStored[random.bounded(int(std::size(arrStored)))]);
            const bool bHeader = CCsvImportGuess::GuessHeader(lines, u';', !bTitles);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bTitles, bHeader);
            const QString strFormat = CCsvImportGuess::GuessDateFormat(lines, u';', bHeader, strStored);
            for (int n = 0; n < nLines; ++n) {
                const QString strDate = lines[n + (bTitles ? 1 : 0)].split(u';')[1];
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " as " + Std(strFormat), expected[n],
                                             ParseDateByMask(strDate, strFormat));
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCsvImportGuessTest, "Formats");
