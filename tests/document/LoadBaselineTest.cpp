// The temporary load baseline of an open: a project that loading leaves as read is compared
// with a snapshot of itself instead of a baseline copy, which is made only when it has to
// stay. Over generated project files and portfolios the open with snapshots gives what the
// open with copies gives: comparison states, selected baselines, the baselines that stay,
// the tree itself and the modified flag.
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "tests/document/DocumentFileFixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>
#include <vector>

namespace
{

// Fills the fixture's main pack with a generated project: sub-packs, tasks of up to three
// days at random starts, links of every type (a third with a delay) that the forward pass
// enforces, a few tasks sharing another's uuid or without one, and sometimes an older
// baseline, selected or not, taken before some tasks moved. With bTimeSheet one task
// carries a time sheet, which makes the open change the project.
void GenerateProject(CDocumentFileFixture& fx, std::mt19937& random, bool bTimeSheet)
{
    CPack* pMain = fx.Main();
    pMain->m_timeStart = July2024(1);
    pMain->m_timeFinish = July2024(30);
    pMain->m_timeStatus = July2024(1);
    std::vector<CPack*> packs{pMain};
    std::vector<CTask*> tasks;
    qint64 nId = 2;
    const int nShapes = 4 + int(random() % 40);
    for (int i = 0; i < nShapes; ++i) {
        CPack* pParent = packs[random() % packs.size()];
        if (random() % 5 == 0 && packs.size() < 8) {
            packs.push_back(fx.doc.model.AddPack(pParent, nId++, July2024(1), July2024(20)));
            continue;
        }
        tasks.push_back(fx.doc.model.AddTask(pParent, nId++, July2024(1 + int(random() % 12)) + 8 * nHour,
                                             qint64(random() % 4) * 8 * nHour));
    }
    if (tasks.empty())
        tasks.push_back(fx.doc.model.AddTask(pMain, nId++, July2024(2) + 8 * nHour, 8 * nHour));
    for (size_t i = 1; i < tasks.size(); ++i) {
        if (random() % 2 == 0)
            continue;
        CSerial* pLink = fx.doc.model.AddLink(tasks[random() % i], tasks[i], int(random() % 4));
        if (random() % 3 == 0) {
            pLink->m_nTypeDelay = typeDelayAbsolute;
            pLink->m_nDelayTime = 86400;
        }
    }
    for (size_t i = 0; i < tasks.size(); ++i) {
        const unsigned nRoll = random() % 12;
        if (nRoll == 0)
            tasks[i]->SetUUID(tasks[random() % tasks.size()]->m_strUUID);
        else if (nRoll == 1)
            tasks[i]->SetUUID(QString());
    }
    if (random() % 2 == 0) {
        const CPlan* pOld = pMain->AddPlan(QStringLiteral("Older"));
        CPPUNIT_ASSERT(pOld != nullptr);
        if (random() % 2 == 0)
            pMain->m_nPlanSelect = 0;
        for (CTask* pTask : tasks) {
            if (random() % 4 == 0) {
                pTask->m_timeStart += 86400;
                pTask->m_timeFinish += 86400;
            }
        }
    }
    if (bTimeSheet)
        tasks[random() % tasks.size()]->m_nTimeSheet = 1;
    pMain->UpdateTimeFromChildren();
}

// The tree's archive with every uuid emptied: the open gives tasks without one a random uuid.
QByteArray TreeBytes(CPack& pack)
{
    CShapes shapes;
    shapes.AddTail(&pack);
    pack.GetAllShapes(shapes);
    for (CShape* pShape : shapes)
        pShape->SetUUID(QString());
    pack.SetSortKeyAll(0);
    // The time of reading is the clock at the open; two opens may fall into different seconds.
    CPacks packs;
    packs.AddTail(&pack);
    pack.GetAllPacks(packs);
    for (CPack* pPack : packs)
        pPack->m_timeRead = 0;
    CMemFile file(4096);
    CArchive ar(&file, CArchive::store);
    pack.Serialize(ar, nullptr, true, false);
    ar.Close();
    return file.GetData();
}

// What an open leaves: per shape its id and comparison state, per pack its selection and
// baselines (id, name, tree; a new baseline's uuid is random), the tree, and the flags.
// Taking it empties the uuids.
struct SOpened {
    QList<qint64> listShapes;
    QList<QByteArray> listPlans;
    QByteArray tree;
    bool bModified = false;
    bool bTemporaryLeft = false;
    int nLoadBaselinesKept = 0;

    bool operator==(const SOpened& other) const
    {
        return listShapes == other.listShapes && listPlans == other.listPlans && tree == other.tree &&
               bModified == other.bModified && bTemporaryLeft == other.bTemporaryLeft &&
               nLoadBaselinesKept == other.nLoadBaselinesKept;
    }
};

SOpened Open(const QString& strPath, bool bDefer)
{
    CDocumentFileFixture fx;
    if (strPath.endsWith(QLatin1String(".kpp")))
        g_nSourceHandOver = CKalmoroDoc::nTypeSourcePortfolioDialog;
    fx.Doc().m_bDeferLoadBaselines = bDefer;
    CPPUNIT_ASSERT(fx.Doc().OnOpenDocument(strPath));
    CPPUNIT_ASSERT(fx.Doc().m_loadBaselines.empty());
    SOpened opened;
    CPack* pMain = fx.Main();
    CPacks packs;
    packs.AddTail(pMain);
    pMain->GetAllPacks(packs);
    for (CPack* pPack : packs) {
        opened.listShapes << pPack->m_nId << pPack->m_nPlanState << pPack->m_nPlanSelect;
        for (CPlan* pPlan : pPack->m_plans) {
            opened.listPlans << QByteArray::number(pPlan->m_nId) << pPlan->m_strName.toUtf8()
                             << TreeBytes(pPlan->m_pack);
            if (pPlan->m_strName != QLatin1String("Older"))
                ++opened.nLoadBaselinesKept;
        }
    }
    CTasks tasks;
    pMain->GetAllTasks(tasks);
    for (const CTask* pTask : tasks)
        opened.listShapes << pTask->m_nId << pTask->m_nPlanState;
    opened.tree = TreeBytes(*pMain);
    opened.bModified = fx.Doc().IsModified();
    opened.bTemporaryLeft = !fx.Doc().m_mapPlanTemp.IsEmpty();
    return opened;
}

QString WriteGenerated(const QString& strPath, std::mt19937& random, bool bTimeSheet)
{
    CDocumentFileFixture writer;
    GenerateProject(writer, random, bTimeSheet);
    CDocumentFileFixture::WriteProject(writer.Main(), strPath);
    return strPath;
}

} // namespace

class CLoadBaselineTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLoadBaselineTest);
    CPPUNIT_TEST(testProjectsOpenAsWithCopies);
    CPPUNIT_TEST(testPortfoliosOpenAsWithCopies);
    CPPUNIT_TEST_SUITE_END();

public:
    void testProjectsOpenAsWithCopies()
    {
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        std::mt19937 random(20261213);
        for (int nRound = 0; nRound < 16; ++nRound) {
            const QString strPath =
                WriteGenerated(folder.filePath(QStringLiteral("p%1.kpj").arg(nRound)), random, nRound % 4 == 3);
            const SOpened withCopies = Open(strPath, false);
            CPPUNIT_ASSERT_MESSAGE("round " + std::to_string(nRound), Open(strPath, true) == withCopies);
        }
    }

    // Three projects per portfolio; in every other round one of them has a time sheet, so
    // that the baselines of the others are copied late and some stay.
    void testPortfoliosOpenAsWithCopies()
    {
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        std::mt19937 random(20261214);
        int nKeptRounds = 0;
        for (int nRound = 0; nRound < 10; ++nRound) {
            QByteArray list;
            for (int i = 0; i < 3; ++i) {
                const bool bTimeSheet = nRound % 2 == 1 && i == 1;
                list +=
                    WriteGenerated(folder.filePath(QStringLiteral("m%1_%2.kpj").arg(nRound).arg(i)), random, bTimeSheet)
                        .toUtf8() +
                    '\n';
            }
            const QString strPortfolio = folder.filePath(QStringLiteral("p%1.kpp").arg(nRound));
            QFile file(strPortfolio);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly) && file.write(list) == list.size());
            file.close();
            const SOpened withCopies = Open(strPortfolio, false);
            const SOpened withSnapshots = Open(strPortfolio, true);
            CPPUNIT_ASSERT_MESSAGE("round " + std::to_string(nRound), withSnapshots == withCopies);
            if (withCopies.nLoadBaselinesKept > 1)
                ++nKeptRounds;
        }
        CPPUNIT_ASSERT_MESSAGE("late copies that stay are compared too", nKeptRounds > 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLoadBaselineTest, "Document");
