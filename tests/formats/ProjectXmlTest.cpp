// The pack element of the project XML: save, load, save gives the same bytes for a project
// that uses every field; the containers of an empty pack; id texts; signatures; step time;
// links found at any depth; baselines with their trees and only their own; colours of
// unused resources; the pack patch; generated trees.
#include "BaseCalss/formats/ProjectXml.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/formats/ProjectReadAhead.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/XmlHelpers.h"
#include "tests/ModelFixture.h"
#include "tests/formats/ProjectXmlFixture.h"

#include <QRegularExpression>
#include <cppunit/extensions/HelperMacros.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

std::string Std(const QString& strText)
{
    return strText.toStdString();
}

std::string Std(const QByteArray& bytes)
{
    return bytes.toStdString();
}

// The tree's pack element under a "kalmoro" root.
CXmlDocument WritePack(CPack* pPack, bool bReference = true, qint64 nWindow = 0)
{
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"kalmoro");
    SaveProjectXml(pPack, document.GetDocumentElement(), bReference, nWindow);
    return document;
}

std::unique_ptr<CPack> ReadPack(const CXmlDocument& document)
{
    auto pPack = std::make_unique<CPack>();
    LoadProjectXml(pPack.get(), document.SelectSingleNode(u"kalmoro/subproject"), nullptr);
    return pPack;
}

std::unique_ptr<CPack> ReadPackText(const QString& strXml)
{
    CXmlDocument document = CXmlDocument::Create();
    CPPUNIT_ASSERT(document.LoadXml(strXml));
    return ReadPack(document);
}

CTask* FindTask(const CPack& root, qint64 nId)
{
    CTasks tasks;
    root.GetAllTasks(tasks);
    for (CTask* pTask : tasks) {
        if (pTask->m_nId == nId)
            return pTask;
    }
    return nullptr;
}

CPack* FindPack(CPack& root, qint64 nId)
{
    if (root.m_nId == nId)
        return &root;
    CPacks packs;
    root.GetAllPacks(packs);
    for (CPack* pPack : packs) {
        if (pPack->m_nId == nId)
            return pPack;
    }
    return nullptr;
}

// The ids of every link of the tree as "start>finish@owner" texts, in tree order.
QStringList LinkTexts(const CPack& root)
{
    QStringList list;
    CSerials serials;
    root.GetAllSerials(serials, 6, false);
    for (const CSerial* pSerial : serials) {
        const CPack* pOwner = pSerial->GetCommonPack();
        list.append(QStringLiteral("%1>%2@%3:%4/%5/%6/%7")
                        .arg(pSerial->m_pStart->m_nId)
                        .arg(pSerial->m_pFinish->m_nId)
                        .arg(pOwner ? pOwner->m_nId : -1)
                        .arg(pSerial->m_nTypeLink)
                        .arg(pSerial->m_nTypeDelay)
                        .arg(pSerial->m_nDelayTime)
                        .arg(pSerial->m_dDelayRelative));
    }
    return list;
}

// A small project text with the given content inside the top "subproject".
QString ProjectText(const QString& strInner, const QString& strTopAttributes = QString())
{
    return QStringLiteral("<kalmoro><subproject id=\"1\" wbs_code=\"0\" name=\"P\" %1>%2</subproject></kalmoro>")
        .arg(strTopAttributes, strInner);
}

QString TaskText(qint64 nId, qint64 nParent)
{
    return QStringLiteral("<task id=\"%1\" wbs_code=\"%1\" idref_subproject=\"%2\" "
                          "start_datetime=\"2024-07-01T08:00:00\" finish_datetime=\"2024-07-01T17:00:00\"/>")
        .arg(nId)
        .arg(nParent);
}

} // namespace

class CProjectXmlTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CProjectXmlTest);
    CPPUNIT_TEST(testRoundTripGivesIdenticalBytes);
    CPPUNIT_TEST(testRoundTripKeepsTheFields);
    CPPUNIT_TEST(testEmptyPackWritesEveryContainer);
    CPPUNIT_TEST(testIdsTexts);
    CPPUNIT_TEST(testSharedResourceAttributesByKind);
    CPPUNIT_TEST(testSignaturesTakeTheFirstSix);
    CPPUNIT_TEST(testStepTimeOnlyFromTheTop);
    CPPUNIT_TEST(testLinksFoundAtAnyDepth);
    CPPUNIT_TEST(testBaselinesKeepTheirTreesAndOnlyTheirOwn);
    CPPUNIT_TEST(testUnusedColoursAreNotWritten);
    CPPUNIT_TEST(testPoolBecomesAnOwnCopy);
    CPPUNIT_TEST(testPackPatch);
    CPPUNIT_TEST(testReformattedFileSavesLikeTheOriginal);
    CPPUNIT_TEST(testGeneratedTreesRoundTrip);
    CPPUNIT_TEST(testTaskResourceListsInAnyOrder);
    CPPUNIT_TEST(testReadAheadAgainstWalk);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRoundTripGivesIdenticalBytes()
    {
        CFullXmlProject project;
        const QByteArray first = WritePack(project.fx.Root(), true, 1814400).SaveToBytes();
        std::unique_ptr<CPack> pLoaded = ReadPack(WritePack(project.fx.Root(), true, 1814400));
        const QByteArray second = WritePack(pLoaded.get(), true, 1814400).SaveToBytes();
        CPPUNIT_ASSERT_EQUAL(Std(first), Std(second));
        // And once more from the loaded copy.
        std::unique_ptr<CPack> pAgain = ReadPack(WritePack(pLoaded.get(), true, 1814400));
        CPPUNIT_ASSERT_EQUAL(Std(second), Std(WritePack(pAgain.get(), true, 1814400).SaveToBytes()));
    }

    void testRoundTripKeepsTheFields()
    {
        CFullXmlProject project;
        CPack* pRoot = project.fx.Root();
        std::unique_ptr<CPack> pLoaded = ReadPack(WritePack(pRoot));

        // Pack fields (own settings, no children).
        CPPUNIT_ASSERT_EQUAL(Std(pRoot->m_strSignature[0]), Std(pLoaded->m_strSignature[0]));
        CPPUNIT_ASSERT_EQUAL(Std(pRoot->m_strSignature[5]), Std(pLoaded->m_strSignature[5]));
        CPPUNIT_ASSERT_EQUAL(Std(pRoot->m_strUserFieldName[19]), Std(pLoaded->m_strUserFieldName[19]));
        CPPUNIT_ASSERT_EQUAL(Std(pRoot->m_strTextDefaultPosition[1][2]), Std(pLoaded->m_strTextDefaultPosition[1][2]));
        CPPUNIT_ASSERT_EQUAL(1101, pLoaded->m_nCategoryId);
        CPPUNIT_ASSERT_EQUAL(1101, pLoaded->m_nCustomerId);
        CPPUNIT_ASSERT_EQUAL(1, pLoaded->m_bPrimaryColor);
        CPPUNIT_ASSERT_EQUAL(1, pLoaded->m_bTrustedScheduling);
        CPPUNIT_ASSERT_EQUAL(1, pLoaded->m_bRedistributionDynamic);
        CPPUNIT_ASSERT_EQUAL(2, pLoaded->m_nTypeReference);
        CPPUNIT_ASSERT_EQUAL(qint64(1), pLoaded->m_nPlanSelect);
        CPPUNIT_ASSERT_EQUAL(qint64(1800), pLoaded->GetConfig()->m_nStepTime);
        CPPUNIT_ASSERT_EQUAL(333, pLoaded->GetConfig()->m_arrControlConfig[2].m_nWidthLeft);
        CPPUNIT_ASSERT(pLoaded->m_arrFavorit.IsEqual(pRoot->m_arrFavorit));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(pLoaded->m_resourceColors.GetCount()));

        // Tree: every pack compares equal in its own fields, every task in its fields.
        CPacks original;
        pRoot->GetAllPacks(original);
        for (CPack* pPack : original) {
            CPack* pOther = FindPack(*pLoaded, pPack->m_nId);
            CPPUNIT_ASSERT(pOther);
            CPPUNIT_ASSERT_EQUAL(Std(pPack->m_strNotes), Std(pOther->m_strNotes));
            CPPUNIT_ASSERT_EQUAL(Std(pPack->m_strCode), Std(pOther->m_strCode));
            CPPUNIT_ASSERT_EQUAL(pPack->m_dPriority, pOther->m_dPriority);
            CPPUNIT_ASSERT_EQUAL(pPack->m_pParent->m_nId, pOther->m_pParent->m_nId);
        }
        CTasks tasks;
        pRoot->GetAllTasks(tasks);
        for (CTask* pTask : tasks) {
            CTask* pOther = FindTask(*pLoaded, pTask->m_nId);
            CPPUNIT_ASSERT(pOther);
            CPPUNIT_ASSERT_EQUAL(pTask->m_pParent->m_nId, pOther->m_pParent->m_nId);
            CPPUNIT_ASSERT_EQUAL(pTask->m_timeStart, pOther->m_timeStart);
            CPPUNIT_ASSERT_EQUAL(pTask->m_timeFinish, pOther->m_timeFinish);
            CPPUNIT_ASSERT_EQUAL(Std(pTask->m_strUserField[19]), Std(pOther->m_strUserField[19]));
            CPPUNIT_ASSERT_EQUAL(Std(pTask->m_strTextPosition[6]), Std(pOther->m_strTextPosition[6]));
            CPPUNIT_ASSERT_EQUAL(pTask->m_colorrefFill, pOther->m_colorrefFill);
            CPPUNIT_ASSERT_EQUAL(pTask->m_dPercent, pOther->m_dPercent);
            CPPUNIT_ASSERT_EQUAL(pTask->m_bSubItem, pOther->m_bSubItem);
            CPPUNIT_ASSERT_EQUAL(pTask->m_nCalendarId, pOther->m_nCalendarId);
            CPPUNIT_ASSERT_EQUAL(pTask->m_bPrimaryCalendar, pOther->m_bPrimaryCalendar);
            CPPUNIT_ASSERT_EQUAL(Std(pTask->m_strNotes), Std(pOther->m_strNotes));
            CPPUNIT_ASSERT(pTask->m_pIncompatibl == nullptr || pOther->m_pIncompatibl != nullptr);
        }
        CPPUNIT_ASSERT_EQUAL(Std(LinkTexts(*pRoot).join(u' ')), Std(LinkTexts(*pLoaded).join(u' ')));

        // Shared resources keep their tasks, quantity, utilisation and notes.
        const CResourceShareds& machines = pLoaded->m_resourceShareds[5];
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(machines.GetCount()));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("one crane")), Std(machines.GetHead()->m_strNotes));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), qsizetype(machines.GetHead()->m_tasks.GetCount()));
        const CResourceShareds& roles = FindPack(*pLoaded, 10)->m_resourceShareds[4];
        CPPUNIT_ASSERT_EQUAL(2, roles.GetHead()->m_nQuantity);
        CPPUNIT_ASSERT_EQUAL(0.5, roles.GetHead()->m_dUtilization);
        CPPUNIT_ASSERT_EQUAL(qint64(12), roles.GetHead()->m_tasks.GetHead()->m_nId);
    }

    void testEmptyPackWritesEveryContainer()
    {
        CPack pack;
        pack.m_nId = 1;
        CXmlDocument document = WritePack(&pack, false);
        const CXmlNode element = document.SelectSingleNode(u"kalmoro/subproject");
        QStringList names;
        for (CXmlNode child = element.GetFirstChild(); child; child = child.GetNextSibling())
            names.append(child.GetNodeName());
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("shared_resource colors subprojects tasks links incompatibles "
                                                "print config favorits notes view_calendar")),
                             Std(names.join(u' ')));
        CPPUNIT_ASSERT_EQUAL(6, element.SelectNodes(u"shared_resource/*").GetLength());
        CPPUNIT_ASSERT_EQUAL(6, element.SelectNodes(u"print/signature").GetLength());
        CPPUNIT_ASSERT_EQUAL(6, element.SelectNodes(u"print/signature/node()").GetLength());
        for (QStringView strName : {u"idref_category", u"idref_status", u"idref_customer"}) {
            CPPUNIT_ASSERT(element.HasAttribute(strName));
            CPPUNIT_ASSERT(element.GetAttribute(strName).isEmpty());
        }
        CPPUNIT_ASSERT(!element.HasAttribute(u"idref_subproject"));
        CPPUNIT_ASSERT(document.SelectSingleNode(u"kalmoro/plans").IsNull());
        std::unique_ptr<CPack> pLoaded = ReadPack(document);
        CPPUNIT_ASSERT_EQUAL(0, pLoaded->m_nCategoryId);
        CPPUNIT_ASSERT_EQUAL(0, pLoaded->m_nCustomerId);
    }

    void testIdsTexts()
    {
        CModelFixture fx;
        CPack* pA = fx.AddPack(fx.Root(), 10);
        fx.AddTask(pA, 12, July2024(1) + 8 * 3600, 3600);
        fx.AddTask(pA, 13, July2024(1) + 8 * 3600, 3600);
        CMapShapes map;
        map.SetAt(10, pA);
        map.SetAt(12, FindTask(*fx.Root(), 12));
        map.SetAt(13, FindTask(*fx.Root(), 13));
        const struct {
            const char16_t* pszText;
            const char* pszIds;
        } cases[] = {
            {u"12 13", "12 13"}, {u"12  13", "12"}, {u"10 12", "12"}, {u"99 13", "13"},
            {u"", ""},           {u" 12", ""},      {u"x 13", "13"},  {u"13 12 13", "13 12 13"},
        };
        for (const auto& c : cases) {
            CShapes shapes;
            shapes.AddFromIdsText(QString::fromUtf16(c.pszText), map);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(QString::fromUtf16(c.pszText)), std::string(c.pszIds),
                                         Std(shapes.GetIdsText()));
        }
    }

    void testSharedResourceAttributesByKind()
    {
        const QString strXml = ProjectText(
            QStringLiteral("<tasks>%1%2</tasks><shared_resource>"
                           "<employees><employee id=\"1101\" quantity=\"5\" utilization=\"0.5\" idrefs_tasks=\"2\" "
                           "notes=\"n\"/></employees>"
                           "<machine_roles><machine_role id=\"11001\" quantity=\"3\" utilization=\"0.25\" "
                           "idrefs_tasks=\"2 3\"/></machine_roles>"
                           "<machines><machine id=\"1101\" quantity=\"3\" utilization=\"0.75\" idrefs_tasks=\"3\"/>"
                           "</machines></shared_resource>")
                .arg(TaskText(2, 1), TaskText(3, 1)));
        std::unique_ptr<CPack> pPack = ReadPackText(strXml);
        const CResourceShared* pEmployee = pPack->m_resourceShareds[2].GetHead();
        CPPUNIT_ASSERT_EQUAL(0, pEmployee->m_nQuantity);
        CPPUNIT_ASSERT_EQUAL(0.0, pEmployee->m_dUtilization);
        CPPUNIT_ASSERT(pEmployee->m_tasks.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("n")), Std(pEmployee->m_strNotes));
        const CResourceShared* pRole = pPack->m_resourceShareds[4].GetHead();
        CPPUNIT_ASSERT_EQUAL(3, pRole->m_nQuantity);
        CPPUNIT_ASSERT_EQUAL(0.25, pRole->m_dUtilization);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), qsizetype(pRole->m_tasks.GetCount()));
        const CResourceShared* pMachine = pPack->m_resourceShareds[5].GetHead();
        CPPUNIT_ASSERT_EQUAL(0, pMachine->m_nQuantity);
        CPPUNIT_ASSERT_EQUAL(0.75, pMachine->m_dUtilization);

        // Written back: quantity only on machine roles, tasks only on machine kinds.
        const CXmlDocument written = WritePack(pPack.get(), false);
        const CXmlNode shared = written.SelectSingleNode(u"kalmoro/subproject/shared_resource");
        CPPUNIT_ASSERT(!shared.SelectSingleNode(u"employees/employee").HasAttribute(u"quantity"));
        CPPUNIT_ASSERT(!shared.SelectSingleNode(u"employees/employee").HasAttribute(u"idrefs_tasks"));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("3")),
                             Std(shared.SelectSingleNode(u"machine_roles/machine_role").GetAttribute(u"quantity")));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("2 3")),
                             Std(shared.SelectSingleNode(u"machine_roles/machine_role").GetAttribute(u"idrefs_tasks")));
        CPPUNIT_ASSERT(!shared.SelectSingleNode(u"machines/machine").HasAttribute(u"quantity"));
    }

    void testSignaturesTakeTheFirstSix()
    {
        QString strPrint = QStringLiteral("<print>");
        for (int i = 0; i < 8; ++i)
            strPrint += QStringLiteral("<signature><![CDATA[text %1 \r\n]]></signature>").arg(i);
        strPrint += QStringLiteral("</print>");
        std::unique_ptr<CPack> pPack = ReadPackText(ProjectText(strPrint));
        for (int i = 0; i < 6; ++i)
            CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("text %1").arg(i)), Std(pPack->m_strSignature[i]));

        // Without a print element the texts stay; a text holding "]]>" comes back whole.
        CPack pack;
        pack.m_strSignature[2] = QStringLiteral("a ]]> b");
        std::unique_ptr<CPack> pLoaded = ReadPack(WritePack(&pack, false));
        CPPUNIT_ASSERT_EQUAL(Std(pack.m_strSignature[2]), Std(pLoaded->m_strSignature[2]));
    }

    void testStepTimeOnlyFromTheTop()
    {
        const QString strNested = QStringLiteral(
            "<subprojects><subproject id=\"5\" wbs_code=\"1\" idref_subproject=\"1\" step_time=\"60\"/></subprojects>");
        CPPUNIT_ASSERT_EQUAL(qint64(3600), ReadPackText(ProjectText(strNested))->GetConfig()->m_nStepTime);
        CPPUNIT_ASSERT_EQUAL(qint64(900),
                             ReadPackText(ProjectText(strNested, QStringLiteral("step_time=\"900\"")))
                                 ->GetConfig()
                                 ->m_nStepTime);
    }

    void testLinksFoundAtAnyDepth()
    {
        // The link stands in the inner pack's links, though its tasks lie in two packs:
        // it ends in the deepest pack common to both, the top. A link to an unknown id
        // is dropped.
        const QString strXml = ProjectText(
            QStringLiteral("<subprojects><subproject id=\"5\" wbs_code=\"1\" idref_subproject=\"1\">"
                           "<tasks>%1</tasks>"
                           "<links><link start_task_id=\"6\" finish_task_id=\"2\" type_link=\"2\"/>"
                           "<link start_task_id=\"6\" finish_task_id=\"77\"/></links>"
                           "<incompatibles><incompatible idrefs_tasks=\"6 2\"/></incompatibles>"
                           "</subproject></subprojects><tasks>%2</tasks>")
                .arg(TaskText(6, 5), TaskText(2, 1)));
        std::unique_ptr<CPack> pPack = ReadPackText(strXml);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(pPack->m_serials.GetCount()));
        CPPUNIT_ASSERT_EQUAL(2, pPack->m_serials.GetHead()->m_nTypeLink);
        // Absent values: a new link's colour, no delay.
        CPPUNIT_ASSERT_EQUAL(quint32(0xFFFFFF), pPack->m_serials.GetHead()->m_colorref);
        CPPUNIT_ASSERT_EQUAL(qint64(0), pPack->m_serials.GetHead()->m_nDelayTime);
        CPPUNIT_ASSERT(pPack->m_packs.GetHead()->m_serials.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(pPack->m_incompatibls.GetCount()));
        CPPUNIT_ASSERT(FindTask(*pPack, 6)->m_pIncompatibl == pPack->m_incompatibls.GetHead());
        CPPUNIT_ASSERT(FindTask(*pPack, 6)->m_pParent == pPack->m_packs.GetHead());
    }

    void testBaselinesKeepTheirTreesAndOnlyTheirOwn()
    {
        CFullXmlProject project;
        CPack* pRoot = project.fx.Root();
        CXmlDocument document = WritePack(pRoot, true, 1814400);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("plans")),
                             Std(document.GetDocumentElement().GetLastChild().GetNodeName()));
        const CXmlNode plan = document.SelectSingleNode(u"kalmoro/plans/plan");
        CPPUNIT_ASSERT(plan.SelectSingleNode(u"subproject/reference"));
        CPPUNIT_ASSERT(plan.SelectSingleNode(u"subproject/view_calendar"));
        CPPUNIT_ASSERT_EQUAL(0, plan.SelectNodes(u".//time_sheet[@confirmed = 0]").GetLength());

        std::unique_ptr<CPack> pLoaded = ReadPack(document);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(pLoaded->m_plans.GetCount()));
        CPlan* pPlan = pLoaded->m_plans.GetHead();
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Baseline 1")), Std(pPlan->m_strName));
        CPPUNIT_ASSERT_EQUAL(qint64(1), pPlan->m_nId);
        CTasks planned;
        pPlan->m_pack.GetAllTasks(planned);
        CTasks live;
        pRoot->GetAllTasks(live);
        CPPUNIT_ASSERT_EQUAL(qsizetype(live.GetCount()), qsizetype(planned.GetCount()));
        CPPUNIT_ASSERT_EQUAL(Std(LinkTexts(pRoot->m_plans.GetHead()->m_pack).join(u' ')),
                             Std(LinkTexts(pPlan->m_pack).join(u' ')));
        CPPUNIT_ASSERT(pPlan->m_pack.m_pReference != nullptr);

        // Two sub-packs with one baseline each (a portfolio): each takes only its own, and
        // the links of a baseline's tree never enter the live tree.
        CModelFixture fx;
        CPack* pP1 = fx.AddPack(fx.Root(), 10);
        CPack* pP2 = fx.AddPack(fx.Root(), 20);
        CTask* p11 = fx.AddTask(pP1, 11, July2024(1) + 8 * 3600, 3600);
        CTask* p12 = fx.AddTask(pP1, 12, July2024(2) + 8 * 3600, 3600);
        fx.AddTask(pP2, 21, July2024(1) + 8 * 3600, 3600);
        fx.AddLink(p11, p12);
        for (CPack* pProject : {pP1, pP2}) {
            auto* pBaseline = new CPlan;
            pBaseline->m_nId = pProject->m_nId;
            pBaseline->m_strName = pProject->m_strName;
            pBaseline->m_pack.m_nId = pProject->m_nId;
            for (CTask* pTask : pProject->m_tasks) {
                auto* pCopy = new CTask;
                pCopy->m_nId = pTask->m_nId;
                pCopy->m_nWbsCode = pTask->m_nWbsCode;
                pCopy->m_pParent = &pBaseline->m_pack;
                pBaseline->m_pack.m_tasks.AddTail(pCopy);
            }
            if (pProject == pP1) {
                auto* pLink = new CSerial(pBaseline->m_pack.m_tasks.GetHead(), pBaseline->m_pack.m_tasks.GetTail(), 0);
                pBaseline->m_pack.m_serials.AddTail(pLink);
            }
            pProject->m_plans.AddTail(pBaseline);
        }
        std::unique_ptr<CPack> pPortfolio = ReadPack(WritePack(fx.Root()));
        CPack* pL1 = FindPack(*pPortfolio, 10);
        CPack* pL2 = FindPack(*pPortfolio, 20);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(pL1->m_plans.GetCount()));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(pL2->m_plans.GetCount()));
        CPPUNIT_ASSERT_EQUAL(qint64(10), pL1->m_plans.GetHead()->m_nId);
        CPPUNIT_ASSERT_EQUAL(qint64(20), pL2->m_plans.GetHead()->m_nId);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("11>12@10:0/0/0/0")), Std(LinkTexts(*pPortfolio).join(u' ')));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(pL1->m_plans.GetHead()->m_pack.m_serials.GetCount()));
    }

    void testUnusedColoursAreNotWritten()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 2, July2024(1) + 8 * 3600, 3600);
        auto* pEmployee = new CResourceVirtual(1101);
        pTask->m_resource.EditResourceVirtuals(2).AddTail(pEmployee);
        fx.Root()->m_resourceColors.AddTail(new CResourceColor(2, 1101, 0x00AA55));
        fx.Root()->m_resourceColors.AddTail(new CResourceColor(2, 1102, 0x0055AA));
        const CXmlDocument written = WritePack(fx.Root());
        const CXmlNodeList colors = written.SelectNodes(u"kalmoro/subproject/colors/color");
        CPPUNIT_ASSERT_EQUAL(1, colors.GetLength());
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("1101")), Std(colors.GetItem(0).GetAttribute(u"idref_resource")));
        CPPUNIT_ASSERT_EQUAL(Std(QString::number(0x00AA55)), Std(colors.GetItem(0).GetAttribute(u"rgb_color")));
    }

    void testPoolBecomesAnOwnCopy()
    {
        // The fixture's project borrows the pool (mode 1); the file carries the subset the
        // project uses and the loaded project owns a copy of it.
        CFullXmlProject project;
        std::unique_ptr<CPack> pLoaded = ReadPack(WritePack(project.fx.Root()));
        CPPUNIT_ASSERT_EQUAL(0, pLoaded->m_nReferenceMode);
        CPPUNIT_ASSERT(pLoaded->m_pReference != nullptr);
        CPPUNIT_ASSERT(pLoaded->m_pReference != project.fx.Pool());
        // A file without "reference" gives an own empty pool.
        std::unique_ptr<CPack> pEmpty = ReadPackText(ProjectText(QString()));
        CPPUNIT_ASSERT_EQUAL(0, pEmpty->m_nReferenceMode);
        CPPUNIT_ASSERT(pEmpty->m_pReference != nullptr);
    }

    void testReformattedFileSavesLikeTheOriginal()
    {
        // A pool copy reformatted with line breaks and indentation between its elements (as
        // "xmllint --format" gives it) loads the same pool and carries no indentation into
        // the next save.
        CFullXmlProject project;
        const QString strText = WritePack(project.fx.Root()).GetXml();
        const qsizetype nFrom = strText.indexOf(QStringLiteral("<reference"));
        const qsizetype nTo = strText.indexOf(QStringLiteral("</reference>"));
        CPPUNIT_ASSERT(nFrom >= 0 && nTo > nFrom);
        QString strPool = strText.mid(nFrom, nTo - nFrom);
        strPool.replace(QStringLiteral("><"), QStringLiteral(">\n    <"));
        const QString strFormatted = strText.left(nFrom) + strPool + strText.mid(nTo);
        CPPUNIT_ASSERT(strFormatted != strText);
        std::unique_ptr<CPack> pPlain = ReadPackText(strText);
        std::unique_ptr<CPack> pFormatted = ReadPackText(strFormatted);
        const CXmlDocument saved = WritePack(pFormatted.get());
        CPPUNIT_ASSERT_EQUAL(Std(WritePack(pPlain.get()).GetXml()), Std(saved.GetXml()));
        std::vector<CXmlNode> stack = {saved.SelectSingleNode(u"kalmoro/subproject/reference")};
        CPPUNIT_ASSERT(!stack.front().IsNull());
        while (!stack.empty()) {
            const CXmlNode node = stack.back();
            stack.pop_back();
            for (CXmlNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
                if (child.IsElement())
                    stack.push_back(child);
                else
                    CPPUNIT_ASSERT_MESSAGE(Std(child.GetText()), !child.GetText().trimmed().isEmpty());
            }
        }
    }

    void testPackPatch()
    {
        CModelFixture fx;
        CPack* pA = fx.AddPack(fx.Root(), 10, July2024(1), July2024(3));
        pA->m_strName = QStringLiteral("Old");
        pA->m_strCode = QStringLiteral("C0");
        CXmlDocument document = CXmlDocument::Create();
        CPPUNIT_ASSERT(document.LoadXml(u"<patch_subproject name=\"New\"/>"));
        pA->LoadPatchXml(document.GetDocumentElement());
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("New")), Std(pA->m_strName));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("C0")), Std(pA->m_strCode));
        CPPUNIT_ASSERT_EQUAL(July2024(1), pA->m_timeStart);
        CPPUNIT_ASSERT(document.LoadXml(u"<patch_subproject code=\"C1\"/>"));
        pA->LoadPatchXml(document.GetDocumentElement());
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("New")), Std(pA->m_strName));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("C1")), Std(pA->m_strCode));
    }

    void testGeneratedTreesRoundTrip()
    {
        std::mt19937 random(20);
        for (int nRound = 0; nRound < 12; ++nRound) {
            CModelFixture fx;
            BuildRandomTree(fx, random, 40);
            const QByteArray first = WritePack(fx.Root(), true, 1814400).SaveToBytes();
            std::unique_ptr<CPack> pLoaded = ReadPack(WritePack(fx.Root(), true, 1814400));
            CPPUNIT_ASSERT_EQUAL(Std(first), Std(WritePack(pLoaded.get(), true, 1814400).SaveToBytes()));
            CTasks original;
            fx.Root()->GetAllTasks(original);
            CTasks loaded;
            pLoaded->GetAllTasks(loaded);
            CPPUNIT_ASSERT_EQUAL(qsizetype(original.GetCount()), qsizetype(loaded.GetCount()));
            CSerials serials;
            fx.Root()->GetAllSerials(serials, 6, false);
            CSerials serialsLoaded;
            pLoaded->GetAllSerials(serialsLoaded, 6, false);
            CPPUNIT_ASSERT_EQUAL(qsizetype(serials.GetCount()), qsizetype(serialsLoaded.GetCount()));
            // Every link ends in the deepest pack common to its tasks.
            CPacks packs;
            pLoaded->GetAllPacks(packs);
            packs.AddHead(pLoaded.get());
            for (CPack* pPack : packs) {
                for (CSerial* pSerial : pPack->m_serials)
                    CPPUNIT_ASSERT(pSerial->GetCommonPack() == pPack);
            }
        }
    }

    // A task's resource lists in any order, some twice, with other elements and text between:
    // each kind's assignments are its lists' items in document order (a plain walk of the
    // generated lists).
    void testTaskResourceListsInAnyOrder()
    {
        static const char* const kLists[] = {"employee_roles", "teams",         "employees",
                                             "materials",      "machine_roles", "machines"};
        static const char* const kItems[] = {"employee_role", "team",         "employee",
                                             "material",      "machine_role", "machine"};
        std::mt19937 random(6113);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        for (int nRound = 0; nRound < 300; ++nRound) {
            QString strXml = QStringLiteral("<resource duration=\"0\">");
            std::vector<int> expected[6];
            int nId = 1;
            for (int nList = pick(9); nList > 0; --nList) {
                if (pick(4) == 0)
                    strXml += pick(2) ? QStringLiteral("<other/>") : QStringLiteral("text");
                const int nKind = pick(6);
                strXml += QStringLiteral("<%1>").arg(QLatin1StringView(kLists[nKind]));
                for (int nItem = pick(4); nItem > 0; --nItem) {
                    if (pick(5) == 0)
                        strXml += QStringLiteral("<%1 id=\"999\"/>").arg(QLatin1StringView(kItems[(nKind + 1) % 6]));
                    strXml += QStringLiteral("<%1 id=\"%2\"/>").arg(QLatin1StringView(kItems[nKind])).arg(nId);
                    expected[nKind].push_back(nId++);
                }
                strXml += QStringLiteral("</%1>").arg(QLatin1StringView(kLists[nKind]));
            }
            strXml += QStringLiteral("</resource>");
            CXmlDocument document = CXmlDocument::Create();
            CPPUNIT_ASSERT(document.LoadXml(strXml));
            CResource resource;
            resource.LoadXML(document.GetDocumentElement());
            for (int nKind = 0; nKind < 6; ++nKind) {
                std::vector<int> read;
                for (const CResourceVirtual* pVirtual : resource.GetResourceVirtuals(nKind))
                    read.push_back(pVirtual->GetId());
                CPPUNIT_ASSERT_MESSAGE(Std(strXml) + " kind " + std::to_string(nKind), read == expected[nKind]);
            }
        }
    }

    // The tasks read ahead on several threads against the plain walk over generated trees and
    // the full project (a baseline's tree included): the same saved bytes and links, also when
    // some elements' attributes were moved into libxml2's list, which the read-ahead leaves to
    // the walk.
    void testReadAheadAgainstWalk()
    {
        struct SRestore {
            ~SRestore() { CProjectReadAhead::SetParallel(2000, 0); }
        } restore;
        // nMaterialize: moves random elements' attributes into libxml2's list; nDropped: the
        // document parsed from its text with random link attributes left out (their defaults
        // apply), seeded by it.
        const auto readBack = [](CPack* pRoot, size_t nThreads, unsigned nMaterialize, unsigned nDropped) {
            CProjectReadAhead::SetParallel(1, nThreads);
            CXmlDocument document = WritePack(pRoot, true, 1814400);
            if (nDropped != 0) {
                std::mt19937 random(nDropped);
                QString strText = document.GetXml();
                static const QRegularExpression s_linkAttribute(
                    QStringLiteral("(<link [^>]*?) (type_link|rgb_color|bold|delay_time)=\"[^\"]*\""));
                for (qsizetype nFrom = 0;;) {
                    const QRegularExpressionMatch match = s_linkAttribute.match(strText, nFrom);
                    if (!match.hasMatch())
                        break;
                    nFrom = match.capturedEnd(1);
                    if (random() % 2 == 0)
                        strText.replace(match.capturedStart(), match.capturedLength(), match.captured(1));
                }
                document = CXmlDocument::Create();
                CPPUNIT_ASSERT(document.LoadBytes(strText.toUtf8()));
            }
            if (nMaterialize != 0) {
                std::mt19937 random(nMaterialize);
                std::vector<CXmlNode> stack = {document.GetDocumentElement()};
                while (!stack.empty()) {
                    const CXmlNode node = stack.back();
                    stack.pop_back();
                    if (random() % 3 == 0)
                        (void)node.GetAttributes();
                    for (CXmlNode child = node.GetFirstChild(); child; child = child.GetNextSibling())
                        if (child.IsElement())
                            stack.push_back(child);
                }
            }
            std::unique_ptr<CPack> pPack = ReadPack(document);
            return std::make_pair(Std(WritePack(pPack.get(), true, 1814400).SaveToBytes()), LinkTexts(*pPack));
        };
        const auto compare = [&](CPack* pRoot, size_t nThreads, unsigned nMaterialize, unsigned nDropped) {
            const auto walked = readBack(pRoot, 1, nMaterialize, nDropped);
            const size_t nTaken = CProjectReadAhead::Taken();
            const auto ahead = readBack(pRoot, nThreads, nMaterialize, nDropped);
            CPPUNIT_ASSERT(CProjectReadAhead::Taken() > nTaken);
            CPPUNIT_ASSERT_EQUAL(walked.first, ahead.first);
            CPPUNIT_ASSERT(walked.second == ahead.second);
        };
        CFullXmlProject project;
        compare(project.fx.Root(), 3, 0, 0);
        std::mt19937 random(4242);
        for (unsigned nRound = 0; nRound < 16; ++nRound) {
            CModelFixture fx;
            BuildRandomTree(fx, random, 30 + int(random() % 120));
            // Packs with view configurations of their own.
            CPacks packs;
            fx.Root()->GetAllPacks(packs);
            for (CPack* pPack : packs) {
                if (random() % 2 == 0)
                    continue;
                CConfig& config = pPack->m_config.Get();
                config.m_nScalePosTime = int(random() % 5);
                CControlConfig& record = config.m_arrControlConfig[random() % 3];
                record.m_nWidthLeft = int(100 + random() % 400);
                record.m_strColumnWidths = QStringLiteral("%1,%2").arg(random() % 90).arg(random() % 90);
                record.m_arrSortItem[random() % 4] = int(random() % 7);
                record.m_lstOpenItems.AddTail(QStringLiteral("k%1").arg(random() % 50));
            }
            // Coloured and bold links.
            CSerials serials;
            fx.Root()->GetAllSerials(serials, 6, false);
            for (CSerial* pSerial : serials) {
                pSerial->m_colorref = quint32(random() % 0x1000000);
                pSerial->m_bBold = int(random() % 2);
            }
            compare(fx.Root(), 2 + nRound % 4, nRound % 2 == 1 ? nRound : 0, nRound % 4 == 2 ? nRound : 0);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CProjectXmlTest, "Formats");
