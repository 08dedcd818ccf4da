// The long single steps of the lower layers report their progress to a step listener on the
// thread, and only to it: a document's text, the walk that takes out time sheets, and a
// file's replacing write, each on input large enough to take many reports. What they make is
// the same with a listener as without.
#include "platform/StepProgress.h"
#include "foundation/FileUtil.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"

#include <QFile>
#include <QTemporaryDir>

#include <cppunit/extensions/HelperMacros.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Records every report; a step run from inside the listener must find no listener.
class CRecordingListener : public CStepProgressListener
{
public:
    struct SReport {
        qint64 nDone;
        qint64 nTotal;
    };
    std::vector<SReport> reports;
    bool bListenedInside = false;

    void OnStepProgress(qint64 nDone, qint64 nTotal) override
    {
        reports.push_back({nDone, nTotal});
        bListenedInside = bListenedInside || CStepProgress::IsListened();
    }
};

// A project document's shape: 200 packs of 100 tasks, each task with its attributes and three
// time sheets, confirmed or not; beside the tree a group of baselines with time sheets too.
CXmlDocument MakeProjectDocument()
{
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"kalmoro");
    const CXmlNode root = document.GetDocumentElement();
    const auto append = [&document](const CXmlNode& parent, QStringView strName) {
        return parent.AppendChild(document.CreateElement(strName));
    };
    const auto fillTasks = [&](const CXmlNode& tasks, int nPack, int nTasks) {
        for (int i = 0; i < nTasks; ++i) {
            const CXmlNode task = append(tasks, u"task");
            task.SetAttribute(u"id", QString::number(nPack * 1000 + i));
            task.SetAttribute(u"name", QStringLiteral("Task <%1> & more").arg(i));
            task.SetAttribute(u"start_datetime", QStringLiteral("2026-10-05T07:00:00"));
            for (int k = 0; k < 3; ++k) {
                const CXmlNode sheet = append(task, u"time_sheet");
                sheet.SetAttribute(u"confirmed", (i + k) % 3 == 0 ? QStringLiteral("1") : QStringLiteral("0"));
                sheet.SetAttribute(u"hours", QString::number(k + 1));
            }
        }
    };
    const CXmlNode project = append(root, u"subproject");
    const CXmlNode packs = append(project, u"subprojects");
    for (int nPack = 0; nPack < 200; ++nPack) {
        const CXmlNode pack = append(packs, u"subproject");
        pack.SetAttribute(u"id", QString::number(nPack));
        fillTasks(append(pack, u"tasks"), nPack, 100);
        append(pack, u"links");
    }
    fillTasks(append(append(append(root, u"plans"), u"plan"), u"tasks"), 999, 500);
    return document;
}

// The text of the project document without the confirmed time sheets of the tree and the
// planned ones of the baselines; only the walk of the tree (or only that of the baselines)
// may be heard.
QByteArray RemoveTimeSheets(bool bHearTree)
{
    const CXmlDocument document = MakeProjectDocument();
    const CXmlNode root = document.GetDocumentElement();
    {
        std::optional<CStepProgress> quiet;
        if (!bHearTree)
            quiet.emplace(nullptr);
        RemoveMarkedDescendantsXML(root, u"subproject", u"time_sheet", u"confirmed", 1);
    }
    {
        std::optional<CStepProgress> quiet;
        if (bHearTree)
            quiet.emplace(nullptr);
        RemoveMarkedDescendantsXML(root, u"plans", u"time_sheet", u"confirmed", 0);
    }
    const CStepProgress quiet(nullptr);
    return document.SaveToBytes();
}

// The reports of one step: at least nMin, each in range and not falling, all of one total.
void CheckReports(const std::string& strCase, const CRecordingListener& listener, size_t nMin)
{
    CPPUNIT_ASSERT_MESSAGE(strCase + ": reports " + std::to_string(listener.reports.size()),
                           listener.reports.size() >= nMin);
    CPPUNIT_ASSERT_MESSAGE(strCase + ": no listener inside the listener", !listener.bListenedInside);
    const qint64 nTotal = listener.reports.front().nTotal;
    qint64 nLast = 0;
    for (const auto& report : listener.reports) {
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nTotal, report.nTotal);
        CPPUNIT_ASSERT_MESSAGE(strCase, report.nDone >= nLast && report.nDone <= nTotal);
        nLast = report.nDone;
    }
}
} // namespace

class CStepProgressTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CStepProgressTest);
    CPPUNIT_TEST(testStepsReportAndMakeTheSame);
    CPPUNIT_TEST(testScopeRestoresTheListenerBefore);
    CPPUNIT_TEST_SUITE_END();

public:
    // Each step run twice on the same input, once with a listener: the listener hears it
    // often, rising to (or towards) the total, and the result is the same.
    void testStepsReportAndMakeTheSame()
    {
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        struct SCase {
            const char* pszName;
            size_t nMinReports;
            bool bEndsAtTotal;
            // The step's result as bytes.
            std::function<QByteArray()> run;
        };
        const SCase cases[] = {
            {"document text", 15, true, [] { return MakeProjectDocument().SaveToBytes(); }},
            {"time-sheet walk of the tree", 100, false, [] { return RemoveTimeSheets(true); }},
            {"time-sheet walk of the baselines", 100, false, [] { return RemoveTimeSheets(false); }},
            {"file write", 8, true,
             [&folder] {
                 QByteArray bytes;
                 for (int i = 0; bytes.size() < (qsizetype(9) << 20); ++i)
                     bytes += QByteArray::number(i) + ' ';
                 const QString strPath = folder.filePath(QStringLiteral("written.bin"));
                 CPPUNIT_ASSERT_EQUAL(0, WriteFileReplacingErrno(strPath, bytes));
                 QFile file(strPath);
                 CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
                 const QByteArray read = file.readAll();
                 CPPUNIT_ASSERT(read == bytes);
                 return read;
             }},
        };
        for (const SCase& c : cases) {
            const std::string strCase = c.pszName;
            const QByteArray plain = c.run();
            CRecordingListener listener;
            QByteArray heard;
            {
                const CStepProgress listening(&listener);
                heard = c.run();
            }
            CPPUNIT_ASSERT_MESSAGE(strCase + ": the same with a listener", heard == plain);
            CheckReports(strCase, listener, c.nMinReports);
            if (c.bEndsAtTotal)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, listener.reports.back().nTotal, listener.reports.back().nDone);
        }
    }

    // Scopes nest: the inner listener hears while it lives, then the outer one again; none
    // is left once both are gone.
    void testScopeRestoresTheListenerBefore()
    {
        CRecordingListener outer;
        CRecordingListener inner;
        {
            const CStepProgress outerScope(&outer);
            CStepProgress::Report(1, 4);
            {
                const CStepProgress innerScope(&inner);
                CStepProgress::Report(2, 4);
            }
            CStepProgress::Report(3, 4);
            CStepProgress::Report(9, 4);
        }
        CPPUNIT_ASSERT(!CStepProgress::IsListened());
        CStepProgress::Report(4, 4);
        CPPUNIT_ASSERT_EQUAL(size_t(3), outer.reports.size());
        CPPUNIT_ASSERT_EQUAL(qint64(1), outer.reports[0].nDone);
        CPPUNIT_ASSERT_EQUAL(qint64(3), outer.reports[1].nDone);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("clamped to the total", qint64(4), outer.reports[2].nDone);
        CPPUNIT_ASSERT_EQUAL(size_t(1), inner.reports.size());
        CPPUNIT_ASSERT_EQUAL(qint64(2), inner.reports[0].nDone);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStepProgressTest, "Foundation");
