// The MCP suite's hand-off tests around the views: a rolled-back call leaves no view message
// waiting, and a call handed over during a view rebuild is refused at once as busy.
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestHelperJson.h"

#include "BaseMcp/McpError.h"
#include "BaseMcp/McpHandOff.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpTools.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "Main/MainProgressBar.h"
#include "platform/ui/WindowMessage.h"

#include <QCoreApplication>

namespace
{
using McpTestJson::Str;

QString BaumText(CMcpTestCase& test)
{
    return McpJsonSerialize(test.Call(u"velmorax_project_tree_get", CMcpJson::object()));
}

// Counts the window messages of one number that reach the target.
class CNachrichtenZaehler : public QObject
{
public:
    CNachrichtenZaehler(QObject* pTarget, unsigned nMessage) : m_pTarget(pTarget), m_nMessage(nMessage)
    {
        m_pTarget->installEventFilter(this);
    }
    ~CNachrichtenZaehler() override { m_pTarget->removeEventFilter(this); }
    int m_nAnzahl = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched == m_pTarget && CWindowMessageEvent::From(pEvent, m_nMessage))
            ++m_nAnzahl;
        return false;
    }

private:
    QObject* m_pTarget;
    unsigned m_nMessage;
};

// Whether a message of that number was queued for the target: the queued copies of that one
// message, and nothing else, are delivered under a counter.
bool WartetNachricht(QObject* pTarget, unsigned nMessage)
{
    CNachrichtenZaehler zaehler(pTarget, nMessage);
    QCoreApplication::sendPostedEvents(pTarget, CWindowMessageEvent::TypeOf(nMessage));
    return zaehler.m_nAnzahl > 0;
}

int s_nHakenAufrufe = 0;
SMcpRequest s_hakenRequest;

// The progress bar's hook: its first call hands a tree call over, as a connection thread
// would, in the middle of whatever reports the progress.
void FortschrittsHaken(CMainProgressBar*, int)
{
    if (s_nHakenAufrufe++ > 0)
        return;
    s_hakenRequest = SMcpRequest();
    s_hakenRequest.strName = QStringLiteral("velmorax_project_tree_get");
    CMcpHandOff::Send(s_hakenRequest);
}

// Takes the hook away when the test ends, also after a failed check.
struct SHakenLoesen {
    ~SHakenLoesen() { CMainProgressBar::SetProgressHook(nullptr); }
};
} // namespace

void CMcpTestCase::testRollbackNachlauf()
{
    Call(u"velmorax_project_create",
         CMcpJson::object({{"name", Str("MCP Rollback-Nachlauf")}, {"discardChanges", CMcpJson::boolean(true)}}));
    Call(u"velmorax_project_update",
         CMcpJson::object({{"start", Str("05.10.2026 08:00")}, {"finish", Str("27.11.2026 17:00")}}));
    const CMcpJson task = Call(u"velmorax_task_create", CMcpJson::object({{"name", Str("Entwurf")},
                                                                          {"start", Str("05.10.2026 08:00")},
                                                                          {"durationHours", CMcpJson::number(16)}}));
    const CMcpJson meilenstein =
        Call(u"velmorax_task_create", CMcpJson::object({{"name", Str("Entwurf freigegeben")},
                                                        {"start", Str("05.10.2026 08:00")},
                                                        {"milestone", CMcpJson::boolean(true)}}));
    const CMcpJson abhaengigkeit =
        CMcpJson::object({{"predecessorUuid", task.at("uuid")}, {"successorUuid", meilenstein.at("uuid")}});
    CMcpTools::DialogModeSet(SMcpDialogMode());
    const QString strBaumVorher = BaumText(*this);
    PumpMessages();

    SMcpRequest request;
    request.strName = QStringLiteral("velmorax_task_dependency_create");
    request.arguments = abhaengigkeit;
    CPPUNIT_ASSERT(CMcpHandOff::Send(request));
    CPPUNIT_ASSERT(request.strErrorCode == MCP_ERR_CONFLICT_ROLLED_BACK);
    CPPUNIT_ASSERT(m_pKalmoroView != nullptr);
    CPPUNIT_ASSERT_MESSAGE("nach dem Rollback steht noch ein geposteter Ansichtswechsel an",
                           !WartetNachricht(m_pKalmoroView, CKalmoroView::nMsgChangeControl));
    CPPUNIT_ASSERT_MESSAGE("nach dem Rollback steht noch ein geposteter Neuaufbau an",
                           !WartetNachricht(m_pKalmoroView, CKalmoroView::nMsgReloadCtrl));
    PumpMessages();
    CPPUNIT_ASSERT(strBaumVorher == BaumText(*this));
    Call(u"velmorax_project_create", CMcpJson::object({{"discardChanges", CMcpJson::boolean(true)}}));
}

void CMcpTestCase::testAnsichtBeschaeftigt()
{
    SHakenLoesen hakenLoesen;
    Call(u"velmorax_project_create",
         CMcpJson::object({{"name", Str("MCP Ansicht beschaeftigt")}, {"discardChanges", CMcpJson::boolean(true)}}));
    for (int i = 1; i <= 3; ++i)
        Call(u"velmorax_task_create", CMcpJson::object({{"name", CMcpJson::string("Vorgang " + std::to_string(i))},
                                                        {"durationHours", CMcpJson::number(8)}}));
    Call(u"velmorax_view_state_apply",
         CMcpJson::object({{"view", CMcpJson::object({{"name", Str("employee_capacity")}})}}));
    PumpMessages();

    CPPUNIT_ASSERT(m_pKalmoroView != nullptr);
    s_nHakenAufrufe = 0;
    s_hakenRequest = SMcpRequest();
    CMainProgressBar::SetProgressHook(FortschrittsHaken);
    SendWindowMessage(m_pKalmoroView, CKalmoroView::nMsgChangeControl, 12, 0);
    CMainProgressBar::SetProgressHook(nullptr);
    PumpMessages();

    CPPUNIT_ASSERT_MESSAGE("der Fortschrittsbalken hat den Haken nicht gerufen", s_nHakenAufrufe > 0);
    CPPUNIT_ASSERT_MESSAGE("der Aufruf lief mitten im Neuaufbau der Ansicht statt zu warten", s_hakenRequest.bRetry);
    CPPUNIT_ASSERT(s_hakenRequest.strErrorCode == MCP_ERR_SERVER_BUSY);
    CPPUNIT_ASSERT(s_hakenRequest.result.size() == 0);

    const CMcpJson baum = Call(u"velmorax_project_tree_get", CMcpJson::object());
    CPPUNIT_ASSERT(baum.at("elements").size() == 3);
    Call(u"velmorax_project_create", CMcpJson::object({{"discardChanges", CMcpJson::boolean(true)}}));
}
