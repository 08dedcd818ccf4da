// The pool inside project files: the working copy per pool mode, the pool copy of
// CResourceReference, the pool text of the archive (byte form, round trip, refusals), the
// "reference" element of the project XML (writing, reading, refusals) and the parent-id
// attributes.
#include "BaseCalss/files/ProjectPool.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "tests/ModelFixture.h"
#include "foundation/StaticTables.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string Std(const QString& strText)
{
    return strText.toStdString();
}

// The ids of the elements the path selects below the pool's document element, ascending,
// as "1,2,3".
std::string Ids(const CResourceReference& pool, QStringView strPath)
{
    QList<int> ids;
    for (const CXmlNode& node : pool.m_pXmlDocument.GetDocumentElement().SelectNodes(strPath))
        ids.append(GetAttributIntXML(node, u"id", 0));
    std::sort(ids.begin(), ids.end());
    QStringList texts;
    for (int nId : ids)
        texts.append(QString::number(nId));
    return Std(texts.join(u','));
}

// The calendars, then the records of the nine kinds, as "calendars|kind 0|...|kind 8".
std::string Contents(const CResourceReference& pool)
{
    std::string strText = Ids(pool, g_strCalendarPath);
    for (int nType = 0; nType < g_nPoolKindCount; ++nType)
        strText += "|" + Ids(pool, g_strItemPaths[nType]);
    return strText;
}

int CountSearchAttributes(const CResourceReference& pool)
{
    return pool.m_pXmlDocument.GetDocumentElement().SelectNodes(u"//*[ @search ]").GetLength();
}

QStringList ElementNames(const CXmlNode& element)
{
    QStringList names;
    for (CXmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        if (child.IsElement())
            names.append(child.GetNodeName());
    }
    return names;
}

// A project over the fixture pool: calendar 1 and category 1101 on the root; sub-pack 10
// with a task that uses employee 1201 (Anna: person calendar 2, team 11002, no role); a task
// of the root that uses material 11001.
void BuildProject(CModelFixture& fx)
{
    fx.Root()->m_nCategoryId = 1101;
    CPack* pPack = fx.AddPack(fx.Root(), 10);
    CTask* pTask = fx.AddTask(pPack, 11, July2024(1) + 8 * 3600, 8 * 3600);
    pTask->m_resource.EditResourceVirtuals(2).AddTail(new CResourceVirtual(1201));
    CTask* pOther = fx.AddTask(fx.Root(), 12, July2024(2) + 8 * 3600, 8 * 3600);
    pOther->m_resource.EditResourceVirtuals(3).AddTail(new CResourceVirtual(11001));
}

// Gives the root a private copy of the fixture pool (pool mode 0); the root owns it.
CResourceReference* GiveOwnPool(CModelFixture& fx)
{
    auto* pOwn = new CResourceReference;
    pOwn->CopyFrom(*fx.Pool());
    pOwn->BuildCaches();
    pOwn->m_strFileName = QStringLiteral("own.xml");
    fx.Root()->m_pReference = pOwn;
    fx.Root()->m_nReferenceMode = 0;
    return pOwn;
}

// The used part of the fixture pool and the whole of it.
const char* const pszUsed = "1,2||11002|1201|11001|||1101||";
const char* const pszWhole =
    "1,2,3|11001,11002|11001,11002,11003|1101,1102,1201,1301,1401,1501|11001|11001|1101|1101|1101|1101";

QByteArray StoreText(const QString& strXml)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << strXml;
    ar.Close();
    return file.GetData();
}
} // namespace

class CProjectPoolTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CProjectPoolTest);
    CPPUNIT_TEST(testPoolCopyPerMode);
    CPPUNIT_TEST(testCopyFrom);
    CPPUNIT_TEST(testArchiveTextForm);
    CPPUNIT_TEST(testArchiveRoundTrip);
    CPPUNIT_TEST(testArchiveLoadRefused);
    CPPUNIT_TEST(testArchiveStoreRefused);
    CPPUNIT_TEST(testReferenceElement);
    CPPUNIT_TEST(testLoadXmlCurrentLayout);
    CPPUNIT_TEST(testLoadXmlOldLayout);
    CPPUNIT_TEST(testLoadXmlRefused);
    CPPUNIT_TEST(testLoadXmlEntityReferences);
    CPPUNIT_TEST(testProjectLoadXml);
    CPPUNIT_TEST(testAddParentIdAttributes);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPoolCopyPerMode()
    {
        struct SCase {
            const char* pszName;
            std::function<const CPack*(CModelFixture&)> prepare;
            const char* pszContents;
            const char* pszFileName;
        };
        const SCase cases[] = {
            {"mode 1: the used records", [](CModelFixture& fx) { return fx.Root(); }, pszUsed, ""},
            {"mode 2: the used records",
             [](CModelFixture& fx) {
                 fx.Root()->m_nReferenceMode = 2;
                 return fx.Root();
             },
             pszUsed, ""},
            {"mode 0: the whole own pool",
             [](CModelFixture& fx) {
                 GiveOwnPool(fx);
                 return fx.Root();
             },
             pszWhole, "own.xml"},
            {"sub-pack under mode 1: its own records", [](CModelFixture& fx) { return fx.Root()->GetPackById(10); },
             "2||11002|1201||||||", ""},
            {"sub-pack under mode 0: the whole pool",
             [](CModelFixture& fx) {
                 GiveOwnPool(fx);
                 return fx.Root()->GetPackById(10);
             },
             pszWhole, "own.xml"},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            BuildProject(fx);
            const CPack* pPack = c.prepare(fx);
            CResourceReference* pSource = fx.Root()->GetReference();
            pSource->BuildSearchAttributes(typeResourceEmployee);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, CountSearchAttributes(*pSource) > 0);
            const std::string strBefore = Std(pSource->m_pXmlDocument.GetXml());

            const std::unique_ptr<CResourceReference> pCopy = CreateProjectPoolCopy(*pPack);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszContents), Contents(*pCopy));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0, CountSearchAttributes(*pCopy));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszFileName), Std(pCopy->m_strFileName));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName + std::string(": source untouched"), strBefore,
                                         Std(pSource->m_pXmlDocument.GetXml()));
        }
    }

    void testCopyFrom()
    {
        const std::unique_ptr<CResourceReference> pSource = LoadPoolCacheFixture();
        const CXmlNode root = pSource->m_pXmlDocument.GetDocumentElement();
        SetAttributIntXML(root.SelectSingleNode(u"employees"), u"step", 50);
        SetAttributIntXML(root.SelectSingleNode(u"categorys"), u"step", 7);
        root.SelectSingleNode(u"materials").RemoveAttribute(u"step");
        pSource->m_strFileName = QStringLiteral("/pools/main.xml");
        pSource->m_timeFile = 1720000000;
        pSource->m_nClientId = 5;
        pSource->m_nVersionId = 9;
        pSource->m_strClientName = QStringLiteral("Client");
        pSource->m_nProjectFavorit = 2;

        CResourceReference copy;
        copy.BuildCaches();
        copy.m_nStep[typeProjectCategory] = 42;
        copy.CopyFrom(*pSource);
        CPPUNIT_ASSERT_EQUAL(Std(pSource->m_pXmlDocument.GetXml()), Std(copy.m_pXmlDocument.GetXml()));
        CPPUNIT_ASSERT_EQUAL(std::string("/pools/main.xml"), Std(copy.m_strFileName));
        CPPUNIT_ASSERT_EQUAL(qint64(1720000000), copy.m_timeFile);
        CPPUNIT_ASSERT_EQUAL(5, copy.m_nClientId);
        CPPUNIT_ASSERT_EQUAL(9, copy.m_nVersionId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("client name not copied", std::string(), Std(copy.m_strClientName));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("project switches not copied", 1, copy.m_nProjectFavorit);
        CPPUNIT_ASSERT_MESSAGE("no lock", !copy.m_lock.IsLocked());
        CPPUNIT_ASSERT_MESSAGE("no caches", copy.m_mapCalendarManager.isEmpty());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("step of kind 2 read again", 50, copy.m_nStep[typeResourceEmployee]);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("absent step reads 0", 0, copy.m_nStep[typeResourceMaterial]);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("step of kind 6 kept", 42, copy.m_nStep[typeProjectCategory]);
        // The copy is a document of its own.
        SetAttributStringXML(copy.m_pXmlDocument.GetDocumentElement(), u"mark", u"x");
        CPPUNIT_ASSERT(!HasAttributXML(pSource->m_pXmlDocument.GetDocumentElement(), u"mark"));
        copy.BuildCaches();
        CPPUNIT_ASSERT_EQUAL(3, int(copy.m_mapCalendarManager.size()));
    }

    void testArchiveTextForm()
    {
        struct SCase {
            const char* pszName;
            int nChars;
            QByteArray header;
        };
        const SCase cases[] = {
            {"200 characters", 200, QByteArray::fromHex("fffeffc8")},
            {"300 characters", 300, QByteArray::fromHex("fffeffff2c01")},
        };
        for (const SCase& c : cases) {
            CResourceReference pool;
            CPPUNIT_ASSERT(pool.m_pXmlDocument.LoadXml(u"<kalmoro_reference version=\"5\"/>"));
            const CXmlNode root = pool.m_pXmlDocument.GetDocumentElement();
            SetAttributStringXML(root, u"pad", QString());
            const qsizetype nBase = pool.m_pXmlDocument.GetXml().size();
            SetAttributStringXML(root, u"pad", QString(c.nChars - nBase, u'x'));
            const QString strXml = pool.m_pXmlDocument.GetXml();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.nChars), strXml.size());

            CMemFile file;
            CArchive ar(&file, CArchive::store);
            ArchiveStoreReference(ar, pool);
            ar.Close();
            const QByteArray bytes = file.GetData();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.header.size() + 2 * c.nChars, bytes.size());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, bytes.startsWith(c.header));
            CPPUNIT_ASSERT_MESSAGE(c.pszName,
                                   bytes.mid(c.header.size()) ==
                                       QByteArray(reinterpret_cast<const char*>(strXml.utf16()), 2 * strXml.size()));
        }
    }

    void testArchiveRoundTrip()
    {
        CModelFixture fx;
        BuildProject(fx);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            StoreProjectPool(ar, *fx.Root());
            ar << qint32(0x5EED);
            ar.Close();
        }
        CPack target;
        auto* pOld = new CResourceReference;
        pOld->BuildCaches();
        target.m_pReference = pOld;
        target.m_nReferenceMode = 0;
        CMemFile input(file.GetData());
        CArchive ar(&input, CArchive::load);
        LoadProjectPool(ar, target);
        qint32 nSentinel = 0;
        ar >> nSentinel;
        CPPUNIT_ASSERT_EQUAL(qint32(0x5EED), nSentinel);
        CPPUNIT_ASSERT_EQUAL(0, target.m_nReferenceMode);
        CPPUNIT_ASSERT(target.m_pReference && target.m_pReference != pOld);
        CResourceReference& pool = *target.m_pReference;
        CPPUNIT_ASSERT_EQUAL(std::string(pszUsed), Contents(pool));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("caches built", 2, int(pool.m_mapCalendarManager.size()));
        CPPUNIT_ASSERT_EQUAL(std::string("Müller, Anna"), Std(pool.GetResourceGroupName(2, 1201)));
        CPPUNIT_ASSERT(pool.GetCalendar(2, 1, 6, 0) != nullptr);
        CPPUNIT_ASSERT_EQUAL(11002, pool.GetTeamId(2, 1201));
        CPPUNIT_ASSERT_EQUAL(std::string("5"), Std(pool.m_pXmlDocument.GetDocumentElement().GetAttribute(u"version")));
    }

    void testArchiveLoadRefused()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszText;
        };
        static const SCase cases[] = {
            {"not XML", u"<kalmoro_reference version=\"5\">"},
            {"empty text", u""},
            {"another document element", u"<project version=\"5\"/>"},
            {"document type declaration",
             u"<!DOCTYPE kalmoro_reference [<!ENTITY a \"aaaa\">]><kalmoro_reference version=\"5\"/>"},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            BuildProject(fx);
            CResourceReference* pOwn = GiveOwnPool(fx);
            const std::string strBefore = Std(pOwn->m_pXmlDocument.GetXml());
            g_nReferenceVersion = 77;
            CMemFile file(StoreText(QString::fromUtf16(c.pszText)));
            CArchive ar(&file, CArchive::load);
            CPPUNIT_ASSERT_THROW_MESSAGE(c.pszName, LoadProjectPool(ar, *fx.Root()), CArchiveException);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.Root()->m_pReference == pOwn);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0, fx.Root()->m_nReferenceMode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, strBefore, Std(pOwn->m_pXmlDocument.GetXml()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 77, g_nReferenceVersion);

            // The pool-level reader leaves the pool it reads into as it was.
            CMemFile again(StoreText(QString::fromUtf16(c.pszText)));
            CArchive arAgain(&again, CArchive::load);
            CPPUNIT_ASSERT_THROW_MESSAGE(c.pszName, ArchiveLoadReference(arAgain, *pOwn), CArchiveException);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, strBefore, Std(pOwn->m_pXmlDocument.GetXml()));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pOwn->GetCalendar(3, 1, 6, 0) != nullptr);
        }
    }

    void testArchiveStoreRefused()
    {
        // A comment holding "--" is kept by the DOM but is not well-formed as text: the text
        // does not parse again, so nothing is written.
        CResourceReference pool;
        const CXmlNode root = pool.m_pXmlDocument.GetDocumentElement();
        root.AppendChild(pool.m_pXmlDocument.CreateComment(u"a -- b"));
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        CPPUNIT_ASSERT_THROW(ArchiveStoreReference(ar, pool), CArchiveException);
        ar.Close();
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), file.GetData().size());
    }

    void testReferenceElement()
    {
        CModelFixture fx;
        BuildProject(fx);
        GiveOwnPool(fx)->BuildSearchAttributes(typeResourceTeam);
        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document, u"subproject");
        const CXmlNode project = document.GetDocumentElement();
        project.AppendChild(document.CreateElement(u"favorits"));
        SaveProjectPoolXML(*fx.Root(), project);

        CPPUNIT_ASSERT_EQUAL_MESSAGE("appended last", std::string("favorits,reference"),
                                     Std(ElementNames(project).join(u',')));
        const CXmlNode reference = project.SelectSingleNode(u"reference");
        CPPUNIT_ASSERT_EQUAL(1, reference.GetAttributes().GetLength());
        CPPUNIT_ASSERT_EQUAL(std::string("5"), Std(reference.GetAttribute(u"version")));
        CPPUNIT_ASSERT_EQUAL(std::string("calendars,employee_roles,teams,employees,materials,machine_roles,machines,"
                                         "categorys,statuses,customers"),
                             Std(ElementNames(reference).join(u',')));
        CPPUNIT_ASSERT_EQUAL(3, reference.SelectNodes(u"calendars/calendar").GetLength());
        CPPUNIT_ASSERT_EQUAL(0, reference.SelectNodes(u"//*[ @search ]").GetLength());
        CPPUNIT_ASSERT_EQUAL(
            std::string("Müller"),
            Std(reference.SelectSingleNode(u"employees/employee_group[ @id = 1200 ]/@last_name").GetNodeValue()));

        // A project of the application's pool carries only what it uses.
        CModelFixture fxUsed;
        BuildProject(fxUsed);
        CXmlDocument used = CXmlDocument::Create();
        InitDocumentXML(used, u"subproject");
        SaveProjectPoolXML(*fxUsed.Root(), used.GetDocumentElement());
        CResourceReference read;
        read.LoadXML(used.GetDocumentElement().SelectSingleNode(u"reference"));
        CPPUNIT_ASSERT_EQUAL(std::string(pszUsed), Contents(read));
    }

    void testLoadXmlCurrentLayout()
    {
        const std::unique_ptr<CResourceReference> pSource = LoadPoolCacheFixture();
        // Brought to the current form first, so that the reader's upgrade changes nothing.
        pSource->Upgrade();
        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document, u"subproject");
        pSource->SaveXML(document.GetDocumentElement());
        const CXmlNode reference = document.GetDocumentElement().SelectSingleNode(u"reference");

        CResourceReference pool;
        pool.LoadXML(reference);
        const CXmlNode root = pool.m_pXmlDocument.GetDocumentElement();
        CPPUNIT_ASSERT_EQUAL(std::string("kalmoro_reference"), Std(root.GetNodeName()));
        CPPUNIT_ASSERT_EQUAL(std::string("5"), Std(root.GetAttribute(u"version")));
        CPPUNIT_ASSERT_EQUAL(1, root.GetAttributes().GetLength());
        // The content is the element's, node for node, without the blank text between the
        // elements (the fixture file's indentation), which the copy does not keep.
        const CXmlNode sourceRoot = pSource->m_pXmlDocument.GetDocumentElement();
        const auto skipBlanks = [](CXmlNode node) {
            while (!node.IsNull() && node.GetNodeType() == EXmlNodeType::Text && node.GetText().trimmed().isEmpty())
                node = node.GetNextSibling();
            return node;
        };
        CXmlNode a = skipBlanks(sourceRoot.GetFirstChild());
        CXmlNode b = root.GetFirstChild();
        int nCompared = 0;
        // Both serialised in one document, so that both texts escape alike; the source's
        // indentation is dropped as the copy drops it.
        CXmlDocument common = CXmlDocument::Create();
        InitDocumentXML(common, u"common");
        const CXmlNode blank = common.GetDocumentElement();
        for (; !a.IsNull() && !b.IsNull(); a = skipBlanks(a.GetNextSibling()), b = b.GetNextSibling(), ++nCompared) {
            const CXmlNode source = blank.AppendChild(common.ImportNode(a, true));
            std::vector<CXmlNode> stack = {source};
            while (!stack.empty()) {
                const CXmlNode node = stack.back();
                stack.pop_back();
                for (CXmlNode child = node.GetFirstChild(); !child.IsNull();) {
                    const CXmlNode next = child.GetNextSibling();
                    if (child.IsElement())
                        stack.push_back(child);
                    else if (child.GetNodeType() == EXmlNodeType::Text && child.GetText().trimmed().isEmpty())
                        node.RemoveChild(child);
                    child = next;
                }
            }
            CPPUNIT_ASSERT_EQUAL(Std(source.GetXml()), Std(common.ImportNode(b, true).GetXml()));
            CPPUNIT_ASSERT(b.GetNodeType() != EXmlNodeType::Text || !b.GetText().trimmed().isEmpty());
        }
        CPPUNIT_ASSERT_MESSAGE("same number of nodes", a.IsNull() && b.IsNull());
        CPPUNIT_ASSERT(nCompared >= 10);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("caches built", 3, int(pool.m_mapCalendarManager.size()));
        CPPUNIT_ASSERT_EQUAL(5, g_nReferenceVersion);
        CPPUNIT_ASSERT_EQUAL(11001, pool.GetTeamId(2, 1101));
        CPPUNIT_ASSERT_EQUAL(
            std::string("M\u00fcller"),
            Std(root.SelectSingleNode(u"employees/employee_group[ @id = 1200 ]/@last_name").GetNodeValue()));
    }

    void testLoadXmlOldLayout()
    {
        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document);
        CPPUNIT_ASSERT(document.LoadXml(u"<project><reference>"
                                        u"<calendars/>"
                                        u"<skills max_id=\"2000\" step=\"1000\">"
                                        u"<skill id=\"1000\" max_id=\"1001\" name=\"Welder\">"
                                        u"<sub_skill id=\"1001\" code=\"W\" rang=\"\"/>"
                                        u"</skill></skills>"
                                        u"<employees max_id=\"200\" step=\"100\">"
                                        u"<employee id=\"100\" max_id=\"101\" name=\"Stone, Ben\">"
                                        u"<sub_employee id=\"101\" idref_skill=\"1001\"/>"
                                        u"</employee></employees>"
                                        u"</reference></project>"));
        CResourceReference pool;
        pool.LoadXML(document.GetDocumentElement().SelectSingleNode(u"reference"));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("no version: oldest layout", 1, g_nReferenceVersion);
        const CXmlNode root = pool.m_pXmlDocument.GetDocumentElement();
        CPPUNIT_ASSERT_EQUAL(std::string("5"), Std(root.GetAttribute(u"version")));
        CPPUNIT_ASSERT_EQUAL(std::string("1001"), Ids(pool, u"employee_roles/employee_role_group/employee_role"));
        CPPUNIT_ASSERT_EQUAL(
            std::string("1001"),
            Std(root.SelectSingleNode(u"employees/employee_group/employee/@idref_employee_role").GetNodeValue()));
        CPPUNIT_ASSERT_EQUAL(std::string("Ben"),
                             Std(root.SelectSingleNode(u"employees/employee_group/@first_name").GetNodeValue()));
        CPPUNIT_ASSERT_MESSAGE("missing roots created", !root.SelectSingleNode(u"customers").IsNull());
        CPPUNIT_ASSERT_EQUAL(1001, pool.GetEmployeeRoleId(2, 101));
    }

    void testLoadXmlRefused()
    {
        struct SCase {
            const char* pszName;
            std::function<CXmlNode(const CXmlDocument&)> node;
        };
        const SCase cases[] = {
            {"null node", [](const CXmlDocument&) { return CXmlNode(); }},
            {"text node", [](const CXmlDocument& d) { return d.GetDocumentElement().GetFirstChild(); }},
            {"document node", [](const CXmlDocument& d) { return d.AsNode(); }},
            {"attribute node",
             [](const CXmlDocument& d) { return d.GetDocumentElement().GetAttributeNode(u"version"); }},
        };
        for (const SCase& c : cases) {
            CXmlDocument document = CXmlDocument::Create();
            InitDocumentXML(document);
            CPPUNIT_ASSERT(document.LoadXml(u"<reference version=\"5\">text<calendars/></reference>"));
            const std::unique_ptr<CResourceReference> pPool = LoadPoolCacheFixture();
            const std::string strBefore = Std(pPool->m_pXmlDocument.GetXml());
            g_nReferenceVersion = 77;
            try {
                pPool->LoadXML(c.node(document));
                CPPUNIT_FAIL(std::string(c.pszName) + ": accepted");
            } catch (const CXmlError& error) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Com::E_POINTER, error.GetCode());
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, strBefore, Std(pPool->m_pXmlDocument.GetXml()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 77, g_nReferenceVersion);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 11001, pPool->GetTeamId(2, 1101));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pPool->GetCalendar(3, 1, 6, 0) != nullptr);
        }
    }

    void testLoadXmlEntityReferences()
    {
        // A project file that declares entities is refused as a whole (at the line of the
        // first declaration), so no pool of it is ever read.
        CXmlDocument refused = CXmlDocument::Create();
        InitDocumentXML(refused);
        CPPUNIT_ASSERT(!refused.LoadXml(u"<!DOCTYPE project [\n<!ENTITY co \"Acme &amp; Sons\">"
                                        u"<!ENTITY nested \"&co; GmbH\">]>"
                                        u"<project><reference version=\"5\"><calendars/>"
                                        u"<customers max_id=\"2\" step=\"1\">"
                                        u"<customer id=\"1\" name=\"&nested;\">&co; and &nested;</customer>"
                                        u"</customers></reference></project>"));
        CPPUNIT_ASSERT_EQUAL(2, refused.GetParseError().nLine);
        CPPUNIT_ASSERT(refused.GetDocumentElement().IsNull());
        // The predefined entities and character references stay text of the pool.
        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document);
        CPPUNIT_ASSERT(document.LoadXml(u"<project><reference version=\"5\"><calendars/>"
                                        u"<customers max_id=\"2\" step=\"1\">"
                                        u"<customer id=\"1\" name=\"Acme &amp; Sons &#71;mbH\">Acme &amp; Sons and "
                                        u"Acme &#x26; Sons GmbH</customer>"
                                        u"</customers></reference></project>"));
        CResourceReference pool;
        pool.LoadXML(document.GetDocumentElement().SelectSingleNode(u"reference"));
        const QString strText = pool.m_pXmlDocument.GetXml();
        CXmlDocument reread = CXmlDocument::Create();
        InitDocumentXML(reread);
        CPPUNIT_ASSERT_MESSAGE(Std(strText), reread.LoadXml(strText));
        const CXmlNode customer = reread.GetDocumentElement().SelectSingleNode(u"customers/customer");
        CPPUNIT_ASSERT_EQUAL(std::string("Acme & Sons GmbH"), Std(customer.GetAttribute(u"name")));
        CPPUNIT_ASSERT_EQUAL(std::string("Acme & Sons and Acme & Sons GmbH"), Std(customer.GetText()));
    }

    void testProjectLoadXml()
    {
        // A bad element leaves the project's pool as it was.
        CModelFixture fx;
        CResourceReference* pOwn = GiveOwnPool(fx);
        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document, u"subproject");
        CPPUNIT_ASSERT_THROW(LoadProjectPoolXML(*fx.Root(), document.AsNode()), CXmlError);
        CPPUNIT_ASSERT(fx.Root()->m_pReference == pOwn);
        CPPUNIT_ASSERT_EQUAL(std::string(pszWhole), Contents(*pOwn));

        // A good one becomes the project's private pool, also after the application's pool.
        CModelFixture fxShared;
        BuildProject(fxShared);
        SaveProjectPoolXML(*fxShared.Root(), document.GetDocumentElement());
        LoadProjectPoolXML(*fx.Root(), document.GetDocumentElement().SelectSingleNode(u"reference"));
        CPPUNIT_ASSERT_EQUAL(0, fx.Root()->m_nReferenceMode);
        CPPUNIT_ASSERT(fx.Root()->m_pReference && fx.Root()->m_pReference != pOwn);
        CPPUNIT_ASSERT_EQUAL(std::string(pszUsed), Contents(*fx.Root()->m_pReference));
        // The application's pool that the project used stays (it is borrowed, not owned).
        LoadProjectPoolXML(*fxShared.Root(), document.GetDocumentElement().SelectSingleNode(u"reference"));
        CPPUNIT_ASSERT_EQUAL(0, fxShared.Root()->m_nReferenceMode);
        CPPUNIT_ASSERT(fxShared.Root()->m_pReference != fxShared.Pool());

        // A project without the element gets an empty private pool.
        LoadProjectPoolXML(*fx.Root(), CXmlNode());
        CPPUNIT_ASSERT_EQUAL(0, fx.Root()->m_pReference->GetCalendarCount());
        CPPUNIT_ASSERT_EQUAL(std::string("|||||||||"), Contents(*fx.Root()->m_pReference));
    }

    void testAddParentIdAttributes()
    {
        const std::unique_ptr<CResourceReference> pPool = LoadPoolCacheFixture();
        const CXmlNode root = pPool->m_pXmlDocument.GetDocumentElement();
        // A calendar without an id gives its weekdays 0.
        const CXmlNode calendar =
            root.SelectSingleNode(u"calendars").AppendChild(pPool->NewElement(QStringLiteral("calendar")));
        calendar.AppendChild(pPool->NewElement(QStringLiteral("week")))
            .AppendChild(pPool->NewElement(QStringLiteral("dayweek")));
        // An existing attribute is overwritten.
        SetAttributStringXML(root.SelectSingleNode(u"employees/employee_group/employee[ @id = 1201 ]"),
                             u"employee_group_id", u"999");
        CResourceReference::AddParentIdAttributes(root);

        struct SCase {
            const char* pszName;
            const char16_t* pszXPath;
            const char* pszValue;
        };
        static const SCase cases[] = {
            {"weekday of calendar 1", u"calendars/calendar[ @id = 1 ]/week/dayweek[ @id = 2 ]/@calendar_id", "1"},
            {"weekday of calendar 3", u"calendars/calendar[ @id = 3 ]/week/dayweek[ @id = 7 ]/@calendar_id", "3"},
            {"exception day of calendar 2", u"calendars/calendar[ @id = 2 ]/exeption/day/@calendar_id", "2"},
            {"weekday of a calendar without id", u"calendars/calendar[ not( @id ) ]/week/dayweek/@calendar_id", "0"},
            {"employee role",
             u"employee_roles/employee_role_group/employee_role[ @id = 11002 ]/@employee_role_group_id", "11000"},
            {"team", u"teams/team_group/team[ @id = 11003 ]/@team_group_id", "11000"},
            {"team absence", u"teams/team_group/team/calendar_exeptions/calendar_exeption/@team_id", "11001"},
            {"team shift cycle", u"teams/team_group/team/calendar_cycles/calendar_cycle/@team_id", "11001"},
            {"person shift cycle",
             u"employees/employee_group[ @id = 1100 ]/calendar_cycles/calendar_cycle[ 3 ]/@employee_group_id", "1100"},
            {"person absence", u"employees/employee_group/calendar_exeptions/calendar_exeption[ 2 ]/@employee_group_id",
             "1100"},
            {"employee (overwritten)", u"employees/employee_group/employee[ @id = 1201 ]/@employee_group_id", "1200"},
            {"material cost exception", u"materials/material_group/material/cost_exeptions/cost_exeption/@material_id",
             "11001"},
            {"machine role", u"machine_roles/machine_role_group/machine_role/@machine_role_group_id", "11000"},
            {"machine", u"machines/machine_group/machine/@machine_group_id", "1100"},
            {"category", u"categorys/category_group/category/@category_group_id", "1100"},
            {"status", u"statuses/status_group/status/@status_group_id", "1100"},
            {"customer", u"customers/customer_group/customer/@customer_group_id", "1100"},
        };
        for (const SCase& c : cases) {
            const CXmlNode attribute = root.SelectSingleNode(c.pszXPath);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !attribute.IsNull());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszValue), Std(attribute.GetNodeValue()));
        }
        CPPUNIT_ASSERT_EQUAL_MESSAGE("every weekday", root.SelectNodes(u"calendars/calendar/week/dayweek").GetLength(),
                                     root.SelectNodes(u"calendars/calendar/week/dayweek[ @calendar_id ]").GetLength());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("groups untouched", 0,
                                     root.SelectNodes(u"//*[ @employee_group_id ][ employee ]").GetLength());
        const QString strOnce = pPool->m_pXmlDocument.GetXml();
        CResourceReference::AddParentIdAttributes(root);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("idempotent", Std(strOnce), Std(pPool->m_pXmlDocument.GetXml()));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CProjectPoolTest, "Model");
