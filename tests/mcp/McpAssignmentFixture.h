#pragma once

// The assignment tools through the MCP endpoint on a project over a pool of their own
// (tests/data/mcp/assignment/pool.xml): roles 11001 (mason) and 11002 (carpenter); teams
// 11001-11003; employees 1101 (mason) and 1102 (carpenter) of one person, 1201 (mason, team
// 11001), 1301 (mason, working until 5 July 2024), 1401 (carpenter, working until 14 June
// 2024, before the project), 1501 (carpenter); material 11001; machine role 11001; machines
// 1101 and 1102 of one group, 1201 of another.
//
//   CMcpAssignmentFixture fx;   // the project below, scheduled, undo history empty
//   fx.Ok(...), fx.Refused(...) as in CMcpProjectFixture
//
// Project 1, July 2024, calendar Mon-Fri 08-12, 13-17:
//   pack 10: task 11 (1 Jul, 16 h, mason x1), 12 (3 Jul, 16 h, mason x2), 13 (1 Jul, 8 h,
//            crane role x1, machine 1101), 14 (2 Jul, 8 h, machine 1101)
//   top:     task 21 (8 Jul, 8 h, carpenter x1), 22 (9 Jul, 8 h, mason x1, employee 1201,
//            50 % done), 23 (10 Jul, 8 h, employee 1201, complete), 24 (milestone 11 Jul),
//            25 (12 Jul, 16 h, split in half), 26 (15 Jul, 8 h, material 11001 x 2)
#include "McpProjectFixture.h"

#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"

#include "BaseMcp/McpRequest.h"

#include <QFile>

#include <map>

#define MCP_TOOL_HANDLER(name, handler) void handler(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
#include "BaseMcp/tools/McpToolHandlerList.h"
#undef MCP_TOOL_HANDLER

// The handler of a tool by name, for calls the input schema would stop before the handler.
inline void (*McpFixtureHandler(const std::string& strTool))(CKalmoroDoc*, SMcpRequest*)
{
    static const std::map<std::string, void (*)(CKalmoroDoc*, SMcpRequest*)> handlers = {
#define MCP_TOOL_HANDLER(name, handler) {QString::fromUtf16(name).toStdString(), handler},
#include "BaseMcp/tools/McpToolHandlerList.h"
#undef MCP_TOOL_HANDLER
    };
    return handlers.at(strTool);
}

inline std::unique_ptr<CResourceReference> LoadAssignmentPool()
{
    auto pPool = std::make_unique<CResourceReference>();
    QFile file(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/mcp/assignment/pool.xml"));
    CPPUNIT_ASSERT_MESSAGE("assignment pool", file.open(QIODevice::ReadOnly));
    CPPUNIT_ASSERT_MESSAGE("assignment pool parses", pPool->m_pXmlDocument.LoadBytes(file.readAll()));
    pPool->BuildCaches();
    return pPool;
}

// Puts the resource on the task as the single-task tools do: a new record with the pool's
// defaults and, for roles, the count.
inline CResourceVirtual* McpFixtureAssign(CTask* pTask, CResourceReference* pPool, int nKind, int nId,
                                          int nQuantity = 1)
{
    CResource& resource = pTask->GetResource();
    CResourceVirtual* pVirtual = resource.NewResourceVirtual(nKind, nId, pPool, 1, 0);
    resource.EditResourceVirtuals(nKind).InsertSorted(pVirtual);
    if (nKind == 0 || nKind == 4)
        resource.ChangeResourceVirtual(nKind, CResource::propertyQuantity, pVirtual, {nId}, quint32(nQuantity), 0.0,
                                       0, QString(), pTask);
    if (nKind == 3)
        pVirtual->SetAmount(nQuantity);
    pTask->SetDuration(pTask->GetDuration());
    return pVirtual;
}

class CMcpAssignmentFixture : public CMcpProjectFixture
{
public:
    enum : qint64 {
        idPack = 10, idT11 = 11, idT12 = 12, idT13 = 13, idT14 = 14,
        idT21 = 21, idT22 = 22, idT23 = 23, idMilestone = 24, idSplitTask = 25, idT26 = 26
    };

    CMcpAssignmentFixture() : m_pPool(LoadAssignmentPool()) { Build(); }
    ~CMcpAssignmentFixture() { Main()->SetReference(1, doc.model.Pool()); }

    CResourceReference* Pool() const { return m_pPool.get(); }

    // The task's assignment of the kind, or null.
    CResourceVirtual* Record(qint64 nTaskId, int nKind, int nId) const
    {
        return Task(nTaskId)->GetResource().FindResourceVirtual(nKind, nId);
    }

    // Undo of the newest step through the document's history.
    void Undo()
    {
        SCommandState state = doc.Base()->GetCommandState();
        CPPUNIT_ASSERT(doc.History()->Undo(state));
        doc.Base()->SetCommandState(state, -1);
    }

    // The handler alone on the arguments: it must refuse with the message, leaving bytes and
    // undo history as they were.
    void Direct(const std::string& strTool, const std::string& strArguments, const QString& strMessage)
    {
        const QByteArray bytes = doc.Bytes();
        const qsizetype nUndo = doc.UndoCount();
        SMcpRequest request;
        CPPUNIT_ASSERT(McpJsonParse(strArguments, request.arguments));
        McpFixtureHandler(strTool)(&doc.doc, &request);
        const std::string strCase = strTool + " " + strArguments;
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strMessage.toStdString(), request.strError.toStdString());
        CPPUNIT_ASSERT_MESSAGE(strCase + ": bytes changed", bytes == doc.Bytes());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nUndo, doc.UndoCount());
    }

    // The handler alone on arguments it accepts: the result.
    CMcpJson DirectOk(const std::string& strTool, const std::string& strArguments)
    {
        SMcpRequest request;
        CPPUNIT_ASSERT(McpJsonParse(strArguments, request.arguments));
        McpFixtureHandler(strTool)(&doc.doc, &request);
        CPPUNIT_ASSERT_MESSAGE(strTool + ": " + request.strError.toStdString(), request.strError.isEmpty());
        return request.result;
    }

    // The kind of the newest undo step.
    int LastKind() const { return doc.History()->m_listUndo.GetTail()->m_nKind; }

private:
    void Build()
    {
        CModelFixture& model = doc.model;
        CPack* pMain = Main();
        pMain->SetReference(1, m_pPool.get());
        pMain->m_timeStart = July2024(1);
        pMain->m_timeFinish = July2024(31);
        pMain->m_timeStatus = July2024(1);
        CResourceReference* pPool = m_pPool.get();
        CPack* pPack = model.AddPack(pMain, idPack, July2024(1), July2024(20));
        pPack->m_strName = QStringLiteral("Civil");
        CTask* p11 = model.AddTask(pPack, idT11, July2024(1) + 8 * nHour, 16 * nHour);
        CTask* p12 = model.AddTask(pPack, idT12, July2024(3) + 8 * nHour, 16 * nHour);
        CTask* p13 = model.AddTask(pPack, idT13, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* p14 = model.AddTask(pPack, idT14, July2024(2) + 8 * nHour, 8 * nHour);
        CTask* p21 = model.AddTask(pMain, idT21, July2024(8) + 8 * nHour, 8 * nHour);
        CTask* p22 = model.AddTask(pMain, idT22, July2024(9) + 8 * nHour, 8 * nHour);
        CTask* p23 = model.AddTask(pMain, idT23, July2024(10) + 8 * nHour, 8 * nHour);
        model.AddTask(pMain, idMilestone, July2024(11) + 8 * nHour, 0);
        CTask* p25 = model.AddTask(pMain, idSplitTask, July2024(12) + 8 * nHour, 16 * nHour);
        CTask* p26 = model.AddTask(pMain, idT26, July2024(15) + 8 * nHour, 8 * nHour);
        McpFixtureAssign(p11, pPool, 0, 11001, 1);
        McpFixtureAssign(p12, pPool, 0, 11001, 2);
        McpFixtureAssign(p13, pPool, 4, 11001, 1);
        McpFixtureAssign(p13, pPool, 5, 1101);
        McpFixtureAssign(p14, pPool, 5, 1101);
        McpFixtureAssign(p21, pPool, 0, 11002, 1);
        McpFixtureAssign(p22, pPool, 0, 11001, 1);
        McpFixtureAssign(p22, pPool, 2, 1201);
        McpFixtureAssign(p23, pPool, 2, 1201);
        McpFixtureAssign(p26, pPool, 3, 11001, 2);
        p22->m_dPercent = 0.5;
        p23->m_dPercent = 1.0;
        p25->Split(0.5, true, true);
        pMain->UpdateTimeFromChildren();
        pMain->RebuildTime(0, true);
        pMain->EnsureUUIDs();
        doc.History()->ClearUndo();
        doc.History()->ClearRedo();
    }

    std::unique_ptr<CResourceReference> m_pPool;
};

// The arguments object: a value that reads as a JSON number, boolean, object or array is
// taken as that, any other as a string.
inline std::string McpArgs(std::initializer_list<std::pair<const char*, std::string>> members)
{
    CMcpJson object = CMcpJson::object();
    for (const auto& [pszKey, strValue] : members) {
        CMcpJson value;
        const bool bJson = McpJsonParse(strValue, value) && !value.is_string() && !value.is_null();
        object[pszKey] = bJson ? value : CMcpJson::string(strValue);
    }
    return object.serialize();
}
