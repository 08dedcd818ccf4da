// Generated projects through the archive and the project XML: random trees of packs and
// tasks with links of every type and delay kind, assignments on some tasks and fields set
// at random; written, read and written again, each form gives the same bytes. On the tree
// read back, and again after random edits (ids and uuids changed, tasks deleted and
// added), every lookup by id and uuid from the root and from each sub-pack, and the
// largest id, agree with a plain walk of the tree.
#include "BaseCalss/formats/ProjectXml.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

QByteArray WriteArchive(CPack& pack)
{
    pack.SetSortKeyAll(0);
    CMemFile file(4096);
    CArchive ar(&file, CArchive::store);
    pack.Serialize(ar, nullptr, true, true);
    ar.Close();
    return file.GetData();
}

std::unique_ptr<CPack> ReadArchive(const QByteArray& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CMapShapes mapShapes;
    auto pPack = std::make_unique<CPack>();
    CPPUNIT_ASSERT(pPack->Serialize(ar, &mapShapes, true, true));
    return pPack;
}

QString WriteXml(CPack* pPack)
{
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"kalmoro");
    SaveProjectXml(pPack, document.GetDocumentElement(), true, 0);
    return document.GetXml();
}

std::unique_ptr<CPack> ReadXml(const QString& strXml)
{
    CXmlDocument document = CXmlDocument::Create();
    CPPUNIT_ASSERT(document.LoadXml(strXml));
    auto pPack = std::make_unique<CPack>();
    LoadProjectXml(pPack.get(), document.SelectSingleNode(u"kalmoro/subproject"), nullptr);
    return pPack;
}

// Every shape of the subtree, the pack first.
void Walk(CPack* pPack, std::vector<CShape*>& shapes)
{
    shapes.push_back(pPack);
    for (CTask* pTask : pPack->m_tasks)
        shapes.push_back(pTask);
    for (CPack* pChild : pPack->m_packs)
        Walk(pChild, shapes);
}

class CGenerated
{
public:
    explicit CGenerated(unsigned nSeed) : m_random(nSeed)
    {
        std::vector<CPack*> packs{m_fx.Root()};
        const int nPacks = Pick(8);
        for (int n = 0; n < nPacks; ++n)
            packs.push_back(m_fx.AddPack(packs[size_t(Pick(int(packs.size())))], NextId()));
        const int nTasks = 5 + Pick(60);
        for (int n = 0; n < nTasks; ++n)
            m_tasks.push_back(AddTask(packs[size_t(Pick(int(packs.size())))]));
        for (size_t i = 0; i + 1 < m_tasks.size(); ++i) {
            const int nLinks = Pick(3);
            for (int l = 0; l < nLinks; ++l) {
                const size_t j = i + 1 + size_t(Pick(int(std::min<size_t>(6, m_tasks.size() - i - 1))));
                AddLink(m_tasks[i], m_tasks[j]);
            }
        }
    }

    CPack* Root() const { return m_fx.Root(); }
    int Pick(int n) { return n > 0 ? int(m_random() % unsigned(n)) : 0; }
    qint64 NextId() { return m_nNextId++; }

    CTask* AddTask(CPack* pPack)
    {
        const qint64 nDuration = qint64(Pick(40)) * 3600;
        CTask* pTask = m_fx.AddTask(pPack, NextId(), July2024(1 + Pick(20)) + 8 * 3600, nDuration);
        if (Pick(3) == 0)
            pTask->m_strName.clear();
        if (Pick(4) == 0)
            pTask->m_strCode = QStringLiteral("C%1").arg(Pick(1000));
        if (Pick(5) == 0)
            pTask->m_strNotes = QStringLiteral("note %1\r\nline two").arg(Pick(100));
        pTask->m_dPercent = 0.25 * Pick(5);
        pTask->m_bFixTime = Pick(6) == 0;
        pTask->m_nCalendarId = Pick(4) == 0 ? 1 : 0;
        if (Pick(6) == 0)
            pTask->m_strUserField[Pick(CShape::nUserFields)] = QStringLiteral("u%1").arg(Pick(50));
        if (Pick(7) == 0)
            pTask->m_colorrefFill = COLORREF(Pick(0x1000000));
        if (Pick(4) == 0) {
            auto* pVirtual = new CResourceVirtual(Pick(2) ? 1101 : 1102);
            pVirtual->SetUtilization(0.5 * (1 + Pick(2)));
            pVirtual->SetVolume(nDuration);
            pTask->m_resource.EditResourceVirtuals(typeResourceEmployee).AddTail(pVirtual);
        }
        if (Pick(8) == 0)
            pTask->m_resource.EditResourceVirtuals(typeResourceMachine).AddTail(new CResourceVirtual(1101));
        return pTask;
    }

    void AddLink(CTask* pStart, CTask* pFinish)
    {
        CSerial* pSerial = m_fx.AddLink(pStart, pFinish, Pick(5));
        switch (Pick(4)) {
        case 0:
            pSerial->m_nTypeDelay = typeDelayAbsolute;
            pSerial->m_nDelayTime = qint64(Pick(96) - 24) * 3600;
            break;
        case 1:
            pSerial->m_nTypeDelay = typeDelayCalendar;
            pSerial->m_nDelayTime = qint64(Pick(16)) * 3600;
            break;
        case 2:
            pSerial->m_nTypeDelay = typeDelayRelative;
            pSerial->m_dDelayRelative = 0.25 * Pick(5);
            break;
        default:
            break;
        }
        if (Pick(5) == 0)
            pSerial->m_bBold = 1;
    }

private:
    std::mt19937 m_random;
    CModelFixture m_fx;
    std::vector<CTask*> m_tasks;
    qint64 m_nNextId = 2;
};

} // namespace

class CModelRoundTripTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CModelRoundTripTest);
    CPPUNIT_TEST(testGeneratedProjectsRoundTrip);
    CPPUNIT_TEST(testLookupsAgreeWithWalkAfterEdits);
    CPPUNIT_TEST(testTextsWithSpecialCharactersReadBackAsStored);
    CPPUNIT_TEST_SUITE_END();

public:
    // Names, codes and notes built from the characters decoders treat specially (U+FEFF first
    // and inside, U+FFFE, NUL, lone surrogates) and plain letters: read back from the project
    // XML they are what the writer stored (the characters XML cannot carry left out, a lone
    // surrogate as "?"), and the XML written again is the same text.
    void testTextsWithSpecialCharactersReadBackAsStored()
    {
        static const char16_t arrPieces[] = {0xFEFF, 0xFFFE, 0x0000, 0xD800, 0xDC00, u'a', u'\u00e9', u' '};
        std::mt19937 generator(5);
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        std::vector<QString> texts = {QString(QChar(0xFEFF)) + QStringLiteral("Plan"),
                                      QStringLiteral("Pl") + QChar(0xFEFF) + QStringLiteral("an"),
                                      QString(QChar(0xFEFF)), QString(2, QChar(0xFEFF)) + QStringLiteral("x")};
        for (int n = 0; n < 60; ++n) {
            QString strText;
            for (int i = 0, nLength = 1 + int(generator() % 6); i < nLength; ++i)
                strText += QChar(arrPieces[generator() % 8]);
            // A letter last: trailing blanks of a value are not read back.
            texts.push_back(strText + QLatin1Char('z'));
        }
        // The text as the writer stores it: left out what XML cannot carry, then a lone
        // surrogate as "?".
        const auto fnStored = [](const QString& strText) {
            QString strKept;
            for (const QChar ch : strText) {
                const char16_t c = ch.unicode();
                if (!((c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF))
                    strKept += ch;
            }
            QString strStored;
            for (qsizetype i = 0; i < strKept.size(); ++i) {
                const char16_t c = strKept[i].unicode();
                if (QChar::isHighSurrogate(c) && i + 1 < strKept.size() &&
                    QChar::isLowSurrogate(strKept[i + 1].unicode())) {
                    strStored += strKept.mid(i++, 2);
                    continue;
                }
                strStored += QChar::isSurrogate(c) ? QChar(u'?') : QChar(c);
            }
            return strStored;
        };
        std::vector<CTask*> tasks;
        for (size_t n = 0; n < texts.size(); ++n) {
            CTask* pTask = fx.AddTask(pRoot, qint64(n) + 2, pRoot->m_timeStart, 8 * 3600);
            pTask->m_strName = texts[n];
            pTask->m_strCode = texts[(n + 1) % texts.size()];
            pTask->m_strNotes = texts[(n + 2) % texts.size()] + QStringLiteral("!");
            tasks.push_back(pTask);
        }
        const QString strXml = WriteXml(pRoot);
        std::unique_ptr<CPack> pRead = ReadXml(strXml);
        CPPUNIT_ASSERT_EQUAL(qsizetype(texts.size()), pRead->m_tasks.GetCount());
        size_t n = 0;
        for (const CTask* pTask : pRead->m_tasks) {
            const std::string strCase = "text " + std::to_string(n);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " name", fnStored(texts[n]).toStdString(),
                                         pTask->m_strName.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " code", fnStored(texts[(n + 1) % texts.size()]).toStdString(),
                                         pTask->m_strCode.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " notes",
                                         fnStored(texts[(n + 2) % texts.size()] + QStringLiteral("!")).toStdString(),
                                         pTask->m_strNotes.toStdString());
            ++n;
        }
        CPPUNIT_ASSERT_MESSAGE("XML, read, XML gives the same text", strXml == WriteXml(pRead.get()));
    }

    void testGeneratedProjectsRoundTrip()
    {
        for (unsigned nSeed = 1; nSeed <= 30; ++nSeed) {
            const std::string strCase = "seed " + std::to_string(nSeed);
            CGenerated project(nSeed);
            const QByteArray bytes = WriteArchive(*project.Root());
            std::unique_ptr<CPack> pRead = ReadArchive(bytes);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": archive, read, archive gives the same bytes",
                                   bytes == WriteArchive(*pRead));
            CompareLookups(strCase + " archive", pRead.get(), project.Root()->GetMaxIdByWalk() + 1);

            const QString strXml = WriteXml(project.Root());
            std::unique_ptr<CPack> pXml = ReadXml(strXml);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": XML, read, XML gives the same text", strXml == WriteXml(pXml.get()));
            CompareLookups(strCase + " XML", pXml.get(), project.Root()->GetMaxIdByWalk() + 1);
        }
    }

    void testLookupsAgreeWithWalkAfterEdits()
    {
        for (unsigned nSeed = 100; nSeed < 120; ++nSeed) {
            const std::string strCase = "seed " + std::to_string(nSeed);
            CGenerated project(nSeed);
            CPack* pRoot = project.Root();
            pRoot->GetMaxId(); // the index is made and kept up from here on
            for (int nStep = 0; nStep < 60; ++nStep) {
                std::vector<CShape*> shapes;
                Walk(pRoot, shapes);
                CShape* pShape = shapes[size_t(project.Pick(int(shapes.size())))];
                switch (project.Pick(4)) {
                case 0:
                    pShape->SetId(project.NextId());
                    break;
                case 1:
                    pShape->SetUUID(QStringLiteral("uuid-%1-%2").arg(nSeed).arg(nStep));
                    break;
                case 2:
                    if (!pShape->IsPack()) {
                        pShape->m_pParent->RemoveShape(pShape);
                        delete pShape;
                    }
                    break;
                default:
                    if (CPack* pPack = pShape->IsPack() ? static_cast<CPack*>(pShape) : pShape->m_pParent)
                        project.AddTask(pPack);
                    break;
                }
                CompareLookups(strCase + " step " + std::to_string(nStep), pRoot, 0);
            }
        }
    }

private:
    // Every lookup from every pack of the tree against a walk of that pack's subtree; ids
    // and uuids are unique in the generated projects. nMissingId is an id no shape has.
    static void CompareLookups(const std::string& strCase, CPack* pRoot, qint64 nMissingId)
    {
        std::vector<CShape*> all;
        Walk(pRoot, all);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " largest id", pRoot->GetMaxIdByWalk(), pRoot->GetMaxId());
        for (CShape* pFrom : all) {
            if (!pFrom->IsPack())
                continue;
            CPack* pPack = static_cast<CPack*>(pFrom);
            std::vector<CShape*> subtree;
            Walk(pPack, subtree);
            for (CShape* pShape : all) {
                const bool bInside = std::find(subtree.begin(), subtree.end(), pShape) != subtree.end();
                CShape* pExpected = bInside ? pShape : nullptr;
                CTask* pExpectedTask = pShape->IsPack() ? nullptr : static_cast<CTask*>(pExpected);
                CPack* pExpectedPack = pShape->IsPack() ? static_cast<CPack*>(pExpected) : nullptr;
                const std::string strWhat =
                    strCase + " from " + std::to_string(pPack->m_nId) + " shape " + std::to_string(pShape->m_nId);
                CPPUNIT_ASSERT_MESSAGE(strWhat + " by id", pPack->GetShapeById(pShape->m_nId) == pExpected);
                CPPUNIT_ASSERT_MESSAGE(strWhat + " task by id", pPack->GetTaskById(pShape->m_nId) == pExpectedTask);
                CPPUNIT_ASSERT_MESSAGE(strWhat + " pack by id", pPack->GetPackById(pShape->m_nId) == pExpectedPack);
                CPPUNIT_ASSERT_MESSAGE(strWhat + " by uuid", pPack->GetShapeByUUID(pShape->m_strUUID) == pExpected);
                CPPUNIT_ASSERT_MESSAGE(strWhat + " task by uuid",
                                       pPack->GetTaskByUUID(pShape->m_strUUID) == pExpectedTask);
                CPPUNIT_ASSERT_MESSAGE(strWhat + " pack by uuid",
                                       pPack->GetPackByUUID(pShape->m_strUUID) == pExpectedPack);
            }
            if (nMissingId != 0)
                CPPUNIT_ASSERT_MESSAGE(strCase + " missing id", pPack->GetShapeById(nMissingId) == nullptr);
            CPPUNIT_ASSERT_MESSAGE(strCase + " missing uuid", pPack->GetShapeByUUID(QStringLiteral("none")) == nullptr);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CModelRoundTripTest, "Model");
