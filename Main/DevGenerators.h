#pragma once

// The developers' generators and unattended checks: a random model built through the
// view's messages and the properties panel (10340), portfolio test data (10341), employee
// times (10342) and team assignments (10343) in the pool, the walk over every view
// structure (10335) and two progress-bar checks (10337, 10338). Every command is always
// enabled. The generators draw from the program-wide 15-bit generator (Rand); the model and
// portfolio commands seed it with the time and suppress questions while they run.
#include "platform/ui/CmdTarget.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <functional>

class CDocumentProgress;
class CGenerateEmployeeTimeDialog;
class CGenerateModelDialog;
class CGeneratePortfolioDialog;
class CKalmoroDoc;
class CKalmoroView;
class CPack;
class CResourceReference;
class CXmlNode;

class CDevGenerators : public CCmdTarget
{
public:
    static constexpr unsigned nIdShowAllControl = 10335;
    static constexpr unsigned nIdProgressStepTimer = 10337;
    static constexpr unsigned nIdProgressShowDelay = 10338;
    static constexpr unsigned nIdGenerateModel = 10340;
    static constexpr unsigned nIdGeneratePortfolio = 10341;
    static constexpr unsigned nIdGenerateEmployeeTime = 10342;
    static constexpr unsigned nIdGenerateEmployeeTeam = 10343;
    static constexpr unsigned nMsgAutoSave = 32769;
    static constexpr unsigned nMsgDebugMaus = 1124;
    static constexpr unsigned nMsgDebugItem = 1074;
    static constexpr int nLogLevel = 4000;

    explicit CDevGenerators(CKalmoroDoc* pDocument);
    ~CDevGenerators() override;

    // The program-wide generator of the developers' commands (DevRand, 0-32767).
    static void Seed(quint32 nSeed);
    static int Rand();

    // 10340: the dialog, then the model with a status-bar progress bar.
    void OnGenerateModel();
    // Builds the model the dialog's members ask for in the current pack, through the view's
    // messages; pProgress may be null. Returns false without a view or panel.
    bool GenerateModel(const CGenerateModelDialog& dialog, CDocumentProgress* pProgress);

    // 10341: both dialogs, then the projects.
    void OnGeneratePortfolio();
    // The projects of the portfolio: with a file pool the task-less project files below
    // strFolder (the portfolio's default folder), with a server pool generated models
    // uploaded into new server folders and summary projects. False when the server's folder
    // answer has no folder (nothing made then).
    bool GeneratePortfolio(const CGeneratePortfolioDialog& portfolio, const CGenerateModelDialog& model,
                           const QString& strFolder, CDocumentProgress* pProgress);

    // 10342 and 10343 on the pool of the main pack; each saves the pool at the end.
    void OnGenerateEmployeeTime();
    void GenerateEmployeeTime(const CGenerateEmployeeTimeDialog& dialog, CDocumentProgress* pProgress);
    void GenerateEmployeeTeam(CDocumentProgress* pProgress);
    // The absence days of one employee and year (day at midnight -> "U") as the employee
    // time generator places them on the working days of the calendar function.
    static void PlaceAbsences(int nYear, int nDays, int nShort, int nModulus,
                              const std::function<bool(qint64)>& isWorkDay, QMap<qint64, QString>& mapDays);

    // 10335: the walk over the view structures with the depth table.
    void OnShowAllControl() { RunWalk(WalkTable()); }
    void RunWalk(const QList<QList<unsigned>>& table);
    // The depth table of the walk.
    static QList<QList<unsigned>> WalkTable();
    // 10337 and 10338.
    void OnProgressStepTimer();
    void OnProgressShowDelay();

    // The main view (null without one).
    CKalmoroView* GetView() const;

private:
    qintptr Send(unsigned nMessage, quintptr wParam = 0, qintptr lParam = 0) const;
    void AutoSave(bool bOn) const;
    void Log(const QString& strText) const;
    // Ids drawn at random from the pool's items of the kind until the list holds nCount (or
    // none when the pool has no item of the kind).
    QList<int> DrawIds(CResourceReference* pPool, int nKind, double dCount) const;
    void SavePool(CResourceReference* pPool) const;
    void PumpMessages() const;
    void WalkDepth(const QList<QList<unsigned>>& table, int nDepth, bool& bLeafDone, int& nStep, int nSteps,
                   CDocumentProgress* pProgress);

    CKalmoroDoc* m_pDocument;
};
