// The field codes of printed header and footer parts: the values they stand for, their
// order, and the character format a value takes over from its code.
#include "views/PrintFieldCodes.h"

#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/DateTimeText.h"

#include <QTextCursor>
#include <QTextDocument>

#include <cppunit/extensions/HelperMacros.h>

#include <random>

namespace
{
// 3 July 2024, 14:05 in model time.
constexpr qint64 tWorked = 1719964800 + 14 * 3600 + 5 * 60;

struct SPacks {
    CPack project;
    CPack sub;
    SPrintFieldContext Context(int nPage, int nPages)
    {
        SPrintFieldContext context;
        context.nPage = nPage;
        context.nPages = nPages;
        context.nViewType = 2;
        context.pMainPack = &project;
        context.pPack = &sub;
        context.tNow = tWorked;
        return context;
    }
};

// The codes printing knows, in their order, with the value each gives for a context.
struct SPlainCode {
    QString strCode;
    QString strValue;
};

QList<SPlainCode> PlainCodes(const SPrintFieldContext& c)
{
    return {
        {QStringLiteral("%control_name%"), GetViewTypeText(c.nViewType)},
        {QStringLiteral("%project_name%"), c.pMainPack->m_strName},
        {QStringLiteral("%project_code%"), c.pMainPack->m_strCode},
        {QStringLiteral("%update_date%"), FormatDate(c.pMainPack->m_timeUpdate, u"%d.%m.%y")},
        {QStringLiteral("%print_time%"), QStringLiteral("14:05")},
        {QStringLiteral("%print_date%"), QStringLiteral("03.07.24")},
        {QStringLiteral("%print_page%"), QString::number(c.nPage)},
        {QStringLiteral("%print_all_page%"), QString::number(c.nPages)},
    };
}

// A plain string version of the replacement: every code in turn, searched without regard to
// case, each search going on after the value just put in.
QString PlainReplace(QString strText, const SPrintFieldContext& context)
{
    for (const SPlainCode& code : PlainCodes(context)) {
        qsizetype nFrom = 0;
        for (;;) {
            const qsizetype i = strText.indexOf(code.strCode, nFrom, Qt::CaseInsensitive);
            if (i < 0)
                break;
            strText.replace(i, code.strCode.size(), code.strValue);
            nFrom = i + code.strValue.size();
        }
    }
    return strText;
}
} // namespace

class CPrintFieldCodesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPrintFieldCodesTest);
    CPPUNIT_TEST(testWorkedValues);
    CPPUNIT_TEST(testValuesHoldingCodes);
    CPPUNIT_TEST(testValueKeepsTheCodesFormat);
    CPPUNIT_TEST(testGeneratedTextsAgainstPlainReplacement);
    CPPUNIT_TEST_SUITE_END();

public:
    // Page 2 of 5 of the Gantt view of project "Alpha", code "X-1", printed on 3 July 2024 at
    // 14:05, last updated on 1 July 2024. Each code gives the value its name says.
    void testWorkedValues()
    {
        SPacks packs;
        packs.project.m_strName = QStringLiteral("Alpha");
        packs.project.m_strCode = QStringLiteral("X-1");
        packs.project.m_timeUpdate = 1719792000 + 9 * 3600;
        const SPrintFieldContext context = packs.Context(2, 5);
        const struct {
            const char* pszText;
            QString strExpected;
        } cases[] = {
            {"%print_page% / %print_all_page%", QStringLiteral("2 / 5")},
            {"Page %PRINT_PAGE% of %Print_All_Page%", QStringLiteral("Page 2 of 5")},
            {"x%print_all_page%y", QStringLiteral("x5y")},
            {"%project_name% (%project_code%)", QStringLiteral("Alpha (X-1)")},
            {"%print_date% %print_time% %update_date%", QStringLiteral("03.07.24 14:05 01.07.24")},
            {"%control_name%", GetViewTypeText(2)},
            {"%project_name%%project_name%", QStringLiteral("AlphaAlpha")},
            {"50 % off, %unknown% and %print_dat%", QStringLiteral("50 % off, %unknown% and %print_dat%")},
            {"", QString()},
        };
        for (const auto& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, c.strExpected.toStdString(),
                                         ImprovePrintFieldText(QString::fromUtf8(c.pszText), context).toStdString());
        }
    }

    // A value may hold codes: those of later entries are replaced in their turn, those of
    // earlier ones and of its own entry stay as written, and the search ends.
    void testValuesHoldingCodes()
    {
        SPacks packs;
        packs.project.m_strCode = QStringLiteral("X");
        const struct {
            const char* pszName;
            const char* pszExpected;
        } cases[] = {
            {"A %project_code%", "[A X]"},
            {"N %project_name%", "[N %project_name%]"},
            {"V %control_name%", "[V %control_name%]"},
            {"on %print_page%", "[on 3]"},
        };
        for (const auto& c : cases) {
            packs.project.m_strName = QString::fromUtf8(c.pszName);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszName, std::string(c.pszExpected),
                ImprovePrintFieldText(QStringLiteral("[%project_name%]"), packs.Context(3, 4)).toStdString());
        }
    }

    // The value takes the character format of its code; the text around keeps its own.
    void testValueKeepsTheCodesFormat()
    {
        SPacks packs;
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextCharFormat plain;
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontPointSize(14);
        cursor.insertText(QStringLiteral("Page "), plain);
        cursor.insertText(QStringLiteral("%print_page%"), bold);
        cursor.insertText(QStringLiteral(" of %print_all_page%"), plain);
        ImprovePrintFields(document, packs.Context(12, 40));
        CPPUNIT_ASSERT_EQUAL(std::string("Page 12 of 40"), document.toPlainText().toStdString());
        for (int nPosition = 1; nPosition <= document.characterCount() - 1; ++nPosition) {
            QTextCursor at(&document);
            at.setPosition(nPosition);
            const bool bValue = nPosition == 6 || nPosition == 7;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nPosition), bValue,
                                         at.charFormat().fontWeight() == QFont::Bold);
        }
    }

    // Texts made of random codes in random case, plain fragments and stray "%" signs, with
    // project names that hold codes themselves, give what the plain replacement gives.
    void testGeneratedTextsAgainstPlainReplacement()
    {
        std::mt19937 random(51163);
        const QStringList fragments = {QStringLiteral("a"),     QStringLiteral(" "), QStringLiteral("%"),
                                       QStringLiteral("print"), QStringLiteral("_"), QStringLiteral("Ü"),
                                       QStringLiteral("%%"),    QStringLiteral("\t")};
        SPacks packs;
        for (int nRound = 0; nRound < 400; ++nRound) {
            const QList<SPlainCode> codes = PlainCodes(packs.Context(1, 1));
            auto piece = [&] {
                if (random() % 2 == 0)
                    return fragments[random() % fragments.size()];
                QString strCode = codes[random() % codes.size()].strCode;
                for (QChar& ch : strCode) {
                    if (random() % 3 == 0)
                        ch = ch.toUpper();
                }
                return strCode;
            };
            auto text = [&](int nPieces) {
                QString s;
                for (int i = 0; i < nPieces; ++i)
                    s += piece();
                return s;
            };
            packs.project.m_strName = text(int(random() % 3));
            packs.project.m_strCode = text(int(random() % 3));
            const SPrintFieldContext context = packs.Context(int(random() % 30) + 1, int(random() % 30) + 1);
            const QString strText = text(int(random() % 12));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), PlainReplace(strText, context).toStdString(),
                                         ImprovePrintFieldText(strText, context).toStdString());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPrintFieldCodesTest, "Panes");
