#pragma once

// The Random suite: long sequences of random user commands against the open project, and
// replays of sequences recorded earlier. Generation draws a command kind by weight, picks
// its targets and values from the project, writes the command as one line of the command
// file beside the project (".tc") and performs it through the windows, messages, menu
// commands and panel controls a user would use. Replay reads such a file and performs the
// recorded lines again, comparing the recorded checkpoints of the view's list. After every
// command no two children of one pack may share a WBS code.
//
// The draws use the program's 15-bit generator (RandomDraw.h). The seed is the environment's
// VELM_RANDOM_SEED when set, else the time; it is written to the report and as the first
// line of every generated command file, so that a run can be made again.
//
// With the test data root (and no project given on the command line) the suite works on a
// copy of the committed fixture project in a scratch folder: it replays every committed
// command file (TC/Random/*.tc, or the files VELM_RANDOM_COMMANDS names) on a fresh copy
// each, then generates on a fresh copy for the time limit of the "e:" switch. A replay whose
// checkpoint differs fails the test as well as being written to the difference file.
#include "BaseTestCase/RandomDraw.h"
#include "BaseTestCase/SimulationTestCase.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

class CBaseListCtrl;
class CBaseWnd;
class CPack;
class CSerial;
class CShape;
class CTask;

class CRandomTestCase : public CSimulationTestCase
{
    CPPUNIT_TEST_SUITE(CRandomTestCase);
    CPPUNIT_TEST(testRandom);
    CPPUNIT_TEST_SUITE_END();

public:
    static constexpr int nKinds = 96;

    void setUp() override;
    // The panel is taken off the last command's shape, so that the program closes without
    // asking about an entry the panel refused.
    void tearDown() override;
    void testRandom();

    // One command of the kind: with the split fields of a recorded line it replays them,
    // without it draws the values and records them. Then the WBS check.
    void Execute(int nKind, const QStringList* pFields);
    void LoadWeights();
    int GetWeight(int nKind) const;
    // Appends the line and a line feed to the command file (nothing without a path).
    void Record(const QString& strLine);
    void CheckWbsCodes();

    // Random choices.
    CTask* RandomTask(CPack* pPack = nullptr);
    CPack* RandomPack();
    QString RandomDurationText(CTask* pTask);
    QString RandomLabourIntensityText(CTask* pTask);
    QString RandomDateText(CTask* pTask);
    QString RandomPercentText();
    // The delay text of a link's delay change: a drawn duration text of the task that only
    // consumes draws, then 50 to 149 % of the task's duration, 0 with 10 % and negated with
    // 20 %, in the project's duration unit to two decimals.
    QString RandomDelayChangeText(CTask* pTask);
    CSerial* FindLink(qint64 nStartId, qint64 nFinishId) const;
    void HoverShape(CShape* pShape);

    // The kind's name, the last field of its command line ("" for 92 to 95).
    static QString KindName(int nKind);

private:
    // The modes of the run.
    void RunProject(const QString& strCommandFile, bool bGenerate);
    void Replay(const QString& strCommandFile);
    void Generate();
    bool OpenProject(const QString& strPath);
    // The project's shapes, links, assignments and baselines as text, one line each.
    QString ProjectText() const;
    QString CommandFilePath() const;
    // The fixture run: committed replays, then the generation.
    void RunFixture(const QString& strFixture);
    void WriteCounts();

    // Performing a kind: bDraw draws the fields (false when nothing fits), then the line is
    // recorded and the fields are performed. False when the kind did nothing.
    bool Perform(int nKind, QStringList* pFields);
    bool Draw(int nKind, QStringList& fields);
    void Act(int nKind, const QStringList& fields);
    void Tour();

    // Drawing helpers.
    int Rand();
    bool Chance(int nPercent);
    QString ConfirmFlag();
    CTask* RandomTaskWhere(bool (*pfnFits)(const CTask&));
    QString DurationText(CTask* pTask, qint64 nFigure, int nDayPercent, qint64 nUnitSeconds);
    int RandomResourceKind();
    int WalkAssignments(CTask* pTask, int nKind);
    QString LinkDelayText();
    bool DrawBarMove(int nKind, QStringList& fields);
    QString IdList(CTask* pTask, int nPercent);

    // The application's parts.
    CPack* MainPack() const;
    int ViewType() const;
    CBaseWnd* ViewWindow() const;
    CBaseListCtrl* ListPane() const;
    bool IsCheckpointDue() const;
    QString CheckpointText() const;
    CTask* TaskById(const QString& strId) const;
    CPack* PackById(const QString& strId) const;
    CShape* ShapeById(const QString& strId) const;
    void ResetInsertion();
    void SelectShape(CShape* pShape);
    void SendCommand(unsigned nCommand);
    void SetCountdowns(const QString& strFlag);
    void ResetColumns();
    void ShowRemaining(int n);

    QString m_strCommandFile;
    QString m_strLastCommand;
    QMap<int, int> m_weights;
    quint32 m_nSeed = 0;
    CRandom15 m_random;
    bool m_bGenerating = false;
    // The number of drawn and of performed commands of each kind in this run.
    std::array<int, nKinds> m_nDrawn{};
    std::array<int, nKinds> m_nPerformed{};
    int m_nCommands = 0;
    // A planted fault for the suite's own check (VELM_RANDOM_PLANT_WBS: after that many
    // generated commands two siblings get one WBS code).
    int m_nPlantWbs = 0;
};
