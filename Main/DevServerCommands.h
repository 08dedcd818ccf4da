#pragma once

// The developers' commands that exercise the integration server and the properties panel:
// the pool check sequence (10350), the endurance run of portfolio saving (10352) and the
// random role and employee assignments of test projects (10430, 10460). None opens a
// command bracket of its own: changes go through the view's panel messages as a user's
// would. Draws use the program-wide generator of Main/DevRandom.h.
#include <QString>
#include <QStringList>

class CKalmoroDoc;
class CMainFrame;
class CPack;
class CResourceReference;
class CTask;
class QWidget;

class CDevServerCommands
{
public:
    static constexpr unsigned nIdServerPoolSequence = 10350;
    static constexpr unsigned nIdPortfolioEndurance = 10352;
    static constexpr unsigned nIdRoleEmployees = 10430;
    static constexpr unsigned nIdRandomRoles = 10460;
    static constexpr int nPortfolioRuns = 500;
    // Teams whose employees the role assignments draw from.
    static constexpr int nFirstDrawTeam = 301;
    static constexpr int nLastDrawTeam = 305;

    explicit CDevServerCommands(CKalmoroDoc* pDocument);

    // 10350: reads the client's pool, locks it, uploads it unchanged, asks whether the
    // server now holds a newer one and locks it again, naming each step in the status bar;
    // a box (style 16) names the step where the sequence ended. The lock taken stays. Empty
    // (and nothing shown) without a login or a client.
    QString RunServerPoolSequence();
    // 10352: nRuns rounds of saving the server portfolio with the notes "<i> from 500" and,
    // after a successful save, reloading it; only for a portfolio. Returns the rounds in
    // which both succeeded.
    int RunPortfolioEndurance(int nRuns = nPortfolioRuns);
    // 10430: gives every role assignment of every task that many employees of the role
    // (from teams 301-305), drawn at random, through the properties panel.
    void AssignRoleEmployees();
    // 10460: random role assignments for tasks of the main pack that have none, then the
    // primary-start flag for random tasks with role assignments; two beeps at the end.
    void AssignRandomRoles();

    // Adds to the task the employees drawn for each of its role assignments (step 2 of
    // 10430); returns how many were added.
    static int DrawRoleEmployees(CTask& task, CResourceReference* pReference);
    // The status texts the commands of this object showed, oldest first.
    const QStringList& GetShownTexts() const { return m_listShown; }

private:
    QString PoolSequenceSteps(int nClientId);
    void ShowStatusText(const QString& strText);
    CPack* MainPack() const;
    QWidget* View() const;
    CMainFrame* Frame() const;
    // Opens the task in the panel (1050); the panel's working copy, or null.
    CTask* EditInPanel(CTask* pTask) const;
    // Applies the panel (1086), pumps and runs the consistency report.
    void ApplyPanel() const;

    CKalmoroDoc* m_pDocument;
    QStringList m_listShown;
};
