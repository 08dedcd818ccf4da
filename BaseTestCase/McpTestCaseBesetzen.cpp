// The assignment tests of the suite "Mcp" and their shared routines.
#include "BaseTestCase/McpTestCaseBesetzen.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/capacity/ResourceInfo.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "BaseMcp/McpJson.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestCaseProjekt.h"
#include "BaseTestCase/McpTestHelper.h"
#include "foundation/Settings.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "BaseTestCase/SelfTestData.h"
#include "Main/KalmoroViewCommands.h"
#include "Main/MainFrm.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/LockFiles.h"
#include "platform/ui/WindowMessage.h"

#include <cppunit/TestAssert.h>

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
using McpTestJson::J;
using McpTestJson::D;
using McpTestJson::Obj;
using McpTestJson::Q;
using McpTestJson::U;

constexpr int nKindMachine = 5;

// Where the assignment tests put their pool copies: "TC/Import/" below the run's temporary
// folder, so the data root stays untouched.
QString ImportFolder()
{
    return GetSelfTestTempFolder() + QStringLiteral("/TC/Import/");
}

// The first count uuids as a JSON array of texts, in order.
CMcpJson UuidArray(const QString strUuid[], int nCount)
{
    std::vector<CMcpJson> values;
    for (int i = 0; i < nCount; ++i)
        values.push_back(J(strUuid[i]));
    return CMcpJson::array(values);
}

// The first element of type "task" with that uuid; fails the test when there is none.
const CMcpJson& FindVorgang(const CMcpJson& elemente, const QString& strUuid)
{
    const std::string strGesucht = McpUtf8(strUuid);
    for (const CMcpJson& element : elemente.as_array())
        if (element.at("type").as_string() == "task" && element.at("uuid").as_string() == strGesucht)
            return element;
    CPPUNIT_FAIL("Vorgang nicht im Baum: " + strGesucht);
    return elemente;
}

std::string Auszug(const QString& strReport)
{
    return strReport.left(2000).toStdString();
}

// Material assignment made in the model, outside any tool: the pool's defaults (fixed,
// quantity 1), then mode, quantity and notes; appended to the task's material list.
void AddMaterialInModel(CPack* pMainPack, const QString& strTaskUuid, int nMaterialId, int nMode, double dQuantity, const QString* pstrNotes)
{
    CTask* pTask = pMainPack->GetTaskByUUID(strTaskUuid);
    CPPUNIT_ASSERT(pTask != nullptr);
    CResourceVirtual* pVirtual = pTask->GetResource().NewResourceVirtual(3, nMaterialId, pMainPack->GetReference(), 0,
                                                                          pTask->IsTrustedScheduling() ? 1 : 0);
    CPPUNIT_ASSERT(pVirtual != nullptr);
    CPPUNIT_ASSERT(pVirtual->GetTypeCalculate() == typeCalculateFix);
    CPPUNIT_ASSERT(pVirtual->GetAmount() == 1);
    pVirtual->SetTypeCalculate(nMode);
    pVirtual->SetAmount(dQuantity);
    if (pstrNotes)
        pVirtual->SetNotes(*pstrNotes);
    pTask->GetResource().EditResourceVirtuals(3).AddTail(pVirtual);
}

// The first entry of that material; fails the test when there is none.
CMcpJson FindMaterialAssignment(const CMcpJson& material, int nMaterialId)
{
    for (const CMcpJson& entry : material.as_array())
        if (entry.at("materialId").as_integer() == nMaterialId)
            return entry;
    CPPUNIT_FAIL("Material nicht in materialZuweisungen[]");
    return CMcpJson();
}

// Model time (seconds, read as UTC) as "%d.%m.%Y %H:%M".
std::string ZeitText(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()).toString(QStringLiteral("dd.MM.yyyy HH:mm")).toStdString();
}

} // namespace

// --- the shared routines ---

int CMcpTestCase::CreateCraneProject(const QString& strPoolName, QString strTaskUuid[3], QString* pstrPool, int* pnMachineRoleId)
{
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));

    *pstrPool = SelectPoolCopy(strPoolName);
    Call(u"velmorax_resource_pool_edit_open", Obj());
    CMcpJson answer = Call(u"velmorax_resource_pool_resource_create",
                           Obj({{"type", J(QStringLiteral("machine_role"))},
                                {"fields", Obj({{"group", J(QStringLiteral("Hebezeuge"))},
                                                {"code", J(QStringLiteral("MR-K"))},
                                                {"name", J(QStringLiteral("Kran"))}})}}));
    const int nMachineRoleId = answer.at("id").as_integer();
    if (pnMachineRoleId)
        *pnMachineRoleId = nMachineRoleId;
    answer = Call(u"velmorax_resource_pool_resource_create",
                  Obj({{"type", J(QStringLiteral("machine"))},
                       {"fields", Obj({{"group", J(QStringLiteral("Turmdrehkran"))},
                                       {"code", J(QStringLiteral("M-K1"))},
                                       {"machineRoleId", D(nMachineRoleId)}})}}));
    const int nMachineId = answer.at("id").as_integer();
    Call(u"velmorax_resource_pool_edit_save", Obj());
    Call(u"velmorax_resource_pool_edit_close", Obj());

    Call(u"velmorax_project_update", Obj({{"start", J(QStringLiteral("05.10.2026 08:00"))}, {"finish", J(QStringLiteral("27.11.2026 17:00"))}}));
    for (int n = 1; n <= 3; ++n) {
        answer = Call(u"velmorax_task_create", Obj({{"name", J(QStringLiteral("Kranvorgang %1").arg(n))},
                                                    {"start", J(QStringLiteral("05.10.2026 08:00"))},
                                                    {"durationHours", D(8)}}));
        strTaskUuid[n - 1] = Q(answer.at("uuid"));
        Call(u"velmorax_task_machine_assignment_set",
             Obj({{"taskUuid", J(strTaskUuid[n - 1])}, {"machineId", D(nMachineId)}, {"quantity", D(1)}}));
    }
    return nMachineId;
}

double ShareMachineInModel(CPack* pMainPack, int nMachineId, const QString strTaskUuid[3])
{
    CTasks tasks;
    double dUtilization = 0.0;
    for (int i = 0; i < 3; ++i) {
        CTask* pTask = pMainPack->GetTaskByUUID(strTaskUuid[i]);
        CPPUNIT_ASSERT(pTask != nullptr);
        tasks.AddTail(pTask);
        CResourceVirtuals& machines = pTask->GetResource().EditResourceVirtuals(nKindMachine);
        CResourceVirtual* pVirtual = machines.Find(nMachineId);
        CPPUNIT_ASSERT(pVirtual != nullptr);
        dUtilization = std::max(dUtilization, pVirtual->GetUtilization());
        machines.RemoveVirtual(pVirtual);
    }
    auto* pShared = new CResourceShared(nMachineId, dUtilization);
    for (CTask* pTask : tasks)
        pShared->GetTasks().AddTail(pTask);
    CPack* pPack = tasks.GetCommonPack();
    CPPUNIT_ASSERT(pPack != nullptr);
    pPack->GetResourceShareds(nKindMachine).AddTail(pShared);
    return dUtilization;
}

int CountSharedTasks(const CMcpJson& elements)
{
    int nCount = 0;
    for (const CMcpJson& element : elements.as_array())
        if (element.has_field("type") && element.at("type").is_string() && element.at("type").as_string() == "task" &&
            element.has_field("sharedAssignments"))
            ++nCount;
    return nCount;
}

void CMcpTestCase::CreateConcreteProject(QString strTaskUuid[3], QString* pstrPool, int nMaterialId[2])
{
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    *pstrPool = SelectPoolCopy(QStringLiteral("pool_material.ist.xml"));
    Call(u"velmorax_resource_pool_edit_open", Obj());
    const char* const pszFelder[2][4] = {{"Betone", "B-C2530", "Beton C25/30", "m3"}, {"Bindemittel", "Z-CEMI", "Zement CEM I", "t"}};
    const double dKosten[2] = {120, 95};
    for (int i = 0; i < 2; ++i)
        nMaterialId[i] = Call(u"velmorax_resource_pool_resource_create",
                              Obj({{"type", J(QStringLiteral("material"))},
                                   {"fields", Obj({{"group", CMcpJson::string(pszFelder[i][0])},
                                                   {"code", CMcpJson::string(pszFelder[i][1])},
                                                   {"name", CMcpJson::string(pszFelder[i][2])},
                                                   {"metric", CMcpJson::string(pszFelder[i][3])},
                                                   {"cost", D(dKosten[i])}})}}))
                             .at("id")
                             .as_integer();
    Call(u"velmorax_resource_pool_edit_save", Obj());
    Call(u"velmorax_resource_pool_edit_close", Obj());
    Call(u"velmorax_project_update", Obj({{"start", J(QStringLiteral("05.10.2026 08:00"))}, {"finish", J(QStringLiteral("27.11.2026 17:00"))}}));
    for (int n = 1; n <= 3; ++n)
        strTaskUuid[n - 1] = Q(Call(u"velmorax_task_create", Obj({{"name", J(QStringLiteral("Betonvorgang %1").arg(n))},
                                                                  {"start", J(QStringLiteral("05.10.2026 08:00"))},
                                                                  {"durationHours", D(8)}}))
                                   .at("uuid"));
}

QString CMcpTestCase::SelectPoolCopy(const QString& strName)
{
    const QString strQuelle = GetSelfTestDataPath(QStringLiteral("TC/Work/Kalmoro300.xml"));
    CPPUNIT_ASSERT(QDir().mkpath(ImportFolder()));
    const QString strPool = ImportFolder() + strName;
    QFile::remove(strPool);
    CPPUNIT_ASSERT(QFile::copy(strQuelle, strPool) && QFile::setPermissions(strPool, QFile::ReadOwner | QFile::WriteOwner));
    Call(u"velmorax_resource_pool_file_select", Obj({{"path", J(strPool)}}));
    return strPool;
}

void CMcpTestCase::FindRoleAndTwoEmployees(int* pnRoleId, int* pnPersonEinsId, int* pnPersonZweiId)
{
    *pnRoleId = *pnPersonEinsId = *pnPersonZweiId = -1;
    const CMcpJson katalog = Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", CMcpJson::array({J(QStringLiteral("employee"))})}}));
    CResourceReference* pPool = m_pKalmoroDoc->m_pBase->m_pMainPack->GetReference();
    CPPUNIT_ASSERT(pPool != nullptr);
    struct SKandidat
    {
        int nRole, nEins, nZwei;
    };
    std::vector<SKandidat> kandidaten;
    std::vector<std::pair<int, int>> ersteJeRolle;
    for (const CMcpJson& eintrag : katalog.at("employees").as_array()) {
        const int nId = eintrag.at("id").as_integer();
        const int nRole = pPool->GetEmployeeRoleId(2, nId);
        if (nRole == -1)
            continue;
        auto it = std::find_if(ersteJeRolle.begin(), ersteJeRolle.end(), [nRole](const auto& p) { return p.first == nRole; });
        if (it == ersteJeRolle.end())
            ersteJeRolle.emplace_back(nRole, nId);
        else
            kandidaten.push_back({nRole, it->second, nId});
    }
    auto istFrei = [&](int nId) {
        const CMcpJson record = Call(u"velmorax_resource_pool_resource_get", Obj({{"type", J(QStringLiteral("employee"))}, {"id", D(nId)}}));
        return record.at("absences").size() == 0 && record.at("shiftCycles").size() == 0;
    };
    for (size_t i = 0; i < kandidaten.size() && i < 20; ++i) {
        if (!istFrei(kandidaten[i].nEins) || !istFrei(kandidaten[i].nZwei))
            continue;
        *pnRoleId = kandidaten[i].nRole;
        *pnPersonEinsId = kandidaten[i].nEins;
        *pnPersonZweiId = kandidaten[i].nZwei;
        return;
    }
}

// --- the tests ---

void CMcpTestCase::testExklusivMenue()
{
    QString strTaskUuid[3];
    QString strPool;
    const int nMaschineId = CreateCraneProject(QStringLiteral("pool_exklusiv.ist.xml"), strTaskUuid, &strPool, nullptr);
    CBase* pBase = m_pKalmoroDoc->m_pBase;
    ShareMachineInModel(pBase->m_pMainPack, nMaschineId, strTaskUuid);

    ApplyView(Obj({{"name", J(QStringLiteral("machine"))}}));
    PumpMessages();
    CPPUNIT_ASSERT(pBase->GetControl() == 9);

    // The machine view's entries; a shared use is the entry with a shared id other than -1.
    std::string strEintraege;
    CResourceInfo* pInfoShared = nullptr;
    if (pBase->m_pResourceInfos) {
        for (qsizetype i = 0; i < pBase->m_pResourceInfos->GetSize(); ++i) {
            CResourceInfo* pInfo = (*pBase->m_pResourceInfos)[i];
            char szZeile[120];
            std::snprintf(szZeile, sizeof szZeile, "  [%d] typeResource=%d id=%d sharedId=%d\n", int(i), pInfo->m_nKind,
                          pInfo->m_nResourceId, pInfo->m_nSequence);
            strEintraege += szZeile;
            if (!pInfoShared && pInfo->m_nSequence != -1)
                pInfoShared = pInfo;
        }
    }
    CPPUNIT_ASSERT_MESSAGE("Kein geteilter Eintrag in der Maschinenansicht:\n" + strEintraege, pInfoShared != nullptr);
    CPPUNIT_ASSERT_MESSAGE("Geteilter Eintrag fuehrt nicht die Maschine:\n" + strEintraege,
                           pInfoShared->m_nKind == nKindMachine && pInfoShared->m_nResourceId == nMaschineId);
    CTask* pTask = pBase->m_pMainPack->GetTaskByUUID(strTaskUuid[0]);
    CPPUNIT_ASSERT(pTask != nullptr);

    // As the context menu of the row would: the row and the task, then the command.
    pBase->m_pResourceInfo = pInfoShared;
    pBase->m_pEditTask = pTask;
    SendWindowMessage(m_pMainFrame, WM_COMMAND, MakeWParam(CKalmoroViewCommands::nIdResourceExclusive, 0), 0);
    PumpMessages();

    const CMcpJson elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    bool bGeprueft = false;
    const std::string strUuid0 = McpUtf8(strTaskUuid[0]);
    for (size_t n = 0; n < elemente.size(); ++n) {
        const CMcpJson& element = elemente.at(n);
        if (!element.has_field("uuid") || element.at("uuid").as_string() != strUuid0)
            continue;
        CPPUNIT_ASSERT_MESSAGE("Exklusiv hat den Vorgang nicht herausgeloest:\n" + strEintraege, !element.has_field("sharedAssignments"));
        CPPUNIT_ASSERT(element.at("machineAssignments").size() == 1);
        CPPUNIT_ASSERT(element.at("machineAssignments").at(0).at("machineId").as_integer() == nMaschineId);
        bGeprueft = true;
    }
    CPPUNIT_ASSERT(bGeprueft);
    CPPUNIT_ASSERT(CountSharedTasks(elemente) == 2);

    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    QFile::remove(GetLockFilePath(strPool));
}

void CMcpTestCase::testGemeinsameNutzung()
{
    QString strTaskUuid[3];
    QString strPool;
    const int nMaschineId = CreateCraneProject(QStringLiteral("pool_gemeinsam.ist.xml"), strTaskUuid, &strPool, nullptr);

    CMcpJson elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    int nVorgang = 0;
    for (size_t n = 0; n < elemente.size(); ++n) {
        if (elemente.at(n).at("type").as_string() != "task")
            continue;
        CPPUNIT_ASSERT(elemente.at(n).at("machineAssignments").size() == 1);
        CPPUNIT_ASSERT(!elemente.at(n).has_field("sharedAssignments"));
        ++nVorgang;
    }
    CPPUNIT_ASSERT(nVorgang == 3);

    const double dUtilization = ShareMachineInModel(m_pKalmoroDoc->m_pBase->m_pMainPack, nMaschineId, strTaskUuid);

    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    nVorgang = 0;
    for (size_t n = 0; n < elemente.size(); ++n) {
        const CMcpJson& element = elemente.at(n);
        if (element.at("type").as_string() != "task")
            continue;
        CPPUNIT_ASSERT(element.at("machineAssignments").size() == 0);
        CPPUNIT_ASSERT(element.has_field("sharedAssignments"));
        const CMcpJson& geteilt = element.at("sharedAssignments");
        CPPUNIT_ASSERT(geteilt.size() == 1);
        CPPUNIT_ASSERT(geteilt.at(0).at("type").as_string() == "machine");
        CPPUNIT_ASSERT(geteilt.at(0).at("machineId").as_integer() == nMaschineId);
        CPPUNIT_ASSERT(geteilt.at(0).at("quantity").as_integer() == 1);
        CPPUNIT_ASSERT(geteilt.at(0).at("utilization").as_double() == dUtilization);
        const CMcpJson& mitbenutzer = geteilt.at(0).at("sharedTaskUuids");
        CPPUNIT_ASSERT(mitbenutzer.size() == 2);
        for (size_t m = 0; m < mitbenutzer.size(); ++m)
            CPPUNIT_ASSERT(mitbenutzer.at(m).as_string() != element.at("uuid").as_string());
        ++nVorgang;
    }
    CPPUNIT_ASSERT(nVorgang == 3);

    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    QFile::remove(GetLockFilePath(strPool));
}

void CMcpTestCase::testMaschinenTeilen()
{
    QString strTaskUuid[3];
    QString strPool;
    int nMaschinenrolleId = 0;
    const int nMaschineId = CreateCraneProject(QStringLiteral("pool_teilen.ist.xml"), strTaskUuid, &strPool, &nMaschinenrolleId);
    const QString strOhneKran = Q(Call(u"velmorax_task_create", Obj({{"name", J(QStringLiteral("Ohne Kran"))},
                                                                     {"start", J(QStringLiteral("05.10.2026 08:00"))},
                                                                     {"durationHours", D(8)}}))
                                      .at("uuid"));

    // Refused: no machine kind, no such machine, no task, a task twice, a task without the
    // machine, no such task.
    const QString strDoppelt[2] = {strTaskUuid[0], strTaskUuid[0]};
    const QString strOhne[2] = {strTaskUuid[0], strOhneKran};
    const QString strUnbekannt[1] = {QStringLiteral("gibt-es-nicht")};
    struct Abgelehnt
    {
        const char* pszType;
        int nResourceId;
        CMcpJson uuids;
    };
    const Abgelehnt abgelehnt[] = {
        {"employee", nMaschineId, UuidArray(strTaskUuid, 3)},
        {"material", nMaschineId, UuidArray(strTaskUuid, 3)},
        {"kran", nMaschineId, UuidArray(strTaskUuid, 3)},
        {"machine", 987654321, UuidArray(strTaskUuid, 3)},
        {"machine", nMaschineId, CMcpJson::array()},
        {"machine", nMaschineId, UuidArray(strDoppelt, 2)},
        {"machine", nMaschineId, UuidArray(strOhne, 2)},
        {"machine", nMaschineId, UuidArray(strUnbekannt, 1)},
    };
    for (const Abgelehnt& fall : abgelehnt)
        Call(u"velmorax_machine_sharing_create",
             Obj({{"type", CMcpJson::string(fall.pszType)}, {"resourceId", D(fall.nResourceId)}, {"taskUuids", fall.uuids}}), 0);

    CMcpJson elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT_EQUAL(0, CountSharedTasks(elemente));
    for (int n = 0; n < 3; ++n)
        CPPUNIT_ASSERT_EQUAL(size_t(1), FindVorgang(elemente, strTaskUuid[n]).at("machineAssignments").size());

    ApplyView(Obj({{"name", J(QStringLiteral("machine"))}}));
    const double dEinzeln = SumWert(CallReport(), QStringLiteral("machineId"), nMaschineId);
    if (!(dEinzeln > 0)) {
        const QString strReport = CallReport();
        CPPUNIT_ASSERT_MESSAGE("Kran im Report nicht gefunden:\n" + Auszug(strReport), dEinzeln > 0);
    }

    const CMcpJson teilen = Obj({{"type", J(QStringLiteral("machine"))}, {"resourceId", D(nMaschineId)}, {"taskUuids", UuidArray(strTaskUuid, 3)}});
    CMcpJson geteilt = Call(u"velmorax_machine_sharing_create", teilen);
    CPPUNIT_ASSERT(geteilt.at("type").as_string() == "machine");
    CPPUNIT_ASSERT_EQUAL(nMaschineId, geteilt.at("resourceId").as_integer());
    CPPUNIT_ASSERT_EQUAL(size_t(3), geteilt.at("tasks").size());
    for (size_t n = 0; n < geteilt.at("tasks").size(); ++n) {
        CPPUNIT_ASSERT_EQUAL(size_t(0), geteilt.at("tasks").at(n).at("machineAssignments").size());
        CPPUNIT_ASSERT_EQUAL(size_t(1), geteilt.at("tasks").at(n).at("sharedAssignments").size());
    }

    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT_EQUAL(3, CountSharedTasks(elemente));

    // Three tasks sharing the crane load it once: a third of three separate uses.
    const QString strReport = CallReport();
    const double dGemein = SumWert(strReport, QStringLiteral("machineId"), nMaschineId);
    char szText[200];
    std::snprintf(szText, sizeof szText, "Kapazitaetsnachweis: einzeln %.3f, gemeinsam %.3f — erwartet ein Drittel\n", dEinzeln, dGemein);
    CPPUNIT_ASSERT_MESSAGE(szText + Auszug(strReport), std::abs(dGemein - dEinzeln / 3.0) < 0.01);

    Call(u"velmorax_history_undo", Obj());
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT_EQUAL(0, CountSharedTasks(elemente));
    for (int n = 0; n < 3; ++n)
        CPPUNIT_ASSERT_EQUAL(size_t(1), FindVorgang(elemente, strTaskUuid[n]).at("machineAssignments").size());

    Call(u"velmorax_machine_sharing_create", teilen);
    auto loesen = [&](const char* pszType, int nId, const QString& strUuid, int bSuccess) {
        return Call(u"velmorax_machine_sharing_release",
                    Obj({{"type", CMcpJson::string(pszType)}, {"resourceId", D(nId)}, {"taskUuid", J(strUuid)}}), bSuccess);
    };
    loesen("machine", nMaschineId, strOhneKran, 0);
    CMcpJson geloest = loesen("machine", nMaschineId, strTaskUuid[0], 1);
    CPPUNIT_ASSERT_EQUAL(size_t(1), geloest.at("tasks").size());
    CPPUNIT_ASSERT_EQUAL(size_t(1), geloest.at("tasks").at(0).at("machineAssignments").size());
    CPPUNIT_ASSERT(!geloest.at("tasks").at(0).has_field("sharedAssignments"));

    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT_EQUAL(2, CountSharedTasks(elemente));
    CPPUNIT_ASSERT_EQUAL(size_t(1), FindVorgang(elemente, strTaskUuid[0]).at("machineAssignments").size());
    CPPUNIT_ASSERT_EQUAL(size_t(1), FindVorgang(elemente, strTaskUuid[1]).at("sharedAssignments").at(0).at("sharedTaskUuids").size());

    loesen("machine", nMaschineId, strTaskUuid[1], 1);
    loesen("machine", nMaschineId, strTaskUuid[2], 1);
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT_EQUAL(0, CountSharedTasks(elemente));
    for (int n = 0; n < 3; ++n)
        CPPUNIT_ASSERT_EQUAL(size_t(1), FindVorgang(elemente, strTaskUuid[n]).at("machineAssignments").size());

    // Machine roles: the shared quantity is the largest, and a released task takes it along.
    Call(u"velmorax_task_machine_role_assignment_set",
         Obj({{"taskUuid", J(strTaskUuid[0])}, {"machineRoleId", D(nMaschinenrolleId)}, {"quantity", D(2)}}));
    Call(u"velmorax_task_machine_role_assignment_set",
         Obj({{"taskUuid", J(strTaskUuid[1])}, {"machineRoleId", D(nMaschinenrolleId)}, {"quantity", D(1)}}));
    geteilt = Call(u"velmorax_machine_sharing_create",
                   Obj({{"type", J(QStringLiteral("machine_role"))}, {"resourceId", D(nMaschinenrolleId)}, {"taskUuids", UuidArray(strTaskUuid, 2)}}));
    CPPUNIT_ASSERT(geteilt.at("type").as_string() == "machine_role");
    CPPUNIT_ASSERT_EQUAL(2, geteilt.at("tasks").at(0).at("sharedAssignments").at(0).at("quantity").as_integer());
    geloest = loesen("machine_role", nMaschinenrolleId, strTaskUuid[1], 1);
    CPPUNIT_ASSERT_EQUAL(2, geloest.at("tasks").at(0).at("machineRoleAssignments").at(0).at("quantity").as_integer());

    Call(u"velmorax_machine_sharing_create", teilen);

    // Both shared uses survive saving and reopening.
    const QString strDatei = GetSelfTestTempFolder() + QStringLiteral("/McpGemeinsamTest.kpj");
    QFile::remove(strDatei);
    QFile::remove(GetLockFilePath(strDatei));
    Call(u"velmorax_project_file_save_as", Obj({{"path", J(strDatei)}, {"overwrite", CMcpJson::boolean(true)}}));
    Call(u"velmorax_project_file_open", Obj({{"path", J(strDatei)}, {"discardChanges", CMcpJson::boolean(true)}}));
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT_EQUAL(3, CountSharedTasks(elemente));

    int nMitKran = 0;
    int nMitRolle = 0;
    for (size_t n = 0; n < elemente.size(); ++n) {
        const CMcpJson& element = elemente.at(n);
        if (element.at("type").as_string() != "task" || !element.has_field("sharedAssignments"))
            continue;
        CPPUNIT_ASSERT_EQUAL(size_t(0), element.at("machineAssignments").size());
        const CMcpJson& geteilteZ = element.at("sharedAssignments");
        for (size_t m = 0; m < geteilteZ.size(); ++m) {
            if (geteilteZ.at(m).at("type").as_string() != "machine")
                continue;
            CPPUNIT_ASSERT_EQUAL(nMaschineId, geteilteZ.at(m).at("machineId").as_integer());
            CPPUNIT_ASSERT_EQUAL(size_t(2), geteilteZ.at(m).at("sharedTaskUuids").size());
            ++nMitKran;
        }
    }
    CPPUNIT_ASSERT_EQUAL(3, nMitKran);
    for (size_t n = 0; n < elemente.size(); ++n) {
        const CMcpJson& element = elemente.at(n);
        if (element.at("type").as_string() != "task" || !element.has_field("sharedAssignments"))
            continue;
        const CMcpJson& geteilteZ = element.at("sharedAssignments");
        for (size_t m = 0; m < geteilteZ.size(); ++m) {
            if (geteilteZ.at(m).at("type").as_string() != "machine_role")
                continue;
            CPPUNIT_ASSERT_EQUAL(nMaschinenrolleId, geteilteZ.at(m).at("machineRoleId").as_integer());
            CPPUNIT_ASSERT_EQUAL(2, geteilteZ.at(m).at("quantity").as_integer());
            CPPUNIT_ASSERT_EQUAL(size_t(0), geteilteZ.at(m).at("sharedTaskUuids").size());
            ++nMitRolle;
        }
    }
    CPPUNIT_ASSERT_EQUAL(1, nMitRolle);

    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    QFile::remove(strDatei);
    QFile::remove(GetLockFilePath(strDatei));
    QFile::remove(GetLockFilePath(strPool));
}

void CMcpTestCase::testMaterial()
{
    QString strTaskUuid[3];
    QString strPool;
    int nMaterialId[2] = {0, 0};
    CreateConcreteProject(strTaskUuid, &strPool, nMaterialId);
    CPack* pMainPack = m_pKalmoroDoc->m_pBase->m_pMainPack;

    CMcpJson elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    int nVorgang = 0;
    for (size_t n = 0; n < elemente.size(); ++n) {
        if (elemente.at(n).at("type").as_string() != "task")
            continue;
        CPPUNIT_ASSERT(elemente.at(n).has_field("materialAssignments"));
        CPPUNIT_ASSERT_EQUAL(size_t(0), elemente.at(n).at("materialAssignments").size());
        ++nVorgang;
    }
    CPPUNIT_ASSERT_EQUAL(3, nVorgang);

    const QString strSohle = QStringLiteral("Sohle");
    AddMaterialInModel(pMainPack, strTaskUuid[0], nMaterialId[0], 0, 12.5, &strSohle);
    AddMaterialInModel(pMainPack, strTaskUuid[1], nMaterialId[0], 1, 0.5, nullptr);
    AddMaterialInModel(pMainPack, strTaskUuid[2], nMaterialId[1], 2, 2, nullptr);
    CTask* pTask3 = pMainPack->GetTaskByUUID(strTaskUuid[2]);
    CPPUNIT_ASSERT(pTask3 != nullptr);
    pTask3->GetResource().SetPhysicalVolume(10);
    AddMaterialInModel(pMainPack, strTaskUuid[2], nMaterialId[0], 3, 3, nullptr);

    // The four modes: fixed 12.5; duration 0.5 x hours; effort 2 x hours; deliverable 3 x 10.
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CMcpJson vorgang1 = FindTaskElement(elemente, U(strTaskUuid[0]));
    CMcpJson material = vorgang1.at("materialAssignments");
    CPPUNIT_ASSERT_EQUAL(size_t(1), material.size());
    CPPUNIT_ASSERT_EQUAL(nMaterialId[0], material.at(0).at("materialId").as_integer());
    CPPUNIT_ASSERT(material.at(0).at("name").as_string() == "Betone - Beton C25/30");
    CPPUNIT_ASSERT_DOUBLES_EQUAL(12.5, material.at(0).at("quantity").as_double(), 0.001);
    CPPUNIT_ASSERT(material.at(0).at("calculationMode").as_string() == "fixed");
    CPPUNIT_ASSERT_DOUBLES_EQUAL(12.5, material.at(0).at("calculatedQuantity").as_double(), 0.001);
    CPPUNIT_ASSERT(material.at(0).at("metric").as_string() == "m3");
    CPPUNIT_ASSERT(material.at(0).at("notes").as_string() == "Sohle");
    CPPUNIT_ASSERT(!material.at(0).has_field("utilization"));
    CPPUNIT_ASSERT_EQUAL(size_t(0), vorgang1.at("assignments").size());
    CPPUNIT_ASSERT_EQUAL(size_t(0), vorgang1.at("machineAssignments").size());

    const CMcpJson vorgang2 = FindTaskElement(elemente, U(strTaskUuid[1]));
    material = vorgang2.at("materialAssignments");
    CPPUNIT_ASSERT_EQUAL(size_t(1), material.size());
    CPPUNIT_ASSERT(material.at(0).at("calculationMode").as_string() == "duration");
    CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, material.at(0).at("quantity").as_double(), 0.001);
    CPPUNIT_ASSERT_DOUBLES_EQUAL(vorgang2.at("durationHours").as_double() * 0.5, material.at(0).at("calculatedQuantity").as_double(), 0.001);
    CPPUNIT_ASSERT(!material.at(0).has_field("notes"));

    const CMcpJson vorgang3 = FindTaskElement(elemente, U(strTaskUuid[2]));
    material = vorgang3.at("materialAssignments");
    CPPUNIT_ASSERT_EQUAL(size_t(2), material.size());
    for (size_t m = 0; m < material.size(); ++m) {
        const CMcpJson& entry = material.at(m);
        if (entry.at("calculationMode").as_string() == "effort") {
            CPPUNIT_ASSERT_EQUAL(nMaterialId[1], entry.at("materialId").as_integer());
            CPPUNIT_ASSERT(entry.at("metric").as_string() == "t");
            CPPUNIT_ASSERT_DOUBLES_EQUAL(vorgang3.at("effortHours").as_double() * 2, entry.at("calculatedQuantity").as_double(), 0.001);
        } else {
            CPPUNIT_ASSERT(entry.at("calculationMode").as_string() == "deliverable");
            CPPUNIT_ASSERT_EQUAL(nMaterialId[0], entry.at("materialId").as_integer());
            CPPUNIT_ASSERT_DOUBLES_EQUAL(30.0, entry.at("calculatedQuantity").as_double(), 0.001);
        }
    }

    // A new quantity keeps mode and notes; a second material is added.
    auto setzen = [&](const QString& strTask, int nMaterial, std::vector<std::pair<std::string, CMcpJson>> weitere, int bSuccess) {
        std::vector<std::pair<std::string, CMcpJson>> args = {{"taskUuid", J(strTask)}, {"materialId", D(nMaterial)}};
        for (auto& feld : weitere)
            args.push_back(feld);
        return Call(u"velmorax_task_material_assignment_set", Obj(args), bSuccess);
    };
    material = setzen(strTaskUuid[0], nMaterialId[0], {{"quantity", D(20)}}, 1).at("materialAssignments");
    CPPUNIT_ASSERT_EQUAL(size_t(1), material.size());
    CPPUNIT_ASSERT_DOUBLES_EQUAL(20.0, material.at(0).at("quantity").as_double(), 0.001);
    CPPUNIT_ASSERT(material.at(0).at("calculationMode").as_string() == "fixed");
    CPPUNIT_ASSERT(material.at(0).at("notes").as_string() == "Sohle");
    material = setzen(strTaskUuid[0], nMaterialId[1],
                      {{"quantity", D(3)}, {"calculationMode", J(QStringLiteral("duration"))}, {"notes", J(QStringLiteral("Nachlieferung"))}}, 1)
                   .at("materialAssignments");
    CPPUNIT_ASSERT_EQUAL(size_t(2), material.size());

    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    vorgang1 = FindTaskElement(elemente, U(strTaskUuid[0]));
    const CMcpJson zement = FindMaterialAssignment(vorgang1.at("materialAssignments"), nMaterialId[1]);
    CPPUNIT_ASSERT(zement.at("calculationMode").as_string() == "duration");
    CPPUNIT_ASSERT(zement.at("notes").as_string() == "Nachlieferung");
    CPPUNIT_ASSERT(zement.at("metric").as_string() == "t");
    CPPUNIT_ASSERT_DOUBLES_EQUAL(vorgang1.at("durationHours").as_double() * 3, zement.at("calculatedQuantity").as_double(), 0.001);

    // Refused: no such material, negative, no mode word, no quantity, no task, a milestone,
    // read-only.
    setzen(strTaskUuid[1], 999999, {{"quantity", D(5)}}, 0);
    setzen(strTaskUuid[1], nMaterialId[0], {{"quantity", D(-1)}}, 0);
    setzen(strTaskUuid[1], nMaterialId[0], {{"quantity", D(5)}, {"calculationMode", J(QStringLiteral("stueckzahl"))}}, 0);
    setzen(strTaskUuid[1], nMaterialId[0], {}, 0);
    setzen(QStringLiteral("gibt-es-nicht"), nMaterialId[0], {{"quantity", D(5)}}, 0);
    const QString strMeilenstein = Q(Call(u"velmorax_task_create", Obj({{"name", J(QStringLiteral("Betonage abgenommen"))},
                                                                        {"start", J(QStringLiteral("05.10.2026 08:00"))},
                                                                        {"milestone", CMcpJson::boolean(true)}}))
                                         .at("uuid"));
    setzen(strMeilenstein, nMaterialId[0], {{"quantity", D(5)}}, 0);
    g_settings.Mcp.bReadOnly = 1;
    setzen(strTaskUuid[1], nMaterialId[0], {{"quantity", D(5)}}, 0);
    g_settings.Mcp.bReadOnly = 0;

    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    material = FindTaskElement(elemente, U(strTaskUuid[1])).at("materialAssignments");
    CPPUNIT_ASSERT_EQUAL(size_t(1), material.size());
    CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, material.at(0).at("quantity").as_double(), 0.001);

    // Two undo steps: the milestone, then the second material.
    Call(u"velmorax_history_undo", Obj());
    Call(u"velmorax_history_undo", Obj());
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    material = FindTaskElement(elemente, U(strTaskUuid[0])).at("materialAssignments");
    CPPUNIT_ASSERT_EQUAL(size_t(1), material.size());
    CPPUNIT_ASSERT_DOUBLES_EQUAL(20.0, material.at(0).at("quantity").as_double(), 0.001);

    // Quantity 0 removes.
    material = setzen(strTaskUuid[0], nMaterialId[0], {{"quantity", D(0)}}, 1).at("materialAssignments");
    CPPUNIT_ASSERT_EQUAL(size_t(0), material.size());
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT_EQUAL(size_t(0), FindTaskElement(elemente, U(strTaskUuid[0])).at("materialAssignments").size());

    // A basis of zero gives a note; a basis other than zero, or mode fixed, none.
    CMcpJson antwort = setzen(strTaskUuid[0], nMaterialId[0], {{"quantity", D(4)}, {"calculationMode", J(QStringLiteral("deliverable"))}}, 1);
    CPPUNIT_ASSERT(antwort.has_field("note"));
    CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, antwort.at("materialAssignments").at(0).at("calculatedQuantity").as_double(), 0.001);
    antwort = setzen(strTaskUuid[2], nMaterialId[1], {{"quantity", D(4)}, {"calculationMode", J(QStringLiteral("deliverable"))}}, 1);
    CPPUNIT_ASSERT(!antwort.has_field("note"));
    CPPUNIT_ASSERT_DOUBLES_EQUAL(40.0, FindMaterialAssignment(antwort.at("materialAssignments"), nMaterialId[1]).at("calculatedQuantity").as_double(), 0.001);
    antwort = setzen(strTaskUuid[1], nMaterialId[1], {{"quantity", D(1)}, {"calculationMode", J(QStringLiteral("duration"))}}, 1);
    CPPUNIT_ASSERT(!antwort.has_field("note"));
    antwort = setzen(strTaskUuid[1], nMaterialId[1], {{"quantity", D(1)}, {"calculationMode", J(QStringLiteral("fixed"))}}, 1);
    CPPUNIT_ASSERT(!antwort.has_field("note"));

    // 5 units at 120: the task's cost +600, the material view's demand +5.
    ApplyView(Obj({{"name", J(QStringLiteral("material"))}}));
    QString strReport = CallReport();
    const double dVorher = SumWert(strReport, QStringLiteral("materialId"), nMaterialId[0]);
    CPPUNIT_ASSERT_MESSAGE("Material nicht im Report:\n" + Auszug(strReport), dVorher > 0);
    const QString strKosten = Q(Call(u"velmorax_task_create", Obj({{"name", J(QStringLiteral("Kostenprobe"))},
                                                                   {"start", J(QStringLiteral("05.10.2026 08:00"))},
                                                                   {"durationHours", D(8)}}))
                                    .at("uuid"));
    CTask* pKosten = m_pKalmoroDoc->m_pBase->m_pMainPack->GetTaskByUUID(strKosten);
    CPPUNIT_ASSERT(pKosten != nullptr);
    const double dKostenVorher = pKosten->GetCost(nullptr, nullptr, 0);
    antwort = setzen(strKosten, nMaterialId[0], {{"quantity", D(5)}}, 1);
    CPPUNIT_ASSERT_DOUBLES_EQUAL(5.0, antwort.at("materialAssignments").at(0).at("calculatedQuantity").as_double(), 0.001);
    pKosten = m_pKalmoroDoc->m_pBase->m_pMainPack->GetTaskByUUID(strKosten);
    CPPUNIT_ASSERT(pKosten != nullptr);
    CPPUNIT_ASSERT_DOUBLES_EQUAL(600.0, pKosten->GetCost(nullptr, nullptr, 0) - dKostenVorher, 0.01);
    strReport = CallReport();
    const double dNachher = SumWert(strReport, QStringLiteral("materialId"), nMaterialId[0]);
    char szText[200];
    std::snprintf(szText, sizeof szText, "Materialansicht: vorher %.3f, nachher %.3f — erwartet +5\n", dVorher, dNachher);
    CPPUNIT_ASSERT_MESSAGE(szText + Auszug(strReport), std::abs(dNachher - dVorher - 5) < 0.01);

    // Saved and reopened, the assignment keeps material, quantity, mode and metric.
    const QString strDatei = GetSelfTestTempFolder() + QStringLiteral("/McpMaterialTest.kpj");
    QFile::remove(strDatei);
    QFile::remove(GetLockFilePath(strDatei));
    Call(u"velmorax_project_file_save_as", Obj({{"path", J(strDatei)}, {"overwrite", CMcpJson::boolean(true)}}));
    Call(u"velmorax_project_file_open", Obj({{"path", J(strDatei)}, {"discardChanges", CMcpJson::boolean(true)}}));
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    int nKostenprobe = 0;
    for (size_t n = 0; n < elemente.size(); ++n) {
        const CMcpJson& element = elemente.at(n);
        if (element.at("type").as_string() != "task" || element.at("name").as_string() != "Kostenprobe")
            continue;
        const CMcpJson& zeile = element.at("materialAssignments");
        CPPUNIT_ASSERT_EQUAL(size_t(1), zeile.size());
        CPPUNIT_ASSERT_EQUAL(nMaterialId[0], zeile.at(0).at("materialId").as_integer());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(5.0, zeile.at(0).at("quantity").as_double(), 0.001);
        CPPUNIT_ASSERT(zeile.at(0).at("calculationMode").as_string() == "fixed");
        CPPUNIT_ASSERT_DOUBLES_EQUAL(5.0, zeile.at(0).at("calculatedQuantity").as_double(), 0.001);
        CPPUNIT_ASSERT(zeile.at(0).at("metric").as_string() == "m3");
        ++nKostenprobe;
    }
    CPPUNIT_ASSERT_EQUAL(1, nKostenprobe);

    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    QFile::remove(strDatei);
    QFile::remove(GetLockFilePath(strDatei));
    QFile::remove(GetLockFilePath(strPool));
}

namespace
{
CMcpJson LeseVorgang(CMcpTestCase& test)
{
    return test.Call(u"velmorax_project_tree_get", Obj()).at("elements").at(0);
}
} // namespace

void CMcpTestCase::BesetzeUmverteilung(const QString& strUuid, int nRoleId, int nEins, int nZwei)
{
    Call(u"velmorax_task_role_assignment_set", Obj({{"taskUuid", J(strUuid)}, {"roleId", D(nRoleId)}, {"quantity", D(2)}}));
    for (int nPerson : {nEins, nZwei})
        Call(u"velmorax_task_employee_assignment_set", Obj({{"taskUuid", J(strUuid)}, {"employeeId", D(nPerson)}, {"quantity", D(1)}}));
}

void CMcpTestCase::testAufwandsverteilungVorgang()
{
    Call(u"velmorax_project_create", Obj({{"name", J(QStringLiteral("MCP Umverteilung"))}, {"discardChanges", CMcpJson::boolean(true)}}));
    const QString strPool = SelectPoolCopy(QStringLiteral("pool_umverteilung.ist.xml"));
    Call(u"velmorax_project_update", Obj({{"start", J(QStringLiteral("05.10.2026 08:00"))},
                                          {"finish", J(QStringLiteral("27.11.2026 17:00"))},
                                          {"schedulingMode", J(QStringLiteral("capacity_driven"))},
                                          {"dynamicRedistribution", CMcpJson::boolean(false)}}));
    const QString strUuid = Q(Call(u"velmorax_task_create", Obj({{"name", J(QStringLiteral("Umverteilung"))},
                                                                 {"start", J(QStringLiteral("05.10.2026 08:00"))},
                                                                 {"durationHours", D(40)},
                                                                 {"fixedType", J(QStringLiteral("effort"))}}))
                                  .at("uuid"));
    auto schalter = [&](bool bEin, int bSuccess = 1) {
        Call(u"velmorax_task_update", Obj({{"uuid", J(strUuid)}, {"dynamicRedistribution", CMcpJson::boolean(bEin)}}), bSuccess);
    };
    CMcpJson vorgang = LeseVorgang(*this);
    CPPUNIT_ASSERT(!vorgang.at("dynamicRedistribution").as_bool());
    CPPUNIT_ASSERT(!vorgang.at("dynamicRedistributionEffective").as_bool());

    schalter(true);
    vorgang = LeseVorgang(*this);
    CPPUNIT_ASSERT(vorgang.at("dynamicRedistribution").as_bool());
    CPPUNIT_ASSERT_MESSAGE("ohne namentliche Besetzung bleibt der Schalter ohne Wirkung", !vorgang.at("dynamicRedistributionEffective").as_bool());

    int nRoleId = -1, nEins = -1, nZwei = -1;
    FindRoleAndTwoEmployees(&nRoleId, &nEins, &nZwei);
    CPPUNIT_ASSERT_MESSAGE("Der Pool fuehrt keine zwei Personen derselben Rolle", nZwei != -1);
    BesetzeUmverteilung(strUuid, nRoleId, nEins, nZwei);
    vorgang = LeseVorgang(*this);
    CPPUNIT_ASSERT(vorgang.at("dynamicRedistribution").as_bool());
    CPPUNIT_ASSERT(vorgang.at("dynamicRedistributionEffective").as_bool());

    schalter(false);
    vorgang = LeseVorgang(*this);
    CPPUNIT_ASSERT(!vorgang.at("dynamicRedistribution").as_bool());
    CPPUNIT_ASSERT(!vorgang.at("dynamicRedistributionEffective").as_bool());

    Call(u"velmorax_project_update", Obj({{"dynamicRedistribution", CMcpJson::boolean(true)}}));
    vorgang = LeseVorgang(*this);
    CPPUNIT_ASSERT_MESSAGE("der eigene Schalter bleibt aus, auch wenn das Projekt verteilt", !vorgang.at("dynamicRedistribution").as_bool());
    CPPUNIT_ASSERT_MESSAGE("das Projekt vererbt die Wirkung an den Vorgang", vorgang.at("dynamicRedistributionEffective").as_bool());
    schalter(true, 0);

    Call(u"velmorax_project_update", Obj({{"dynamicRedistribution", CMcpJson::boolean(false)}}));
    Call(u"velmorax_project_update", Obj({{"schedulingMode", J(QStringLiteral("deadline_driven"))}}));
    schalter(true, 0);

    Call(u"velmorax_project_update", Obj({{"schedulingMode", J(QStringLiteral("capacity_driven"))}}));
    schalter(true);
    CPPUNIT_ASSERT(LeseVorgang(*this).at("dynamicRedistribution").as_bool());
    Call(u"velmorax_history_undo", Obj());
    CPPUNIT_ASSERT_MESSAGE("ein Undo stellt den Vorzustand des Schalters her", !LeseVorgang(*this).at("dynamicRedistribution").as_bool());

    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    QFile::remove(GetLockFilePath(strPool));
}

void CMcpTestCase::testAufwandsverteilungWirkung()
{
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    const QString strPool = SelectPoolCopy(QStringLiteral("pool_umverteilung_wirkung.ist.xml"));
    Call(u"velmorax_project_update", Obj({{"start", J(QStringLiteral("05.10.2026 08:00"))},
                                          {"finish", J(QStringLiteral("27.11.2026 17:00"))},
                                          {"schedulingMode", J(QStringLiteral("capacity_driven"))},
                                          {"dynamicRedistribution", CMcpJson::boolean(false)}}));
    int nRoleId = -1, nEins = -1, nZwei = -1;
    FindRoleAndTwoEmployees(&nRoleId, &nEins, &nZwei);
    CPPUNIT_ASSERT_MESSAGE("Der Pool fuehrt keine zwei unbelasteten Personen derselben Rolle", nZwei != -1);
    const QString strUuid = Q(Call(u"velmorax_task_create", Obj({{"name", J(QStringLiteral("Wirkung"))},
                                                                 {"start", J(QStringLiteral("05.10.2026 08:00"))},
                                                                 {"durationHours", D(40)},
                                                                 {"fixedType", J(QStringLiteral("effort"))}}))
                                  .at("uuid"));
    BesetzeUmverteilung(strUuid, nRoleId, nEins, nZwei);
    auto ende = [&]() {
        CTask* pTask = m_pKalmoroDoc->m_pBase->m_pMainPack->GetTaskByUUID(strUuid);
        CPPUNIT_ASSERT(pTask != nullptr);
        return pTask->GetFinishTime();
    };
    const qint64 nEndeOhne = ende();

    // A week's absence of the first person: statically the task waits for her share.
    Call(u"velmorax_resource_pool_edit_open", Obj());
    SyncAbsences(Obj({{"id", D(nEins)},
                      {"timeWindow", Obj({{"from", J(QStringLiteral("01.10.2026"))}, {"to", J(QStringLiteral("31.10.2026"))}})},
                      {"periods", CMcpJson::array({Obj({{"from", J(QStringLiteral("07.10.2026"))},
                                                        {"to", J(QStringLiteral("09.10.2026"))},
                                                        {"type", J(QStringLiteral("U"))}})})}}));
    Call(u"velmorax_resource_pool_edit_save", Obj());
    Call(u"velmorax_resource_pool_edit_close", Obj());
    const qint64 nEndeStatisch = ende();

    Call(u"velmorax_task_update", Obj({{"uuid", J(strUuid)}, {"dynamicRedistribution", CMcpJson::boolean(true)}}));
    CPPUNIT_ASSERT(LeseVorgang(*this).at("dynamicRedistributionEffective").as_bool());
    const qint64 nEndeDynamisch = ende();

    const std::string strText = "Ende ohne Abwesenheit " + ZeitText(nEndeOhne) + ", statisch " + ZeitText(nEndeStatisch) +
                                ", dynamisch " + ZeitText(nEndeDynamisch);
    CPPUNIT_ASSERT_MESSAGE(strText, nEndeStatisch > nEndeOhne);
    CPPUNIT_ASSERT_MESSAGE(strText, nEndeDynamisch < nEndeStatisch);

    Call(u"velmorax_task_update", Obj({{"uuid", J(strUuid)}, {"dynamicRedistribution", CMcpJson::boolean(false)}}));
    const qint64 nEndeWieder = ende();
    CPPUNIT_ASSERT_MESSAGE(strText + ", wieder statisch " + ZeitText(nEndeWieder), nEndeWieder == nEndeStatisch);

    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    QFile::remove(GetLockFilePath(strPool));
}
