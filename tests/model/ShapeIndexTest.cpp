// The id and uuid index against a plain list of what was registered: random inserts,
// re-inserts under changed keys, erases of shapes whose keys changed since, growth and
// clearing, over shapes that share ids and uuids.
#include "BaseCalss/model/ShapeIndex.h"
#include "BaseCalss/model/Task.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

class CShapeIndexTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CShapeIndexTest);
    CPPUNIT_TEST(testAgainstPlainList);
    CPPUNIT_TEST_SUITE_END();

    struct SRegistered {
        CShape* pShape;
        qint64 nId;
        QString strUuid;
    };

public:
    void testAgainstPlainList()
    {
        std::mt19937 random(67);
        auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        std::vector<std::unique_ptr<CTask>> shapes;
        for (int i = 0; i < 300; ++i)
            shapes.push_back(std::make_unique<CTask>());
        auto retag = [&](CShape* pShape) {
            pShape->m_nId = pick(120) - 10; // shared and negative ids too
            const int nUuid = pick(150);
            pShape->m_strUUID = nUuid < 10 ? QString() : QStringLiteral("uuid-%1").arg(nUuid);
        };
        for (auto& pShape : shapes)
            retag(pShape.get());

        for (int nRound = 0; nRound < 20; ++nRound) {
            CShapeIndex index;
            std::vector<SRegistered> registered;
            if (pick(2))
                index.Reserve(pick(400));
            const int nSteps = 200 + pick(3000);
            for (int nStep = 0; nStep < nSteps; ++nStep) {
                CShape* pShape = shapes[size_t(pick(int(shapes.size())))].get();
                auto it = std::find_if(registered.begin(), registered.end(),
                                       [pShape](const SRegistered& entry) { return entry.pShape == pShape; });
                const int nWhat = pick(10);
                if (nWhat < 5) {
                    index.Insert(pShape);
                    if (it != registered.end())
                        registered.erase(it);
                    registered.push_back({pShape, pShape->m_nId, pShape->m_strUUID});
                } else if (nWhat < 8) {
                    index.Erase(pShape);
                    if (it != registered.end())
                        registered.erase(it);
                } else {
                    retag(pShape); // its registered keys stay
                }
                if (nStep % 97 == 0 || nStep + 1 == nSteps)
                    Compare("round " + std::to_string(nRound) + " step " + std::to_string(nStep), index, registered,
                            shapes);
            }
            index.Clear();
            Compare("cleared", index, {}, shapes);
        }
    }

private:
    static void Compare(const std::string& strName, const CShapeIndex& index, const std::vector<SRegistered>& registered,
                        const std::vector<std::unique_ptr<CTask>>& shapes)
    {
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " count", qsizetype(registered.size()), index.GetCount());
        for (const auto& pShape : shapes) {
            const bool bIn = std::any_of(registered.begin(), registered.end(),
                                         [&](const SRegistered& entry) { return entry.pShape == pShape.get(); });
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " contains", bIn, index.Contains(pShape.get()));
        }
        for (qint64 nId = -12; nId < 112; ++nId) {
            std::multiset<CShape*> expected, visited;
            for (const SRegistered& entry : registered)
                if (entry.nId == nId)
                    expected.insert(entry.pShape);
            index.ForEachWithId(nId, [&visited](CShape* pShape) { visited.insert(pShape); });
            CPPUNIT_ASSERT_MESSAGE(strName + " id " + std::to_string(nId), expected == visited);
        }
        for (int nUuid = 0; nUuid < 152; ++nUuid) {
            const QString strUuid = QStringLiteral("uuid-%1").arg(nUuid);
            std::multiset<CShape*> expected, visited;
            for (const SRegistered& entry : registered)
                if (entry.strUuid == strUuid)
                    expected.insert(entry.pShape);
            index.ForEachWithUuid(strUuid, [&visited](CShape* pShape) { visited.insert(pShape); });
            CPPUNIT_ASSERT_MESSAGE(strName + " uuid " + std::to_string(nUuid), expected == visited);
        }
        std::multiset<CShape*> visitedEmpty;
        index.ForEachWithUuid(QString(), [&visitedEmpty](CShape* pShape) { visitedEmpty.insert(pShape); });
        CPPUNIT_ASSERT_MESSAGE(strName + " no empty uuid", visitedEmpty.empty());
        qint64 nMaxId = 0;
        const bool bAny = index.GetMaxId(nMaxId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " max id known", !registered.empty(), bAny);
        if (bAny) {
            qint64 nExpected = registered.front().nId;
            for (const SRegistered& entry : registered)
                nExpected = std::max(nExpected, entry.nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " max id", nExpected, nMaxId);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CShapeIndexTest, "Model");
