#pragma once

// A project in memory over the cost fixture pool (tests/data/model/rescost.xml): root pack id
// 1 on calendar 1 "Standard" (Mon-Fri 08-12, 13-17, no work on Thu 4 Jul 2024), effort unit
// one hour, step one hour. Pool: employee roles 11001 (50/h) and 11002 (40/h); teams 11001
// (productivity 2, 30/h) and 11002 (absent Tue 2 Jul, 20/h); employees 1101 (role 11001,
// team 11001, 60/h, x1.5 from Wed 3 Jul), 1102 (role 11002, 40/h), 1201 (role 11001,
// absent Tue 2 Jul, 50/h), 1301 (role 11002, calendar 2 "Mornings" 08-12, 50/h); material
// 11001 (10 per unit, x1.1 from 15 Jul); machine role 11001 (120/h); machines 1101 (role
// 11001, team 11001, 100/h, x2 from Tue 2 Jul) and 1102 (role 11001, 80/h).
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/model/Task.h"
#include "tests/PoolCacheFixture.h"

#include <QFile>

#include <cppunit/extensions/HelperMacros.h>

#include <memory>

constexpr qint64 nHour = 3600;

// Model time of a day of July 2024 (Mon 1 Jul) at a whole hour.
inline qint64 JulyAt(int nDay, int nHourOfDay)
{
    return July2024(nDay) + qint64(nHourOfDay) * nHour;
}

class CResourceCostProject
{
public:
    CResourceCostProject() : m_pPool(std::make_unique<CResourceReference>()), m_pRoot(new CPack)
    {
        QFile file(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/model/rescost.xml"));
        CPPUNIT_ASSERT_MESSAGE("cost fixture pool", file.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT_MESSAGE("cost fixture pool parses", m_pPool->m_pXmlDocument.LoadBytes(file.readAll()));
        m_pPool->BuildCaches();
        m_pRoot->m_nId = 1;
        m_pRoot->m_nReferenceMode = 1;
        m_pRoot->m_pReference = m_pPool.get();
        m_pRoot->m_nCalendarId = 1;
        m_pRoot->m_config->m_nScalePosVolume = 1;
        m_pRoot->m_config->m_nStepTime = nHour;
    }
    ~CResourceCostProject() { delete m_pRoot; }
    CResourceCostProject(const CResourceCostProject&) = delete;
    CResourceCostProject& operator=(const CResourceCostProject&) = delete;

    CResourceReference* Pool() const { return m_pPool.get(); }
    CPack* Root() const { return m_pRoot; }
    CCalendar* Calendar() const { return m_pPool->GetCalendar(1, 1, typeProjectCategory, 0); }

    // A task from tStart with nDuration working seconds on "Standard" (duration and effort).
    CTask* AddTask(qint64 tStart, qint64 nDuration)
    {
        CTask* pTask = new CTask;
        pTask->m_nId = ++m_nLastId;
        pTask->m_nWbsCode = m_pRoot->m_tasks.GetCount() + 1;
        pTask->m_timeStart = tStart;
        pTask->m_timeFinish =
            nDuration > 0 ? Calendar()->GetFinishTime(nullptr, nDuration, tStart, 0, typeTimeAlignRight) : tStart;
        pTask->m_resource.SetDuration(nDuration);
        pTask->m_resource.SetLabourIntensity(nDuration);
        pTask->m_pParent = m_pRoot;
        m_pRoot->m_tasks.AddTail(pTask);
        m_pRoot->RegisterShape(pTask);
        return pTask;
    }

    // Appends an assignment to the task's list of that kind.
    static CResourceVirtual* Assign(CTask* pTask, int nType, int nId, double dUtilization, qint64 nVolume,
                                    quint32 nQuantity = 1, double dEfficiency = 1.0)
    {
        auto* pVirtual = new CResourceVirtual(nId);
        pVirtual->SetQuantity(nQuantity);
        pVirtual->SetUtilization(dUtilization);
        pVirtual->SetEfficiency(dEfficiency);
        pVirtual->SetProductivity(nType == typeResourceTeam ? 2.0 : 0.0);
        pVirtual->SetVolume(nVolume);
        pTask->m_resource.EditResourceVirtuals(nType).AddTail(pVirtual);
        return pVirtual;
    }

private:
    std::unique_ptr<CResourceReference> m_pPool;
    CPack* m_pRoot;
    qint64 m_nLastId = 1;
};
