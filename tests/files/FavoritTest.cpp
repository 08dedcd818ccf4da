// Saved views: the record filled from a view, its archive form (current and older schemas,
// written field by field), its XML form, and the list's copy and comparison.
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Task.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
constexpr qint64 tJuly1 = 1719792000; // 2024-07-01 00:00
constexpr qint64 tJuly8 = 1720396800; // 2024-07-08 00:00
constexpr qint32 nSentinel = 0x5EED;

std::string Std(const QString& strText)
{
    return strText.toStdString();
}

// A saved view of the Gantt view with every field away from its default; the layouts are
// normalized as a load leaves them.
void FillSample(CFavorit& favorit)
{
    favorit.m_strName = QStringLiteral("Week of Team A");
    favorit.m_typeControl = 2;
    for (int nType = 0; nType < g_nPoolKindCount; ++nType)
        favorit.m_filter.AddResource(nType, 1000 + nType, nType % 2);
    favorit.m_filter.AddCalendar(2);
    favorit.m_filter.m_bExtraCost = 1;
    favorit.m_filter.m_bHideTaskCompleted = 1;
    favorit.m_filter.m_bUseResource = 0;
    favorit.m_timeStart = tJuly1;
    favorit.m_timeFinish = tJuly8 + 3600;
    favorit.m_strFilterText = QStringLiteral("Dig");
    favorit.m_configControl.Default(2);
    favorit.m_configControl.m_nWidthLeft = 321;
    favorit.m_configControl.m_typeControlAdd = 10;
    favorit.m_configControl.m_lstOpenItems.AddTail(QStringLiteral("open-1"));
    favorit.m_configControlAdd.Default(10);
    favorit.m_configControlAdd.m_nHeightBottom = 150;
    // The layout's XML form holds the sort modes 0-9; modes 10 and 11 (no resource kind)
    // keep the value of a new record there.
    for (CControlConfig* pConfig : {&favorit.m_configControl, &favorit.m_configControlAdd}) {
        for (int k = 10; k < CControlConfig::nSortItems; ++k)
            pConfig->m_arrSortItem[k] = 7;
    }
    favorit.m_nScalePosTime = 12;
    favorit.m_configControl.Normalize(2);
    favorit.m_configControlAdd.Normalize(10);
}

QByteArray Store(const CFavorit& favorit)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    favorit.StoreArchive(ar);
    ar << nSentinel;
    ar.Close();
    return file.GetData();
}

// Loads one record at the schema and checks that exactly the record was consumed.
void Load(CFavorit& favorit, const QByteArray& bytes, unsigned nSchema, const std::string& strCase)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.SetSchema(nSchema);
    favorit.LoadArchive(ar);
    qint32 nRead = 0;
    ar >> nRead;
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": sentinel", nSentinel, nRead);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": bytes left", qint64(0), ar.GetBytesLeft());
}

// One layout record in the form of an older schema, field by field in stream order.
void WriteOldLayout(CArchive& ar, unsigned s, int nViewType, int nWidthLeft)
{
    ar << qint32(nWidthLeft) << qint32(240);
    ar << CControlConfig::GetDefaultColumnWidths(nViewType) << CControlConfig::GetDefaultColumnVisibles(nViewType);
    ar << CControlConfig::GetDefaultColumnOrders(nViewType);
    if (s > 95)
        ar << qint32(nViewType);
    ar << qint32(20);                          // lower pane
    ar << qint32(1) << qint32(0) << qint32(1); // group item, group task, task chart
    if (s > 111)
        ar << qint32(0);          // task value
    ar << qint32(0) << qint32(0); // capacity, sum row
    if (s >= 43 && s <= 91)
        ar << qint32(-1); // dropped
    if (s > 120)
        ar << qint32(0) << qint32(0) << qint32(0); // analysis, cycles, analysis view
    else if (s >= 105)
        ar << qint32(0) << qint32(0);
    ar << qint32(2); // resource view
    if (s > 87)
        ar << qint32(20); // chart
    for (int k = 0; k < (s <= 114 ? 8 : s <= 125 ? 9 : 12); ++k)
        ar << qint32(7);
    if (s > 86)
        ar << qint32(103);
    ar.WriteInt32Count(0); // open items
}

// The whole configuration record of an archive of schema s from 85 to 93 (views 0-16
// without 15; lower-pane layouts from 93).
void WriteOldConfig(CArchive& ar, unsigned s)
{
    ar << qint32(3) << qint32(3) << qint32(0) << qint32(0) << qint32(0) << qint32(10);
    ar << double(5.0) << qint64(3600) << qint32(0) << qint32(1) << qint32(0);
    for (int n = 0; n <= 16; ++n) {
        if (n == 15)
            continue;
        WriteOldLayout(ar, s, n, 200);
        if (s > 92)
            WriteOldLayout(ar, s, n, 200);
    }
}

// A saved view of view type 2 as an archive of schema s wrote it.
QByteArray OldRecord(unsigned s)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << qint32(2) << QStringLiteral("Old view");
    if (s < 94)
        WriteOldConfig(ar, s);
    if (s >= 86) {
        ar << qint32(1) << qint32(0) << qint32(0) << qint32(0) << qint32(1) << qint32(0);
        ar << qint32(1) << qint32(3) << qint32(1); // calendars: 3 selected
        for (int nType = 0; nType < (s > 121 ? 9 : 8); ++nType)
            ar << qint32(1) << qint32(100 + nType) << qint32(1);
        ar << tJuly1 << tJuly8;
    } else {
        ar << qint64(-1) << qint64(-2) << qint64(-3) << qint32(-4);
        for (int nMap = 0; nMap < 6; ++nMap)
            ar << qint32(1) << qint32(77) << qint32(1);
        for (int i = 0; i < 6; ++i)
            ar << qint32(-5);
    }
    if (s > 122)
        ar << QStringLiteral("Pump");
    if (s > 93) {
        WriteOldLayout(ar, s, 2, 333);
        WriteOldLayout(ar, s, 20, 0);
    }
    if (s > 118)
        ar << qint32(9);
    ar << nSentinel;
    ar.Close();
    return file.GetData();
}

CXmlNode NewList(CXmlDocument& document)
{
    document = CXmlDocument::Create();
    InitDocumentXML(document, u"favorits");
    return document.GetDocumentElement();
}

QStringList ChildNames(const CXmlNode& element)
{
    QStringList names;
    for (CXmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling())
        names.append(child.GetNodeName());
    return names;
}
} // namespace

class CFavoritTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CFavoritTest);
    CPPUNIT_TEST(testFillFromView);
    CPPUNIT_TEST(testArchiveRoundTrip);
    CPPUNIT_TEST(testArchiveOlderSchemas);
    CPPUNIT_TEST(testArchiveListTruncated);
    CPPUNIT_TEST(testXmlForm);
    CPPUNIT_TEST(testXmlRoundTrip);
    CPPUNIT_TEST(testXmlDefaults);
    CPPUNIT_TEST(testListXmlAppends);
    CPPUNIT_TEST(testIsEqual);
    CPPUNIT_TEST(testCopy);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFillFromView()
    {
        CConfig config;
        config.m_arrControlConfig[2].m_nWidthLeft = 222;
        config.m_arrControlConfig[15].m_nWidthLeft = 111;
        config.m_arrControlConfigAdd[15].m_nHeightBottom = 77;
        config.m_arrControlConfig[6].m_nWidthLeft = 666;
        config.m_nScalePosTime = 14;
        CResourceFilter filter;
        filter.AddResource(2, 1101, 1);
        filter.m_bProblemResource = 1;
        CTask task;
        filter.m_listShapes.AddTail(&task);

        // A saved view shown (type 15 over the Gantt view): the underlying type, record 15.
        CFavorit shown;
        shown.FillFromView(15, 2, filter, tJuly1, tJuly8, QStringLiteral("Dig"), config);
        CPPUNIT_ASSERT_EQUAL(2, shown.m_typeControl);
        CPPUNIT_ASSERT_EQUAL(111, shown.m_configControl.m_nWidthLeft);
        CPPUNIT_ASSERT_EQUAL(77, shown.m_configControlAdd.m_nHeightBottom);
        CPPUNIT_ASSERT_EQUAL(14, shown.m_nScalePosTime);
        CPPUNIT_ASSERT_EQUAL(tJuly1, shown.m_timeStart);
        CPPUNIT_ASSERT_EQUAL(tJuly8, shown.m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(std::string("Dig"), Std(shown.m_strFilterText));
        CPPUNIT_ASSERT_EQUAL(1, shown.m_filter.IsSelected(2, 1101));
        CPPUNIT_ASSERT_EQUAL(1, shown.m_filter.m_bProblemResource);
        CPPUNIT_ASSERT_MESSAGE("shape list emptied", shown.m_filter.m_listShapes.IsEmpty());
        CPPUNIT_ASSERT_MESSAGE("the view's filter keeps its shapes", !filter.m_listShapes.IsEmpty());

        // An ordinary view: its own type and record.
        CFavorit plain;
        plain.FillFromView(6, 2, filter, 0, 0, QString(), config);
        CPPUNIT_ASSERT_EQUAL(6, plain.m_typeControl);
        CPPUNIT_ASSERT_EQUAL(666, plain.m_configControl.m_nWidthLeft);
    }

    void testArchiveRoundTrip()
    {
        CFavorit favorit;
        FillSample(favorit);
        const QByteArray bytes = Store(favorit);
        CFavorit read;
        Load(read, bytes, 127, "schema 127");
        CPPUNIT_ASSERT_MESSAGE("equal after reading", read.IsEqual(favorit));
        CPPUNIT_ASSERT_MESSAGE("calendar selection",
                               read.m_filter.GetMapCalendars().IsEqual(favorit.m_filter.GetMapCalendars()));
        CPPUNIT_ASSERT_EQUAL(1, read.m_filter.m_bHideTaskCompleted);
        CPPUNIT_ASSERT_EQUAL(0, read.m_filter.m_bUseResource);
        CPPUNIT_ASSERT_EQUAL(std::string("open-1"), Std(read.m_configControl.m_lstOpenItems.GetAt(0)));
        CPPUNIT_ASSERT_MESSAGE("written again identically", Store(read) == bytes);
        // The record's head: view type, then the name.
        CPPUNIT_ASSERT_EQUAL(char(2), bytes.at(0));
    }

    void testArchiveOlderSchemas()
    {
        struct SCase {
            const char* pszName;
            unsigned nSchema;
            qint64 timeStart;
            int nScalePos;
            const char* pszFilterText;
            int bCustomer;  // the ninth kind map was read
            int nWidthLeft; // -1: the layout of a new record
        };
        static const SCase cases[] = {
            {"schema 85: old filter and configuration dropped", 85, 0, -1, "", 0, -1},
            {"schema 93: configuration dropped, new filter", 93, tJuly1, -1, "", 0, -1},
            {"schema 100: layouts, eight kinds", 100, tJuly1, -1, "", 0, 333},
            {"schema 118: no level", 118, tJuly1, -1, "", 0, 333},
            {"schema 121: level, eight kinds", 121, tJuly1, 9, "", 0, 333},
            {"schema 122: nine kinds, no text", 122, tJuly1, 9, "", 1, 333},
            {"schema 123: text filter", 123, tJuly1, 9, "Pump", 1, 333},
        };
        for (const SCase& c : cases) {
            CFavorit read;
            Load(read, OldRecord(c.nSchema), c.nSchema, c.pszName);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 2, read.m_typeControl);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("Old view"), Std(read.m_strName));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.timeStart, read.m_timeStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.timeStart ? tJuly8 : qint64(0), read.m_timeFinish);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nScalePos, read.m_nScalePosTime);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszFilterText), Std(read.m_strFilterText));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bCustomer, read.m_filter.IsSelected(8, 108));
            if (c.nSchema >= 86) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, read.m_filter.IsSelected(2, 102));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, read.m_filter.GetMapCalendars().GetValue(3));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, read.m_filter.m_bExtraCost);
            } else {
                const CFavorit fresh;
                CPPUNIT_ASSERT_MESSAGE(c.pszName, read.m_filter.GetMapCalendars().IsEmpty());
                for (int nType = 0; nType < g_nPoolKindCount; ++nType)
                    CPPUNIT_ASSERT_MESSAGE(c.pszName, read.m_filter.GetMapResources(nType).IsEmpty());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, fresh.m_filter.m_bUseResource, read.m_filter.m_bUseResource);
            }
            CControlConfig expected;
            if (c.nWidthLeft >= 0) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nWidthLeft, read.m_configControl.m_nWidthLeft);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 240, read.m_configControl.m_nHeightBottom);
            } else {
                expected.Normalize(2, c.nSchema);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, read.m_configControl.IsEqual(expected));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, expected.m_nWidthLeft, read.m_configControl.m_nWidthLeft);
            }
        }
    }

    void testArchiveListTruncated()
    {
        CArrFavorit list;
        for (int i = 0; i < 2; ++i) {
            auto* pFavorit = new CFavorit;
            FillSample(*pFavorit);
            list.Add(pFavorit);
        }
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            list.Serialize(ar);
            ar.Close();
        }
        const QByteArray bytes = file.GetData();
        CArrFavorit read;
        {
            CMemFile whole(bytes);
            CArchive ar(&whole, CArchive::load);
            ar.SetSchema(127);
            read.Serialize(ar);
        }
        CPPUNIT_ASSERT_MESSAGE("list read back", read.IsEqual(list));
        // A list cut inside its second record is refused; the first record stays appended.
        CArrFavorit cut;
        CMemFile part(bytes.left(bytes.size() - 3));
        CArchive ar(&part, CArchive::load);
        ar.SetSchema(127);
        CPPUNIT_ASSERT_THROW(cut.Serialize(ar), CArchiveException);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), cut.GetSize());
    }

    void testXmlForm()
    {
        CFavorit favorit;
        FillSample(favorit);
        CXmlDocument document;
        const CXmlNode list = NewList(document);
        favorit.SaveXML(list);
        const CXmlNode element = list.SelectSingleNode(u"favorit");
        CPPUNIT_ASSERT(!element.IsNull());
        CPPUNIT_ASSERT_EQUAL(std::string("2"), Std(element.GetAttribute(u"ctrl")));
        CPPUNIT_ASSERT_EQUAL(std::string("Week of Team A"), Std(element.GetAttribute(u"name")));
        CPPUNIT_ASSERT_EQUAL(std::string("12"), Std(element.GetAttribute(u"scale_pos_time")));
        CPPUNIT_ASSERT_EQUAL(std::string("Dig"), Std(element.GetAttribute(u"filter_text")));
        CPPUNIT_ASSERT_EQUAL(std::string("filter,snippet,control_config,control_config_add"),
                             Std(ChildNames(element).join(u',')));
        const CXmlNode snippet = element.SelectSingleNode(u"snippet");
        CPPUNIT_ASSERT_EQUAL(std::string("2024-07-01T00:00:00"), Std(snippet.GetAttribute(u"start_datetime")));
        CPPUNIT_ASSERT_EQUAL(std::string("2024-07-08T01:00:00"), Std(snippet.GetAttribute(u"finish_datetime")));
        // The layouts carry their attributes without a suffix.
        CPPUNIT_ASSERT(!element.SelectSingleNode(u"control_config/@*").IsNull());
        CPPUNIT_ASSERT(!element.SelectSingleNode(u"filter/resources2/map[ @id = 1002 ]").IsNull());
        CPPUNIT_ASSERT(!element.SelectSingleNode(u"filter/calendars/map[ @id = 2 ]").IsNull());
    }

    void testXmlRoundTrip()
    {
        CArrFavorit list;
        for (const char* pszName : {"First", "Second"}) {
            auto* pFavorit = new CFavorit;
            FillSample(*pFavorit);
            pFavorit->m_strName = QString::fromUtf8(pszName);
            list.Add(pFavorit);
        }
        list[1]->m_typeControl = 6;
        list[1]->m_timeStart = 0;
        CXmlDocument document;
        const CXmlNode element = NewList(document);
        list.SaveXML(element);
        CPPUNIT_ASSERT_EQUAL(std::string("favorit,favorit"), Std(ChildNames(element).join(u',')));
        CArrFavorit read;
        read.LoadXML(element);
        CPPUNIT_ASSERT_MESSAGE("equal after reading", read.IsEqual(list));
        CPPUNIT_ASSERT_EQUAL(std::string("Second"), Std(read[1]->m_strName));
        CPPUNIT_ASSERT_EQUAL(qint64(0), read[1]->m_timeStart);
        CPPUNIT_ASSERT_MESSAGE("calendar selection",
                               read[0]->m_filter.GetMapCalendars().IsEqual(list[0]->m_filter.GetMapCalendars()));
    }

    void testXmlDefaults()
    {
        CXmlDocument document;
        const CXmlNode list = NewList(document);
        const CXmlNode bare = list.AppendChild(document.CreateElement(u"favorit"));
        CFavorit favorit;
        FillSample(favorit);
        CFavorit before;
        FillSample(before);
        favorit.LoadXML(bare);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("no ctrl: view type 0", 0, favorit.m_typeControl);
        CPPUNIT_ASSERT_EQUAL(std::string(), Std(favorit.m_strName));
        CPPUNIT_ASSERT_EQUAL(-1, favorit.m_nScalePosTime);
        CPPUNIT_ASSERT_EQUAL(std::string(), Std(favorit.m_strFilterText));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("no snippet: window kept", tJuly1, favorit.m_timeStart);
        CPPUNIT_ASSERT_MESSAGE("no filter: filter kept",
                               favorit.m_filter.GetMapResources(3).IsEqual(before.m_filter.GetMapResources(3)));
        CPPUNIT_ASSERT_MESSAGE("no layouts: layouts kept", favorit.m_configControl.IsEqual(before.m_configControl));
        CPPUNIT_ASSERT_EQUAL(321, favorit.m_configControl.m_nWidthLeft);

        // A snippet without its attributes empties the window.
        bare.AppendChild(document.CreateElement(u"snippet"));
        favorit.LoadXML(bare);
        CPPUNIT_ASSERT_EQUAL(qint64(0), favorit.m_timeStart);
        CPPUNIT_ASSERT_EQUAL(qint64(0), favorit.m_timeFinish);
    }

    void testListXmlAppends()
    {
        CXmlDocument document;
        const CXmlNode list = NewList(document);
        for (const char16_t* pszName : {u"A", u"B"}) {
            const CXmlNode element = list.AppendChild(document.CreateElement(u"favorit"));
            SetAttributStringXML(element, u"name", pszName);
            SetAttributIntXML(element, u"ctrl", 4);
        }
        list.AppendChild(document.CreateElement(u"other"));
        CArrFavorit arr;
        auto* pKept = new CFavorit;
        pKept->m_strName = QStringLiteral("kept");
        arr.Add(pKept);
        arr.LoadXML(list);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), arr.GetSize());
        CPPUNIT_ASSERT(arr[0] == pKept);
        CPPUNIT_ASSERT_EQUAL(std::string("A"), Std(arr[1]->m_strName));
        CPPUNIT_ASSERT_EQUAL(std::string("B"), Std(arr[2]->m_strName));
        CPPUNIT_ASSERT_EQUAL(4, arr[2]->m_typeControl);
    }

    void testIsEqual()
    {
        struct SCase {
            const char* pszName;
            std::function<void(CArrFavorit&)> change;
            bool bEqual;
        };
        const SCase cases[] = {
            {"unchanged", [](CArrFavorit&) {}, true},
            {"calendar selection", [](CArrFavorit& a) { a[0]->m_filter.AddCalendar(9); }, true},
            {"kind selection value", [](CArrFavorit& a) { a[0]->m_filter.GetMapResources(8)[1008] = 1; }, false},
            {"kind entry added", [](CArrFavorit& a) { a[0]->m_filter.AddResource(5, 55, 0); }, false},
            {"filter flag", [](CArrFavorit& a) { a[0]->m_filter.m_bPaymentCost = 1; }, false},
            {"name case", [](CArrFavorit& a) { a[0]->m_strName = a[0]->m_strName.toUpper(); }, false},
            {"view type", [](CArrFavorit& a) { a[0]->m_typeControl = 3; }, false},
            {"window finish", [](CArrFavorit& a) { a[0]->m_timeFinish += 1; }, false},
            {"text filter", [](CArrFavorit& a) { a[0]->m_strFilterText.clear(); }, false},
            {"layout", [](CArrFavorit& a) { a[0]->m_configControl.m_nWidthLeft += 1; }, false},
            {"lower layout", [](CArrFavorit& a) { a[0]->m_configControlAdd.m_nHeightBottom += 1; }, false},
            {"level", [](CArrFavorit& a) { a[0]->m_nScalePosTime = -1; }, false},
            {"count", [](CArrFavorit& a) { a.Add(new CFavorit); }, false},
        };
        for (const SCase& c : cases) {
            CArrFavorit first;
            CArrFavorit second;
            for (CArrFavorit* pArr : {&first, &second}) {
                auto* pFavorit = new CFavorit;
                FillSample(*pFavorit);
                pArr->Add(pFavorit);
            }
            c.change(second);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bEqual, first.IsEqual(second));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bEqual, second.IsEqual(first));
        }
    }

    void testCopy()
    {
        CArrFavorit source;
        for (int i = 0; i < 2; ++i) {
            auto* pFavorit = new CFavorit;
            FillSample(*pFavorit);
            pFavorit->m_nScalePosTime = i;
            source.Add(pFavorit);
        }
        CArrFavorit target;
        target.Add(new CFavorit);
        target.Add(new CFavorit);
        target.Add(new CFavorit);
        target.Copy(source);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), target.GetSize());
        CPPUNIT_ASSERT(target.IsEqual(source));
        CPPUNIT_ASSERT_MESSAGE("deep copies", target[0] != source[0] && target[1] != source[1]);
        CPPUNIT_ASSERT_MESSAGE("calendar selection copied",
                               target[1]->m_filter.GetMapCalendars().IsEqual(source[1]->m_filter.GetMapCalendars()));
        source[0]->m_filter.AddResource(2, 4242, 1);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("the copy is independent", 0, target[0]->m_filter.IsSelected(2, 4242));
        target.Copy(target);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("copy of itself keeps the records", qsizetype(2), target.GetSize());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CFavoritTest, "Model");
