#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/LinkValues.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/views/GanttListFixture.h"

#include <QLineEdit>

#include <random>

namespace
{
using C = CGanttListColumn;

// Seven tasks numbered by their ids 1 to 7 in a Gantt list whose main view deletes and
// makes links as the real one does, from the insertion context's link values.
struct SLinkList {
    CGanttListFixture fx{false};
    QList<CTask*> tasks;
    QList<SLinkValues> made;
    int nDeletes = 0;

    SLinkList()
    {
        g_settings.Editor.nTypeId = 0;
        for (int n = 1; n <= 7; ++n)
            tasks.append(fx.model.AddTask(fx.model.Root(), n, g_nJuly2024 + n * 86400, 8 * 3600));
        fx.model.Root()->UpdateTimeFromChildren();
        fx.model.Root()->GetConfig()->m_nScalePosDuration = 1; // hours
        fx.mainView.Handle(WM_VIEW_DELETESERIAL, [this](quintptr wParam, qintptr) -> qintptr {
            auto* pSerial = reinterpret_cast<CSerial*>(wParam);
            CPack* pOwner = pSerial->GetCommonPack();
            (pOwner ? pOwner : fx.model.Root())->m_serials.Remove(pSerial);
            delete pSerial;
            ++nDeletes;
            return 1;
        });
        fx.mainView.Handle(WM_VIEW_NEWCONNECT, [this](quintptr wParam, qintptr lParam) -> qintptr {
            const SLinkValues values = SLinkValues::Read(fx.base);
            made.append(values);
            CTask* pStart = fx.model.Root()->GetTaskById(qint64(wParam));
            CTask* pFinish = fx.model.Root()->GetTaskById(qint64(lParam));
            CSerial* pSerial = fx.model.AddLink(pStart, pFinish, values.nKind);
            pSerial->m_nDelayTime = values.nDelay;
            pSerial->m_dDelayRelative = values.dDelayRelative;
            pSerial->m_nTypeDelay = values.nTypeDelay;
            pSerial->m_colorref = quint32(values.nColor);
            pSerial->m_bBold = values.bBold;
            return 1;
        });
        fx.Create(2);
        for (int nColumn : {int(C::COLUMN_PREDECESSORS), int(C::COLUMN_SUCCESSORS)}) {
            if (!fx.List().IsColumnVisible(nColumn))
                fx.List().ToggleColumnVisible(nColumn);
        }
        fx.pList->Reload();
    }
    CTask* Task(int n) const { return tasks[n - 1]; }
    // Types the text into the task's link cell and ends the edit.
    void Type(int n, int nColumn, const QString& strText)
    {
        CMultiEditListCtrlExt& list = fx.List();
        const int nRow = int(Task(n)->m_nRow);
        list.CVelmoraxListCtrlExt::EditCell(nRow, list.GetDisplayIndex(nColumn));
        auto* pEdit =
            dynamic_cast<QLineEdit*>(list.GetEditingColumn() ? list.GetEditingColumn()->GetEditorWnd() : nullptr);
        CPPUNIT_ASSERT_MESSAGE("a text editor", pEdit != nullptr);
        pEdit->setText(strText);
        list.EndEdit(true);
    }
    // "start>finish type delay relative delay-type" of each incoming link of task n.
    QStringList Incoming(int n) const
    {
        QStringList list;
        for (const CSerial* pSerial : Task(n)->m_serialsPrevious)
            list.append(QStringLiteral("%1>%2 t%3 d%4 r%5 k%6")
                            .arg(pSerial->m_pStart->m_nId)
                            .arg(pSerial->m_pFinish->m_nId)
                            .arg(pSerial->m_nTypeLink)
                            .arg(pSerial->m_nDelayTime)
                            .arg(pSerial->m_dDelayRelative)
                            .arg(pSerial->m_nTypeDelay));
        return list;
    }
};
} // namespace

class CGanttListLinkTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGanttListLinkTest);
    CPPUNIT_TEST(testPredecessorCellReplacesIncomingLinks);
    CPPUNIT_TEST(testEntryForms);
    CPPUNIT_TEST(testDelayNumbers);
    CPPUNIT_TEST(testSuccessorCellAndLinkKindRestored);
    CPPUNIT_TEST(testRandomLinkTextsAgainstPlainReading);
    CPPUNIT_TEST(testRandomDelaysAgainstPlainReading);
    CPPUNIT_TEST_SUITE_END();

public:
    // Task 7's predecessors typed as "3SS+2, 5": every incoming link goes, a start_start
    // link from 3 with two display units of delay and a plain one from 5 come; the link
    // from 5 keeps its colour and emphasis. Outgoing links stay.
    void testPredecessorCellReplacesIncomingLinks()
    {
        SLinkList l;
        CSerial* pFrom5 = l.fx.model.AddLink(l.Task(5), l.Task(7));
        pFrom5->m_colorref = 0x123456;
        pFrom5->m_bBold = 1;
        l.fx.model.AddLink(l.Task(2), l.Task(7));
        l.fx.model.AddLink(l.Task(7), l.Task(1));
        l.fx.pList->Reload();
        l.Type(7, C::COLUMN_PREDECESSORS, QStringLiteral("3ss+2, 5"));
        CPPUNIT_ASSERT_EQUAL(2, l.nDeletes);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("3>7 t2 d7200 r0 k0|5>7 t0 d0 r0 k0"),
                             l.Incoming(7).join(QLatin1Char('|')));
        const CSerial* pNew5 = l.Task(7)->m_serialsPrevious.GetTail();
        CPPUNIT_ASSERT_EQUAL(quint32(0x123456), pNew5->m_colorref);
        CPPUNIT_ASSERT_EQUAL(qint32(1), pNew5->m_bBold);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("a new partner gets the automatic colour", quint32(0xFFFFFF),
                                     l.Task(7)->m_serialsPrevious.GetHead()->m_colorref);
        CPPUNIT_ASSERT_EQUAL(1, int(l.Task(7)->m_serialsNext.GetCount()));
        CPPUNIT_ASSERT_EQUAL(l.Task(7)->GetPreviousText(),
                             l.fx.List().GetItemString(int(l.Task(7)->m_nRow), C::COLUMN_PREDECESSORS));
    }

    // Blanks separate entries, runs of commas count as one, a leading comma makes no link,
    // an unknown number is skipped; FSW, an apostrophe delay and a percent delay.
    void testEntryForms()
    {
        const struct {
            const char* text;
            QStringList expected;
        } cases[] = {
            {"3 5", {"3>7 t0 d0 r0 k0", "5>7 t0 d0 r0 k0"}},
            {"3,,,5", {"3>7 t0 d0 r0 k0", "5>7 t0 d0 r0 k0"}},
            {",3", {}},
            {"9,4", {"4>7 t0 d0 r0 k0"}},
            {"3fsw", {"3>7 t1 d0 r0 k0"}},
            {"3FF-1", {"3>7 t3 d-3600 r0 k0"}},
            {"4SF+50%", {"4>7 t4 d0 r0.5 k2"}},
            {"2+1'", {"2>7 t0 d" + QString::number(l0RootUnit()) + " r0 k1"}},
        };
        for (const auto& c : cases) {
            SLinkList l;
            l.Type(7, C::COLUMN_PREDECESSORS, QString::fromLatin1(c.text));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.text, c.expected.join(QLatin1Char('|')),
                                         l.Incoming(7).join(QLatin1Char('|')));
        }
    }

    // The delay is the leading decimal number after the sign, in display units (hours
    // here), to the nearest second; a comma ends the entry. A sign without a number makes
    // the entry unreadable: it is skipped, never linked without delay.
    void testDelayNumbers()
    {
        const struct {
            const char* text;
            QStringList expected;
        } cases[] = {
            {"3+2.5", {"3>7 t0 d9000 r0 k0"}},      {"3-1.5", {"3>7 t0 d-5400 r0 k0"}},
            {"3SS+2", {"3>7 t2 d7200 r0 k0"}},      {"3+2H", {"3>7 t0 d7200 r0 k0"}},
            {"3+.5", {"3>7 t0 d1800 r0 k0"}},       {"3+2,5", {"3>7 t0 d7200 r0 k0", "5>7 t0 d0 r0 k0"}},
            {"4SF+12.5%", {"4>7 t4 d0 r0.125 k2"}}, {"3+X,5", {"5>7 t0 d0 r0 k0"}},
            {"3+,5", {"5>7 t0 d0 r0 k0"}},          {"3-.,5", {"5>7 t0 d0 r0 k0"}},
            {"3+1.13", {"3>7 t0 d4068 r0 k0"}},     {"3-1.13", {"3>7 t0 d-4068 r0 k0"}},
            {"3+0.0001", {"3>7 t0 d0 r0 k0"}},      {"3+0.0004", {"3>7 t0 d1 r0 k0"}},
        };
        for (const auto& c : cases) {
            SLinkList l;
            l.Type(7, C::COLUMN_PREDECESSORS, QString::fromLatin1(c.text));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.text, c.expected.join(QLatin1Char('|')),
                                         l.Incoming(7).join(QLatin1Char('|')));
        }
    }

    // The successor cell makes outgoing links; the context's link kind is what it was.
    void testSuccessorCellAndLinkKindRestored()
    {
        SLinkList l;
        SLinkValues values;
        values.nKind = 3;
        values.Write(l.fx.base);
        l.fx.model.AddLink(l.Task(1), l.Task(6));
        l.fx.pList->Reload();
        l.Type(1, C::COLUMN_SUCCESSORS, QStringLiteral("2ss, 4"));
        QStringList next;
        for (const CSerial* pSerial : l.Task(1)->m_serialsNext)
            next.append(QStringLiteral("%1>%2 t%3")
                            .arg(pSerial->m_pStart->m_nId)
                            .arg(pSerial->m_pFinish->m_nId)
                            .arg(pSerial->m_nTypeLink));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1>2 t2|1>4 t0"), next.join(QLatin1Char('|')));
        CPPUNIT_ASSERT_EQUAL(3, SLinkValues::Read(l.fx.base).nKind);
    }

    // Random link texts of known and unknown numbers, types, delays and separators: the
    // links made are those of a plain reading of the text.
    void testRandomLinkTextsAgainstPlainReading()
    {
        std::mt19937 random(99);
        static const char* const s_types[] = {"", "SS", "FF", "SF", "FSW", "ss", "fsw"};
        static const int s_kinds[] = {0, 2, 3, 4, 1, 2, 1};
        static const char* const s_separators[] = {",", " ", ",,", ", ", ",,,"};
        for (int nRound = 0; nRound < 30; ++nRound) {
            SLinkList l;
            QString strText;
            QStringList expected;
            const int nEntries = 1 + int(random() % 4);
            for (int i = 0; i < nEntries; ++i) {
                const int nTask = 1 + int(random() % 9); // 8 and 9 name no task
                const int nType = int(random() % 7);
                const int nDelay = int(random() % 3) - 1;
                if (i > 0)
                    strText += QLatin1String(s_separators[random() % 5]);
                strText += QString::number(nTask) + QLatin1String(s_types[nType]);
                if (nDelay != 0)
                    strText += (nDelay > 0 ? QStringLiteral("+") : QStringLiteral("-")) + QStringLiteral("2");
                if (nTask <= 7)
                    expected.append(
                        QStringLiteral("%1>7 t%2 d%3 r0 k0").arg(nTask).arg(s_kinds[nType]).arg(nDelay * 7200));
            }
            l.Type(7, C::COLUMN_PREDECESSORS, strText);
            // The view of this test makes whatever it is asked for: a link to itself too.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), expected.join(QLatin1Char('|')),
                                         l.Incoming(7).join(QLatin1Char('|')));
        }
    }

    // Generated delays: a sign, digits before and after a decimal point (either part may be
    // missing), a letter after the number, a delay type mark. The plain reading counts in
    // thousandths of a unit: the delay is the nearest whole second of the exact product, the
    // relative delay the number over 100; a sign without digits skips the entry.
    void testRandomDelaysAgainstPlainReading()
    {
        std::mt19937 random(20261218);
        const auto digits = [&random](int nMax) {
            QString strDigits;
            for (int n = int(random() % unsigned(nMax + 1)); n > 0; --n)
                strDigits += QChar(u'0' + char16_t(random() % 10));
            return strDigits;
        };
        static const char* const s_types[] = {"", "SS", "ff", "SF", "fsw"};
        static const int s_kinds[] = {0, 2, 3, 4, 1};
        static const char* const s_after[] = {"", "", "h", "x", "m"};
        static const char* const s_marks[] = {"", "", "'", "%"};
        for (int nRound = 0; nRound < 40; ++nRound) {
            SLinkList l;
            const qint64 nUnits[] = {3600, l.fx.model.Root()->GetDurationUnitSeconds()};
            struct SLink {
                int nTask, nKind, nTypeDelay;
                qint64 nDelay;
                double dRelative;
            };
            std::vector<SLink> expected;
            QString strText;
            const int nEntries = 1 + int(random() % 4);
            for (int i = 0; i < nEntries; ++i) {
                const int nTask = 1 + int(random() % 8); // 8 names no task
                const int nType = int(random() % 5);
                const int nMark = int(random() % 4);
                const bool bSign = random() % 4 != 0;
                const bool bNegative = random() % 2 == 0;
                const QString strWhole = digits(3);
                const bool bPoint = random() % 2 == 0;
                const QString strFraction = bPoint ? digits(3) : QString();
                if (i > 0)
                    strText += QLatin1Char(',');
                strText += QString::number(nTask) + QLatin1String(s_types[nType]);
                if (bSign) {
                    strText += QLatin1Char(bNegative ? '-' : '+') + strWhole +
                               (bPoint ? QStringLiteral(".") : QString()) + strFraction +
                               QLatin1String(s_after[random() % 5]);
                }
                strText += QLatin1String(s_marks[nMark]);
                const bool bNumber = !strWhole.isEmpty() || !strFraction.isEmpty();
                if (nTask > 7 || (bSign && !bNumber))
                    continue;
                SLink link{nTask, s_kinds[nType], nMark == 3 ? 2 : nMark == 2 ? 1 : 0, 0, 0.0};
                if (bSign) {
                    // Thousandths of a unit, exactly.
                    const qint64 nThousandths = (strWhole.isEmpty() ? 0 : strWhole.toLongLong()) * 1000 +
                                                (strFraction + QStringLiteral("000")).left(3).toLongLong();
                    const qint64 nSigned = bNegative ? -nThousandths : nThousandths;
                    if (link.nTypeDelay == 2) {
                        const std::string strNumber =
                            (strWhole.isEmpty() ? std::string("0") : strWhole.toStdString()) + "." +
                            (strFraction.isEmpty() ? std::string("0") : strFraction.toStdString());
                        link.dRelative = (bNegative ? -1 : 1) * std::strtod(strNumber.c_str(), nullptr) / 100.0;
                    } else {
                        const qint64 nProduct = nSigned * nUnits[link.nTypeDelay];
                        const qint64 nHalf = nProduct >= 0 ? 500 : -500;
                        link.nDelay = (nProduct + nHalf) / 1000;
                    }
                }
                expected.push_back(link);
            }
            l.Type(7, C::COLUMN_PREDECESSORS, strText);
            const std::string strCase = strText.toStdString();
            const CSerials& made = l.Task(7)->m_serialsPrevious;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, expected.size(), size_t(made.GetCount()));
            size_t n = 0;
            for (const CSerial* pSerial : made) {
                const SLink& link = expected[n++];
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qint64(link.nTask), pSerial->m_pStart->m_nId);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, link.nKind, int(pSerial->m_nTypeLink));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, link.nTypeDelay, int(pSerial->m_nTypeDelay));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, link.nDelay, qint64(pSerial->m_nDelayTime));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, link.dRelative, pSerial->m_dDelayRelative);
            }
        }
    }

private:
    static qint64 l0RootUnit()
    {
        SLinkList l;
        return l.fx.model.Root()->GetDurationUnitSeconds();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGanttListLinkTest, "Panes");
