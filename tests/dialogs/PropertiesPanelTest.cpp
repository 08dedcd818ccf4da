#include "controls/VelmoraxDateTimeCtrl.h"
#include "dialogs/TaskGeneralPage.h"
#include "dialogs/UserFieldPage.h"
#include "foundation/CivilTime.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "tests/dialogs/PropertiesPanelFixture.h"

#include <QLabel>

#include <algorithm>
#include <array>
#include <random>

namespace
{
using G = CTaskGeneralPage;
using S = CSuperDialog;
} // namespace

// The panel with a task: the header's task fields, the general page, OK and Cancel, refused
// input and the page protocol.
class CPropertiesPanelTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPropertiesPanelTest);
    CPPUNIT_TEST(testDurationIsRoundedToTheStep);
    CPPUNIT_TEST(testDurationUnitLabelNamesItsHoursOnce);
    CPPUNIT_TEST(testPaymentDelayIsRoundedUpToTheStep);
    CPPUNIT_TEST(testOkIsOneStepAndCancelChangesNothing);
    CPPUNIT_TEST(testShowingATaskChangesNothing);
    CPPUNIT_TEST(testBadInputIsRefused);
    CPPUNIT_TEST(testPageIndexWithoutRebuild);
    CPPUNIT_TEST(testKindAboveRangeShowsNothing);
    CPPUNIT_TEST(testEachShowSwitchHidesItsPages);
    CPPUNIT_TEST(testOnlyTheActivePageLoads);
    CPPUNIT_TEST(testHeaderRowDoesNotOverlap);
    CPPUNIT_TEST(testRandomEditsThroughThePanel);
    CPPUNIT_TEST_SUITE_END();

public:
    // Typed durations in hours: the seconds are truncated, rounded to whole minutes and then
    // up to the step; a changed value is told with 25945 and the edit shows the rounded one.
    void testDurationIsRoundedToTheStep()
    {
        const struct {
            qint64 nStep;
            const char* pszTyped;
            qint64 nSeconds;
            const char* pszShown;
        } cases[] = {
            {900, "1.1", 4500, "1.25"},
            {60, "0.0083", 0, "0"},
            {60, "0.0084", 60, "0.02"},
            {900, "2", 7200, "2"},
        };
        for (const auto& c : cases) {
            CPanelProject p(1);
            p.Config().m_nStepTime = c.nStep;
            p.Config().m_nScalePosDuration = 1;
            CRecordingMessageBoxPresenter boxes;
            p.pDoc->DialogTask(p.Task(0));
            p.Type(S::IDC_DURATION, QString::fromLatin1(c.pszTyped));
            const std::string strCase = c.pszTyped;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nSeconds, p.Panel()->m_pTaskCopy->GetDuration());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, QString::fromLatin1(c.pszShown),
                                         p.Control<QLineEdit>(S::IDC_DURATION)->text());
            const bool bRounded = QString::fromLatin1(c.pszTyped) != QString::fromLatin1(c.pszShown);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bRounded ? QStringLiteral("25945") : QString(), MessageIds(boxes));
            if (c.nStep == 900 && bRounded)
                CPPUNIT_ASSERT(boxes.m_requests[0].strText.contains(LoadResourceString(25410)));
            // Applying writes the rounded duration as one step.
            p.PressOk();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nSeconds, p.Task(0)->GetDuration());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 1, p.UndoCount());
        }
    }

    // The duration label: the unit's name, and for day-like units the hours of one unit once.
    // The new project's calendar works 8 hours a day, 40 a week.
    void testDurationUnitLabelNamesItsHoursOnce()
    {
        const struct {
            int nCode;
            const char* pszLabel;
        } cases[] = {
            {0, "Minutes"}, {1, "Hours"}, {2, "Days (8 h)"}, {3, "Working days (8 h)"}, {4, "Working weeks (40 h)"},
        };
        for (const auto& c : cases) {
            CPanelProject p(1);
            p.Config().m_nScalePosDuration = c.nCode;
            p.pDoc->DialogTask(p.Task(0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszLabel, QString::fromUtf8(c.pszLabel),
                                         p.Control<QLabel>(S::IDC_DURATION_UNIT)->text());
        }
    }

    // The delay in days of eight hours, truncated, then up to the project's step.
    void testPaymentDelayIsRoundedUpToTheStep()
    {
        const struct {
            qint64 nStep;
            const char* pszDays;
            qint64 nSeconds;
        } cases[] = {{900, "1.5", 43200}, {7200, "1.3", 43200}, {900, "2", 57600}};
        for (const auto& c : cases) {
            CPanelProject p(1);
            p.Config().m_nStepTime = c.nStep;
            p.fx.RetakePanel();
            p.pDoc->DialogTask(p.Task(0));
            p.Type(G::IDC_PAYMENT_COST, QStringLiteral("500"));
            CPPUNIT_ASSERT_MESSAGE("a payment cost enables the delay",
                                   p.Control<QWidget>(G::IDC_PAYMENT_DELAY)->isEnabled());
            p.Type(G::IDC_PAYMENT_DELAY, QString::fromLatin1(c.pszDays));
            p.PressOk();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszDays, c.nSeconds, p.Task(0)->GetResource().GetPaymentDelay());
            CPPUNIT_ASSERT_EQUAL(500.0, p.Task(0)->GetResource().GetPaymentCost());
            CPPUNIT_ASSERT_EQUAL(1, p.UndoCount());
        }
    }

    // OK applies the header and the general page as one undoable step; Cancel drops the
    // copy: the project's bytes and the undo list stay, the panel shows the information.
    void testOkIsOneStepAndCancelChangesNothing()
    {
        CPanelProject p(2);
        const QByteArray first = p.Bytes();
        p.pDoc->DialogTask(p.Task(1));
        CPPUNIT_ASSERT_EQUAL(0, p.Panel()->GetType());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("allgemein"), p.Panel()->GetActivePageKey());
        p.Type(S::IDC_NAME, QStringLiteral("Pour the slab"));
        p.Type(G::IDC_PERCENT, QStringLiteral("40"));
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Pour the slab"), p.Task(1)->m_strName);
        CPPUNIT_ASSERT_EQUAL(0.4, p.Task(1)->GetPercent());
        CPPUNIT_ASSERT_EQUAL(1, p.UndoCount());
        CPPUNIT_ASSERT_EQUAL(int(CKalmoroView::nCommandKindTaskOk), p.History()->m_listUndo.GetTail()->m_nKind);
        p.pDoc->OnEditUndo();
        p.Settle();
        CPPUNIT_ASSERT_MESSAGE("undo restores the bytes", p.Bytes() == first);

        const QByteArray before = p.Bytes();
        const int nUndo = p.UndoCount();
        p.pDoc->DialogTask(p.Task(0));
        p.Type(S::IDC_NAME, QStringLiteral("Dropped"));
        p.Type(G::IDC_PERCENT, QStringLiteral("70"));
        p.PressCancel();
        CPPUNIT_ASSERT_EQUAL(5, p.Panel()->GetType());
        CPPUNIT_ASSERT(p.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(nUndo, p.UndoCount());
    }

    // Showing a task is no change, also for a task before the pickers' first year: the date
    // fields show the task's own days, leaving the panel asks nothing and OK keeps the dates.
    void testShowingATaskChangesNothing()
    {
        const struct {
            const char* pszName;
            qint64 tStart;
            qint64 tFinish;
        } cases[] = {
            {"1969", MakeModelTime(1969, 12, 29, 8), MakeModelTime(1969, 12, 30, 17)},
            {"first day of 1971", MakeModelTime(1971, 1, 1, 8), MakeModelTime(1971, 1, 4, 17)},
            {"2026", MakeModelTime(2026, 3, 2, 8), MakeModelTime(2026, 3, 3, 17)},
        };
        for (const auto& c : cases) {
            CPanelProject p(2);
            CTask* pTask = p.Task(0);
            pTask->m_timeStart = c.tStart;
            pTask->m_timeFinish = c.tFinish;
            const QByteArray before = p.Bytes();
            CRecordingMessageBoxPresenter boxes;
            p.pDoc->DialogTask(pTask);
            const auto shown = [&p](int nId) { return p.Control<CVelmoraxDateTimeCtrl>(nId)->GetTime(); };
            const qint64 nDay = CPanelProject::nDaySeconds;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, FloorDiv(c.tStart, nDay) * nDay, shown(G::IDC_START_DATE));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, FloorDiv(c.tFinish, nDay) * nDay, shown(G::IDC_FINISH_DATE));
            // What a click on another row asks first.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0u, p.pDoc->PromptSaveChange());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString(), MessageIds(boxes));
            p.pDoc->DialogTask(pTask);
            p.PressOk();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.tStart, pTask->m_timeStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.tFinish, pTask->m_timeFinish);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, p.Bytes() == before);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0, p.UndoCount());
        }
    }

    // Refused input: the message, the page stays, nothing changes, no undo step.
    void testBadInputIsRefused()
    {
        const struct {
            const char* pszName;
            int nControl;
            const char* pszText;
            const char* pszMessages;
        } cases[] = {
            {"percent 101", G::IDC_PERCENT, "101", "24570"},
            {"percent -5", G::IDC_PERCENT, "-5", "24570"},
            {"start off the step", G::IDC_START_TIME, "08:07", "24590"},
            {"emptied duration", S::IDC_DURATION, "", ""},
        };
        for (const auto& c : cases) {
            CPanelProject p(1);
            p.Config().m_nStepTime = 900;
            p.fx.RetakePanel();
            CRecordingMessageBoxPresenter boxes;
            p.pDoc->DialogTask(p.Task(0));
            const QByteArray before = p.Bytes();
            if (c.nControl == G::IDC_START_TIME) {
                auto* pPicker = p.Control<CVelmoraxDateTimeCtrl>(G::IDC_START_TIME);
                CPPUNIT_ASSERT(pPicker != nullptr);
                pPicker->SetTime(8 * 3600 + 7 * 60);
            } else {
                p.Type(c.nControl, QString::fromLatin1(c.pszText));
            }
            p.PressOk();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromLatin1(c.pszMessages), MessageIds(boxes));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, p.Bytes() == before);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0, p.UndoCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0, p.Panel()->GetType());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0, p.Panel()->GetActiveIndex());
        }
    }

    // With the kind already shown, a page index brings that page to the front without a
    // rebuild; an index beyond the pages gives the last one.
    void testPageIndexWithoutRebuild()
    {
        CPanelProject p(1);
        p.pDoc->DialogTask(p.Task(0));
        CSuperDialog* pPanel = p.Panel();
        CPPUNIT_ASSERT_EQUAL(11, pPanel->GetPageCount());
        CBasePage* pFirst = pPanel->GetPage(0);
        CPPUNIT_ASSERT(pFirst->IsPageCreated());
        pPanel->SetType(0, 0, 9);
        CPPUNIT_ASSERT_EQUAL(9, pPanel->GetActiveIndex());
        CPPUNIT_ASSERT_MESSAGE("no rebuild: the first page keeps its window", pFirst->IsPageCreated());
        CPPUNIT_ASSERT(pFirst == pPanel->GetPage(0));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("benutzerfelder"), pPanel->GetActivePageKey());
        pPanel->SetType(0, 0, 99);
        CPPUNIT_ASSERT_EQUAL(10, pPanel->GetActiveIndex());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("notizen"), pPanel->GetActivePageKey());
        pPanel->SetType(0, 0, 7);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("verknuepfungen"), pPanel->GetActivePageKey());
        // Another kind and back: the remembered page comes to the front again.
        p.pDoc->DialogPack(p.Root());
        CPPUNIT_ASSERT_EQUAL(1, pPanel->GetType());
        p.pDoc->DialogTask(p.Task(0));
        CPPUNIT_ASSERT_EQUAL(7, pPanel->GetActiveIndex());
        CPPUNIT_ASSERT_EQUAL(
            (QStringList{QStringLiteral("allgemein"), QStringLiteral("rollen"), QStringLiteral("teams"),
                         QStringLiteral("personal"), QStringLiteral("material"), QStringLiteral("maschinenarten"),
                         QStringLiteral("maschinenpark"), QStringLiteral("verknuepfungen"), QStringLiteral("format"),
                         QStringLiteral("benutzerfelder"), QStringLiteral("notizen")}),
            pPanel->GetVisiblePageKeys());
    }

    // The show switches of the task and pack pages: each switch takes its own pages out of the
    // sheet and nothing else; T0, P0, P6 and P9 are not read. A subproject never shows the
    // header and footer page nor the colour page.
    void testEachShowSwitchHidesItsPages()
    {
        // The switches come back whatever the outcome.
        struct SSwitchesScope {
            std::array<bool, std::size(g_settings.bShowDialogTask)> task = std::to_array(g_settings.bShowDialogTask);
            std::array<bool, std::size(g_settings.bShowDialogPack)> pack = std::to_array(g_settings.bShowDialogPack);
            ~SSwitchesScope()
            {
                std::copy(task.begin(), task.end(), std::begin(g_settings.bShowDialogTask));
                std::copy(pack.begin(), pack.end(), std::begin(g_settings.bShowDialogPack));
            }
        } switches;
        const QStringList taskKeys = {
            QStringLiteral("allgemein"),      QStringLiteral("rollen"),         QStringLiteral("teams"),
            QStringLiteral("personal"),       QStringLiteral("material"),       QStringLiteral("maschinenarten"),
            QStringLiteral("maschinenpark"),  QStringLiteral("verknuepfungen"), QStringLiteral("format"),
            QStringLiteral("benutzerfelder"), QStringLiteral("notizen")};
        const QStringList projectKeys = {QStringLiteral("allgemein"),
                                         QStringLiteral("bevorzugte_teams"),
                                         QStringLiteral("gemeinsame_maschinenarten"),
                                         QStringLiteral("gemeinsamer_maschinenpark"),
                                         QStringLiteral("kopf_und_fusszeile"),
                                         QStringLiteral("format"),
                                         QStringLiteral("farbe"),
                                         QStringLiteral("benutzerfelder"),
                                         QStringLiteral("notizen")};
        QStringList subprojectKeys = projectKeys;
        subprojectKeys.removeAll(QStringLiteral("kopf_und_fusszeile"));
        subprojectKeys.removeAll(QStringLiteral("farbe"));
        static const struct {
            int nKind; // 0 task, 1 project, 2 subproject
            bool bTaskSwitch;
            int nSwitch; // -1: every switch on
            QStringList hidden;
        } cases[] = {
            {0, true, -1, {}},
            {0, true, 0, {}},
            {0, true, 1, {QStringLiteral("rollen")}},
            {0, true, 2, {QStringLiteral("teams")}},
            {0, true, 3, {QStringLiteral("personal")}},
            {0, true, 5, {QStringLiteral("material")}},
            {0, true, 6, {QStringLiteral("maschinenarten")}},
            {0, true, 7, {QStringLiteral("maschinenpark")}},
            {0, true, 8, {QStringLiteral("verknuepfungen")}},
            {0, true, 9, {QStringLiteral("format")}},
            {0, true, 10, {QStringLiteral("benutzerfelder")}},
            {0, true, 11, {QStringLiteral("notizen")}},
            {1, false, -1, {}},
            {1, false, 0, {}},
            {1, false, 1, {QStringLiteral("bevorzugte_teams")}},
            {1, false, 2, {QStringLiteral("gemeinsame_maschinenarten")}},
            {1, false, 3, {QStringLiteral("gemeinsamer_maschinenpark")}},
            {1, false, 4, {QStringLiteral("kopf_und_fusszeile")}},
            {1, false, 5, {QStringLiteral("format"), QStringLiteral("farbe")}},
            {1, false, 6, {}},
            {1, false, 7, {QStringLiteral("benutzerfelder")}},
            {1, false, 8, {QStringLiteral("notizen")}},
            {1, false, 9, {}},
            {2, false, -1, {}},
            {2, false, 4, {}},
            {2, false, 5, {QStringLiteral("format")}},
        };
        for (const auto& c : cases) {
            std::fill(std::begin(g_settings.bShowDialogTask), std::end(g_settings.bShowDialogTask), true);
            std::fill(std::begin(g_settings.bShowDialogPack), std::end(g_settings.bShowDialogPack), true);
            if (c.nSwitch >= 0)
                (c.bTaskSwitch ? g_settings.bShowDialogTask : g_settings.bShowDialogPack)[c.nSwitch] = false;
            const std::string strCase =
                std::to_string(c.nKind) + (c.bTaskSwitch ? " T" : " P") + std::to_string(c.nSwitch);
            CPanelProject p(1);
            CPack* pRoot = p.Root();
            if (c.nKind == 2)
                pRoot->NewPack(pRoot, 2, QPoint(), pRoot->m_timeStart,
                               pRoot->m_timeStart + 2 * CPanelProject::nDaySeconds);
            p.fx.RetakePanel();
            if (c.nKind == 0)
                p.pDoc->DialogTask(p.Task(0));
            else
                p.pDoc->DialogPack(c.nKind == 1 ? pRoot : pRoot->m_packs.GetHead());
            CPanelProject::Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nKind, p.Panel()->GetType());
            QStringList expected = c.nKind == 0 ? taskKeys : c.nKind == 1 ? projectKeys : subprojectKeys;
            for (const QString& strKey : c.hidden)
                expected.removeAll(strKey);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, expected.join(u','), p.Panel()->GetVisiblePageKeys().join(u','));
        }
    }

    // A kind above 28: no page and no header control.
    void testKindAboveRangeShowsNothing()
    {
        CPanelProject p(1);
        p.pDoc->DialogTask(p.Task(0));
        p.Panel()->SetType(31, 0, -1);
        CPPUNIT_ASSERT_EQUAL(0, p.Panel()->GetPageCount());
        for (int nId : {int(S::IDC_KIND_ICON), int(S::IDC_NUMBER), int(S::IDC_NAME), int(S::IDC_CODE),
                        int(S::IDC_DURATION), int(S::IDC_OK), int(S::IDC_CANCEL), int(S::IDC_DELETE)})
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), !p.Panel()->Control(nId)->isVisible());
    }

    // Only the active page loads; another page loads the current copy when it comes to the
    // front; a page that never showed since the selection changed is not saved.
    void testOnlyTheActivePageLoads()
    {
        CPanelProject p(2);
        CSuperDialog* pPanel = p.Panel();
        p.pDoc->DialogTask(p.Task(0));
        CPPUNIT_ASSERT(!pPanel->GetPage(0)->IsLoadPending());
        CPPUNIT_ASSERT(pPanel->GetPage(1)->IsLoadPending());
        CPPUNIT_ASSERT(pPanel->GetPage(2)->IsLoadPending());
        p.Task(1)->m_strUserField.Set(4, QStringLiteral("Lot 7"));
        p.fx.RetakePanel();
        p.pDoc->DialogTask(p.Task(1));
        const int nUserFields = pPanel->GetSheet()->GetPageIndex(pPanel->GetUserFieldPage());
        pPanel->SetActivePage(nUserFields);
        CPPUNIT_ASSERT(!pPanel->GetPage(nUserFields)->IsLoadPending());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("the user-field tab shows that fields are filled", 1,
                                     pPanel->GetTabImage(nUserFields));
        CPPUNIT_ASSERT_EQUAL(999, pPanel->GetTabImage(0));
    }

    // The header of a task lays out in one row: the name, the code and the fields right of
    // it never overlap, with or without the effort group.
    void testHeaderRowDoesNotOverlap()
    {
        for (int nEffort : {1, 0}) {
            CPanelProject p(1);
            p.Config().m_bEditLabourIntensity = nEffort;
            p.fx.RetakePanel();
            p.pDoc->DialogTask(p.Task(0));
            QList<QWidget*> shown;
            for (QWidget* pChild : p.Panel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (pChild->isVisible() && pChild != p.Panel()->GetSheet())
                    shown.append(pChild);
            }
            for (QWidget* pA : shown) {
                for (QWidget* pB : shown) {
                    if (pA != pB && pA->geometry().intersects(pB->geometry()))
                        CPPUNIT_FAIL(QStringLiteral("%1 overlaps %2")
                                         .arg(::GetDlgCtrlID(pA))
                                         .arg(::GetDlgCtrlID(pB))
                                         .toStdString());
                }
            }
            const QRect rectCode = p.Panel()->Control(S::IDC_CODE)->geometry();
            const int nFirstRight =
                p.Panel()->Control(nEffort ? int(S::IDC_TYPE_FIXED_LABEL) : int(S::IDC_DURATION_LABEL))->x();
            CPPUNIT_ASSERT_EQUAL(nFirstRight - 8, rectCode.right() + 1);
        }
    }

    // Random edits on random tasks through the panel: an accepted one is one undo step and
    // undo gives back the bytes before it; a refused one changes neither the bytes nor the
    // undo list.
    void testRandomEditsThroughThePanel()
    {
        CPanelProject p(4);
        p.Config().m_nStepTime = 900;
        p.Config().m_nScalePosDuration = 1;
        p.fx.RetakePanel();
        CRecordingMessageBoxPresenter boxes;
        std::mt19937 random(20260);
        const QStringList names = {QStringLiteral("Dig"), QStringLiteral("Pour"), QStringLiteral("Frame")};
        for (int nStep = 0; nStep < 30; ++nStep) {
            CTask* pTask = p.Task(int(random() % 4));
            p.pDoc->DialogTask(pTask);
            const QByteArray before = p.Bytes();
            const int nUndo = p.UndoCount();
            bool bValid = true;
            switch (random() % 4) {
            case 0:
                p.Type(S::IDC_NAME, names[int(random() % names.size())] + QString::number(nStep));
                break;
            case 1:
                p.Type(G::IDC_PERCENT, QString::number(int(random() % 101)));
                break;
            case 2:
                p.Type(G::IDC_PERCENT, QString::number(101 + int(random() % 100)));
                bValid = false;
                break;
            default:
                p.Type(S::IDC_DURATION, QString::number(1 + int(random() % 40) * 0.25));
                break;
            }
            boxes.m_requests.clear();
            p.PressOk();
            if (!bValid) {
                CPPUNIT_ASSERT_EQUAL(QStringLiteral("24570"), MessageIds(boxes));
                CPPUNIT_ASSERT(p.Bytes() == before);
                CPPUNIT_ASSERT_EQUAL(nUndo, p.UndoCount());
                p.PressCancel();
                continue;
            }
            if (p.Bytes() == before) {
                CPPUNIT_ASSERT_EQUAL(nUndo, p.UndoCount());
                continue;
            }
            CPPUNIT_ASSERT_EQUAL(nUndo + 1, p.UndoCount());
            const QByteArray after = p.Bytes();
            p.pDoc->OnEditUndo();
            p.Settle();
            CPPUNIT_ASSERT_MESSAGE("undo restores the bytes", p.Bytes() == before);
            p.pDoc->OnEditRedo();
            p.Settle();
            CPPUNIT_ASSERT_MESSAGE("redo brings the edit back", p.Bytes() == after);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPropertiesPanelTest, "PropertiesPanel");
