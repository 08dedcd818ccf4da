#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/XmlHelpers.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

// Texts in the assertions.
template <> struct CppUnit::assertion_traits<QString> {
    static bool equal(const QString& x, const QString& y) { return x == y; }
    static std::string toString(const QString& x) { return "\"" + x.toStdString() + "\""; }
};

#include <QRandomGenerator>

// The server-side rules of the document that need no server: the portfolio's project order,
// the permissions and the enable rules of the server commands.
class CServerDocumentRulesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CServerDocumentRulesTest);
    CPPUNIT_TEST(testOrderProjectIds);
    CPPUNIT_TEST(testOrderProjectIdsGenerated);
    CPPUNIT_TEST(testPortfolioOrderText);
    CPPUNIT_TEST(testHasPermission);
    CPPUNIT_TEST(testEnableRules);
    CPPUNIT_TEST(testTimeSheetDepth);
    CPPUNIT_TEST_SUITE_END();

public:
    void testOrderProjectIds()
    {
        struct SCase {
            QList<quint32> listIds;
            const char* pszOrder;
            QList<quint32> listExpected;
        };
        const SCase arrCases[] = {
            {{7, 42}, "42 7", {42, 7}},
            {{7, 42}, "", {7, 42}},
            {{1, 2, 3, 4}, "3", {3, 1, 2, 4}},
            {{1, 2, 3}, "9 2 8", {2, 1, 3}},
            {{1, 2, 3}, "2 2 1", {2, 1, 3}},
            {{5, 5, 6}, "5", {5, 5, 6}},
            {{}, "1 2", {}},
            {{4, 5}, "  5   4 ", {5, 4}},
            {{4, 5}, "x 5", {5, 4}},
        };
        for (const SCase& test : arrCases) {
            const QList<quint32> listResult =
                CKalmoroDoc::OrderProjectIds(test.listIds, QString::fromLatin1(test.pszOrder));
            CPPUNIT_ASSERT_MESSAGE(test.pszOrder, listResult == test.listExpected);
        }
    }

    // Against a plain version: every ordered id that is present once, in the order's order,
    // then the ids not moved in their old order.
    void testOrderProjectIdsGenerated()
    {
        QRandomGenerator random(17);
        for (int nRound = 0; nRound < 300; ++nRound) {
            QList<quint32> listIds;
            const int nCount = random.bounded(0, 12);
            for (int i = 0; i < nCount; ++i)
                listIds.append(quint32(random.bounded(1, 9)));
            QStringList listOrder;
            const int nOrder = random.bounded(0, 10);
            for (int i = 0; i < nOrder; ++i)
                listOrder.append(QString::number(random.bounded(0, 11)));
            QList<bool> arrMoved(listIds.size(), false);
            QList<quint32> listPlain;
            for (const QString& strId : listOrder) {
                for (qsizetype i = 0; i < listIds.size(); ++i) {
                    if (!arrMoved[i] && listIds[i] == strId.toUInt()) {
                        arrMoved[i] = true;
                        listPlain.append(listIds[i]);
                        break;
                    }
                }
            }
            for (qsizetype i = 0; i < listIds.size(); ++i) {
                if (!arrMoved[i])
                    listPlain.append(listIds[i]);
            }
            const QList<quint32> listResult = CKalmoroDoc::OrderProjectIds(listIds, listOrder.join(u' '));
            CPPUNIT_ASSERT(listResult == listPlain);
        }
    }

    // Outline order; the projects of a summary container in its own order; ids the map does
    // not hold are left out; no projects give the empty text.
    void testPortfolioOrderText()
    {
        CDocumentFixture fx;
        CMapProjectId map;
        CPPUNIT_ASSERT_EQUAL(QString(), CKalmoroDoc::GetPortfolioOrderText(fx.Main(), map));
        CPack* pA = fx.model.AddPack(fx.Main(), 10);
        CPack* pCombine = fx.model.AddPack(fx.Main(), 20);
        CPack* pB = fx.model.AddPack(fx.Main(), 30);
        CPack* pInner1 = fx.model.AddPack(pCombine, 21);
        CPack* pInner2 = fx.model.AddPack(pCombine, 22);
        pCombine->m_bCombine = 1;
        pA->m_nWbsCode = 3;
        pCombine->m_nWbsCode = 1;
        pB->m_nWbsCode = 2;
        pInner1->m_nWbsCode = 2;
        pInner2->m_nWbsCode = 1;
        map.SetAt(10, 42);
        map.SetAt(21, 7);
        map.SetAt(22, 8);
        map.SetAt(30, 5);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("8 7 5 42"), CKalmoroDoc::GetPortfolioOrderText(fx.Main(), map));
        map.RemoveKey(30);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("8 7 42"), CKalmoroDoc::GetPortfolioOrderText(fx.Main(), map));
    }

    void testHasPermission()
    {
        CDocumentFixture fx;
        CPPUNIT_ASSERT(!fx.doc.HasPermission(QStringLiteral("ROLE_DMS_DOCUMENT_READ")));
        const CXmlNode root = fx.doc.m_pXMLPermissions.GetDocumentElement();
        const CXmlNode permission = root.AppendChild(fx.doc.m_pXMLPermissions.CreateElement(u"permission"));
        SetAttributStringXML(permission, u"name", QStringLiteral("role_dms_document_read"));
        CPPUNIT_ASSERT(fx.doc.HasPermission(QStringLiteral("ROLE_DMS_DOCUMENT_READ")));
        CPPUNIT_ASSERT(!fx.doc.HasPermission(QStringLiteral("ROLE_DMS_DOCUMENT_DELETE")));
        CPPUNIT_ASSERT(!fx.doc.HasPermission(QStringLiteral("role' or '1'='1")));
        // A name the server spells in capitals counts as well.
        const CXmlNode upper = root.AppendChild(fx.doc.m_pXMLPermissions.CreateElement(u"permission"));
        SetAttributStringXML(upper, u"name", QStringLiteral("ROLE_DMS_DOCUMENT_DELETE"));
        CPPUNIT_ASSERT(fx.doc.HasPermission(QStringLiteral("ROLE_DMS_DOCUMENT_DELETE")));
        CPPUNIT_ASSERT(!fx.doc.HasPermission(QStringLiteral("ROLE_DMS_DOCUMENT_CREATE")));
    }

    void testEnableRules()
    {
        CDocumentFixture fx;
        const int nSavedClient = g_reference.m_nClientId;
        const int arrSaved[3] = {g_reference.m_nProjectSettings, g_reference.m_nProjectSignature,
                                 g_reference.m_nProjectFavorit};
        struct SCase {
            int nTypeSource;
            bool bPortfolio;
            bool bServerPool;
            bool bRead;
            int nClientSetting;
            bool arrEnabled[7]; // 10088, 10089, 10085, 10086, 10007, 10008, 10009
        };
        const SCase arrCases[] = {
            {0, false, true, true, 2, {false, false, false, true, true, true, true}},
            {6, false, true, false, 3, {false, false, false, true, true, true, true}},
            {6, false, true, true, 1, {false, true, false, true, false, false, false}},
            {6, true, true, true, 0, {true, true, true, false, false, false, false}},
            {6, true, false, false, 2, {true, false, false, false, false, false, false}},
            {0, false, false, true, 2, {false, false, false, false, false, false, false}},
        };
        const unsigned arrIds[7] = {10088, 10089, 10085, 10086, 10007, 10008, 10009};
        for (const SCase& test : arrCases) {
            fx.Base()->m_typeSource = test.nTypeSource;
            fx.Main()->m_bPortfolio = test.bPortfolio ? 1 : 0;
            g_reference.m_nClientId = test.bServerPool ? 5 : -1;
            g_reference.m_nProjectSettings = test.nClientSetting;
            g_reference.m_nProjectSignature = test.nClientSetting;
            g_reference.m_nProjectFavorit = test.nClientSetting;
            fx.doc.m_pXMLPermissions = CXmlDocument::Create();
            InitDocumentXML(fx.doc.m_pXMLPermissions, u"permissions");
            if (test.bRead) {
                const CXmlNode permission = fx.doc.m_pXMLPermissions.GetDocumentElement().AppendChild(
                    fx.doc.m_pXMLPermissions.CreateElement(u"permission"));
                SetAttributStringXML(permission, u"name", QStringLiteral("role_dms_document_read"));
            }
            for (int i = 0; i < 7; ++i)
                CPPUNIT_ASSERT_EQUAL(test.arrEnabled[i], fx.doc.IsServerCommandEnabled(arrIds[i]));
        }
        CPPUNIT_ASSERT(fx.doc.IsServerCommandEnabled(10923));
        g_reference.m_nClientId = nSavedClient;
        g_reference.m_nProjectSettings = arrSaved[0];
        g_reference.m_nProjectSignature = arrSaved[1];
        g_reference.m_nProjectFavorit = arrSaved[2];
    }

    // Project, explode, implode and portfolio uploads all read the server's depth this way.
    void testTimeSheetDepth()
    {
        struct SCase {
            const char16_t* pszDays;
            qint64 nSeconds;
        };
        static const SCase arrCases[] = {
            {u"21", 21 * 86400}, {u"21 d", 21 * 86400}, {u" 21", 21 * 86400}, {u"21d", 21 * 86400}, {u"", 0},
            {u"x", 0},           {u"-3", -3 * 86400},
        };
        for (const SCase& test : arrCases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(QString::fromUtf16(test.pszDays).toStdString(), test.nSeconds,
                                         TimeSheetDepthSeconds(test.pszDays));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CServerDocumentRulesTest, "Document");
