#pragma once

// The performance suites: expensive view operations repeated on the integration server's
// large document "Performance" so that the run's timing listener can time each test. The
// suites measure and limit nothing themselves. The fixture opens the document while it is
// constructed (at suite-build time), when the program's document is still empty; the later
// fixtures of the run find it open. Bounded by default: each test runs its operations once;
// VELM_SELFTEST_SWEEP=full repeats them as often as the timing runs need (GetRepetitions).
#include <cppunit/TestCase.h>
#include <cppunit/extensions/HelperMacros.h>

#include <QString>

class CKalmoroView;
class CMainFrame;

namespace PerformanceRun
{
// nFull repetitions in the full run, else one.
int GetRepetitions(int nFull);
// Empties the event queue without waiting.
void PumpMessages();
// One round of the event loop, waiting for the next event when none is queued.
void PumpOneMessage();
CMainFrame* GetMainFrame();
CKalmoroView* GetMainView();
// Sends the command to the main view and empties the queue.
void SendCommand(unsigned nCommand);
// Shows the context category of the view type, switches the main view to it and runs one
// round of the event loop.
void ShowView(int nViewType);
// Opens the server document of that kind ("project", "portfolio") and name in the running
// program unless its document is in use; what went wrong stays for GetOpenError.
void OpenServerDocument(bool bPortfolio, const QString& strName);
// Why the document could not be opened; empty when it was, or when nothing was to be opened.
QString GetOpenError(bool bPortfolio);
} // namespace PerformanceRun

class CPerformanceProjectTestCase : public CppUnit::TestCase
{
public:
    static constexpr const char16_t* pszDocumentName = u"Performance";

    CPerformanceProjectTestCase();

    void setUp() override {}
    void tearDown() override {}

    // The project routine: the view type's operations, repeated.
    static void RunViewCommands(int nViewType);
    // The display commands of a resource view type (with the FTE display for employee roles);
    // none for other view types.
    static QList<unsigned> GetDisplayCommands(int nViewType);
};
