// Link and incompatibility commands on the selected task and the panel's task.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"
#include "foundation/TraceScope.h"

namespace
{
constexpr int nKindSerialDeleteAll = 23286;
} // namespace

bool CKalmoroDoc::TaskSerialDeleteAll(bool bIncoming)
{
    CTraceScope trace(bIncoming ? u"CKalmoroDoc::TaskEntranceSerialDeleteAll"
                                : u"CKalmoroDoc::TaskExitSerialDeleteAll");
    CTask* pTask = GetSingleSelectedTask();
    if (!pTask)
        return false;
    if (!BeginCommand(nKindSerialDeleteAll))
        return false;
    CSerials& serials = bIncoming ? pTask->m_serialsPrevious : pTask->m_serialsNext;
    while (serials.GetCount() > 0) {
        CSerial* pSerial = serials.GetHead();
        if (CPack* pCommon = pSerial->GetCommonPack())
            pCommon->RemoveSerial(pSerial);
        // The link leaves both tasks' lists as it goes.
        delete pSerial;
    }
    return EndCommand(nKindSerialDeleteAll, false);
}

void CKalmoroDoc::OnTaskDetachIncompatibl()
{
    CTraceScope trace(u"CKalmoroDoc::OnTaskDetachIncompatibl");
    if (CTask* pTask = m_pBase->m_pEditTask; pTask && pTask->m_pIncompatibl)
        IncompatiblDetachTask(pTask);
}
