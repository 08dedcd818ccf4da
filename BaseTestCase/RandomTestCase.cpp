// The Random suite's run: the command file, generation and replay, the WBS check and the
// random choices (the kinds themselves are in RandomTestCaseCommands.cpp).
#include "BaseTestCase/RandomTestCase.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Packs.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseTestCase/SelfTestData.h"
#include "BaseTestCase/SelfTestEnd.h"
#include "BaseTestCase/SuiteReportNotes.h"
#include "BaseCalss/document/StartupValues.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "dialogs/InfoPortfolioPage.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "foundation/ProgramFolders.h"
#include "foundation/UnattendedMode.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/WindowMessage.h"
#include "controls/MultiEditListCtrlExt.h"
#include "views/BaseCtrl.h"
#include "views/BaseListCtrl.h"
#include "views/BaseWnd.h"

#include <cppunit/TestAssert.h>
#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>

#include <algorithm>
#include <vector>
#include <cstdio>
#include <ctime>
#include <map>

namespace
{

// The elements of one of the model's lists, in its order.
template <class TList>
auto ToVector(const TList& list)
{
    std::vector<std::remove_cv_t<std::remove_reference_t<decltype(*list.begin())>>> elements;
    for (auto* pElement : list)
        elements.push_back(pElement);
    return elements;
}
constexpr unsigned nIdOpenRecentFirst = 57616;
// The fixture project, relative to the test data root, and the committed command files.
const char* const pszFixture = "Samples/DE/02_maschinenbau/Projekte/Drehmaschine DM-400.kpj";
const char* const pszCommandFolder = "TC/Random";
const QString strEquals = QStringLiteral("==========");

QString ReplaceSuffix(const QString& strPath, const QString& strSuffix)
{
    const QFileInfo info(strPath);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + strSuffix;
}

bool CopyFile(const QString& strFrom, const QString& strTo)
{
    QFile::remove(strTo);
    return QFile::copy(strFrom, strTo) && QFile::setPermissions(strTo, QFile::ReadOwner | QFile::WriteOwner);
}

// The committed command files to replay: the files or folders VELM_RANDOM_COMMANDS names
// (separated by ":"; empty: none), else the data root's folder.
QStringList CommandFiles()
{
    QStringList sources;
    if (qEnvironmentVariableIsSet("VELM_RANDOM_COMMANDS"))
        sources = qEnvironmentVariable("VELM_RANDOM_COMMANDS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    else
        sources << GetSelfTestDataPath(QString::fromLatin1(pszCommandFolder));
    QStringList files;
    for (const QString& strSource : sources) {
        const QFileInfo info(strSource);
        if (info.isDir()) {
            const QDir folder(strSource);
            for (const QString& strName : folder.entryList({QStringLiteral("*.tc")}, QDir::Files, QDir::Name))
                files << folder.filePath(strName);
        } else if (info.isFile()) {
            files << strSource;
        }
    }
    return files;
}
} // namespace

// --- the run ---

void CRandomTestCase::setUp()
{
    AttachToMainFrame();
    const char* pszSeed = "VELM_RANDOM_SEED";
    bool bNumber = false;
    const qulonglong nSeed = qEnvironmentVariable(pszSeed).toULongLong(&bNumber);
    m_nSeed = bNumber ? quint32(nSeed) : quint32(std::time(nullptr));
    m_random.Seed(m_nSeed);
    m_nPlantWbs = qEnvironmentVariableIntValue("VELM_RANDOM_PLANT_WBS");
    // An empty document without a fixture to work on opens the first recent file.
    CPack* pMain = MainPack();
    if (m_pKalmoroDoc && m_pKalmoroDoc->GetPathName().isEmpty() && pMain && pMain->m_tasks.IsEmpty() &&
        pMain->m_packs.IsEmpty() && GetSelfTestDataFolder().isEmpty() && m_pMainFrame) {
        g_nTestModeDialogOk = 1;
        SendWindowMessage(m_pMainFrame, WM_COMMAND, MakeWParam(nIdOpenRecentFirst, 0), 0);
        PumpMessages();
        AttachToMainFrame();
    }
}

void CRandomTestCase::tearDown()
{
    if (m_pKalmoroView) {
        SendWindowMessage(m_pKalmoroView, CKalmoroView::nMsgDialogInfo, 0, 0);
        PumpMessages();
    }
}

void CRandomTestCase::testRandom()
{
    CPPUNIT_ASSERT_MESSAGE("the program has no main window", m_pMainFrame && m_pKalmoroView && m_pKalmoroDoc);
    AddSuiteReportNote(QStringLiteral("seed"), QString::number(m_nSeed));
    std::printf("Random: seed %u\n", m_nSeed);
    std::fflush(stdout);
    struct SCounts {
        CRandomTestCase* pTest;
        ~SCounts() { pTest->WriteCounts(); }
    } counts{this};
    if (!m_pKalmoroDoc->GetPathName().isEmpty() || GetSelfTestDataFolder().isEmpty()) {
        // The open project: its command file is replayed when there is one, else written.
        m_strCommandFile = CommandFilePath();
        RunProject(m_strCommandFile, !QFileInfo::exists(m_strCommandFile));
        return;
    }
    const QString strFixture = qEnvironmentVariableIsSet("VELM_RANDOM_PROJECT")
                                   ? qEnvironmentVariable("VELM_RANDOM_PROJECT")
                                   : GetSelfTestDataPath(QString::fromLatin1(pszFixture));
    RunFixture(strFixture);
}

void CRandomTestCase::RunFixture(const QString& strFixture)
{
    CPPUNIT_ASSERT_MESSAGE(QStringLiteral("the fixture project %1 is missing").arg(strFixture).toStdString(),
                           QFileInfo::exists(strFixture));
    const QString strScratch = GetSelfTestTempFolder() + QStringLiteral("/random-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(strScratch);
    // A file replayed a second time must leave the same project: the same shapes, links,
    // assignments and baselines (the archive differs only in the uuids of new shapes, which
    // are drawn at random, and in the time the project was read).
    std::map<QString, QByteArray> projects;
    int nReplay = 0;
    for (const QString& strCommands : CommandFiles()) {
        // A copy of its own for each replay: the program keeps an open project open.
        const QString strName = QStringLiteral("%1-%2").arg(++nReplay).arg(QFileInfo(strCommands).completeBaseName());
        const QString strProject = strScratch + QLatin1Char('/') + strName + QStringLiteral(".kpj");
        const QString strCopy = strScratch + QLatin1Char('/') + strName + QStringLiteral(".tc");
        CPPUNIT_ASSERT(CopyFile(strFixture, strProject) && CopyFile(strCommands, strCopy));
        QFile::remove(strScratch + QLatin1Char('/') + strName + QStringLiteral(".error"));
        std::printf("Random: replaying %s\n", qPrintable(strCommands));
        std::fflush(stdout);
        CPPUNIT_ASSERT_MESSAGE(QStringLiteral("the project %1 does not open").arg(strProject).toStdString(),
                               OpenProject(strProject));
        m_strCommandFile = CommandFilePath();
        RunProject(m_strCommandFile, false);
        const QByteArray bytes = ProjectText().toUtf8();
        // What the replay left, for inspection.
        QFile left(GetSelfTestOutputFolder() + QStringLiteral("/%1.project.txt").arg(strName));
        if (left.open(QIODevice::WriteOnly))
            left.write(bytes);
        const auto [it, bNew] = projects.emplace(QFileInfo(strCommands).canonicalFilePath(), bytes);
        qsizetype nAt = 0;
        while (nAt < bytes.size() && nAt < it->second.size() && bytes[nAt] == it->second[nAt])
            ++nAt;
        if (!bNew && it->second != bytes) {
            QFile first(GetSelfTestOutputFolder() + QStringLiteral("/%1.first.txt").arg(strName));
            QFile second(GetSelfTestOutputFolder() + QStringLiteral("/%1.second.txt").arg(strName));
            if (first.open(QIODevice::WriteOnly) && second.open(QIODevice::WriteOnly)) {
                first.write(it->second);
                second.write(bytes);
            }
        }
        CPPUNIT_ASSERT_MESSAGE(QStringLiteral("the second replay of %1 left another project (from character %2 on)")
                                   .arg(strCommands)
                                   .arg(nAt)
                                   .toStdString(),
                               bNew || it->second == bytes);
    }
    // Generation on a fresh copy; the weights file VELM_RANDOM_WEIGHTS names goes beside it.
    const QString strProject = strScratch + QStringLiteral("/Random-%1.kpj").arg(m_nSeed);
    CPPUNIT_ASSERT(CopyFile(strFixture, strProject));
    QFile::remove(ReplaceSuffix(strProject, QStringLiteral(".tc")));
    const QString strWeights = qEnvironmentVariable("VELM_RANDOM_WEIGHTS");
    if (!strWeights.isEmpty())
        CPPUNIT_ASSERT(CopyFile(strWeights, ReplaceSuffix(strProject, QStringLiteral(".command"))));
    CPPUNIT_ASSERT_MESSAGE(QStringLiteral("the project %1 does not open").arg(strProject).toStdString(),
                           OpenProject(strProject));
    m_strCommandFile = CommandFilePath();
    // The command file is kept for review (and for a regression file) in the output folder.
    struct SKeep {
        QString strFrom;
        ~SKeep()
        {
            const QString strTo = GetSelfTestOutputFolder() + QLatin1Char('/') + QFileInfo(strFrom).fileName();
            if (QFileInfo::exists(strFrom) && CopyFile(strFrom, strTo))
                std::printf("Random: command file kept as %s\n", qPrintable(strTo));
        }
    } keep{m_strCommandFile};
    RunProject(m_strCommandFile, true);
    // The committed files and the generation together perform every kind that does something
    // (94 and 95 do nothing by design).
    if (!qEnvironmentVariableIsSet("VELM_RANDOM_COMMANDS")) {
        QStringList never;
        for (int k = 0; k < 94; ++k) {
            if (m_nPerformed[size_t(k)] == 0)
                never << QString::number(k);
        }
        CPPUNIT_ASSERT_MESSAGE(
            QStringLiteral("kinds never performed: %1").arg(never.join(QStringLiteral(", "))).toStdString(),
            never.isEmpty());
    }
}

QString CRandomTestCase::ProjectText() const
{
    CPack* pMain = MainPack();
    if (!pMain)
        return QString();
    QStringList lines;
    CShapes shapes;
    pMain->GetAllShapes(shapes);
    std::vector<CShape*> all{pMain};
    for (CShape* pShape : shapes) {
        if (pShape != pMain)
            all.push_back(pShape);
    }
    for (const CShape* pShape : all) {
        lines << QStringLiteral("%1 %2 parent %3 wbs %4 sub %5 \"%6\" %7 - %8 duration %9 work %10 calendar %11")
                     .arg(pShape->IsPack() ? QStringLiteral("pack") : QStringLiteral("task"))
                     .arg(pShape->m_nId)
                     .arg(pShape->m_pParent ? pShape->m_pParent->m_nId : -1)
                     .arg(pShape->m_nWbsCode)
                     .arg(pShape->m_bSubItem)
                     .arg(pShape->m_strName)
                     .arg(pShape->m_timeStart)
                     .arg(pShape->m_timeFinish)
                     .arg(pShape->GetDuration())
                     .arg(pShape->GetLabourIntensity())
                     .arg(pShape->m_nCalendarId);
        if (pShape->IsPack())
            continue;
        const auto* pTask = static_cast<const CTask*>(pShape);
        lines << QStringLiteral("  percent %1").arg(pTask->m_dPercent);
        for (const CSerial* pSerial : pTask->m_serialsNext)
            lines << QStringLiteral("  link to %1 type %2 delay %3 %4 %5")
                         .arg(pSerial->m_pFinish ? pSerial->m_pFinish->m_nId : -1)
                         .arg(pSerial->m_nTypeLink)
                         .arg(pSerial->m_nTypeDelay)
                         .arg(pSerial->m_nDelayTime)
                         .arg(pSerial->m_dDelayRelative);
        for (int nKind = 0; nKind < 6; ++nKind) {
            for (const CResourceVirtual* pAssignment : pTask->GetResource().GetResourceVirtuals(nKind))
                lines << QStringLiteral("  resource %1 %2 utilisation %3 volume %4")
                             .arg(nKind)
                             .arg(pAssignment->GetId())
                             .arg(pAssignment->GetUtilization())
                             .arg(pAssignment->GetVolume());
        }
    }
    for (const CPlan* pPlan : pMain->m_plans)
        lines << QStringLiteral("baseline %1 \"%2\"").arg(pPlan->m_nId).arg(pPlan->m_strName);
    lines << QStringLiteral("selected baseline %1").arg(pMain->m_nPlanSelect);
    return lines.join(QLatin1Char('\n'));
}

bool CRandomTestCase::OpenProject(const QString& strPath)
{
    // A refused entry left in the panel would keep the open project from closing.
    tearDown();
    if (m_pKalmoroDoc)
        m_pKalmoroDoc->SetModifiedFlag(false);
    if (!CInfoPortfolioPage::s_openDocument)
        return false;
    CInfoPortfolioPage::s_openDocument(strPath);
    PumpMessages();
    AttachToMainFrame();
    return m_pKalmoroDoc && QFileInfo(m_pKalmoroDoc->GetPathName()) == QFileInfo(strPath);
}

QString CRandomTestCase::CommandFilePath() const
{
    CBase* pBase = m_pKalmoroDoc ? m_pKalmoroDoc->m_pBase : nullptr;
    if (!pBase)
        return QString();
    if (pBase->m_typeSource == 0) {
        QString strPath = m_pKalmoroDoc->GetPathName();
        if (strPath.isEmpty())
            return QString();
        if (strPath.endsWith(QStringLiteral(".kpj"), Qt::CaseInsensitive) ||
            strPath.endsWith(QStringLiteral(".kpp"), Qt::CaseInsensitive))
            strPath.chop(4);
        return strPath + QStringLiteral(".tc");
    }
    // A project of the integration server: by its client in the program's data folder.
    if (pBase->m_typeSource == CBase::nTypeSourceFileDB)
        return GetProgramDataFolder() + QStringLiteral("/client_%1.tc").arg(m_pKalmoroDoc->m_nClientId);
    return QString();
}

void CRandomTestCase::RunProject(const QString& strCommandFile, bool bGenerate)
{
    if (!bGenerate) {
        Replay(strCommandFile);
        return;
    }
    Generate();
}

void CRandomTestCase::Replay(const QString& strCommandFile)
{
    QFile file(strCommandFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString strText = QString::fromUtf8(file.readAll());
    file.close();
    QStringList lines = strText.split(QLatin1Char('\n'));
    for (QString& strLine : lines) {
        if (strLine.endsWith(QLatin1Char('\r')))
            strLine.chop(1);
    }
    // A final line feed leaves no line of its own.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    m_bGenerating = false;
    m_strLastCommand.clear();
    for (int i = 0; i < lines.size(); ++i) {
        const QString& strLine = lines[i];
        const QStringList fields = strLine.split(QLatin1Char(';'));
        if (fields.constFirst().isEmpty())
            break;
        if (strLine.startsWith(QLatin1Char('*'))) {
            CBaseListCtrl* pPane = ListPane();
            const int nRecorded = fields.value(1).toInt();
            if (pPane && pPane->GetList().GetRowCount() != nRecorded) {
                const QString strCurrent = CheckpointText();
                const QString strError = ReplaceSuffix(strCommandFile, QStringLiteral(".error"));
                QFile error(strError);
                if (error.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
                    error.write(QStringLiteral("%1\n%2\n%3\n%4\n")
                                    .arg(i)
                                    .arg(m_strLastCommand, strLine, strCurrent)
                                    .toUtf8());
                    error.close();
                }
                // Kept for inspection beside the report.
                const QString strKept = GetSelfTestOutputFolder() + QLatin1Char('/') + QFileInfo(strError).fileName();
                CopyFile(strError, strKept);
                std::fprintf(stderr, "Random: checkpoint difference at line %d of %s, written to %s\n", i,
                             qPrintable(strCommandFile), qPrintable(strKept));
                CPPUNIT_FAIL(QStringLiteral("replay of %1: the list has %2 rows at line %3, the record %4 (after "
                                            "\"%5\")")
                                 .arg(QFileInfo(strCommandFile).fileName())
                                 .arg(pPane->GetList().GetRowCount())
                                 .arg(i)
                                 .arg(nRecorded)
                                 .arg(m_strLastCommand)
                                 .toStdString());
            }
        } else if (strLine.startsWith(QLatin1Char('='))) {
            // A header counts its kind; kinds 92 to 95 have no line of their own.
            bool bNumber = false;
            const int nKind = strLine.mid(strEquals.size()).toInt(&bNumber);
            if (bNumber && nKind >= 0 && nKind < nKinds) {
                ++m_nDrawn[size_t(nKind)];
                if (nKind >= 92 && nKind <= 93)
                    ++m_nPerformed[size_t(nKind)];
            }
        } else if (!strLine.startsWith(QLatin1Char('-'))) {
            bool bNumber = false;
            const int nKind = fields.constFirst().toInt(&bNumber);
            CPPUNIT_ASSERT_MESSAGE(QStringLiteral("line %1 of %2 names no command kind: %3")
                                       .arg(i)
                                       .arg(QFileInfo(strCommandFile).fileName(), strLine)
                                       .toStdString(),
                                   bNumber && nKind >= 0 && nKind < nKinds);
            Execute(nKind, &fields);
            m_strLastCommand = strLine;
        }
        ShowRemaining(int(lines.size()) - i);
    }
}

void CRandomTestCase::Generate()
{
    const qint64 t0 = QDateTime::currentSecsSinceEpoch();
    LoadWeights();
    m_random.Seed(m_nSeed);
    m_bGenerating = true;
    std::array<int, nKinds> weights{};
    int nSum = 0;
    for (int k = 0; k < nKinds; ++k) {
        weights[size_t(k)] = std::max(0, GetWeight(k));
        nSum += weights[size_t(k)];
    }
    // Without a positive total nothing can be drawn.
    CPPUNIT_ASSERT_MESSAGE("the weights give no command kind a weight above 0", nSum > 0);
    Record(strEquals + QStringLiteral("seed;%1").arg(m_nSeed));
    // A view type to start in (VELM_RANDOM_VIEW), recorded as the first command.
    bool bView = false;
    const int nStartView = qEnvironmentVariableIntValue("VELM_RANDOM_VIEW", &bView);
    if (bView && nStartView >= 0 && nStartView < CBase::nViewTypes) {
        const QStringList fields{QStringLiteral("39"), QString::number(nStartView), KindName(39)};
        Record(strEquals + QStringLiteral("39"));
        Record(fields.join(QLatin1Char(';')));
        Act(39, fields);
        ++m_nDrawn[39];
        ++m_nPerformed[39];
    }
    for (int n = 1000000; n >= 1; --n) {
        const int nKind = DrawKindByWeight(weights, Rand() % nSum);
        Execute(nKind, nullptr);
        if (m_nPlantWbs > 0 && m_nCommands == m_nPlantWbs) {
            // The planted fault: the second child of the first pack with two takes the first's code.
            std::vector<CPack*> packs{MainPack()};
            for (size_t i = 0; i < packs.size(); ++i) {
                CPack* pPack = packs[i];
                for (CPack* pSub : pPack->m_packs)
                    packs.push_back(pSub);
                if (pPack->m_tasks.GetCount() >= 2) {
                    pPack->m_tasks.GetTail()->m_nWbsCode = pPack->m_tasks.GetHead()->m_nWbsCode;
                    break;
                }
            }
            CheckWbsCodes();
        }
        ShowRemaining(n);
        if (QDateTime::currentSecsSinceEpoch() - t0 > g_nPerformanceLimit) {
            if (m_pMainFrame)
                QMetaObject::invokeMethod(m_pMainFrame, &QWidget::close, Qt::QueuedConnection);
            break;
        }
    }
    m_bGenerating = false;
}

void CRandomTestCase::ShowRemaining(int n)
{
    if (m_pMainFrame)
        m_pMainFrame->SetInformationText(QString::number(n));
}

void CRandomTestCase::WriteCounts()
{
    QStringList lines;
    int nNever = 0;
    for (int k = 0; k < nKinds; ++k) {
        lines << QStringLiteral("%1 %2: drawn %3, performed %4")
                     .arg(k)
                     .arg(KindName(k).isEmpty() ? QStringLiteral("-") : KindName(k))
                     .arg(m_nDrawn[size_t(k)])
                     .arg(m_nPerformed[size_t(k)]);
        if (m_nPerformed[size_t(k)] == 0)
            ++nNever;
    }
    AddSuiteReportNote(QStringLiteral("commands"), QString::number(m_nCommands));
    AddSuiteReportNote(QStringLiteral("kinds"), lines.join(QLatin1Char('\n')));
    std::printf("Random: %d commands; %d kinds never performed\n%s\n", m_nCommands, nNever,
                qPrintable(lines.join(QLatin1Char('\n'))));
    std::fflush(stdout);
}

void CRandomTestCase::LoadWeights()
{
    m_weights.clear();
    QFile file(ReplaceSuffix(m_strCommandFile, QStringLiteral(".command")));
    if (!m_strCommandFile.isEmpty() && file.open(QIODevice::ReadOnly)) {
        for (const QString& strLine : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QStringList fields = strLine.trimmed().split(QLatin1Char(';'));
            if (fields.size() < 2 || fields.constFirst().isEmpty())
                continue;
            m_weights.insert(fields[0].toInt(), fields[1].toInt());
        }
        return;
    }
    for (int k = 0; k < nKinds; ++k)
        m_weights.insert(k, RandomDefaultWeight(k));
}

int CRandomTestCase::GetWeight(int nKind) const
{
    return m_weights.value(nKind, 0);
}

void CRandomTestCase::Record(const QString& strLine)
{
    // A replay leaves the file it reads as it is.
    if (m_strCommandFile.isEmpty() || !m_bGenerating)
        return;
    QFile file(m_strCommandFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(strLine.left(4096).toUtf8() + "\r\n");
    file.close();
}

void CRandomTestCase::Execute(int nKind, const QStringList* pFields)
{
    CSelfTestEnd::CheckStep();
    QElapsedTimer timer;
    timer.start();
    ++m_nCommands;
    if (m_bGenerating)
        ++m_nDrawn[size_t(nKind)];
    Record(strEquals + QString::number(nKind));
    if (pFields) {
        QStringList fields = *pFields;
        if (nKind < 92) {
            Act(nKind, fields);
            ++m_nPerformed[size_t(nKind)];
        }
        CheckWbsCodes();
        return;
    }
    QStringList fields;
    if (Perform(nKind, &fields))
        ++m_nPerformed[size_t(nKind)];
    const qint64 nMs = timer.elapsed();
    if (nMs != 0)
        Record(strEquals + QString::number(nKind) + strEquals + QStringLiteral("> %1").arg(nMs));
    // Checkpoints do not depend on the machine's speed, so that one seed gives one file.
    if (IsCheckpointDue())
        Record(CheckpointText());
    CheckWbsCodes();
}

QString CRandomTestCase::CheckpointText() const
{
    const CBaseListCtrl* pPane = ListPane();
    if (!pPane)
        return QStringLiteral("*;0;");
    return QStringLiteral("*;%1;%2").arg(pPane->GetList().GetRowCount()).arg(pPane->GetRowsText());
}

bool CRandomTestCase::IsCheckpointDue() const
{
    const int nView = ViewType();
    const bool bView = nView == 2 || (nView >= 3 && nView <= 9) || nView == 12 || nView == 13 || nView == 16 ||
                       nView == 17;
    return bView && ListPane() != nullptr;
}

void CRandomTestCase::CheckWbsCodes()
{
    CPack* pMain = MainPack();
    if (!pMain)
        return;
    std::vector<CPack*> packs;
    // The main pack's sub-packs with all packs below each, then the main pack.
    std::vector<CPack*> stack = ToVector(pMain->m_packs);
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        CPack* pPack = stack.back();
        stack.pop_back();
        packs.push_back(pPack);
        const std::vector<CPack*> subs = ToVector(pPack->m_packs);
        stack.insert(stack.end(), subs.rbegin(), subs.rend());
    }
    packs.push_back(pMain);
    for (CPack* pPack : packs) {
        std::vector<CShape*> children;
        for (CTask* pTask : pPack->m_tasks)
            children.push_back(pTask);
        for (CPack* pSub : pPack->m_packs)
            children.push_back(pSub);
        std::sort(children.begin(), children.end(), [](const CShape* a, const CShape* b) {
            return a->m_nViewOrder != b->m_nViewOrder ? a->m_nViewOrder < b->m_nViewOrder : a->m_nId < b->m_nId;
        });
        std::map<quint32, qint64> codes;
        for (const CShape* pChild : children) {
            const quint32 nCode = quint32(pChild->m_nWbsCode);
            const auto found = codes.find(nCode);
            if (found != codes.end()) {
                CPPUNIT_FAIL(QStringLiteral("WBS code %1 twice in pack %2 (\"%3\"): shapes %4 and %5, after the "
                                            "command \"%6\" (%7 commands)")
                                 .arg(nCode)
                                 .arg(pPack->m_nId)
                                 .arg(pPack->m_strName)
                                 .arg(found->second)
                                 .arg(pChild->m_nId)
                                 .arg(m_strLastCommand)
                                 .arg(m_nCommands)
                                 .toStdString());
            }
            codes.emplace(nCode, pChild->m_nId);
        }
    }
}

// --- parts of the application ---

CPack* CRandomTestCase::MainPack() const
{
    return m_pKalmoroDoc && m_pKalmoroDoc->m_pBase ? m_pKalmoroDoc->m_pBase->m_pMainPack : nullptr;
}

int CRandomTestCase::ViewType() const
{
    return m_pKalmoroDoc && m_pKalmoroDoc->m_pBase ? m_pKalmoroDoc->m_pBase->m_typeControl : -1;
}

CBaseWnd* CRandomTestCase::ViewWindow() const
{
    return m_pKalmoroView ? m_pKalmoroView->GetViewWindow() : nullptr;
}

CBaseListCtrl* CRandomTestCase::ListPane() const
{
    CBaseWnd* pWindow = ViewWindow();
    return pWindow ? dynamic_cast<CBaseListCtrl*>(pWindow->GetListCtrl()) : nullptr;
}

CTask* CRandomTestCase::TaskById(const QString& strId) const
{
    CPack* pMain = MainPack();
    bool bNumber = false;
    const qint64 nId = strId.toLongLong(&bNumber);
    return pMain && bNumber ? pMain->GetTaskById(nId) : nullptr;
}

CPack* CRandomTestCase::PackById(const QString& strId) const
{
    CPack* pMain = MainPack();
    bool bNumber = false;
    const qint64 nId = strId.toLongLong(&bNumber);
    if (!pMain || !bNumber)
        return nullptr;
    return pMain->m_nId == nId ? pMain : pMain->GetPackById(nId);
}

CShape* CRandomTestCase::ShapeById(const QString& strId) const
{
    CPack* pMain = MainPack();
    bool bNumber = false;
    const qint64 nId = strId.toLongLong(&bNumber);
    if (!pMain || !bNumber)
        return nullptr;
    return pMain->m_nId == nId ? pMain : pMain->GetShapeById(nId);
}

// --- random choices ---

int CRandomTestCase::Rand()
{
    return m_random.Next();
}

bool CRandomTestCase::Chance(int nPercent)
{
    return Rand() % 100 < nPercent;
}

CTask* CRandomTestCase::RandomTask(CPack* pPack)
{
    CPack* pFrom = pPack ? pPack : MainPack();
    if (!pFrom)
        return nullptr;
    std::vector<CTask*> tasks = ToVector(pFrom->m_tasks);
    for (CPack* pSub : pFrom->m_packs) {
        CTasks below;
        pSub->GetAllTasks(below);
        for (CTask* pTask : below)
            tasks.push_back(pTask);
    }
    if (tasks.empty())
        return nullptr;
    return tasks[size_t(Rand()) % tasks.size()];
}

CTask* CRandomTestCase::RandomTaskWhere(bool (*pfnFits)(const CTask&))
{
    CPack* pMain = MainPack();
    if (!pMain)
        return nullptr;
    CTasks all;
    pMain->GetAllTasks(all);
    std::vector<CTask*> tasks;
    for (CTask* pTask : all) {
        if (pfnFits(*pTask))
            tasks.push_back(pTask);
    }
    if (tasks.empty())
        return nullptr;
    return tasks[size_t(Rand()) % tasks.size()];
}

CPack* CRandomTestCase::RandomPack()
{
    CPack* pMain = MainPack();
    if (!pMain)
        return nullptr;
    std::vector<CPack*> packs;
    if (!pMain->m_bPortfolio)
        packs.push_back(pMain);
    for (CPack* pSub : pMain->m_packs) {
        packs.push_back(pSub);
        CPacks below;
        pSub->GetAllPacks(below);
        for (CPack* pBelow : below) {
            if (pBelow != pSub)
                packs.push_back(pBelow);
        }
    }
    if (packs.empty())
        return nullptr;
    return packs[size_t(Rand()) % packs.size()];
}

QString CRandomTestCase::DurationText(CTask* pTask, qint64 nFigure, int nDayPercent, qint64 nUnitSeconds)
{
    qint64 w = pTask->GetWorkSecondsPerDay();
    if (w <= 0)
        w = 8 * 3600;
    qint64 s = nFigure != 0 ? qint64(double(nFigure) * double(Rand() % 100 + 50) / 100.0) : w * (Rand() % 14);
    if (Chance(nDayPercent))
        s -= s % w;
    const CConfig* pConfig = MainPack() ? MainPack()->GetConfig() : nullptr;
    const qint64 nStep = pConfig && pConfig->m_nStepTime > 0 ? pConfig->m_nStepTime : 1;
    s = s / nStep * nStep;
    return DoubleToText(RoundDouble(double(s) / double(nUnitSeconds > 0 ? nUnitSeconds : 1), 2));
}

QString CRandomTestCase::RandomDurationText(CTask* pTask)
{
    return DurationText(pTask, pTask->GetDuration(), 80, pTask->GetDurationUnitSeconds());
}

QString CRandomTestCase::RandomLabourIntensityText(CTask* pTask)
{
    return DurationText(pTask, pTask->GetLabourIntensity(), 95, pTask->GetVolumeUnitSeconds());
}

QString CRandomTestCase::RandomDateText(CTask* pTask)
{
    CPack* pPack = MainPack();
    if (pTask && pTask->m_pParent) {
        pPack = pTask->m_pParent;
        CPack* pAbove = pPack->m_pParent;
        if (pAbove && !pAbove->m_bPortfolio && !pAbove->m_bCombine)
            pPack = pPack->GetProject() ? pPack->GetProject() : pPack;
    }
    if (!pPack)
        return FormatDateTime(0);
    const qint64 nSpan = std::max<qint64>(1, pPack->m_timeFinish - pPack->m_timeStart + 86400);
    qint64 t = pPack->m_timeStart + (qint64(Rand()) * qint64(Rand())) % nSpan;
    if (Chance(70))
        t -= t % 86400;
    const CConfig* pConfig = MainPack()->GetConfig();
    const qint64 nStep = pConfig && pConfig->m_nStepTime > 0 ? pConfig->m_nStepTime : 1;
    t = t / nStep * nStep;
    return FormatDateTime(t);
}

QString CRandomTestCase::RandomPercentText()
{
    if (Chance(50))
        return QString::number(Rand() % 100);
    return Rand() % 100 < 10 ? QStringLiteral("0") : QStringLiteral("100");
}

CSerial* CRandomTestCase::FindLink(qint64 nStartId, qint64 nFinishId) const
{
    CPack* pMain = MainPack();
    CTask* pStart = pMain ? pMain->GetTaskById(nStartId) : nullptr;
    if (!pStart)
        return nullptr;
    for (CSerial* pSerial : pStart->m_serialsNext) {
        if (pSerial->m_pFinish && pSerial->m_pFinish->m_nId == nFinishId)
            return pSerial;
    }
    return nullptr;
}

void CRandomTestCase::HoverShape(CShape* pShape)
{
    CBaseWnd* pWindow = ViewWindow();
    CBaseCtrl* pChart = pWindow ? pWindow->GetChartCtrl() : nullptr;
    if (!pShape || !pChart || !pChart->isVisible())
        return;
    RECT rect{};
    pShape->GetRect(rect, ViewType(), CShape::nRectWhole, pChart->GetScrollOrigin(), false);
    const QPoint topLeft = pChart->ModelToPixel(QPoint(rect.left, rect.top));
    const QPoint bottomRight = pChart->ModelToPixel(QPoint(rect.right, rect.bottom));
    QRect pixels(topLeft, bottomRight);
    pixels = pixels.normalized();
    if (pixels.isEmpty())
        return;
    if (pixels.width() > pixels.height())
        pixels = QRect(pixels.center().x(), pixels.top(), pixels.height(), pixels.height());
    // Along the diagonal in steps of 2 pixels, letting the pane react to every move.
    const int nSteps = std::max(1, std::min(pixels.width(), pixels.height()) / 2);
    for (int i = 0; i <= nSteps && i < 200; ++i) {
        const QPoint point(pixels.left() + i * pixels.width() / nSteps, pixels.top() + i * pixels.height() / nSteps);
        QMouseEvent move(QEvent::MouseMove, point, pChart->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(pChart, &move);
        IdleFor(100);
    }
    for (int i = 0; i < 10; ++i) {
        IdleFor(100);
        PumpMessages();
    }
}

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRandomTestCase, "Random");
