// The developers' generators through the main window: the random model built through the
// view's messages (one command bracket per step, packs and links as asked, every link
// holding and none repeating a longer chain), employee times and team assignments in the
// pool, the portfolio's project files, and the unattended checks.
#include "Main/DevGenerators.h"
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "Main/DevCommands.h"
#include "Main/MainProgressBar.h"
#include "dialogs/GenerateEmployeeTimeDialog.h"
#include "dialogs/GenerateModelDialog.h"
#include "dialogs/GeneratePortfolioDialog.h"
#include "dialogs/OptionPageFields.h"
#include "foundation/DefaultFolders.h"
#include "foundation/McpCallState.h"
#include "foundation/StaticTables.h"
#include "foundation/UnattendedMode.h"
#include "platform/ui/CommandRouter.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cppunit/extensions/HelperMacros.h>

#include <random>

namespace
{
// A model dialog with every phase off; the tests switch on what they look at.
void PresetNothing(CGenerateModelDialog& dialog, int nCount)
{
    dialog.PresetModel();
    dialog.m_nCount = nCount;
    dialog.m_nPackLevels = 0;
    dialog.m_bEmployeeRoles = 0;
    dialog.m_bEmployees = 0;
    dialog.m_bMaterials = 0;
    dialog.m_bMachineRoles = 0;
    dialog.m_bLinks = 0;
    dialog.m_bLinkLags = 0;
    dialog.m_bTestMode = 0;
}

QList<CTask*> AllTasks(const CPack* pRoot)
{
    CTasks tasks;
    pRoot->GetAllTasks(tasks);
    QList<CTask*> list;
    for (CTask* pTask : tasks)
        list.append(pTask);
    return list;
}

QList<CSerial*> AllLinks(const CPack* pRoot)
{
    CSerials serials;
    pRoot->GetAllSerials(serials, 6, false);
    QList<CSerial*> list;
    for (CSerial* pSerial : serials)
        list.append(pSerial);
    return list;
}

// Whether pTo is reached from pFrom along outgoing links other than pSkip (plain search over
// the successor lists).
bool Reaches(const CTask* pFrom, const CTask* pTo, const CSerial* pSkip)
{
    QSet<const CTask*> seen{pFrom};
    QList<const CTask*> queue{pFrom};
    for (qsizetype i = 0; i < queue.size(); ++i) {
        for (const CSerial* pNext : queue[i]->m_serialsNext) {
            if (pNext == pSkip)
                continue;
            if (pNext->m_pFinish == pTo)
                return true;
            if (!seen.contains(pNext->m_pFinish)) {
                seen.insert(pNext->m_pFinish);
                queue.append(pNext->m_pFinish);
            }
        }
    }
    return false;
}

// The unattended switches and the no-questions flag as a generator leaves them are put back.
struct SFlagsScope {
    bool bDialogs = g_bTestModeDialogs;
    bool bSheets = g_bTestModeSheets;
    int bSuppress = g_bSuppressMessageBoxes;
    ~SFlagsScope()
    {
        g_bTestModeDialogs = bDialogs;
        g_bTestModeSheets = bSheets;
        g_bSuppressMessageBoxes = bSuppress;
    }
};

struct SGeneratorProject {
    CMainFixture fx;
    CKalmoroDoc* pDoc = nullptr;
    CDevGenerators* pGenerators = nullptr;
    CRecordingMessageBoxPresenter boxes;
    SFlagsScope flags;

    SGeneratorProject()
    {
        pDoc = fx.OpenNew();
        pDoc->m_pBase->m_pCommandHistory->ClearUndo();
        pGenerators = new CDevGenerators(pDoc);
    }
    ~SGeneratorProject() { delete pGenerators; }
    CPack* Root() const { return pDoc->m_pBase->m_pMainPack; }
    QList<int> UndoKinds() const
    {
        QList<int> list;
        for (const auto* pCommand : pDoc->m_pBase->m_pCommandHistory->m_listUndo)
            list.append(pCommand->m_nKind);
        return list;
    }
    QByteArray Bytes(bool bPool = false) const { return CDocumentFileFixture::ProjectBytes(Root(), bPool); }
};

// Fills the next modal dialogs of the given templates when they show, each through its
// control ids, and presses OK (or Cancel); a poll of the modal widget, as a person would act.
class CDialogFiller : public QObject
{
public:
    struct SStep {
        int nTemplate;
        QList<std::pair<int, QString>> texts;
        QList<std::pair<int, bool>> checks;
        bool bOk;
    };
    explicit CDialogFiller(QList<SStep> steps) : m_steps(std::move(steps)) { m_nTimer = startTimer(10); }
    void timerEvent(QTimerEvent*) override
    {
        auto* pDialog = dynamic_cast<CVelmoraxDialog*>(QApplication::activeModalWidget());
        if (m_steps.isEmpty() || !pDialog || pDialog->IsEnded() || pDialog->GetTemplateId() != m_steps[0].nTemplate)
            return;
        const SStep step = m_steps.takeFirst();
        for (const auto& [nId, strText] : step.texts)
            COptionPageFields::SetText(pDialog, nId, strText);
        for (const auto& [nId, bCheck] : step.checks)
            COptionPageFields::SetCheck(pDialog, nId, bCheck);
        QTest::mouseClick(qobject_cast<QAbstractButton*>(pDialog->GetDlgItem(step.bOk ? 1 : 2)), Qt::LeftButton);
        ++m_nDone;
    }
    int Done() const { return m_nDone; }

private:
    QList<SStep> m_steps;
    int m_nTimer = 0;
    int m_nDone = 0;
};

// Records the positions a generator reports.
class CRecordingProgress : public CDocumentProgress
{
public:
    int GetPos() const override { return m_list.isEmpty() ? 0 : m_list.last(); }
    void SetPos(int nPos) override { m_list.append(nPos); }
    void Close() override {}
    QList<int> m_list;
};

std::vector<int> g_listHookPercents;
void RecordHook(CMainProgressBar*, int nPercent)
{
    g_listHookPercents.push_back(nPercent);
}

// The days of the person's absences of kind "U", by the stored ranges.
QList<qint64> AbsenceDays(const CXmlNode& person)
{
    QList<qint64> list;
    for (const CXmlNode entry : person.SelectNodes(u"calendar_exeptions/calendar_exeption")) {
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("U"), entry.GetAttribute(u"type"));
        const QDate first = QDate::fromString(entry.GetAttribute(u"start_date"), Qt::ISODate);
        const QDate last = QDate::fromString(entry.GetAttribute(u"finish_date"), Qt::ISODate);
        for (QDate d = first; d <= last; d = d.addDays(1))
            list.append(d.startOfDay(Qt::UTC).toSecsSinceEpoch());
    }
    return list;
}
} // namespace

class CDevGeneratorsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDevGeneratorsTest);
    CPPUNIT_TEST(testTasksOneBracketEach);
    CPPUNIT_TEST(testPacksOfTwoLevels);
    CPPUNIT_TEST(testPacksOfOneLevel);
    CPPUNIT_TEST(testFewTasksMakeNoLinks);
    CPPUNIT_TEST(testResourcePhases);
    CPPUNIT_TEST(testGeneratedModelsHold);
    CPPUNIT_TEST(testAbsencePlacing);
    CPPUNIT_TEST(testEmployeeTimeDefaults);
    CPPUNIT_TEST(testTeamAssignments);
    CPPUNIT_TEST(testPortfolioFiles);
    CPPUNIT_TEST(testCommandsThroughTheRouting);
    CPPUNIT_TEST(testModelCommandThroughItsDialog);
    CPPUNIT_TEST(testModelProgress);
    CPPUNIT_TEST(testEmployeeTimeCommandThroughItsDialog);
    CPPUNIT_TEST(testProgressChecksReport);
    CPPUNIT_TEST(testPortfolioCommandNeedsBothDialogs);
    CPPUNIT_TEST_SUITE_END();

public:
    // Five tasks with every other phase off: ten steps, a new task and its panel OK each,
    // named "X<n> " and a UUID without dashes, started inside the project, effort equal to
    // the duration, twenty user texts.
    void testTasksOneBracketEach()
    {
        SGeneratorProject p;
        CGenerateModelDialog dialog;
        PresetNothing(dialog, 5);
        CDevGenerators::Seed(55);
        CPPUNIT_ASSERT(p.pGenerators->GenerateModel(dialog, nullptr));
        QList<int> expected;
        for (int i = 0; i < 5; ++i)
            expected << 23249 << 23226;
        CPPUNIT_ASSERT(expected == p.UndoKinds());
        const QList<CTask*> tasks = AllTasks(p.Root());
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), tasks.size());
        const QRegularExpression name(
            QStringLiteral("^X(\\d) [0-9a-f]{8} [0-9a-f]{4} [0-9a-f]{4} [0-9a-f]{4} [0-9a-f]{12}$"));
        QSet<int> numbers;
        for (const CTask* pTask : tasks) {
            const auto match = name.match(pTask->m_strName);
            CPPUNIT_ASSERT_MESSAGE(pTask->m_strName.toStdString(), match.hasMatch());
            numbers.insert(match.captured(1).toInt());
            CPPUNIT_ASSERT(pTask->m_timeStart >= p.Root()->m_timeStart);
            CPPUNIT_ASSERT(pTask->GetDuration() <= 86400 - 3600 + 3600);
            CPPUNIT_ASSERT_EQUAL(pTask->GetDuration(), pTask->GetLabourIntensity());
            for (int i = 0; i < 20; ++i)
                CPPUNIT_ASSERT_EQUAL(qsizetype(36), pTask->m_strUserField[i].size());
        }
        CPPUNIT_ASSERT(numbers == QSet<int>({1, 2, 3, 4, 5}));
        // The switches of the dialog are copied; questions come back afterwards.
        CPPUNIT_ASSERT(!g_bTestModeDialogs);
        CPPUNIT_ASSERT_EQUAL(p.flags.bSuppress, g_bSuppressMessageBoxes);
    }

    // Two levels, pack size 3: lowest packs "B<n> ..." of 3 to 5 tasks (the last may hold
    // fewer), in start order, grouped into upper packs "B<n> ..." of 5 to 9 packs.
    void testPacksOfTwoLevels()
    {
        SGeneratorProject p;
        CGenerateModelDialog dialog;
        PresetNothing(dialog, 40);
        dialog.m_nPackLevels = 2;
        dialog.m_nPackSize = 3;
        CDevGenerators::Seed(7);
        CPPUNIT_ASSERT(p.pGenerators->GenerateModel(dialog, nullptr));
        CPack* pRoot = p.Root();
        CPPUNIT_ASSERT(pRoot->m_tasks.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(qsizetype(40), AllTasks(pRoot).size());
        const QRegularExpression name(QStringLiteral("^B(\\d+) [0-9a-f ]{36}$"));
        QList<CPack*> listUpper;
        for (CPack* pPack : pRoot->m_packs)
            listUpper.append(pPack);
        QList<CPack*> listLowest;
        for (qsizetype i = 0; i < listUpper.size(); ++i) {
            const auto match = name.match(listUpper[i]->m_strName);
            CPPUNIT_ASSERT_MESSAGE(listUpper[i]->m_strName.toStdString(), match.hasMatch());
            CPPUNIT_ASSERT(listUpper[i]->m_tasks.IsEmpty());
            const qsizetype nPacks = listUpper[i]->m_packs.GetCount();
            CPPUNIT_ASSERT(nPacks >= 1 && nPacks <= 9);
            if (i + 1 < listUpper.size())
                CPPUNIT_ASSERT(nPacks >= 5);
            for (CPack* pLow : listUpper[i]->m_packs)
                listLowest.append(pLow);
        }
        std::sort(listLowest.begin(), listLowest.end(), [&name](const CPack* a, const CPack* b) {
            return name.match(a->m_strName).captured(1).toInt() < name.match(b->m_strName).captured(1).toInt();
        });
        qint64 tLatest = 0;
        for (qsizetype i = 0; i < listLowest.size(); ++i) {
            const CPack* pLow = listLowest[i];
            CPPUNIT_ASSERT_MESSAGE(pLow->m_strName.toStdString(), name.match(pLow->m_strName).hasMatch());
            CPPUNIT_ASSERT_EQUAL(int(i + 1), name.match(pLow->m_strName).captured(1).toInt());
            CPPUNIT_ASSERT(pLow->m_packs.IsEmpty());
            const qsizetype nTasks = pLow->m_tasks.GetCount();
            CPPUNIT_ASSERT(nTasks >= 1 && nTasks <= 5);
            if (i + 1 < listLowest.size())
                CPPUNIT_ASSERT(nTasks >= 3);
            // The tasks went in by their start.
            qint64 tEarliest = std::numeric_limits<qint64>::max();
            qint64 tLast = 0;
            for (const CTask* pTask : pLow->m_tasks) {
                tEarliest = std::min(tEarliest, pTask->m_timeStart);
                tLast = std::max(tLast, pTask->m_timeStart);
            }
            CPPUNIT_ASSERT(tEarliest >= tLatest);
            tLatest = tLast;
            CPPUNIT_ASSERT(!pLow->IsExpanded());
        }
    }

    // One level: packs "A<n> ..." holding the tasks directly under the project.
    void testPacksOfOneLevel()
    {
        SGeneratorProject p;
        CGenerateModelDialog dialog;
        PresetNothing(dialog, 12);
        dialog.m_nPackLevels = 1;
        dialog.m_nPackSize = 4;
        CDevGenerators::Seed(3);
        CPPUNIT_ASSERT(p.pGenerators->GenerateModel(dialog, nullptr));
        CPack* pRoot = p.Root();
        CPPUNIT_ASSERT(pRoot->m_tasks.IsEmpty());
        qsizetype nTasks = 0;
        for (const CPack* pPack : pRoot->m_packs) {
            CPPUNIT_ASSERT_MESSAGE(pPack->m_strName.toStdString(), pPack->m_strName.startsWith(u'A'));
            CPPUNIT_ASSERT(pPack->m_packs.IsEmpty());
            nTasks += pPack->m_tasks.GetCount();
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(12), nTasks);
        CPPUNIT_ASSERT(pRoot->m_packs.GetCount() >= 2 && pRoot->m_packs.GetCount() <= 3);
    }

    // Fewer than four tasks leave the blocks without a size: the tasks come, no link.
    void testFewTasksMakeNoLinks()
    {
        for (int nCount = 0; nCount < 4; ++nCount) {
            SGeneratorProject p;
            CGenerateModelDialog dialog;
            PresetNothing(dialog, nCount);
            dialog.m_bLinks = 1;
            dialog.m_bLinkLags = 1;
            dialog.m_nPackLevels = 2;
            CPPUNIT_ASSERT(p.pGenerators->GenerateModel(dialog, nullptr));
            CPPUNIT_ASSERT_EQUAL(qsizetype(nCount), AllTasks(p.Root()).size());
            CPPUNIT_ASSERT(AllLinks(p.Root()).isEmpty());
        }
    }

    // The resource phases against the fixture pool: roles drawn from its employee roles
    // (quantity 1 or 2, utilisation 1), employees of those roles in a team or none, with
    // the pool's efficiency, working before and after the task; materials of 7 to 76 units;
    // machine roles of quantity 1 or 2.
    void testResourcePhases()
    {
        SGeneratorProject p;
        CGenerateModelDialog dialog;
        PresetNothing(dialog, 30);
        dialog.m_bEmployeeRoles = 1;
        dialog.m_bEmployees = 1;
        dialog.m_bMaterials = 1;
        dialog.m_bMachineRoles = 1;
        CDevGenerators::Seed(42);
        CPPUNIT_ASSERT(p.pGenerators->GenerateModel(dialog, nullptr));
        CResourceReference* pPool = p.Root()->GetReference();
        QSet<int> roles, materials, machineRoles;
        for (const CXmlNode item : pPool->GetNodeList(g_strItemPaths[typeResourceEmployeeRole].toString()))
            roles.insert(CResourceReference::GetNodeId(item));
        for (const CXmlNode item : pPool->GetNodeList(g_strItemPaths[typeResourceMaterial].toString()))
            materials.insert(CResourceReference::GetNodeId(item));
        for (const CXmlNode item : pPool->GetNodeList(g_strItemPaths[typeResourceMachineRole].toString()))
            machineRoles.insert(CResourceReference::GetNodeId(item));
        int nWithRoles = 0;
        int nEmployees = 0;
        for (const CTask* pTask : AllTasks(p.Root())) {
            const CResource& resource = pTask->GetResource();
            if (!resource.GetResourceVirtuals(typeResourceEmployeeRole).IsEmpty())
                ++nWithRoles;
            for (const CResourceVirtual* pRole : resource.GetResourceVirtuals(typeResourceEmployeeRole)) {
                CPPUNIT_ASSERT(roles.contains(pRole->GetId()));
                CPPUNIT_ASSERT(pRole->GetQuantity() == 1 || pRole->GetQuantity() == 2);
            }
            for (const CResourceVirtual* pEmployee : resource.GetResourceVirtuals(typeResourceEmployee)) {
                ++nEmployees;
                const int nRole = pPool->GetEmployeeRoleId(typeResourceEmployee, pEmployee->GetId());
                CPPUNIT_ASSERT(resource.FindResourceVirtual(typeResourceEmployeeRole, nRole));
                CPPUNIT_ASSERT(pPool->GetWorkStartDate(typeResourceEmployee, pEmployee->GetId()) < pTask->m_timeStart);
                CPPUNIT_ASSERT(pPool->GetWorkFinishDate(typeResourceEmployee, pEmployee->GetId()) >
                               pTask->m_timeFinish);
            }
            for (const CResourceVirtual* pMaterial : resource.GetResourceVirtuals(typeResourceMaterial)) {
                CPPUNIT_ASSERT(materials.contains(pMaterial->GetId()));
                CPPUNIT_ASSERT(pMaterial->GetAmount() >= 7 && pMaterial->GetAmount() <= 76);
            }
            for (const CResourceVirtual* pRole : resource.GetResourceVirtuals(typeResourceMachineRole)) {
                CPPUNIT_ASSERT(machineRoles.contains(pRole->GetId()));
                CPPUNIT_ASSERT(pRole->GetQuantity() == 1 || pRole->GetQuantity() == 2);
            }
        }
        CPPUNIT_ASSERT(nWithRoles > 10);
        CPPUNIT_ASSERT(nEmployees > 0);
    }

    // Random parameters: the asked number of tasks, every link between two tasks of the
    // tree in both lists, no cycle, no link that a longer chain repeats; a forward pass moves
    // nothing; save, load and save give the same bytes.
    void testGeneratedModelsHold()
    {
        std::mt19937 random(10340);
        for (int nRound = 0; nRound < 6; ++nRound) {
            SGeneratorProject p;
            CGenerateModelDialog dialog;
            PresetNothing(dialog, int(random() % 36) + 4);
            dialog.m_bLinks = 1;
            dialog.m_bLinkLags = int(random() % 2);
            dialog.m_bEmployeeRoles = int(random() % 2);
            dialog.m_bEmployees = int(random() % 2);
            dialog.m_bMaterials = int(random() % 2);
            dialog.m_bMachineRoles = int(random() % 2);
            dialog.m_bRedistribution = int(random() % 2);
            dialog.m_nPackLevels = int(random() % 3);
            dialog.m_nPackSize = int(random() % 5) + 2;
            CDevGenerators::Seed(quint32(random()));
            const std::string name = "round " + std::to_string(nRound) + " tasks " + std::to_string(dialog.m_nCount);
            CPPUNIT_ASSERT_MESSAGE(name, p.pGenerators->GenerateModel(dialog, nullptr));
            CPack* pRoot = p.Root();
            const QList<CTask*> tasks = AllTasks(pRoot);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, qsizetype(dialog.m_nCount), tasks.size());
            const QSet<const CTask*> inTree(tasks.begin(), tasks.end());
            const QList<CSerial*> links = AllLinks(pRoot);
            CPPUNIT_ASSERT_MESSAGE(name, !links.isEmpty());
            for (const CSerial* pSerial : links) {
                CPPUNIT_ASSERT_MESSAGE(name, inTree.contains(pSerial->m_pStart) && inTree.contains(pSerial->m_pFinish));
                CPPUNIT_ASSERT_MESSAGE(name, pSerial->m_pStart != pSerial->m_pFinish);
                CPPUNIT_ASSERT_MESSAGE(name, pSerial->m_pStart->m_serialsNext.Find(const_cast<CSerial*>(pSerial)));
                CPPUNIT_ASSERT_MESSAGE(name, pSerial->m_pFinish->m_serialsPrevious.Find(const_cast<CSerial*>(pSerial)));
                CPPUNIT_ASSERT_MESSAGE(name, !Reaches(pSerial->m_pFinish, pSerial->m_pStart, nullptr));
                CPPUNIT_ASSERT_MESSAGE(name, !Reaches(pSerial->m_pStart, pSerial->m_pFinish, pSerial));
            }
            // A second pass moves nothing.
            CDevCommands commands(p.pDoc);
            commands.OnSchedulePass(CDevCommands::nIdForwardPass);
            const QByteArray before = p.Bytes(true);
            commands.OnSchedulePass(CDevCommands::nIdForwardPass);
            CPPUNIT_ASSERT_MESSAGE(name, before == p.Bytes(true));
            // Save, load, save.
            QTemporaryDir dir;
            const QString strPath = dir.filePath(QStringLiteral("generated.kpj"));
            QFile file(strPath);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write(before);
            file.close();
            std::unique_ptr<CPack> pLoaded = CDocumentFileFixture::ReadProject(strPath);
            CPPUNIT_ASSERT_MESSAGE(name, pLoaded != nullptr);
            // The project's own part comes back as it was; the pool inside the file is read
            // in its normal form (the fixture pool's efficiency "0" reads as 1), and from then
            // on the bytes stay.
            CPPUNIT_ASSERT_MESSAGE(name, p.Bytes(false) == CDocumentFileFixture::ProjectBytes(pLoaded.get(), false));
            const QByteArray first = CDocumentFileFixture::ProjectBytes(pLoaded.get(), true);
            QFile again(strPath);
            CPPUNIT_ASSERT(again.open(QIODevice::WriteOnly | QIODevice::Truncate));
            again.write(first);
            again.close();
            std::unique_ptr<CPack> pAgain = CDocumentFileFixture::ReadProject(strPath);
            CPPUNIT_ASSERT_MESSAGE(name, pAgain != nullptr);
            CPPUNIT_ASSERT_MESSAGE(name, first == CDocumentFileFixture::ProjectBytes(pAgain.get(), true));
        }
    }

    // The absences of one year against the rule written plainly: at most the year's days,
    // all on working days of that year; with enough working days exactly that many distinct
    // days or fewer only where a day was drawn twice.
    void testAbsencePlacing()
    {
        std::mt19937 random(10342);
        for (int nRound = 0; nRound < 40; ++nRound) {
            const int nYear = 2020 + int(random() % 10);
            const int nDays = int(random() % 40);
            const int nShort = int(random() % 4);
            const int nModulus = int(random() % 12);
            const int nWeekend = int(random() % 3); // 0: Sat+Sun off, 1: all work, 2: Mondays only
            const auto isWorkDay = [nWeekend](qint64 t) {
                const int nDay = QDateTime::fromSecsSinceEpoch(t, Qt::UTC).date().dayOfWeek();
                return nWeekend == 1 || (nWeekend == 0 ? nDay < 6 : nDay == 1);
            };
            QMap<qint64, QString> map;
            CDevGenerators::Seed(quint32(random()));
            CDevGenerators::PlaceAbsences(nYear, nDays, nShort, nModulus, isWorkDay, map);
            const qint64 tYear = QDate(nYear, 1, 1).startOfDay(Qt::UTC).toSecsSinceEpoch();
            const qint64 tNext = QDate(nYear + 1, 1, 1).startOfDay(Qt::UTC).toSecsSinceEpoch();
            CPPUNIT_ASSERT(map.size() <= nDays);
            if (nDays > 0)
                CPPUNIT_ASSERT(!map.isEmpty());
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                CPPUNIT_ASSERT(it.key() >= tYear && it.key() < tNext && it.key() % 86400 == 0);
                CPPUNIT_ASSERT(isWorkDay(it.key()));
                CPPUNIT_ASSERT_EQUAL(QStringLiteral("U"), it.value());
            }
        }
    }

    // The defaults on the fixture pool: every person has at most 30 absence days in each of
    // the five years from two back, all on working days of the project's calendar; the work
    // dates are cleared or inside their years; the pool file is written.
    void testEmployeeTimeDefaults()
    {
        SGeneratorProject p;
        QTemporaryDir dir;
        CResourceReference* pPool = p.Root()->GetReference();
        pPool->m_strFileName = dir.filePath(QStringLiteral("pool.xml"));
        CGenerateEmployeeTimeDialog dialog;
        dialog.Preset();
        CDevGenerators::Seed(1);
        p.pGenerators->GenerateEmployeeTime(dialog, nullptr);
        CResourceReference saved;
        CPPUNIT_ASSERT(saved.LoadFile(pPool->m_strFileName));
        const int nThisYear = QDateTime::currentDateTimeUtc().date().year();
        CCalendar* pCalendar = pPool->GetCalendar(p.Root()->GetCalendarId(true), 0, 6, 0);
        CPPUNIT_ASSERT(pCalendar);
        const CXmlNodeList persons = saved.GetNodeList(QStringLiteral("employees/employee_group"));
        CPPUNIT_ASSERT(persons.GetLength() >= 2);
        for (const CXmlNode person : persons) {
            QMap<int, int> perYear;
            for (qint64 t : AbsenceDays(person)) {
                const int nYear = QDateTime::fromSecsSinceEpoch(t, Qt::UTC).date().year();
                ++perYear[nYear];
                CPPUNIT_ASSERT(pCalendar->CountWorkDays(t, t + 86400) == 1);
            }
            for (auto it = perYear.cbegin(); it != perYear.cend(); ++it) {
                CPPUNIT_ASSERT(it.key() >= nThisYear - 2 && it.key() <= nThisYear + 2);
                CPPUNIT_ASSERT(it.value() >= 1 && it.value() <= 30);
            }
            CPPUNIT_ASSERT_EQUAL(qsizetype(5), qsizetype(perYear.size()));
            for (const auto& [strName, nFirst, nLast] :
                 {std::tuple{u"work_start_date", -2, 1}, std::tuple{u"work_finish_date", -1, 2}}) {
                const QString strDate = person.GetAttribute(strName);
                if (strDate.isEmpty())
                    continue;
                const QDate date = QDate::fromString(strDate, Qt::ISODate);
                CPPUNIT_ASSERT(date.year() >= nThisYear + nFirst && date.year() <= nThisYear + nLast + 1);
            }
        }
    }

    // Every person's employee rows name one team of the pool, the same for all its rows.
    void testTeamAssignments()
    {
        SGeneratorProject p;
        QTemporaryDir dir;
        CResourceReference* pPool = p.Root()->GetReference();
        pPool->m_strFileName = dir.filePath(QStringLiteral("pool.xml"));
        CDevGenerators::Seed(9);
        p.pGenerators->GenerateEmployeeTeam(nullptr);
        CResourceReference saved;
        CPPUNIT_ASSERT(saved.LoadFile(pPool->m_strFileName));
        QSet<QString> teams;
        for (const CXmlNode team : saved.GetNodeList(g_strItemPaths[typeResourceTeam].toString()))
            teams.insert(team.GetAttribute(u"id"));
        CPPUNIT_ASSERT(!teams.isEmpty());
        for (const CXmlNode person : saved.GetNodeList(QStringLiteral("employees/employee_group"))) {
            QSet<QString> named;
            for (const CXmlNode item : person.SelectNodes(u"employee"))
                named.insert(item.GetAttribute(u"idref_team"));
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), named.size());
            CPPUNIT_ASSERT(teams.contains(*named.begin()));
        }
    }

    // With a file pool: D * Y * P task-less project files "Projekt_<k>.kpj" in the folders
    // Abteilung<d>/<d>.<year>, numbered 1 to D * Y * P, each between its shortest and longest
    // length; nothing on the server.
    void testPortfolioFiles()
    {
        SGeneratorProject p;
        QTemporaryDir dir;
        CGeneratePortfolioDialog portfolio;
        portfolio.Preset();
        portfolio.m_nDepartments = 2;
        portfolio.m_nYears = 2;
        portfolio.m_nProjects = 3;
        CGenerateModelDialog model;
        model.PresetPortfolio();
        CDevGenerators::Seed(11);
        CPPUNIT_ASSERT(p.pGenerators->GeneratePortfolio(portfolio, model, dir.path(), nullptr));
        const int nThisYear = QDateTime::currentDateTimeUtc().date().year();
        QSet<int> numbers;
        for (int d = 1; d <= 2; ++d) {
            for (int y = 0; y < 2; ++y) {
                const QString strFolder =
                    dir.filePath(QStringLiteral("Abteilung%1/%2.%3").arg(d).arg(d).arg(nThisYear + y));
                const QStringList files = QDir(strFolder).entryList(QDir::Files);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strFolder.toStdString(), qsizetype(3), files.size());
                for (const QString& strFile : files) {
                    CPPUNIT_ASSERT(strFile.startsWith(u"Projekt_") && strFile.endsWith(u".kpj"));
                    const int k = strFile.mid(8, 4).toInt();
                    numbers.insert(k);
                    CPPUNIT_ASSERT_EQUAL(k, ((d - 1) * 2 + y) * 3 + (k - 1) % 3 + 1);
                    std::unique_ptr<CPack> pPack = CDocumentFileFixture::ReadProject(strFolder + u'/' + strFile);
                    CPPUNIT_ASSERT(pPack);
                    CPPUNIT_ASSERT_EQUAL(QStringLiteral("Projekt %1").arg(k, 4, 10, QLatin1Char('0')),
                                         pPack->m_strName);
                    CPPUNIT_ASSERT(pPack->m_tasks.IsEmpty() && pPack->m_packs.IsEmpty());
                    const qint64 nDays = (pPack->m_timeFinish - pPack->m_timeStart) / 86400;
                    CPPUNIT_ASSERT(nDays >= 180 && nDays < 270);
                    CPPUNIT_ASSERT_EQUAL(nThisYear + y,
                                         QDateTime::fromSecsSinceEpoch(pPack->m_timeStart, Qt::UTC).date().year());
                }
            }
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(12), qsizetype(numbers.size()));
        CPPUNIT_ASSERT(numbers.contains(1) && numbers.contains(12));
    }

    // The commands through the frame: the dialogs ending by themselves with Cancel change
    // nothing; the progress checks run and leave no display; the walk ends in view 6 without
    // an undo step.
    void testCommandsThroughTheRouting()
    {
        SGeneratorProject p;
        const int nDelay = g_nTestModeDialogDelayMs;
        const int nOk = g_nTestModeDialogOk;
        g_nTestModeDialogDelayMs = 0;
        g_nTestModeDialogOk = 0;
        const QByteArray before = p.Bytes();
        for (unsigned nId : {10340u, 10341u, 10342u}) {
            g_bTestModeDialogs = true;
            CPPUNIT_ASSERT(p.fx.Frame()->GetCommandRouter()->Execute(nId));
            CPPUNIT_ASSERT(before == p.Bytes());
        }
        g_bTestModeDialogs = false;
        g_nTestModeDialogDelayMs = nDelay;
        g_nTestModeDialogOk = nOk;
        for (unsigned nId : {10337u, 10338u}) {
            CPPUNIT_ASSERT(p.fx.Frame()->GetCommandRouter()->Execute(nId));
            CPPUNIT_ASSERT(!CMainProgressBar::IsLongOperationOpen());
        }
        // The walk with a short table (the full one takes minutes): view 6, no undo step left.
        const QList<QList<unsigned>> table = CDevGenerators::WalkTable();
        CPPUNIT_ASSERT_EQUAL(qsizetype(7), table.size());
        CPPUNIT_ASSERT(table[2] == QList<unsigned>({11370, 11371, 11372, 11373}));
        g_bTestModeDialogs = true;
        g_nTestModeDialogDelayMs = 0;
        g_nTestModeDialogOk = 0;
        p.pGenerators->RunWalk({{11388}, {11172, 11173}});
        g_bTestModeDialogs = false;
        g_nTestModeDialogDelayMs = nDelay;
        g_nTestModeDialogOk = nOk;
        CPPUNIT_ASSERT_EQUAL(6, p.pDoc->m_pBase->GetControl());
        CPPUNIT_ASSERT(!p.pDoc->m_pBase->m_pCommandHistory->CanUndo());
    }

    // Command 10342 with 3 absence days in this year only and no work dates: every person
    // gets 3 absence days of this year (or fewer where a day was drawn twice) in the written
    // pool; Cancel writes nothing.
    void testEmployeeTimeCommandThroughItsDialog()
    {
        SGeneratorProject p;
        QTemporaryDir dir;
        CResourceReference* pPool = p.Root()->GetReference();
        pPool->m_strFileName = dir.filePath(QStringLiteral("pool.xml"));
        {
            CDialogFiller filler({{20002, {}, {}, false}});
            CPPUNIT_ASSERT(p.fx.Frame()->GetCommandRouter()->Execute(10342));
            CPPUNIT_ASSERT_EQUAL(1, filler.Done());
            CPPUNIT_ASSERT(!QFile::exists(pPool->m_strFileName));
        }
        CDialogFiller filler({{20002,
                               {{17101, QStringLiteral("3")},
                                {17104, QStringLiteral("0")},
                                {17105, QStringLiteral("0")},
                                {17106, QStringLiteral("0")},
                                {17109, QStringLiteral("0")}},
                               {},
                               true}});
        CPPUNIT_ASSERT(p.fx.Frame()->GetCommandRouter()->Execute(10342));
        CPPUNIT_ASSERT_EQUAL(1, filler.Done());
        CResourceReference saved;
        CPPUNIT_ASSERT(saved.LoadFile(pPool->m_strFileName));
        const int nThisYear = QDateTime::currentDateTimeUtc().date().year();
        const CXmlNodeList persons = saved.GetNodeList(QStringLiteral("employees/employee_group"));
        CPPUNIT_ASSERT(persons.GetLength() >= 2);
        for (const CXmlNode person : persons) {
            const QList<qint64> days = AbsenceDays(person);
            CPPUNIT_ASSERT(days.size() >= 1 && days.size() <= 3);
            for (qint64 t : days)
                CPPUNIT_ASSERT_EQUAL(nThisYear, QDateTime::fromSecsSinceEpoch(t, Qt::UTC).date().year());
            CPPUNIT_ASSERT(person.GetAttribute(u"work_start_date").isEmpty());
            CPPUNIT_ASSERT(person.GetAttribute(u"work_finish_date").isEmpty());
        }
    }

    // Every phase on: the progress goes 10, 20, ... 70 after the phases and ends at 100; the
    // pool generators report one step per person up to 100.
    void testModelProgress()
    {
        SGeneratorProject p;
        CGenerateModelDialog dialog;
        dialog.PresetModel();
        dialog.m_nCount = 12;
        dialog.m_nPackSize = 3;
        dialog.m_bTestMode = 0;
        CRecordingProgress progress;
        CDevGenerators::Seed(17);
        CPPUNIT_ASSERT(p.pGenerators->GenerateModel(dialog, &progress));
        CPPUNIT_ASSERT(progress.m_list == QList<int>({10, 20, 30, 40, 50, 60, 70, 100}));
        QTemporaryDir dir;
        p.Root()->GetReference()->m_strFileName = dir.filePath(QStringLiteral("pool.xml"));
        CRecordingProgress teams;
        p.pGenerators->GenerateEmployeeTeam(&teams);
        const int nPersons =
            p.Root()->GetReference()->GetNodeList(QStringLiteral("employees/employee_group")).GetLength();
        CPPUNIT_ASSERT_EQUAL(qsizetype(nPersons), teams.m_list.size());
        for (int i = 0; i < nPersons; ++i)
            CPPUNIT_ASSERT_EQUAL((i + 1) * 100 / nPersons, teams.m_list[i]);
    }

    // 10338 steps its display from 0 to 99; 10337 starts at 1 and steps by its timer.
    void testProgressChecksReport()
    {
        CMainFixture fx;
        fx.OpenNew();
        const CMainProgressBar::ProgressHook pPrevious = CMainProgressBar::SetProgressHook(&RecordHook);
        g_listHookPercents.clear();
        CPPUNIT_ASSERT(fx.Frame()->GetCommandRouter()->Execute(CDevGenerators::nIdProgressShowDelay));
        std::vector<int> expected;
        for (int i = 0; i < 100; ++i)
            expected.push_back(i);
        const std::vector<int> listDelay = g_listHookPercents;
        g_listHookPercents.clear();
        CPPUNIT_ASSERT(fx.Frame()->GetCommandRouter()->Execute(CDevGenerators::nIdProgressStepTimer));
        const std::vector<int> listTimer = g_listHookPercents;
        CMainProgressBar::SetProgressHook(pPrevious);
        CPPUNIT_ASSERT(expected == listDelay);
        CPPUNIT_ASSERT(!listTimer.empty() && listTimer.front() == 1);
        CPPUNIT_ASSERT(std::is_sorted(listTimer.begin(), listTimer.end()));
        CPPUNIT_ASSERT(!CMainProgressBar::IsLongOperationOpen());
    }

    // Command 10340 with its dialog filled through the control ids: six tasks, two pack
    // levels of one pack each, the unattended switches and the no-questions flag cleared
    // afterwards; Cancel changes nothing.
    void testModelCommandThroughItsDialog()
    {
        SGeneratorProject p;
        const QByteArray before = p.Bytes();
        {
            CDialogFiller filler({{20000, {{17078, QStringLiteral("6")}}, {{15425, false}}, false}});
            CPPUNIT_ASSERT(p.fx.Frame()->GetCommandRouter()->Execute(10340));
            CPPUNIT_ASSERT_EQUAL(1, filler.Done());
            CPPUNIT_ASSERT(before == p.Bytes());
        }
        CDialogFiller filler(
            {{20000, {{17078, QStringLiteral("6")}, {17082, QStringLiteral("11")}}, {{15425, true}}, true}});
        CPPUNIT_ASSERT(p.fx.Frame()->GetCommandRouter()->Execute(10340));
        CPPUNIT_ASSERT_EQUAL(1, filler.Done());
        CPack* pRoot = p.Root();
        CPPUNIT_ASSERT_EQUAL(qsizetype(6), AllTasks(pRoot).size());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pRoot->m_packs.GetCount());
        CPPUNIT_ASSERT(pRoot->m_packs.GetHead()->m_strName.startsWith(u"B1 "));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pRoot->m_packs.GetHead()->m_packs.GetCount());
        CPPUNIT_ASSERT(!g_bTestModeDialogs && !g_bTestModeSheets);
        CPPUNIT_ASSERT_EQUAL(0, g_bSuppressMessageBoxes);
    }

    // Command 10341 makes nothing when the model dialog is cancelled; with both OK it writes
    // D * Y * P files below the projects folder.
    void testPortfolioCommandNeedsBothDialogs()
    {
        SGeneratorProject p;
        QTemporaryDir dir;
        const QString strProjects = g_strPathProjects;
        g_strPathProjects = dir.path();
        const QList<std::pair<int, QString>> small = {
            {17064, QStringLiteral("1")}, {17065, QStringLiteral("1")}, {17077, QStringLiteral("2")}};
        {
            CDialogFiller filler({{20001, small, {}, true}, {20000, {}, {}, false}});
            CPPUNIT_ASSERT(p.fx.Frame()->GetCommandRouter()->Execute(10341));
            CPPUNIT_ASSERT_EQUAL(2, filler.Done());
            CPPUNIT_ASSERT(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        }
        CDialogFiller filler({{20001, small, {}, true}, {20000, {}, {}, true}});
        CPPUNIT_ASSERT(p.fx.Frame()->GetCommandRouter()->Execute(10341));
        g_strPathProjects = strProjects;
        CPPUNIT_ASSERT_EQUAL(2, filler.Done());
        const int nThisYear = QDateTime::currentDateTimeUtc().date().year();
        const QStringList files =
            QDir(dir.filePath(QStringLiteral("Abteilung1/1.%1").arg(nThisYear))).entryList(QDir::Files, QDir::Name);
        CPPUNIT_ASSERT(files == QStringList({QStringLiteral("Projekt_0001.kpj"), QStringLiteral("Projekt_0002.kpj")}));
        CPPUNIT_ASSERT(!g_bTestModeDialogs && g_bSuppressMessageBoxes == 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDevGeneratorsTest, "DevCommands");
