#pragma once

// The developers' commands on the document's step of the routing: redraw and rebuild
// requests, a critical-path pass by hand, status-bar and window-size checks, the
// message-box check, single scheduling passes by hand, the endurance run of the crash
// report's command trail and the dump of resource texts by id. Every command is always
// enabled. The scheduling passes 10305-10330 run in a command bracket of kind 23211; the
// others open none.
#include "platform/ui/CmdTarget.h"

#include <QSize>
#include <QString>

#include <memory>
#include <utility>

class CDevGenerators;
class CKalmoroDoc;
class CMainFrame;

class CDevCommands : public CCmdTarget
{
public:
    static constexpr unsigned nIdClearCaches = 10290;
    static constexpr unsigned nIdCriticalPathBracket = 10305;
    static constexpr unsigned nIdFinishPass = 10310;
    static constexpr unsigned nIdForwardPass = 10320;
    static constexpr unsigned nIdBothPasses = 10330;
    static constexpr unsigned nIdStatusInfo = 10336;
    static constexpr unsigned nIdUpdateCtrl = 10375;
    static constexpr unsigned nIdReloadCtrl = 10376;
    static constexpr unsigned nIdRandomCrossLinks = 10354;
    static constexpr unsigned nIdTextDump = 10377;
    static constexpr unsigned nIdReviewCheck = 10378;
    static constexpr unsigned nIdReviewDialog = 10380;
    static constexpr unsigned nIdMessageBoxes = 10382;
    static constexpr unsigned nIdCriticalPath = 10384;
    static constexpr unsigned nIdTrailEndurance = 10470;
    static constexpr int nKindBuild = 23211;
    static constexpr int nTrailRuns = 30000000;

    explicit CDevCommands(CKalmoroDoc* pDocument);
    ~CDevCommands() override;

    // The window sizes of 10368, 10370, 10372 and 10374 (0x0 for another id).
    static QSize WindowSizeOf(unsigned nId);
    // Appends to the file the texts of the ids its first starred line lists, each as
    // "\n<position>\t<id>\t<text>" in UTF-8; false when the file cannot be written.
    static bool AppendResourceTexts(const QString& strPath);
    // nRuns entries of the command trail (23200 + i mod 85), each followed by handing the
    // queued events to the framework.
    static void RunTrailEndurance(int nRuns);
    // The six boxes of the message-box check: style name and flags.
    static const std::pair<const char*, quint32>* MessageBoxStyles(int& nCount);

    // 10354: about 5 % of the project's link count as random links between tasks of two
    // different projects of the portfolio, the earlier task first; questions are
    // suppressed meanwhile; the draws seed the program-wide generator (DevRand) with nSeed.
    // Returns the number of link requests made.
    int RandomCrossLinks(quint32 nSeed);
    void OnTextDump();
    void OnCriticalPath(bool bBracket);
    // 10310: the finish-time pass; 10320: control-time and forward pass; 10330: those and
    // the backward pass. Each in a bracket of kind 23211 with the temporary links of the
    // incompatibility groups, then the packs' times from their children.
    void OnSchedulePass(unsigned nId);
    // The generators and unattended checks (10335-10343) come next in the routing.
    bool OnCmdMsg(unsigned nId, int nCode, void* pExtra, bool bProbe) override;
    CDevGenerators* GetGenerators() const { return m_pGenerators.get(); }

private:
    CMainFrame* GetFrame() const;
    void SendToView(unsigned nMessage) const;
    CKalmoroDoc* m_pDocument;
    std::unique_ptr<CDevGenerators> m_pGenerators;
};
