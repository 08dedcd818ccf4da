// Levelling through the document's command on the plan a new user builds (NewUserPlan.h).
// The plan runs past the project's finish, so the command asks to extend it; after Yes no
// person may stay over capacity, with every link holding.
#include "BaseCalss/capacity/BuildOptimization.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/DateTimeText.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "tests/AssignmentFixture.h"
#include "tests/NewUserPlan.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QRandomGenerator>

#include <algorithm>
#include <map>
#include <vector>

namespace
{
using namespace newuserplan;

qint64 Monday()
{
    return July2024(1) + 8 * nHour;
}

// The group as Insert > New Pack leaves it: fixed, a day long at the project's start.
CPack* AddNewGroup(CDocumentFixture& fx, qint64 nId)
{
    CPack* pGroup = fx.model.AddPack(fx.Main(), nId, Monday(), Monday() + g_settings.Default.nDuration);
    pGroup->m_bFixTime = 1;
    return pGroup;
}

void BuildNewUserPlan(CDocumentFixture& fx)
{
    CPack* pMain = fx.Main();
    pMain->m_timeStart = Monday();
    pMain->m_timeStatus = Monday();
    Fill(pMain, g_settings.Default.nDuration);
    // The edits' own forward pass places the tasks by their links.
    fx.doc.BuildLeftTime(pMain);
}

int PersonOf(const CTask* pTask)
{
    for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee))
        return pVirtual->GetId();
    return 0;
}

// The pairs of tasks of one person that overlap (each person works on one task at a time).
QStringList Overlaps(const std::vector<CTask*>& tasks)
{
    QStringList overlaps;
    for (size_t i = 0; i < tasks.size(); ++i) {
        for (size_t j = i + 1; j < tasks.size(); ++j) {
            const CTask* a = tasks[i];
            const CTask* b = tasks[j];
            if (PersonOf(a) != 0 && PersonOf(a) == PersonOf(b) && a->m_timeStart < b->m_timeFinish &&
                b->m_timeStart < a->m_timeFinish)
                overlaps << QStringLiteral("%1/%2").arg(a->m_nId).arg(b->m_nId);
        }
    }
    return overlaps;
}

// The links that do not hold: a finish-start link's successor starts before its
// predecessor ends; a start-start link's successor starts before the predecessor's start
// and its lag in working time.
QStringList BrokenLinks(CDocumentFixture& fx, const std::vector<CTask*>& tasks)
{
    QStringList broken;
    for (const CTask* pTask : tasks) {
        for (const CSerial* pSerial : pTask->m_serialsNext) {
            const CTask* pNext = pSerial->m_pFinish;
            qint64 timeEarliest = pTask->m_timeFinish;
            if (pSerial->m_nTypeLink == typeConnectSerial2SS)
                timeEarliest = fx.model.Calendar()->GetFinishTime(nullptr, pSerial->m_nDelayTime, pTask->m_timeStart, 0,
                                                                  typeTimeAlignRight);
            if (pNext->m_timeStart < timeEarliest)
                broken << QStringLiteral("%1->%2").arg(pTask->m_nId).arg(pNext->m_nId);
        }
    }
    return broken;
}

std::vector<CTask*> AllTasks(CDocumentFixture& fx)
{
    CTasks list;
    fx.Main()->GetAllTasks(list);
    std::vector<CTask*> tasks;
    for (CTask* pTask : list)
        tasks.push_back(pTask);
    return tasks;
}

// The tasks that could start a whole working day earlier, moved as the user moves them (by
// their resources' working time), with every incoming link holding, not before the project's
// start and without meeting another task of their person: a gap the levelling left. Each task
// is put back where it lay.
QStringList TasksThatCouldStartEarlier(CDocumentFixture& fx, const std::vector<CTask*>& tasks)
{
    CCalendar* pCalendar = fx.model.Calendar();
    QStringList could;
    for (CTask* pTask : tasks) {
        const qint64 timeStartWas = pTask->m_timeStart;
        const qint64 timeFinishWas = pTask->m_timeFinish;
        pTask->ChangeStartTime(pCalendar->GetStartTime(nullptr, nWorkDay, timeStartWas, 0, typeTimeAlignLeft));
        bool bFree = pTask->m_timeStart < timeStartWas && pTask->m_timeStart >= fx.Main()->m_timeStart;
        for (const CSerial* pSerial : pTask->m_serialsPrevious) {
            const CTask* pPrevious = pSerial->m_pStart;
            qint64 timeEarliest = pPrevious->m_timeFinish;
            if (pSerial->m_nTypeLink == typeConnectSerial2SS)
                timeEarliest = pCalendar->GetFinishTime(nullptr, pSerial->m_nDelayTime, pPrevious->m_timeStart, 0,
                                                        typeTimeAlignRight);
            bFree = bFree && pTask->m_timeStart >= timeEarliest;
        }
        for (const CTask* pOther : tasks) {
            if (pOther != pTask && PersonOf(pOther) == PersonOf(pTask) && pOther->m_timeStart < pTask->m_timeFinish &&
                pTask->m_timeStart < pOther->m_timeFinish)
                bFree = false;
        }
        if (bFree)
            could << QStringLiteral("%1 %2 from %3")
                         .arg(pTask->m_nId)
                         .arg(pTask->m_strName, FormatDateTime(timeStartWas));
        pTask->ChangeStartTime(timeStartWas);
        CPPUNIT_ASSERT_EQUAL(timeFinishWas, pTask->m_timeFinish);
    }
    return could;
}

qint64 LastFinish(const std::vector<CTask*>& tasks)
{
    qint64 timeLast = 0;
    for (const CTask* pTask : tasks)
        timeLast = std::max(timeLast, pTask->m_timeFinish);
    return timeLast;
}
} // namespace

class CNewUserLevellingTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CNewUserLevellingTest);
    CPPUNIT_TEST(testNewUserPlanLevelled);
    CPPUNIT_TEST(testGeneratedOverrunGroupsLevelled);
    CPPUNIT_TEST_SUITE_END();

public:
    void testNewUserPlanLevelled()
    {
        CDocumentFixture fx;
        BuildNewUserPlan(fx);
        const std::vector<CTask*> tasks = AllTasks(fx);
        // Bob works on Backend and Database, Alice on Frontend and Test plan at once.
        CPPUNIT_ASSERT_EQUAL(std::string("21/22 24/31"), Overlaps(tasks).join(u' ').toStdString());
        CPPUNIT_ASSERT(BrokenLinks(fx, tasks).isEmpty());
        const qint64 timeUnlevelled = LastFinish(tasks);
        CPPUNIT_ASSERT(timeUnlevelled > fx.Main()->m_timeFinish);

        const qsizetype nUndo = fx.UndoCount();
        fx.boxes.m_answers = {IDYES, IDOK};
        fx.doc.BuildOptimization(fx.Main());
        // The question only: no overload is left to report.
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(nIdsLevelExtension, fx.boxes.m_requests.front().nMessageId);
        CPPUNIT_ASSERT_EQUAL(std::string(), Overlaps(tasks).join(u' ').toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string(), BrokenLinks(fx, tasks).join(u' ').toStdString());
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        const qint64 timeLevelled = LastFinish(tasks);
        CPPUNIT_ASSERT(timeLevelled > timeUnlevelled);
        CPPUNIT_ASSERT_EQUAL(timeLevelled, fx.Main()->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(nIdsLevelDone).toStdString(),
                             fx.frame.m_listInformation.join(u'|').toStdString());
        // No gap is left: no task can start a working day earlier without an overload or a
        // broken link.
        CPPUNIT_ASSERT_EQUAL(std::string(), TasksThatCouldStartEarlier(fx, tasks).join(u", ").toStdString());
    }

    void testGeneratedOverrunGroupsLevelled()
    {
        // Random plans of the same make (fixed day-long groups their tasks overrun, one person
        // per task, links forward only): after Yes to the extension no person works on two
        // tasks at once and every link holds, whatever the draw.
        QRandomGenerator random(128);
        for (int nPlan = 0; nPlan < 40; ++nPlan) {
            CDocumentFixture fx;
            CPack* pMain = fx.Main();
            pMain->m_timeStart = Monday();
            pMain->m_timeStatus = Monday();
            // The project's finish before every plan's end: the command always asks.
            pMain->m_timeFinish = Monday() + nWorkDay;
            const int nGroups = 1 + int(random.bounded(3));
            std::vector<CPack*> groups;
            for (int g = 0; g < nGroups; ++g)
                groups.push_back(AddNewGroup(fx, 10 * (g + 1)));
            const int persons[] = {nBob, nAlice, nCarol, nDave};
            const int nTasks = 4 + int(random.bounded(10));
            std::vector<CTask*> tasks;
            for (int n = 0; n < nTasks; ++n) {
                CTask* pTask = fx.model.AddTask(groups[size_t(n * nGroups / nTasks)], 100 + n, Monday(),
                                                (1 + qint64(random.bounded(6))) * nWorkDay);
                AddTestAssignment(pTask, typeResourceEmployee, persons[random.bounded(2)], pTask->GetDuration());
                if (n > 0 && random.bounded(3) != 0)
                    fx.model.AddLink(tasks[random.bounded(quint32(n))], pTask);
                tasks.push_back(pTask);
            }
            fx.doc.BuildLeftTime(pMain);
            const QString strCase = QStringLiteral("plan %1").arg(nPlan);
            fx.boxes.m_answers = {IDYES, IDOK};
            fx.doc.BuildOptimization(pMain);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase.toStdString(), std::string(),
                                         Overlaps(tasks).join(u' ').toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase.toStdString(), std::string(),
                                         BrokenLinks(fx, tasks).join(u' ').toStdString());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CNewUserLevellingTest, "Document");
