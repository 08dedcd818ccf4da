// Speed of the Microsoft Project XML export and import on a generated project: N tasks of one
// to three working days in N/100 packs (two levels), each with one or two finish_start links
// to earlier tasks (every fifth with a delay of one to three days), a third of the tasks with
// an employee assignment and a tenth with a material, over a pool with a Monday-to-Friday
// calendar and holidays, 50 employees and 5 materials. Measured: the export (the file's
// bytes, as the document's save writes them; target: at most 1.5 times a parse of the same
// bytes), the parse alone, the export as a document (its bytes parsed, then written again)
// and the import (bytes parsed, tree, pool, links and assignments built). Between the two,
// the blocks the export's document freed are merged into the allocator's free lists
// (malloc_trim) and timed on their own ("merge"): otherwise glibc merges those millions of
// small blocks during the import's first large allocation and the import is timed with the
// export's cleanup. Prints one line per size; pass sizes as arguments (default 10000).
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/formats/MsProjectExport.h"
#include "BaseCalss/formats/MsProjectImport.h"
#include "BaseCalss/formats/MsProjectXml.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/SilentMode.h"
#include "foundation/XmlHelpers.h"

#include <QCoreApplication>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "BenchPools.h"

namespace
{

constexpr qint64 timeProjectStart = 1735689600; // Wed 1 Jan 2025 00:00 UTC
constexpr qint64 nDayWork = 8 * 3600;

std::unique_ptr<CResourceReference> MakePool()
{
    QByteArray xml = bench::CalendarXml("08:00-12:00;13:00-17:00", 2040);
    xml += "<employee_roles max_id=\"11000\" step=\"1000\"/><teams max_id=\"11000\" step=\"1000\"/>"
           "<employees max_id=\"6000\" step=\"100\">";
    for (int i = 1; i <= 50; ++i) {
        const QByteArray group = QByteArray::number(1000 + i * 100);
        xml += "<employee_group id=\"" + group + "\" max_id=\"" + QByteArray::number(1000 + i * 100 + 1) +
               "\" first_name=\"First" + QByteArray::number(i) + "\" last_name=\"Last" + QByteArray::number(i) +
               "\" email=\"\" idref_calendar=\"\" calendar_exeption=\"\" calendar_cycle=\"\" work_start_date=\"\" "
               "work_finish_date=\"\"><employee id=\"" +
               QByteArray::number(1000 + i * 100 + 1) +
               "\" code=\"E\" idref_team=\"\" idref_employee_role=\"\" efficiency=\"1\" cost=\"50\" notes=\"\"/>"
               "</employee_group>";
    }
    xml += "</employees><materials max_id=\"11000\" step=\"1000\"><material_group id=\"11000\" max_id=\"11005\" "
           "name=\"Stock\">";
    for (int i = 1; i <= 5; ++i)
        xml += "<material id=\"" + QByteArray::number(11000 + i) +
               "\" code=\"M\" name=\"Item\" metric=\"t\" cost=\"5\" notes=\"\"/>";
    xml += "</material_group></materials>"
           "<machine_roles max_id=\"11000\" step=\"1000\"/><machines max_id=\"1100\" step=\"100\"/>"
           "<categorys max_id=\"1100\" step=\"100\"/><statuses max_id=\"1100\" step=\"100\"/>"
           "<customers max_id=\"1100\" step=\"100\"/></kalmoro_reference>";
    return bench::LoadPool(xml);
}

CPack* Generate(CResourceReference* pPool, int nTasks)
{
    std::mt19937 random(42);
    const auto pick = [&](int nFrom, int nTo) { return std::uniform_int_distribution<int>(nFrom, nTo)(random); };
    CPack* pRoot = new CPack;
    pRoot->m_nId = 1;
    pRoot->m_strName = QStringLiteral("Generated");
    pRoot->m_nReferenceMode = 1;
    pRoot->m_pReference = pPool;
    pRoot->m_nCalendarId = 1;
    pRoot->m_timeStart = timeProjectStart;
    CCalendar* pCalendar = pPool->GetCalendar(1, 1, 6, 0);

    std::vector<CPack*> packs;
    const int nPacks = std::max(1, nTasks / 100);
    qint64 nId = 2;
    for (int i = 0; i < nPacks; ++i) {
        CPack* pParent = i % 10 == 0 || packs.empty() ? pRoot : packs[size_t(i - i % 10)];
        CPack* pPack = new CPack;
        pPack->m_nId = nId++;
        pPack->m_strName = QStringLiteral("Pack %1").arg(pPack->m_nId);
        pPack->m_nReferenceMode = 2;
        pPack->m_nWbsCode = pParent->m_packs.GetCount() + pParent->m_tasks.GetCount() + 1;
        pPack->m_pParent = pParent;
        pParent->m_packs.AddTail(pPack);
        packs.push_back(pPack);
    }
    std::vector<CTask*> tasks;
    tasks.reserve(size_t(nTasks));
    for (int i = 0; i < nTasks; ++i) {
        CPack* pParent = packs[size_t(i) * packs.size() / size_t(nTasks)];
        CTask* pTask = new CTask;
        pTask->m_nId = nId++;
        pTask->m_strName = QStringLiteral("Task %1").arg(pTask->m_nId);
        pTask->m_strNotes = i % 7 == 0 ? QStringLiteral("Notes of the task") : QString();
        pTask->m_nWbsCode = pParent->m_packs.GetCount() + pParent->m_tasks.GetCount() + 1;
        const qint64 nDuration = pick(1, 3) * nDayWork;
        pTask->m_timeStart = pCalendar->GetStartTime(nullptr, 0, timeProjectStart + qint64(i / 50) * 86400 + 8 * 3600,
                                                     0, typeTimeAlignRight);
        pTask->m_timeFinish = pCalendar->GetFinishTime(nullptr, nDuration, pTask->m_timeStart, 0, typeTimeAlignRight);
        pTask->m_resource.SetDuration(nDuration);
        pTask->m_resource.SetLabourIntensity(nDuration);
        pTask->m_pParent = pParent;
        pParent->m_tasks.AddTail(pTask);
        if (i % 3 == 0) {
            auto* pVirtual = new CResourceVirtual(1000 + pick(1, 50) * 100 + 1);
            pVirtual->m_dUtilization = 1.0;
            pVirtual->m_dEfficiency = 1.0;
            pVirtual->SetVolume(nDuration);
            pTask->m_resource.EditResourceVirtuals(typeResourceEmployee).InsertSorted(pVirtual);
        }
        if (i % 10 == 0) {
            auto* pVirtual = new CResourceVirtual(11000 + pick(1, 5));
            pVirtual->m_dAmount = 2;
            pTask->m_resource.EditResourceVirtuals(typeResourceMaterial).InsertSorted(pVirtual);
        }
        tasks.push_back(pTask);
    }
    for (size_t i = 1; i < tasks.size(); ++i) {
        const int nLinks = pick(1, 2);
        for (int k = 0; k < nLinks; ++k) {
            CTask* pStart = tasks[i - 1 - size_t(pick(0, int(std::min<size_t>(i - 1, 200))))];
            auto* pSerial = new CSerial(pStart, tasks[i], typeConnectSerial0FS);
            if (pick(0, 4) == 0) {
                pSerial->m_nDelayTime = pick(1, 3) * 86400;
                pSerial->m_nTypeDelay = typeDelayAbsolute;
            }
            CPack* pOwner = pSerial->GetCommonPack();
            (pOwner ? pOwner : pRoot)->m_serials.AddTail(pSerial);
        }
    }
    pRoot->InvalidateIndex();
    pRoot->UpdateTimeFromChildren();
    return pRoot;
}

double Seconds(std::chrono::steady_clock::time_point tFrom)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - tFrom).count();
}

// Processor time of the process so far (the figure that a loaded machine does not inflate).
double CpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10000};
    // The program's template, from the resource module beside the benchmark.
    const QString strTemplate = LoadMsProjectTemplateText();
    if (strTemplate.isEmpty()) {
        std::fprintf(stderr, "no Microsoft Project template: Kalmoro.rcc beside the benchmark holds none\n");
        return 1;
    }
    const std::unique_ptr<CResourceReference> pPool = MakePool();
    for (const int nTasks : sizes) {
        CPack* pRoot = Generate(pPool.get(), nTasks);
        auto tStart = std::chrono::steady_clock::now();
        double dCpu = CpuSeconds();
        const QByteArray bytes = BuildMsProjectBytes(pRoot, timeProjectStart, strTemplate);
        const double dExport = Seconds(tStart);
        const double dExportCpu = CpuSeconds() - dCpu;

        tStart = std::chrono::steady_clock::now();
        dCpu = CpuSeconds();
        const QByteArray viaDocument = BuildMsProjectDocument(pRoot, timeProjectStart, strTemplate).SaveToBytes();
        const double dDocument = Seconds(tStart);
        const double dDocumentCpu = CpuSeconds() - dCpu;
        if (viaDocument != bytes) {
            std::fprintf(stderr, "the document's bytes differ from the export's\n");
            return 1;
        }
        malloc_trim(0);

        tStart = std::chrono::steady_clock::now();
        dCpu = CpuSeconds();
        {
            CXmlDocument parsed = CXmlDocument::Create();
            InitMsProjectDocument(parsed);
            if (!parsed.LoadBytes(bytes)) {
                std::fprintf(stderr, "export does not parse\n");
                return 1;
            }
        }
        const double dParse = Seconds(tStart);
        const double dParseCpu = CpuSeconds() - dCpu;
        tStart = std::chrono::steady_clock::now();
        malloc_trim(0);
        const double dMerge = Seconds(tStart);

        tStart = std::chrono::steady_clock::now();
        dCpu = CpuSeconds();
        CXmlDocument document = CXmlDocument::Create();
        InitMsProjectDocument(document);
        if (!document.LoadBytes(bytes)) {
            std::fprintf(stderr, "export does not parse\n");
            return 1;
        }
        document.SetSelectionNamespaces(QStringLiteral("xmlns:msp='%1'").arg(g_strMsProjectNamespace));
        CMapResourceKind mapKinds;
        for (const CXmlNode& uid :
             document.GetDocumentElement().SelectNodes(u"msp:Resources/msp:Resource[ msp:Type = '1' ]/msp:UID"))
            mapKinds.SetAt(GetNodeIntXML(uid, 0), 2);
        auto pImported = std::make_unique<CPack>();
        LoadMSProjectXml(pImported.get(), mapKinds, document.GetDocumentElement());
        const double dImport = Seconds(tStart);
        const double dImportCpu = CpuSeconds() - dCpu;

        CTasks imported;
        pImported->GetAllTasks(imported);
        std::printf("tasks %6d  file %8.1f KiB  export %7.3f s (processor %6.3f s)  parse %7.3f s (processor %6.3f s)"
                    "  export / parse %5.2f (processor %5.2f)  export as a document %7.3f s (processor %6.3f s)"
                    "  merge %6.3f s  import %7.3f s (processor %6.3f s)  imported %lld tasks\n",
                    nTasks, double(bytes.size()) / 1024.0, dExport, dExportCpu, dParse, dParseCpu, dExport / dParse,
                    dExportCpu / dParseCpu, dDocument, dDocumentCpu, dMerge, dImport, dImportCpu,
                    static_cast<long long>(imported.GetCount()));
        delete pRoot;
    }
    return 0;
}
