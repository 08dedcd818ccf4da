#pragma once

// The plan a new user builds to try levelling, over the fixture pool: a project whose finish
// is the new-project default (three weeks after its start); three groups as Insert > New
// Pack leaves them (fixed, a day long at the project's start, so their tasks overrun them):
// Design (Requirements 3 d, Architecture 5, UI mockups 4, Review 1), Build (Backend 10,
// Database 5, Integration 4, Frontend 8), Test (Test plan 4, System test 6, User test 5,
// Release 1); 13 finish-start links and Backend -> Frontend start-start with 2 working days'
// lag; four people: Carol on Design, Dave on Integration and the tests, Bob on Backend and
// Database, Alice on Frontend and Test plan (each pair at the same time until levelled).
// Task ids 11-14, 21-24, 31-34 in that order; group ids 10, 20, 30. The tasks start at the
// project's start: the caller's forward pass places them by their links.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/TypeResource.h"
#include "tests/AssignmentFixture.h"

#include <utility>

namespace newuserplan
{
constexpr qint64 nWorkDay = 8 * 3600;
constexpr qint64 nNewProjectSeconds = 21 * 86400;
// Employees of the fixture pool, each at efficiency 1 on the standard calendar.
constexpr int nBob = 1401;
constexpr int nAlice = 1501;
constexpr int nCarol = 1101;
constexpr int nDave = 1102;

struct STask {
    qint64 nId;
    int nGroup; // 0 Design, 1 Build, 2 Test
    int nDays;
    int nPerson;
    const char* pszName;
};
inline constexpr STask g_tasks[] = {
    {11, 0, 3, nCarol, "Requirements"}, {12, 0, 5, nCarol, "Architecture"}, {13, 0, 4, nCarol, "UI mockups"},
    {14, 0, 1, nCarol, "Review"},       {21, 1, 10, nBob, "Backend"},        {22, 1, 5, nBob, "Database"},
    {23, 1, 4, nDave, "Integration"},   {24, 1, 8, nAlice, "Frontend"},      {31, 2, 4, nAlice, "Test plan"},
    {32, 2, 6, nDave, "System test"},   {33, 2, 5, nDave, "User test"},      {34, 2, 1, nDave, "Release"},
};
inline constexpr std::pair<qint64, qint64> g_finishStart[] = {
    {11, 12}, {12, 13}, {13, 14}, {14, 21}, {14, 22}, {21, 23}, {22, 23},
    {24, 23}, {14, 31}, {23, 32}, {31, 32}, {32, 33}, {33, 34},
};

inline void AddLink(CPack* pMain, CTask* pFrom, CTask* pTo, int nType, qint64 nDelay = 0)
{
    auto* pSerial = new CSerial(pFrom, pTo, nType);
    pSerial->m_nTypeDelay = typeDelayCalendar;
    pSerial->m_nDelayTime = nDelay;
    CPack* pOwner = pSerial->GetCommonPack();
    (pOwner ? pOwner : pMain)->m_serials.AddTail(pSerial);
}

// Fills the (empty) main pack, whose start and status date the caller set; nGroupSeconds is
// the new pack's default length.
inline void Fill(CPack* pMain, qint64 nGroupSeconds)
{
    const qint64 timeStart = pMain->m_timeStart;
    pMain->m_timeFinish = timeStart + nNewProjectSeconds;
    const char* groupNames[] = {"Design", "Build", "Test"};
    CPack* groups[3] = {};
    for (int g = 0; g < 3; ++g) {
        auto* pGroup = new CPack;
        pGroup->m_nId = 10 * (g + 1);
        pGroup->m_strName = QString::fromLatin1(groupNames[g]);
        pGroup->m_nWbsCode = g + 1;
        pGroup->m_nReferenceMode = 2;
        pGroup->m_bFixTime = 1;
        pGroup->m_timeStart = timeStart;
        pGroup->m_timeFinish = timeStart + nGroupSeconds;
        pGroup->m_pParent = pMain;
        pMain->m_packs.AddTail(pGroup);
        pMain->RegisterShape(pGroup);
        groups[g] = pGroup;
    }
    for (const STask& t : g_tasks) {
        auto* pTask = new CTask;
        pTask->m_nId = t.nId;
        pTask->m_strName = QString::fromLatin1(t.pszName);
        CPack* pGroup = groups[t.nGroup];
        pTask->m_nWbsCode = pGroup->m_tasks.GetCount() + 1;
        pTask->m_timeStart = timeStart;
        pTask->m_timeFinish = timeStart + t.nDays * 86400;
        pTask->m_resource.SetDuration(t.nDays * nWorkDay);
        pTask->m_resource.SetLabourIntensity(t.nDays * nWorkDay);
        pTask->m_pParent = pGroup;
        pGroup->m_tasks.AddTail(pTask);
        pGroup->RegisterShape(pTask);
        AddTestAssignment(pTask, typeResourceEmployee, t.nPerson, t.nDays * nWorkDay);
    }
    for (const auto& [nFrom, nTo] : g_finishStart)
        AddLink(pMain, pMain->GetTaskById(nFrom), pMain->GetTaskById(nTo), typeConnectSerial0FS);
    AddLink(pMain, pMain->GetTaskById(21), pMain->GetTaskById(24), typeConnectSerial2SS, 2 * nWorkDay);
    pMain->InvalidateIndex();
}
} // namespace newuserplan
