#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/Format.h"
#include "foundation/StaticTables.h"
#include "foundation/XmlHelpers.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>

// The pool's element lookups (an id index, a walk of the path for ids it lacks) against the
// plain query "path[ @id='N' ]" on generated pools, also after items were added under new
// ids, renumbered to new ids and removed behind the index's back.
class CNodeLookupTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CNodeLookupTest);
    CPPUNIT_TEST(testGeneratedPoolsAgainstQuery);
    CPPUNIT_TEST_SUITE_END();

    static QByteArray GeneratedPool(std::mt19937& random)
    {
        QByteArray xml = "<kalmoro_reference version=\"5\"><employees max_id=\"1900\" step=\"100\">";
        for (int nGroup = 0; nGroup < 4; ++nGroup) {
            xml += "<employee_group id=\"" + QByteArray::number(1000 + 100 * nGroup) + "\">";
            for (int i = int(random() % 6); i > 0; --i) {
                const int nId = 1000 + int(random() % 500);
                const QByteArray id = QByteArray::number(nId);
                xml += "<employee id=\"" + id + "\"/>";
                if (random() % 8 == 0)
                    xml += "<other id=\"" + id + "\"/>";
            }
            xml += "</employee_group>";
        }
        if (random() % 2)
            xml += "<x:employee_group xmlns:x=\"urn:x\" id=\"1900\"><employee id=\"1001\"/></x:employee_group>";
        xml += "</employees><calendars/></kalmoro_reference>";
        return xml;
    }

    static void CheckAll(CResourceReference& pool, const std::string& strRound)
    {
        const CXmlNode root = pool.m_pXmlDocument.GetDocumentElement();
        const QString strPath = g_strItemPaths[typeResourceEmployee].toString();
        for (int nId = 995; nId < 1600; ++nId) {
            const CXmlNode expected = root.SelectSingleNode(FormatText(u"%s[ @id='%d' ]", strPath, nId));
            CPPUNIT_ASSERT_MESSAGE(strRound + " id " + std::to_string(nId),
                                   expected == pool.GetNodeResource(typeResourceEmployee, nId));
        }
    }

public:
    void testGeneratedPoolsAgainstQuery()
    {
        std::mt19937 random(26);
        for (int nRound = 0; nRound < 40; ++nRound) {
            CResourceReference pool;
            CPPUNIT_ASSERT(pool.m_pXmlDocument.LoadBytes(GeneratedPool(random)));
            const std::string strRound = std::to_string(nRound);
            CheckAll(pool, strRound);
            // Edits behind the index: a new item, a renumbered one, a removed one.
            const CXmlNode root = pool.m_pXmlDocument.GetDocumentElement();
            const CXmlNode group = root.SelectSingleNode(u"employees/employee_group");
            CXmlNode added = pool.m_pXmlDocument.CreateElement(QStringLiteral("employee"));
            added.SetAttribute(u"id", QString::number(1500 + nRound));
            group.AppendChild(added);
            const CXmlNodeList items = root.SelectNodes(g_strItemPaths[typeResourceEmployee].toString());
            if (items.GetLength() > 1) {
                items.GetItem(0).SetAttribute(u"id", QString::number(1550 + nRound));
                const CXmlNode gone = items.GetItem(items.GetLength() - 1);
                gone.GetParentNode().RemoveChild(gone);
            }
            CheckAll(pool, strRound + " edited");
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CNodeLookupTest, "Pool");
