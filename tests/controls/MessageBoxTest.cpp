#include "tests/RecordingMessageBoxPresenter.h"

#include "controls/MessageBoxDialog.h"
#include "controls/VelmoraxButton.h"
#include "controls/VelmoraxLink.h"
#include "controls/VelmoraxStatic.h"
#include "foundation/MessageBox.h"
#include "foundation/MessageBoxPolicy.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/UnattendedMode.h"
#include "platform/TickCount.h"
#include "platform/ui/DialogItem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

#include <exception>
#include <functional>

namespace
{
std::string Std(const QString& str)
{
    return str.toStdString();
}

// Runs the box's modal loop with the action performed on the open box; a box the action
// leaves open is ended with -2 so that a failing test cannot hang.
qint64 RunModal(CMessageBoxDialog& dialog, const std::function<void(CMessageBoxDialog&)>& action)
{
    // A failed assertion must not unwind through Qt's event loop: it is carried out of it.
    std::exception_ptr pError;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        try {
            action(dialog);
        } catch (...) {
            pError = std::current_exception();
        }
        if (!dialog.IsEnded())
            dialog.EndDialog(-2);
    });
    timer.start(0);
    const qint64 nAnswer = dialog.DoModal();
    if (pError)
        std::rethrow_exception(pError);
    return nAnswer;
}

// Runs a front-end through the registered window presenter; the action gets the box.
qint64 RunThroughPresenter(const std::function<qint64()>& frontEnd,
                           const std::function<void(CMessageBoxDialog&)>& action)
{
    std::exception_ptr pError;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* pDialog = dynamic_cast<CMessageBoxDialog*>(QApplication::activeModalWidget());
        if (!pDialog)
            return;
        try {
            action(*pDialog);
        } catch (...) {
            pError = std::current_exception();
        }
        if (!pDialog->IsEnded())
            pDialog->EndDialog(-2);
    });
    timer.start(0);
    const qint64 nAnswer = frontEnd();
    if (pError)
        std::rethrow_exception(pError);
    return nAnswer;
}

quint32 g_nFakeTicks = 0;
} // namespace

class CMessageBoxTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMessageBoxTest);
    CPPUNIT_TEST(testButtonSetsOfThePolicy);
    CPPUNIT_TEST(testButtonSetsOfTheDialog);
    CPPUNIT_TEST(testOptionCaptions);
    CPPUNIT_TEST(testRememberedAnswerReturnedUnseen);
    CPPUNIT_TEST(testNeverRememberedUnderIdZero);
    CPPUNIT_TEST(testEscapeAndClose);
    CPPUNIT_TEST(testHelpKeepsTheBoxOpen);
    CPPUNIT_TEST(testAutoCloseAnswers);
    CPPUNIT_TEST(testAutoCloseWithObserver);
    CPPUNIT_TEST(testTimerAnswerIsNotRemembered);
    CPPUNIT_TEST(testSelfTestAnswersOk);
    CPPUNIT_TEST(testTextsAreNotFormats);
    CPPUNIT_TEST(testLongTextShownWhole);
    CPPUNIT_TEST(testShortTextBoxHoldsItsTitle);
    CPPUNIT_TEST(testLimitMessageText);
    CPPUNIT_TEST(testTallTextScrollsInsideTheScreen);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { ResetState(); }
    void tearDown() override { ResetState(); }

    void testButtonSetsOfThePolicy()
    {
        struct SCase {
            const char* pszName;
            quint32 nFlags;
            QList<SMessageBoxButton> buttons;
            int nDefault;
            int nClose;
        };
        const SCase cases[] = {
            {"ok", MB_OK, {{IDOK, 24870}}, IDOK, IDOK},
            {"ok cancel", MB_OKCANCEL, {{IDOK, 24870}, {IDCANCEL, 24810}}, IDOK, IDCANCEL},
            {"abort retry ignore",
             MB_ABORTRETRYIGNORE,
             {{IDABORT, 24800}, {IDRETRY, 24880}, {IDIGNORE, 24850}},
             IDABORT,
             -1},
            {"yes no cancel", MB_YESNOCANCEL, {{IDYES, 24890}, {IDNO, 24860}, {IDCANCEL, 24810}}, IDYES, IDCANCEL},
            {"yes no", MB_YESNO, {{IDYES, 24890}, {IDNO, 24860}}, IDYES, -1},
            {"retry cancel", MB_RETRYCANCEL, {{IDRETRY, 24880}, {IDCANCEL, 24810}}, IDRETRY, IDCANCEL},
            {"unknown set 6", 6, {{IDOK, 24870}}, IDOK, IDOK},
            {"ok cancel help",
             MB_OKCANCEL | MB_HELP,
             {{IDOK, 24870}, {IDCANCEL, 24810}, {IDHELP, 24840}},
             IDOK,
             IDCANCEL},
            {"default bits ignored", MB_YESNO | MB_DEFBUTTON2, {{IDYES, 24890}, {IDNO, 24860}}, IDYES, -1},
        };
        for (const SCase& c : cases) {
            const CMessageBoxPolicy policy(c.nFlags, 0);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, policy.GetButtons() == c.buttons);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nDefault, policy.GetDefaultId());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nClose, policy.GetCloseId());
        }
    }

    void testButtonSetsOfTheDialog()
    {
        struct SCase {
            const char* pszName;
            quint32 nFlags;
            QList<int> ids;
            int nDefault;
            bool bCloseButton;
        };
        const SCase cases[] = {
            {"ok", MB_OK | MB_ICONINFORMATION, {IDOK}, IDOK, true},
            {"ok cancel", MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, true},
            {"abort retry ignore", MB_ABORTRETRYIGNORE | MB_ICONERROR, {IDABORT, IDRETRY, IDIGNORE}, IDABORT, false},
            {"yes no cancel", MB_YESNOCANCEL | MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}, IDYES, true},
            {"yes no", MB_YESNO | MB_ICONWARNING, {IDYES, IDNO}, IDYES, false},
            {"retry cancel", MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY, true},
            {"ok cancel help", MB_OKCANCEL | MB_HELP, {IDOK, IDCANCEL, IDHELP}, IDOK, true},
        };
        for (const SCase& c : cases) {
            CMessageBoxDialog dialog(nullptr, QStringLiteral("Continue?"), QString(), QString(), 0, c.nFlags);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, dialog.Create());
            int nLastX = -1;
            for (int i = 0; i < c.ids.size(); ++i) {
                const CVelmoraxButton* pButton = dialog.GetButton(c.ids.at(i));
                CPPUNIT_ASSERT_MESSAGE(c.pszName, pButton);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, pButton->geometry().x() > nLastX);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, pButton->width() >= 90 && pButton->height() >= 26);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName,
                                             Std(LoadResourceString(dialog.GetButtonList().at(i).nCaptionStringId)),
                                             Std(pButton->text()));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.ids.at(i) == c.nDefault, pButton->isDefault());
                nLastX = pButton->geometry().x();
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.ids.size()), dialog.GetButtonList().size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bCloseButton,
                                         bool(dialog.windowFlags() & Qt::WindowCloseButtonHint));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, (c.nFlags & MB_ICONMASK) != 0, dialog.GetIconControl() != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(LoadResourceString(24900)), Std(dialog.windowTitle()));
            // The buttons lie below the text and inside the box.
            const QRect rectText = dialog.GetTextControl()->geometry();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, dialog.GetButton(c.ids.first())->y() >= rectText.bottom() + 14);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, dialog.rect().contains(dialog.GetButton(c.ids.last())->geometry()));
        }
    }

    void testOptionCaptions()
    {
        struct SCase {
            const char* pszName;
            quint32 nFlags;
            int nMessageId;
            bool bOffered;
            int nCaptionId;
            bool bTicked;
        };
        const SCase cases[] = {
            {"option 1", MB_DONTASK, 100, true, 24830, false},
            {"option 2 ticked", MB_DONTASK_SHOW | MB_DONTASK_CHECKED, 100, true, 24820, true},
            {"option 3 from the slot", MB_DONTASK_SLOT, 100, true, -1, false},
            {"bits 4 give none", 0x04000000, 100, false, -1, false},
            {"no option bits", MB_OK, 100, false, -1, false},
            {"text form", MB_DONTASK, 0, false, -1, false},
        };
        for (const SCase& c : cases) {
            const CMessageBoxPolicy policy(c.nFlags, c.nMessageId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bOffered, policy.OffersOption());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nCaptionId, policy.GetOptionCaptionId());
            CMessageBoxDialog dialog(nullptr, QStringLiteral("Text"), QString(), QString(), 0, c.nFlags);
            dialog.SetMessageId(c.nMessageId);
            CPPUNIT_ASSERT(dialog.Create());
            const CVelmoraxButton* pOption = dialog.GetOptionControl();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bOffered, pOption != nullptr);
            if (pOption) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bTicked, pOption->isChecked());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 19, GetDlgCtrlID(pOption));
                // Below the buttons, at the left margin.
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 11, pOption->x());
                CPPUNIT_ASSERT_MESSAGE(c.pszName, pOption->y() > dialog.GetButton(IDOK)->geometry().bottom());
            }
        }
    }

    void testRememberedAnswerReturnedUnseen()
    {
        constexpr int kMessageId = 4711;
        const quint32 nFlags = 0x1000040; // information icon, OK, offer not to ask again
        CMessageBoxDialog first(nullptr, QStringLiteral("Saved."), QString(), QString(), 0, nFlags);
        first.SetMessageId(kMessageId);
        const qint64 nFirst = RunModal(first, [](CMessageBoxDialog& dialog) {
            dialog.GetOptionControl()->click();
            dialog.GetButton(IDOK)->click();
        });
        CPPUNIT_ASSERT_EQUAL(qint64(IDOK), nFirst);
        CPPUNIT_ASSERT_EQUAL(size_t(1), g_mapMessageBoxResult.count(kMessageId));
        CPPUNIT_ASSERT_EQUAL(IDOK, g_mapMessageBoxResult.at(kMessageId));

        CRecordingMessageBoxObserver observer;
        g_pMessageBoxObserver = &observer;
        CMessageBoxDialog second(nullptr, QStringLiteral("Saved."), QString(), QString(), 0, nFlags);
        second.SetMessageId(kMessageId);
        CPPUNIT_ASSERT_EQUAL(qint64(IDOK), second.DoModal());
        CPPUNIT_ASSERT(!second.isVisible());
        CPPUNIT_ASSERT(observer.m_shows.isEmpty());
        CPPUNIT_ASSERT(observer.m_closes.isEmpty());

        // The front-end answers from the settings without asking the window side.
        g_mapMessageBoxResult[24900] = IDNO;
        CRecordingMessageBoxPresenter presenter;
        CPPUNIT_ASSERT_EQUAL(qint64(IDNO), VelmMessageBoxId(24900, MB_YESNO | MB_DONTASK));
        CPPUNIT_ASSERT(presenter.m_requests.isEmpty());
        // A box without the option is asked every time.
        CPPUNIT_ASSERT_EQUAL(qint64(IDOK), VelmMessageBoxId(24900, MB_YESNO));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(24900, presenter.m_requests.first().nMessageId);
    }

    void testNeverRememberedUnderIdZero()
    {
        // A stored answer under id 0 does not answer a text-form box.
        g_mapMessageBoxResult[0] = IDNO;
        CRecordingMessageBoxPresenter presenter(IDYES);
        CPPUNIT_ASSERT_EQUAL(qint64(IDYES), VelmMessageBox(QStringLiteral("Delete?"), MB_YESNO | MB_DONTASK));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(0, presenter.m_requests.first().nMessageId);

        // Nor does answering a text-form box store one.
        g_mapMessageBoxResult.clear();
        CMessageBoxDialog dialog(nullptr, QStringLiteral("Delete?"), QString(), QString(), 0,
                                 MB_YESNO | MB_DONTASK | MB_DONTASK_CHECKED);
        const qint64 nAnswer = RunModal(dialog, [](CMessageBoxDialog& box) {
            CPPUNIT_ASSERT(!box.GetOptionControl());
            box.GetButton(IDYES)->click();
        });
        CPPUNIT_ASSERT_EQUAL(qint64(IDYES), nAnswer);
        CPPUNIT_ASSERT(g_mapMessageBoxResult.empty());
        CMessageBoxPolicy(MB_DONTASK, 0).RememberAnswer(IDYES);
        CPPUNIT_ASSERT(g_mapMessageBoxResult.empty());
    }

    void testEscapeAndClose()
    {
        struct SCase {
            const char* pszName;
            quint32 nFlags;
            bool bEnds;
        };
        const SCase cases[] = {
            {"yes no", MB_YESNO, false},
            {"abort retry ignore", MB_ABORTRETRYIGNORE, false},
            {"ok", MB_OK, true},
            {"ok cancel", MB_OKCANCEL, true},
            {"yes no cancel", MB_YESNOCANCEL, true},
        };
        for (const SCase& c : cases) {
            CMessageBoxDialog dialog(nullptr, QStringLiteral("Question"), QString(), QString(), 0, c.nFlags);
            CPPUNIT_ASSERT(dialog.Create());
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&dialog, &escape);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bEnds, dialog.IsEnded());
            if (c.bEnds)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, IDCANCEL, dialog.GetEndResult());
        }

        // Closing the window of a Yes/No box does nothing either; a button still answers.
        CMessageBoxDialog dialog(nullptr, QStringLiteral("Question"), QString(), QString(), 0, MB_YESNO);
        const qint64 nAnswer = RunModal(dialog, [](CMessageBoxDialog& box) {
            box.close();
            CPPUNIT_ASSERT(!box.IsEnded());
            CPPUNIT_ASSERT(box.isVisible());
            box.GetButton(IDNO)->click();
        });
        CPPUNIT_ASSERT_EQUAL(qint64(IDNO), nAnswer);
    }

    void testHelpKeepsTheBoxOpen()
    {
        CRecordingMessageBoxPresenter presenter;
        CMessageBoxDialog dialog(nullptr, QStringLiteral("Question"), QString(), QString(), 0, MB_OKCANCEL | MB_HELP);
        CPPUNIT_ASSERT(dialog.Create());
        dialog.GetButton(IDHELP)->click();
        CPPUNIT_ASSERT(!dialog.IsEnded());
        // The box has no help target of its own: the user is told where the help is.
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(26631, presenter.m_requests.first().nMessageId);
        CPPUNIT_ASSERT_EQUAL(MB_ICONINFORMATION, presenter.m_requests.first().nFlags);
        dialog.GetButton(IDCANCEL)->click();
        CPPUNIT_ASSERT_EQUAL(IDCANCEL, dialog.GetEndResult());
    }

    void testAutoCloseAnswers()
    {
        struct SCase {
            const char* pszName;
            quint32 nFlags;
            int nMode;
            int nExpected;
        };
        const SCase cases[] = {
            {"yes no cancel, cancel-like", MB_YESNOCANCEL, 1, IDCANCEL},
            {"yes no, cancel-like", MB_YESNO, 1, IDNO},
            {"ok, cancel-like", MB_OK, 1, IDOK},
            {"abort retry ignore, cancel-like", MB_ABORTRETRYIGNORE, 1, IDABORT},
            {"retry cancel, cancel-like", MB_RETRYCANCEL, 1, IDCANCEL},
            {"yes no cancel, default", MB_YESNOCANCEL, 2, IDYES},
            {"yes no, default", MB_YESNO, 2, IDYES},
            {"ok, default", MB_OK, 2, IDOK},
            {"retry cancel, default", MB_RETRYCANCEL, 2, IDRETRY},
        };
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected,
                                         CMessageBoxPolicy(c.nFlags, 0).GetAutoCloseAnswer(c.nMode));
        }
        // Off unless both the mode and a positive delay are set.
        g_nMessageBoxAutoCloseMode = 1;
        g_nMessageBoxAutoCloseSeconds = 0;
        CPPUNIT_ASSERT_EQUAL(0u, CMessageBoxPolicy(MB_OK, 0).GetAutoCloseMilliseconds());
        g_nMessageBoxAutoCloseMode = 0;
        g_nMessageBoxAutoCloseSeconds = 10;
        CPPUNIT_ASSERT_EQUAL(0u, CMessageBoxPolicy(MB_OK, 0).GetAutoCloseMilliseconds());
    }

    void testAutoCloseWithObserver()
    {
        g_nFakeTicks = 5000;
        SetTickCountSource([] { return g_nFakeTicks; });
        CRecordingMessageBoxObserver observer;
        g_pMessageBoxObserver = &observer;
        g_nMessageBoxAutoCloseMode = 1;
        g_nMessageBoxAutoCloseSeconds = 10;
        CMessageBoxDialog::RegisterPresenter();

        const qint64 nAnswer = RunThroughPresenter(
            [] { return VelmMessageBoxId(24900, MB_YESNOCANCEL | MB_ICONQUESTION); },
            [](CMessageBoxDialog& box) {
                CPPUNIT_ASSERT_EQUAL(10000, box.GetTimerInterval(CMessageBoxPolicy::kAutoCloseTimerId));
                g_nFakeTicks += 10000;
                box.OnTimer(CMessageBoxPolicy::kAutoCloseTimerId);
            });
        CPPUNIT_ASSERT_EQUAL(qint64(IDCANCEL), nAnswer);

        CPPUNIT_ASSERT_EQUAL(qsizetype(1), observer.m_shows.size());
        const CRecordingMessageBoxObserver::SShow& show = observer.m_shows.first();
        CPPUNIT_ASSERT_EQUAL(Std(LoadResourceString(24900)), Std(show.strCaption));
        CPPUNIT_ASSERT_EQUAL(Std(LoadResourceString(24900)), Std(show.strText));
        CPPUNIT_ASSERT(show.buttonIds == (QList<quint32>{IDYES, IDNO, IDCANCEL}));
        const QStringList captions{LoadResourceString(24890).remove(u'&'), LoadResourceString(24860).remove(u'&'),
                                   LoadResourceString(24810).remove(u'&')};
        CPPUNIT_ASSERT_EQUAL(Std(captions.join(u'|')), Std(show.buttonCaptions.join(u'|')));
        CPPUNIT_ASSERT(!show.buttonCaptions.join(QString()).contains(u'&'));
        CPPUNIT_ASSERT_EQUAL(10, show.nAutoCloseSeconds);

        CPPUNIT_ASSERT_EQUAL(qsizetype(1), observer.m_closes.size());
        CPPUNIT_ASSERT_EQUAL(IDCANCEL, observer.m_closes.first().nAnswer);
        CPPUNIT_ASSERT(observer.m_closes.first().bClosedByTimer);
        CPPUNIT_ASSERT_EQUAL(quint32(10000), observer.m_closes.first().nShownMilliseconds);

        // Mode 2 answers with the default button; a user's click is not a timer's.
        g_nMessageBoxAutoCloseMode = 2;
        CMessageBoxDialog dialog(nullptr, QStringLiteral("Go on?"), QString(), QString(), 0, MB_YESNO);
        CPPUNIT_ASSERT_EQUAL(qint64(IDYES), RunModal(dialog, [](CMessageBoxDialog& box) {
                                 box.OnTimer(CMessageBoxPolicy::kAutoCloseTimerId);
                             }));
        CMessageBoxDialog clicked(nullptr, QStringLiteral("Go on?"), QString(), QString(), 0, MB_YESNO);
        CPPUNIT_ASSERT_EQUAL(qint64(IDNO),
                             RunModal(clicked, [](CMessageBoxDialog& box) { box.GetButton(IDNO)->click(); }));
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), observer.m_closes.size());
        CPPUNIT_ASSERT(observer.m_closes.at(1).bClosedByTimer);
        CPPUNIT_ASSERT(!observer.m_closes.at(2).bClosedByTimer);
        CPPUNIT_ASSERT_EQUAL(10, observer.m_shows.at(1).nAutoCloseSeconds);

        // Without automatic close no timer runs and the observer hears 0 seconds.
        g_nMessageBoxAutoCloseMode = 0;
        CMessageBoxDialog plain(nullptr, QStringLiteral("Go on?"), QString(), QString(), 0, MB_YESNO);
        CPPUNIT_ASSERT_EQUAL(qint64(IDYES), RunModal(plain, [](CMessageBoxDialog& box) {
                                 CPPUNIT_ASSERT(!box.IsTimerActive(CMessageBoxPolicy::kAutoCloseTimerId));
                                 box.GetButton(IDYES)->click();
                             }));
        CPPUNIT_ASSERT_EQUAL(0, observer.m_shows.at(3).nAutoCloseSeconds);
    }

    void testTimerAnswerIsNotRemembered()
    {
        g_nMessageBoxAutoCloseMode = 1;
        g_nMessageBoxAutoCloseSeconds = 5;
        CMessageBoxDialog dialog(nullptr, QStringLiteral("Replace?"), QString(), QString(), 0,
                                 MB_YESNO | MB_DONTASK | MB_DONTASK_CHECKED);
        dialog.SetMessageId(24900);
        const qint64 nAnswer = RunModal(dialog, [](CMessageBoxDialog& box) {
            CPPUNIT_ASSERT(box.GetOptionControl()->isChecked());
            box.OnTimer(CMessageBoxPolicy::kAutoCloseTimerId);
        });
        CPPUNIT_ASSERT_EQUAL(qint64(IDNO), nAnswer);
        CPPUNIT_ASSERT(g_mapMessageBoxResult.empty());
    }

    void testSelfTestAnswersOk()
    {
        g_bTestModeDialogs = true;
        CMessageBoxDialog::RegisterPresenter();
        struct SCase {
            const char* pszName;
            quint32 nFlags;
        };
        const SCase cases[] = {
            {"information", MB_ICONINFORMATION | MB_OK},
            {"yes no", MB_YESNO},
            {"retry cancel", MB_RETRYCANCEL},
        };
        for (const SCase& c : cases) {
            const qint64 nAnswer =
                RunThroughPresenter([&] { return VelmMessageBox(QStringLiteral("Suite finished."), c.nFlags); },
                                    [&](CMessageBoxDialog& box) {
                                        CPPUNIT_ASSERT_EQUAL_MESSAGE(
                                            c.pszName, 1000, box.GetTimerInterval(CMessageBoxPolicy::kSelfTestTimerId));
                                        box.OnTimer(CMessageBoxPolicy::kSelfTestTimerId);
                                        CPPUNIT_ASSERT_MESSAGE(c.pszName, box.IsClosedByTimer());
                                    });
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qint64(IDOK), nAnswer);
        }
        // The dialog base's unattended timer does not answer a message box.
        CMessageBoxDialog dialog(nullptr, QStringLiteral("Text"), QString(), QString(), 0, MB_YESNO);
        CPPUNIT_ASSERT(dialog.Create());
        dialog.OnTimer(888);
        CPPUNIT_ASSERT(!dialog.IsEnded());
    }

    void testTextsAreNotFormats()
    {
        CRecordingMessageBoxPresenter presenter;
        VelmMessageBox(QStringLiteral("Load error at 100% in %s: %n"), MB_OK);
        VelmMessageBoxText(QStringLiteral("%s%s%s"), MB_OK);
        VelmMessageBox(QStringLiteral("%d of %s"), MB_OK, 3, "tasks");
        VelmMessageBoxId(26631, MB_ICONINFORMATION, QStringLiteral("site 77"));
        VelmMessageBoxLink(24900, 24890, 24860, MB_OK);
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), presenter.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(std::string("Load error at 100% in %s: %n"), Std(presenter.m_requests.at(0).strText));
        CPPUNIT_ASSERT_EQUAL(std::string("%s%s%s"), Std(presenter.m_requests.at(1).strText));
        CPPUNIT_ASSERT_EQUAL(std::string("3 of tasks"), Std(presenter.m_requests.at(2).strText));
        CPPUNIT_ASSERT_EQUAL(Std(FormatText(LoadResourceString(26631), QStringLiteral("site 77"))),
                             Std(presenter.m_requests.at(3).strText));
        CPPUNIT_ASSERT(presenter.m_requests.at(3).strText.contains(QStringLiteral("77")));
        CPPUNIT_ASSERT_EQUAL(26631, presenter.m_requests.at(3).nMessageId);
        CPPUNIT_ASSERT_EQUAL(Std(LoadResourceString(24890)), Std(presenter.m_requests.at(4).strLinkCaption));
        CPPUNIT_ASSERT_EQUAL(Std(LoadResourceString(24860)), Std(presenter.m_requests.at(4).strLinkTarget));
        // A formatted text is cut to the original buffer.
        VelmMessageBox(QStringLiteral("%s"), MB_OK, QString(200000, u'x'));
        CPPUNIT_ASSERT_EQUAL(qsizetype(102399), presenter.m_requests.last().strText.size());
    }

    void testLongTextShownWhole()
    {
        QStringList lines;
        for (int i = 1; i <= 40; ++i)
            lines.append(QStringLiteral("Line %1").arg(i));
        const QString strText = lines.join(u'\n');
        CMessageBoxDialog dialog(nullptr, strText, QStringLiteral("Details"), QStringLiteral("https://example.org/"), 0,
                                 MB_OK);
        CPPUNIT_ASSERT(dialog.Create());
        CPPUNIT_ASSERT_EQUAL(Std(strText), Std(dialog.GetTextControl()->text()));
        const QFontMetrics metrics(dialog.font());
        CPPUNIT_ASSERT(dialog.GetTextControl()->height() >= 40 * metrics.lineSpacing() - metrics.leading());
        CPPUNIT_ASSERT(dialog.GetLinkControl());
        CPPUNIT_ASSERT(dialog.GetLinkControl()->y() > dialog.GetTextControl()->geometry().bottom());
    }

    // A box with a short text is still as wide as its title needs in the title bar (the
    // title's text in bold with room for the window icon and the buttons), so that a window
    // manager does not cut "Velmorax Project" to "Velm... ject".
    void testShortTextBoxHoldsItsTitle()
    {
        for (const char* pszText : {"x", "OK?", "HTTP 401"}) {
            CMessageBoxDialog dialog(nullptr, QString::fromLatin1(pszText), QString(), QString(), 0,
                                     MB_OK | MB_ICONERROR);
            CPPUNIT_ASSERT(dialog.Create());
            const QString strTitle = dialog.windowTitle();
            CPPUNIT_ASSERT_MESSAGE(pszText, !strTitle.isEmpty());
            QFont font = QApplication::font();
            font.setBold(true);
            const int nTitleText = QFontMetrics(font).horizontalAdvance(strTitle);
            CPPUNIT_ASSERT_MESSAGE(std::string(pszText) + ": " + std::to_string(dialog.width()) + " px",
                                   dialog.width() >= nTitleText + 3 * 32);
        }
    }

    void testLimitMessageText()
    {
        const auto Lines = [](int nCount, const QString& strEnd = QString()) {
            QStringList lines;
            for (int i = 1; i <= nCount; ++i)
                lines.append(QStringLiteral("line %1").arg(i));
            return lines.join(u'\n') + strEnd;
        };
        struct SCase {
            const char* pszName;
            QString strText;
            QString strExpected;
        };
        const QString strLong(100000, u'a');
        const QString strWideLines = QStringList(30, QString(5000, u'b')).join(u'\n');
        const SCase cases[] = {
            {"30 lines", Lines(30), Lines(25, QStringLiteral("\n...\n"))},
            {"25 lines unchanged", Lines(25), Lines(25)},
            {"25 lines and a line feed", Lines(25, QStringLiteral("\n")), Lines(25, QStringLiteral("\n...\n"))},
            {"one long line", strLong, QString(92160, u'a') + QStringLiteral("...")},
            {"lines then length", strWideLines,
             (QStringList(25, QString(5000, u'b')).join(u'\n') + QStringLiteral("\n...\n")).left(92160) +
                 QStringLiteral("...")},
            {"empty", QString(), QString()},
        };
        for (const SCase& c : cases) {
            QString strText = c.strText;
            const QString strResult = LimitMessageText(strText);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strExpected), Std(strResult));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strExpected), Std(strText));
        }
    }

    void testTallTextScrollsInsideTheScreen()
    {
        // A report of hundreds of lines (levelling's leftovers, an import's refusals) fits the
        // screen's available area: its text scrolls in the box, and OK is clicked with the mouse.
        const auto Report = [](int nLines) {
            QStringList lines;
            for (int i = 1; i <= nLines; ++i)
                lines.append(QStringLiteral("Employee %1: 3 days over, 07.01.2027 to 11.01.2027").arg(i));
            return lines.join(u'\n');
        };
        struct SCase {
            const char* pszName;
            int nLines;
            quint32 nFlags;
            bool bLink;
            bool bScrolls;
        };
        const SCase cases[] = {
            {"short report", 5, MB_OK | MB_ICONWARNING, false, false},
            {"tall report", 300, MB_OK | MB_ICONWARNING, false, true},
            {"tall, plain", 1000, MB_OK, false, true},
            {"tall with link and option", 300, MB_OKCANCEL | MB_ICONWARNING | 0x01000000, true, true},
        };
        const QRect rectAvailable = QGuiApplication::primaryScreen()->availableGeometry();
        for (const SCase& c : cases) {
            const QString strText = Report(c.nLines);
            CMessageBoxDialog dialog(nullptr, strText, c.bLink ? QStringLiteral("Details") : QString(),
                                     c.bLink ? QStringLiteral("https://example.org/") : QString(), 0, c.nFlags);
            const qint64 nAnswer = RunModal(dialog, [&](CMessageBoxDialog& box) {
                const QRect rectBox = box.geometry();
                CPPUNIT_ASSERT_MESSAGE(c.pszName, rectAvailable.contains(rectBox));
                CPPUNIT_ASSERT_MESSAGE(c.pszName, rectBox.height() + 48 <= rectAvailable.height());
                CVelmoraxButton* pOk = box.GetButton(IDOK);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, pOk && box.rect().contains(pOk->geometry()));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(strText), Std(box.GetTextControl()->text()));
                QScrollArea* pScroll = nullptr;
                for (QWidget* p = box.GetTextControl()->parentWidget(); p && p != &box; p = p->parentWidget())
                    pScroll = pScroll ? pScroll : qobject_cast<QScrollArea*>(p);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bScrolls, pScroll != nullptr);
                if (pScroll) {
                    // The whole text is reached by scrolling, and the pane ends above the buttons.
                    CPPUNIT_ASSERT_MESSAGE(c.pszName, pScroll->verticalScrollBar()->maximum() > 0);
                    CPPUNIT_ASSERT_MESSAGE(c.pszName, pScroll->geometry().bottom() < pOk->geometry().top());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, box.GetTextControl()->height(),
                                                 pScroll->verticalScrollBar()->maximum() +
                                                     pScroll->viewport()->height());
                    if (box.GetLinkControl())
                        CPPUNIT_ASSERT_MESSAGE(c.pszName, box.rect().contains(box.GetLinkControl()->geometry()));
                    if (box.GetOptionControl())
                        CPPUNIT_ASSERT_MESSAGE(c.pszName, box.rect().contains(box.GetOptionControl()->geometry()));
                }
                QTest::mouseClick(pOk, Qt::LeftButton);
            });
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qint64(IDOK), nAnswer);
        }
    }

private:
    static void ResetState()
    {
        g_mapMessageBoxResult.clear();
        g_bTestModeDialogs = false;
        g_nTestModeDialogOk = 0;
        g_nMessageBoxAutoCloseMode = 0;
        g_nMessageBoxAutoCloseSeconds = 0;
        g_pMessageBoxObserver = nullptr;
        SetMessageBoxPresenter(nullptr);
        SetTickCountSource({});
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMessageBoxTest, "Dialogs");
