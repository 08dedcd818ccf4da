// Random trees, each with a random sequence of the outline and arrangement commands (levels,
// expand and collapse of the whole tree or of one pack, renumbering, the WBS orders): a
// command ends with an undo step exactly when it changed the project's bytes or the open
// flags of its packs, the change mark follows the same rule, and undo and redo give the bytes
// back.
#include "BaseCalss/document/OutlineKeys.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QRandomGenerator>

#include <string>
#include <vector>

namespace
{
// Packs nested up to four levels with tasks in random order, random names, codes, WBS codes
// and open flags, and links from earlier to later tasks.
void BuildRandomTree(CDocumentFixture& fx, QRandomGenerator& random)
{
    CPack* pMain = fx.Main();
    pMain->m_timeStart = July2024(1);
    pMain->m_timeFinish = July2024(31);
    pMain->m_timeStatus = July2024(1);
    std::vector<CPack*> packs{pMain};
    std::vector<CTask*> tasks;
    qint64 nId = 10;
    const int nShapes = 4 + int(random.bounded(14));
    for (int i = 0; i < nShapes; ++i) {
        CPack* pParent = packs[random.bounded(int(packs.size()))];
        int nDepth = 0;
        for (const CPack* p = pParent; p != pMain; p = p->m_pParent)
            ++nDepth;
        const qint64 timeStart = July2024(1 + int(random.bounded(12))) + 8 * nHour;
        if (nDepth < 4 && random.bounded(3) == 0) {
            CPack* pPack = fx.model.AddPack(pParent, nId++, timeStart, timeStart + 2 * 86400);
            pPack->m_bExpanded = random.bounded(2);
            packs.push_back(pPack);
        } else {
            tasks.push_back(fx.model.AddTask(pParent, nId++, timeStart, (1 + qint64(random.bounded(3))) * 8 * nHour));
        }
    }
    for (CPack* pPack : packs) {
        CShapes children;
        pPack->GetChildrenSorted(children);
        for (CShape* pShape : children) {
            pShape->m_nWbsCode = 1 + qint64(random.bounded(9));
            pShape->m_strName = QString(QChar(u'A' + random.bounded(6)));
            pShape->m_strCode = QString(QChar(u'k' + random.bounded(6)));
        }
    }
    for (size_t i = 1; i < tasks.size(); ++i)
        if (random.bounded(3) == 0)
            fx.model.AddLink(tasks[random.bounded(int(i))], tasks[i]);
    pMain->EnsureUUIDs();
    pMain->InvalidateIndex();
    pMain->UpdateTimeFromChildren();
    pMain->RebuildTime(3, true);
}
} // namespace

class COutlineCommandSequenceTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(COutlineCommandSequenceTest);
    CPPUNIT_TEST(testStepExactlyWhenTheBytesChange);
    CPPUNIT_TEST_SUITE_END();

public:
    void testStepExactlyWhenTheBytesChange()
    {
        int nUnchanged = 0;
        int nChanged = 0;
        for (quint32 nSeed = 1; nSeed <= 40; ++nSeed) {
            QRandomGenerator random(nSeed);
            CDocumentFixture fx;
            BuildRandomTree(fx, random);
            CKalmoroDoc& doc = fx.doc;
            for (int nStep = 0; nStep < 24; ++nStep) {
                // The pack is looked up anew: undo and redo replace the tree.
                const std::vector<CPack*> packs = PacksOf(fx.Main());
                CPack* pPack = packs[random.bounded(int(packs.size()))];
                const int nCommand = int(random.bounded(16));
                std::string strCommand;
                const QByteArray before = fx.Bytes();
                const std::vector<char> flagsBefore = ExpandedFlags(*fx.Main());
                const qsizetype nUndo = fx.UndoCount();
                doc.SetModifiedFlag(false);
                if (nCommand < 7) {
                    // Close all, levels 1-3, expand all, collapse, collapse all.
                    strCommand = "outline " + std::to_string(10540 + nCommand);
                    doc.OnStartOutline(unsigned(10540 + nCommand));
                } else if (nCommand < 9) {
                    const int nLevel = nCommand == 7 ? 1 + int(random.bounded(3)) : CKalmoroDoc::nExpandAll;
                    strCommand = "expand pack " + std::to_string(pPack->m_nId) + " to " + std::to_string(nLevel);
                    doc.SubprojectExpand(pPack, nLevel);
                } else if (nCommand < 10) {
                    const bool bAll = random.bounded(2) != 0;
                    strCommand = "collapse pack " + std::to_string(pPack->m_nId) + (bAll ? " all" : "");
                    doc.SubprojectCollapse(pPack, bAll);
                } else if (nCommand == 10) {
                    strCommand = "renumber";
                    doc.OnBuildArrangeNumber();
                } else {
                    static const char* const names[] = {"net", "time", "number", "code", "name"};
                    strCommand = std::string("WBS by ") + names[nCommand - 11];
                    switch (nCommand) {
                    case 11: doc.OnBuildWBSArrangeNet(); break;
                    case 12: doc.OnBuildWBSArrangeTime(); break;
                    case 13: doc.OnBuildWBSArrangeNumber(); break;
                    case 14: doc.OnBuildWBSArrangeCode(); break;
                    default: doc.OnBuildWBSArrangeName(); break;
                    }
                }
                const std::string strWhere = "seed " + std::to_string(nSeed) + ", step " + std::to_string(nStep) +
                                             ": " + strCommand;
                const QByteArray after = fx.Bytes();
                const std::vector<char> flagsAfter = ExpandedFlags(*fx.Main());
                const bool bChanged = after != before || flagsAfter != flagsBefore;
                (bChanged ? nChanged : nUnchanged) += 1;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, nUndo + (bChanged ? 1 : 0), fx.UndoCount());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, bChanged, doc.IsModified());
                if (bChanged) {
                    doc.OnEditUndo();
                    CPPUNIT_ASSERT_MESSAGE(strWhere + ", undone", before == fx.Bytes());
                    doc.OnEditRedo();
                    CPPUNIT_ASSERT_MESSAGE(strWhere + ", redone", after == fx.Bytes());
                }
            }
        }
        // Both sides of the rule were met.
        CPPUNIT_ASSERT(nChanged > 0 && nUnchanged > 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(COutlineCommandSequenceTest, "Document");
