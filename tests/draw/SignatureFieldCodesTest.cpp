#include "BaseCalss/draw/SignatureFieldCodes.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/DateTimeText.h"
#include "foundation/Settings.h"

#include <QSet>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cppunit/extensions/HelperMacros.h>

#include <random>

template <> struct CppUnit::assertion_traits<QString> {
    static bool equal(const QString& x, const QString& y) { return x == y; }
    static std::string toString(const QString& x) { return "\"" + x.toStdString() + "\""; }
};

namespace
{
// The printed project: every value differs from every other.
struct CPrintedProject {
    CPrintedProject()
    {
        project.m_strName = QStringLiteral("Bridge");
        project.m_strCode = QStringLiteral("BR-7");
        project.m_dPriority = 0.75;
        project.m_timeStart = MakeDateTime(u"02.03.26 08:30");
        project.m_timeFinish = MakeDateTime(u"10.04.26 17:15");
        project.m_timeStatus = MakeDateTime(u"16.03.26 12:05");
        project.m_timeUpdate = MakeDateTime(u"20.03.26 09:40");
        for (int i = 0; i < 20; ++i) {
            project.m_strUserField.Set(i, QStringLiteral("P%1").arg(i + 1));
            sub.m_strUserField.Set(i, QStringLiteral("S%1").arg(i + 1));
        }
        sub.m_strName = QStringLiteral("Pier");
        sub.m_strCode = QStringLiteral("PI-2");
        sub.m_timeStart = MakeDateTime(u"05.03.26 07:45");
        sub.m_timeFinish = MakeDateTime(u"27.03.26 16:20");
        values.nPage = 2;
        values.nPages = 5;
        values.pProject = &project;
        values.pSubproject = &sub;
        values.timeNow = MakeDateTime(u"31.12.26 23:59");
    }
    QString Replace(const QString& strText) const { return CSignatureFieldCodes::ReplaceText(strText, values); }

    CPack project;
    CPack sub;
    SSignaturePrintValues values;
};

// The replacement as a plain loop over the text.
QString PlainReplace(QString strText, const SSignaturePrintValues& values)
{
    const QStringList& codes = CSignatureFieldCodes::GetCodes();
    for (int nEntry = 0; nEntry < codes.size(); ++nEntry) {
        const QString strValue = CSignatureFieldCodes::GetValue(nEntry, values);
        qsizetype nFrom = 0;
        while (true) {
            const qsizetype nAt = strText.indexOf(codes[nEntry], nFrom, Qt::CaseInsensitive);
            if (nAt < 0)
                break;
            strText.replace(nAt, codes[nEntry].size(), strValue);
            nFrom = nAt + strValue.size();
        }
    }
    return strText;
}
} // namespace

// The codes of the printed header and footer and their replacement inside rich text.
class CSignatureFieldCodesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSignatureFieldCodesTest);
    CPPUNIT_TEST(testEachCodeGivesTheValueItsNameSays);
    CPPUNIT_TEST(testPageTwoOfFive);
    CPPUNIT_TEST(testValuesHoldingCodes);
    CPPUNIT_TEST(testValueTakesTheFormatOfItsCode);
    CPPUNIT_TEST(testGeneratedTextsAgainstAPlainReplacement);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEachCodeGivesTheValueItsNameSays()
    {
        CPrintedProject p;
        const QStringList& codes = CSignatureFieldCodes::GetCodes();
        CPPUNIT_ASSERT_EQUAL(qsizetype(69), codes.size());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("no code twice", qsizetype(69),
                                     qsizetype(QSet<QString>(codes.begin(), codes.end()).size()));
        const struct {
            const char* pszCode;
            const char* pszValue;
        } cases[] = {
            {"%project_name%", "Bridge"},
            {"%project_code%", "BR-7"},
            {"%project_priority%", "75"},
            {"%project_start_time%", "08:30"},
            {"%project_start_date%", "02.03.26"},
            {"%project_finish_time%", "17:15"},
            {"%project_finish_date%", "10.04.26"},
            {"%project_user_field_1%", "P1"},
            {"%project_user_field_20%", "P20"},
            {"%subproject_name%", "Pier"},
            {"%subproject_code%", "PI-2"},
            {"%subproject_start_time%", "07:45"},
            {"%subproject_start_date%", "05.03.26"},
            {"%subproject_finish_time%", "16:20"},
            {"%subproject_finish_date%", "27.03.26"},
            {"%subproject_user_field_1%", "S1"},
            {"%subproject_user_field_20%", "S20"},
            {"%deadline_time%", "12:05"},
            {"%deadline_date%", "16.03.26"},
            {"%update_time%", "09:40"},
            {"%update_date%", "20.03.26"},
            {"%print_time%", "23:59"},
            {"%print_date%", "31.12.26"},
            {"%print_page%", "2"},
            {"%print_all_page%", "5"},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCode, QString::fromUtf8(c.pszValue),
                                         p.Replace(QString::fromUtf8(c.pszCode)));
        g_settings.Editor.strCostMetric = QStringLiteral("EUR");
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("0.00 EUR"), p.Replace(QStringLiteral("%project_cost%")));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("0.00 EUR"), p.Replace(QStringLiteral("%subproject_cost%")));
    }

    // Printed as page 2 of 5; capitals are replaced like small letters.
    void testPageTwoOfFive()
    {
        CPrintedProject p;
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Page 2 of 5, 31.12.26"),
                             p.Replace(QStringLiteral("Page %PRINT_PAGE% of %Print_All_Page%, %print_date%")));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Bridge / Pier"),
                             p.Replace(QStringLiteral("%PROJECT_NAME% / %SubProject_Name%")));
    }

    // A value holding a later code gets that code replaced; a value holding its own code
    // prints once.
    void testValuesHoldingCodes()
    {
        CPrintedProject p;
        p.project.m_strName = QStringLiteral("A %project_code%");
        p.project.m_strCode = QStringLiteral("X");
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("[A X]"), p.Replace(QStringLiteral("[%project_name%]")));
        p.project.m_strName = QStringLiteral("Name %project_name% end");
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Name %project_name% end|Name %project_name% end"),
                             p.Replace(QStringLiteral("%project_name%|%project_name%")));
        // A code of an earlier entry inside a value stays.
        p.project.m_strCode = QStringLiteral("%project_name%");
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("%project_name%"), p.Replace(QStringLiteral("%project_code%")));
    }

    void testValueTakesTheFormatOfItsCode()
    {
        CPrintedProject p;
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("Page "));
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText(QStringLiteral("%print_page%"), bold);
        cursor.insertText(QStringLiteral(" of %print_all_page%"), QTextCharFormat());
        CSignatureFieldCodes::Replace(document, p.values);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Page 2 of 5"), document.toPlainText());
        for (const auto& [nAt, bBold] : {std::pair{5, true}, std::pair{3, false}, std::pair{10, false}}) {
            QTextCursor probe(&document);
            probe.setPosition(nAt);
            probe.setPosition(nAt + 1, QTextCursor::KeepAnchor);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nAt), bBold, probe.charFormat().fontWeight() >= QFont::Bold);
        }
    }

    // Random texts of codes in mixed case, fillers and stray percent signs, with names that
    // hold codes themselves, against the plain loop.
    void testGeneratedTextsAgainstAPlainReplacement()
    {
        std::mt19937 random(20261215);
        const QStringList& codes = CSignatureFieldCodes::GetCodes();
        const QStringList fillers = {QStringLiteral(" "),  QStringLiteral("%"),  QStringLiteral("_"),
                                     QStringLiteral("ab"), QStringLiteral("\n"), QStringLiteral("%project"),
                                     QStringLiteral("1%"), QStringLiteral("x y")};
        auto pick = [&random](const QStringList& list) {
            return list[qsizetype(std::uniform_int_distribution<int>(0, int(list.size()) - 1)(random))];
        };
        auto mixCase = [&random](QString strText) {
            for (QChar& c : strText) {
                if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
                    c = c.toUpper();
            }
            return strText;
        };
        auto makeText = [&](int nPieces) {
            QString strText;
            for (int i = 0; i < nPieces; ++i)
                strText += std::uniform_int_distribution<int>(0, 1)(random) ? mixCase(pick(codes)) : pick(fillers);
            return strText;
        };
        for (int nCase = 0; nCase < 300; ++nCase) {
            CPrintedProject p;
            p.project.m_strName = makeText(3);
            p.project.m_strCode = makeText(2);
            p.sub.m_strName = makeText(2);
            p.project.m_strUserField.Set(4, makeText(2));
            const QString strText = makeText(12);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), PlainReplace(strText, p.values), p.Replace(strText));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSignatureFieldCodesTest, "Draw");
