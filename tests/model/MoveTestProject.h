#pragma once

// Generated projects for the task move tests: a root over its own copy of the task time pool
// with three packs on calendars 1, 2 and 3, and tasks drawn from a seed.
#include "tests/PoolCacheFixture.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"

#include <QFile>

#include <cppunit/extensions/HelperMacros.h>

#include <memory>
#include <random>
#include <vector>

// How the tasks are drawn. Each task takes a kind below nKinds: kind 1 a role only, kinds 2
// and on up to nEmployeeKinds of them one employee of four calendars (the last kind a second
// one with half the volume when bSecondEmployee), the rest nothing.
struct SMoveTestDraws {
    std::vector<qint64> durations;
    int nTasks = 0;
    unsigned nPrimaryOdds = 4;     // one in n keeps its start, one in n its calendar
    unsigned nOwnCalendarOdds = 3; // one in n has a calendar of its own
    unsigned nKinds = 5;
    unsigned nEmployeeKinds = 1;
    bool bSecondEmployee = false;
};

class CMoveTestProject
{
public:
    static constexpr qint64 nHour = 3600;

    CMoveTestProject(const SMoveTestDraws& draws, unsigned nSeed, bool bTrusted, bool bDynamic)
        : m_pPool(LoadPool()), m_pRoot(new CPack)
    {
        m_pRoot->m_nId = 1;
        m_pRoot->m_nReferenceMode = 1;
        m_pRoot->m_pReference = m_pPool.get();
        m_pRoot->m_nCalendarId = 1;
        m_pRoot->m_bTrustedScheduling = bTrusted ? 1 : 0;
        m_pRoot->m_bRedistributionDynamic = bDynamic ? 1 : 0;
        m_pRoot->m_config->m_nStepTime = nSeed % 2 ? nHour : 15 * 60;
        std::mt19937 random(nSeed);
        qint64 nId = 2;
        std::vector<CPack*> packs;
        for (int nCalendar = 1; nCalendar <= 3; ++nCalendar) {
            CPack* pPack = new CPack;
            pPack->m_nId = nId++;
            pPack->m_nReferenceMode = 2;
            pPack->m_nCalendarId = nCalendar;
            pPack->m_pParent = m_pRoot;
            m_pRoot->m_packs.AddTail(pPack);
            packs.push_back(pPack);
        }
        for (int i = 0; i < draws.nTasks; ++i) {
            CPack* pPack = packs[random() % 3];
            CTask* pTask = new CTask;
            pTask->m_nId = nId++;
            const qint64 nDuration = draws.durations[random() % draws.durations.size()];
            pTask->m_timeStart = July2024(1) + 8 * nHour;
            pTask->m_timeFinish = pTask->m_timeStart + nDuration;
            pTask->m_resource.SetDuration(nDuration);
            pTask->m_resource.SetLabourIntensity(nDuration);
            pTask->m_bPrimaryStart = random() % draws.nPrimaryOdds == 0 ? 1 : 0;
            pTask->m_bPrimaryCalendar = random() % draws.nPrimaryOdds == 0 ? 1 : 0;
            pTask->m_nCalendarId = random() % draws.nOwnCalendarOdds == 0 ? int(1 + random() % 3) : 0;
            const unsigned nKind = random() % draws.nKinds;
            if (nKind == 1) {
                auto* pRole = new CResourceVirtual(1);
                pRole->SetVolume(nDuration);
                pTask->m_resource.EditResourceVirtuals(typeResourceEmployeeRole).InsertSorted(pRole);
            } else if (nKind >= 2 && nKind < 2 + draws.nEmployeeKinds) {
                const int nFirst = 1101 + 100 * int(random() % 4);
                pTask->m_resource.EditResourceVirtuals(typeResourceEmployee).InsertSorted(NewEmployee(nFirst, nDuration));
                if (draws.bSecondEmployee && nKind == draws.nKinds - 1) {
                    const int nSecond = 1101 + 100 * int((nFirst / 100 - 10) % 4);
                    pTask->m_resource.EditResourceVirtuals(typeResourceEmployee)
                        .InsertSorted(NewEmployee(nSecond, nDuration / 2));
                }
            }
            pTask->m_pParent = pPack;
            pPack->m_tasks.AddTail(pTask);
            m_tasks.push_back(pTask);
        }
        m_pRoot->InvalidateIndex();
    }
    ~CMoveTestProject() { delete m_pRoot; }
    CMoveTestProject(const CMoveTestProject&) = delete;
    CMoveTestProject& operator=(const CMoveTestProject&) = delete;

    const std::vector<CTask*>& Tasks() const { return m_tasks; }

    // n times in the first two weeks of July 2024, on and off the quarter hours and the
    // working hours (a third of them seven minutes past).
    static std::vector<qint64> DrawTimes(std::mt19937& random, int n)
    {
        std::vector<qint64> times;
        for (int k = 0; k < n; ++k)
            times.push_back(July2024(1 + int(random() % 14)) + qint64(random() % 24) * nHour +
                            qint64(random() % 4) * 15 * 60 + (random() % 3 == 0 ? 7 * 60 : 0));
        return times;
    }

    // A finish_start link from task i to task j with a working delay: a share of the
    // predecessor's duration (relative), or working seconds (calendar), either sign.
    const CSerial* AddDelayLink(size_t i, size_t j, bool bRelative, double dValue)
    {
        CSerial* pSerial = new CSerial(m_tasks[i], m_tasks[j], typeConnectSerial0FS);
        pSerial->m_nTypeDelay = bRelative ? typeDelayRelative : typeDelayCalendar;
        if (bRelative)
            pSerial->m_dDelayRelative = dValue;
        else
            pSerial->m_nDelayTime = qint64(dValue);
        m_pRoot->m_serials.AddTail(pSerial);
        return pSerial;
    }

private:
    static std::unique_ptr<CResourceReference> LoadPool()
    {
        auto pPool = std::make_unique<CResourceReference>();
        QFile file(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/model/tasktime.xml"));
        CPPUNIT_ASSERT_MESSAGE("task time pool", file.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT_MESSAGE("task time pool parses", pPool->m_pXmlDocument.LoadBytes(file.readAll()));
        pPool->BuildCaches();
        return pPool;
    }

    static CResourceVirtual* NewEmployee(int nId, qint64 nDuration)
    {
        auto* pVirtual = new CResourceVirtual(nId);
        pVirtual->m_dUtilization = 1.0;
        pVirtual->m_dEfficiency = 1.0;
        pVirtual->SetVolume(nDuration);
        return pVirtual;
    }

    std::unique_ptr<CResourceReference> m_pPool;
    CPack* m_pRoot;
    std::vector<CTask*> m_tasks;
};
