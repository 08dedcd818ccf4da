#pragma once

// Projects for the project XML suites: one that uses every field the XML carries, and
// generated trees.
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <vector>

// Nested packs, tasks with resource records, links of every type and delay form, a group,
// shared resources of two kinds, user fields, texts, colours, configuration, a saved view
// and a baseline (copied through the archive as a new baseline is). Pool: the fixture's
// (mode 1).
class CFullXmlProject
{
public:
    CFullXmlProject()
    {
        CPack* pRoot = fx.Root();
        pRoot->m_strUUID = QStringLiteral("6d1c2f3a-0000-4000-8000-000000000001");
        pRoot->m_timeStart = July2024(1);
        pRoot->m_timeFinish = July2024(10);
        pRoot->m_strSignature[0] = QStringLiteral("Header left");
        pRoot->m_strSignature[5] = QStringLiteral("Footer right");
        pRoot->m_strUserFieldName[0] = QStringLiteral("Cost centre");
        pRoot->m_strUserFieldName[19] = QStringLiteral("Last field");
        pRoot->m_strTextDefaultPosition[0][6] = QStringLiteral("%name%");
        pRoot->m_strTextDefaultPosition[1][2] = QStringLiteral("%code%");
        pRoot->m_timeStatus = July2024(3);
        pRoot->m_timeUpdate = July2024(4);
        pRoot->m_timeRead = July2024(5);
        pRoot->m_nCategoryId = 1101;
        pRoot->m_nStatusId = 1101;
        pRoot->m_nCustomerId = 1101;
        pRoot->m_bPrimaryColor = 1;
        pRoot->m_bTrustedScheduling = 1;
        pRoot->m_bRedistributionDynamic = 1;
        pRoot->m_nTypeReference = 2;
        pRoot->m_strNotes = QStringLiteral("Notes with ]]> inside\r\nand a second line");
        pRoot->m_config->m_nStepTime = 1800;
        pRoot->m_config->m_nScalePosTime = 12;
        pRoot->m_config->m_arrControlConfig[2].m_nWidthLeft = 333;
        pRoot->m_resourceColors.AddTail(new CResourceColor(2, 1101, 0x00AA55));
        auto* pFavorit = new CFavorit;
        pFavorit->m_strName = QStringLiteral("Week view");
        pFavorit->m_typeControl = 2;
        pFavorit->m_timeStart = July2024(1);
        pFavorit->m_timeFinish = July2024(8);
        pFavorit->m_strFilterText = QStringLiteral("Dig");
        pFavorit->m_nScalePosTime = 8;
        pFavorit->m_configControl.Normalize(2);
        pRoot->m_arrFavorit.Add(pFavorit);

        CPack* pA = fx.AddPack(pRoot, 10, July2024(1), July2024(10));
        pA->m_strNotes = QStringLiteral("First line\r\nSecond line");
        pA->m_strCode = QStringLiteral("A");
        pA->m_dPriority = 2.5;
        CPack* pB = fx.AddPack(pA, 20, July2024(2), July2024(9));
        CTask* p11 = fx.AddTask(pA, 11, July2024(1) + 8 * 3600, 16 * 3600);
        CTask* p12 = fx.AddTask(pA, 12, July2024(3) + 8 * 3600, 8 * 3600);
        CTask* p21 = fx.AddTask(pB, 21, July2024(4) + 8 * 3600, 8 * 3600);
        CTask* p30 = fx.AddTask(pRoot, 30, July2024(5) + 8 * 3600, 8 * 3600);
        CTask* p31 = fx.AddTask(pRoot, 31, July2024(8) + 8 * 3600, 0);

        p11->m_strUserField[0] = QStringLiteral("4711");
        p11->m_strUserField[19] = QStringLiteral("x");
        p11->m_strTextPosition[6] = QStringLiteral("%start%");
        p11->m_colorrefFill = 0x123456;
        p11->m_dPercent = 0.25;
        p11->m_bPrimaryCalendar = 1;
        p11->m_bPrimaryStart = 1;
        p11->m_bFixTime = 1;
        p11->m_strNotes = QStringLiteral("Task note");
        p12->m_bSubItem = 1;
        p21->m_nCalendarId = 2;

        CResource& resource = p11->m_resource;
        auto* pEmployee = new CResourceVirtual(1101);
        pEmployee->SetUtilization(0.5);
        pEmployee->SetVolume(8 * 3600);
        pEmployee->SetNotes(QStringLiteral("morning only"));
        resource.EditResourceVirtuals(2).AddTail(pEmployee);
        auto* pRole = new CResourceVirtual(11001);
        pRole->SetQuantity(2);
        resource.EditResourceVirtuals(0).AddTail(pRole);
        auto* pMachine = new CResourceVirtual(1101);
        pMachine->SetUtilizationAdd(0.25);
        p30->m_resource.EditResourceVirtuals(5).AddTail(pMachine);

        fx.AddLink(p11, p12, 0)->m_nDelayTime = 3600;
        CSerial* pRelative = fx.AddLink(p12, p21, 1);
        pRelative->m_nTypeDelay = 1;
        pRelative->m_dDelayRelative = 0.5;
        fx.AddLink(p11, p21, 2)->m_colorref = 0x0000FF;
        fx.AddLink(p21, p30, 3)->m_bBold = 1;
        fx.AddLink(p30, p31, 4)->m_nDelayTime = -7200;

        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(p12);
        pGroup->AddTask(p21);
        pA->m_incompatibls.AddTail(pGroup);

        auto* pShared = new CResourceShared(1101, 1, 1.0);
        pShared->m_strNotes = QStringLiteral("one crane");
        pShared->m_tasks.AddTail(p30);
        pShared->m_tasks.AddTail(p31);
        pRoot->m_resourceShareds[5].AddTail(pShared);
        auto* pSharedRole = new CResourceShared(11001, 2, 0.5);
        pSharedRole->m_tasks.AddTail(p12);
        pA->m_resourceShareds[4].AddTail(pSharedRole);

        fx.AddBaselineCopy();
    }

    CModelFixture fx;
};

// A random tree of nTasks tasks below the fixture's root: packs up to three levels deep,
// links between random earlier and later tasks, a few groups and shared machines.
inline void BuildRandomTree(CModelFixture& fx, std::mt19937& random, int nTasks)
{
    std::vector<CPack*> packs{fx.Root()};
    std::vector<CTask*> tasks;
    qint64 nId = 2;
    auto pick = [&random](size_t nSize) { return size_t(random() % nSize); };
    for (int i = 0; i < nTasks; ++i) {
        if (random() % 5 == 0 && packs.size() < 12) {
            CPack* pParent = packs[pick(packs.size())];
            CPack* pPack = fx.AddPack(pParent, nId++, July2024(1), July2024(20));
            pPack->m_strCode = QStringLiteral("P%1").arg(nId);
            packs.push_back(pPack);
        }
        CPack* pParent = packs[pick(packs.size())];
        CTask* pTask = fx.AddTask(pParent, nId++, July2024(1 + int(random() % 10)) + 8 * 3600,
                                  qint64(1 + random() % 24) * 3600);
        pTask->m_dPercent = double(random() % 5) / 4;
        pTask->m_strUserField[random() % 20] = QStringLiteral("v%1").arg(random() % 100);
        if (random() % 3 == 0) {
            auto* pEmployee = new CResourceVirtual(1101);
            pEmployee->SetVolume(qint64(1 + random() % 8) * 3600);
            pTask->m_resource.EditResourceVirtuals(2).AddTail(pEmployee);
        }
        tasks.push_back(pTask);
    }
    for (int i = 0; i < nTasks / 2; ++i) {
        const size_t a = pick(tasks.size());
        const size_t b = pick(tasks.size());
        if (a >= b)
            continue;
        CSerial* pSerial = fx.AddLink(tasks[a], tasks[b], int(random() % 5));
        pSerial->m_nDelayTime = qint64(random() % 5) * 3600;
    }
    for (int i = 0; i < 2; ++i) {
        CTask* pFirst = tasks[pick(tasks.size())];
        if (pFirst->m_pIncompatibl != nullptr)
            continue;
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(pFirst);
        CTask* pSecond = tasks[pick(tasks.size())];
        if (pSecond->m_pIncompatibl == nullptr)
            pGroup->AddTask(pSecond);
        CPack* pOwner = pGroup->GetCommonPack();
        (pOwner ? pOwner : fx.Root())->m_incompatibls.AddTail(pGroup);
    }
}
