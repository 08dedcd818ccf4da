#include "platform/ui/PrintLoop.h"
#include "platform/ui/MetaFile.h"
#include "tests/QtGeometryTraits.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cppunit/extensions/HelperMacros.h>

#include <vector>

namespace
{
// Prints "page N" on each page and records what the loop handed over.
class CPagePrinter : public CPrintClient
{
public:
    explicit CPagePrinter(unsigned nPages, unsigned nStopAfter = 0) : m_nPages(nPages), m_nStopAfter(nStopAfter) {}

    bool OnPreparePrinting(CPrintInfo* pInfo) override
    {
        if (m_nPages == 0)
            return false;
        if (m_nStopAfter == 0)
            pInfo->SetMaxPage(m_nPages);
        return true;
    }
    void OnBeginPrinting(QPainter*, CPrintInfo*) override { ++m_nBegin; }
    void OnPrepareDC(QPainter* pPainter, CPrintInfo* pInfo) override
    {
        if (m_nStopAfter != 0)
            pInfo->m_bContinuePrinting = pInfo->m_nCurPage <= m_nStopAfter;
        else
            CPrintClient::OnPrepareDC(pPainter, pInfo);
    }
    void OnPrint(QPainter* pPainter, CPrintInfo* pInfo) override
    {
        m_pages.push_back(pInfo->m_nCurPage);
        m_rects.push_back(pInfo->m_rectDraw);
        m_previews.push_back(pInfo->m_bPreview);
        pPainter->fillRect(QRect(pInfo->m_rectDraw.topLeft(), QSize(int(pInfo->m_nCurPage) * 10, 10)), Qt::black);
        pPainter->drawText(pInfo->m_rectDraw.adjusted(0, 20, 0, 0), QStringLiteral("page %1").arg(pInfo->m_nCurPage));
    }
    void OnEndPrinting(QPainter*, CPrintInfo*) override { ++m_nEnd; }

    unsigned m_nPages;
    unsigned m_nStopAfter;
    int m_nBegin = 0;
    int m_nEnd = 0;
    std::vector<unsigned> m_pages;
    std::vector<QRect> m_rects;
    std::vector<bool> m_previews;
};

// Page objects of a PDF file: "/Type /Page" dictionaries, not the "/Pages" tree nodes.
int CountPdfPages(const QByteArray& pdf)
{
    static const QRegularExpression re(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf).count(re));
}
} // namespace

class CPrintLoopTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPrintLoopTest);
    CPPUNIT_TEST(testFourPagesGiveFourPdfPages);
    CPPUNIT_TEST(testPreviewRecordsTheSamePages);
    CPPUNIT_TEST(testPageRangesAgainstPlainCount);
    CPPUNIT_TEST(testClientEndsTheRun);
    CPPUNIT_TEST(testMetaFileScalesIntoTarget);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFourPagesGiveFourPdfPages()
    {
        const QString strPath = QDir(qEnvironmentVariable("VELM_TEST_ROOT")).filePath(QStringLiteral("four.pdf"));
        CPagePrinter client(4);
        CPrintInfo info;
        {
            QPdfWriter writer(strPath);
            writer.setResolution(150);
            CPPUNIT_ASSERT_EQUAL(4u, CPrintLoop::Print(client, writer, info));
        }
        QFile file(strPath);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT_EQUAL(4, CountPdfPages(file.readAll()));
        CPPUNIT_ASSERT((client.m_pages == std::vector<unsigned>{1, 2, 3, 4}));
        CPPUNIT_ASSERT_EQUAL(1, client.m_nBegin);
        CPPUNIT_ASSERT_EQUAL(1, client.m_nEnd);
        CPPUNIT_ASSERT_EQUAL(150, info.m_nDpi);
        CPPUNIT_ASSERT(!client.m_rects.front().isEmpty());
        CPPUNIT_ASSERT(!client.m_previews.front());
    }

    void testPreviewRecordsTheSamePages()
    {
        CPagePrinter client(3);
        CPrintInfo info;
        const QList<QPicture> pages = CPrintLoop::Preview(client, QSize(200, 300), 96, info);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), pages.size());
        CPPUNIT_ASSERT(client.m_previews.back());
        for (int i = 0; i < 3; ++i) {
            CPPUNIT_ASSERT_EQUAL(QRect(0, 0, 200, 300), client.m_rects[size_t(i)]);
            // Each recorded page replays its own mark: a bar 10 pixels per page number.
            QImage image(200, 300, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.drawPicture(0, 0, pages[i]);
            painter.end();
            const int nBar = (i + 1) * 10;
            CPPUNIT_ASSERT_EQUAL(qRgb(0, 0, 0), image.pixel(nBar - 1, 5));
            CPPUNIT_ASSERT_EQUAL(qRgb(255, 255, 255), image.pixel(nBar + 1, 5));
        }
    }

    void testPageRangesAgainstPlainCount()
    {
        QRandomGenerator random(44);
        for (int nCase = 0; nCase < 200; ++nCase) {
            const unsigned nPages = random.bounded(0u, 8u);
            const unsigned nFrom = random.bounded(0u, 9u);
            const unsigned nTo = random.bounded(0u, 9u);
            CPagePrinter client(nPages);
            CPrintInfo info;
            info.SetFromToPage(nFrom, nTo);
            const QList<QPicture> pages = CPrintLoop::Preview(client, QSize(50, 50), 96, info);
            // Plain count: the pages of the chosen range that the document has.
            const unsigned nFirst = nFrom ? nFrom : 1;
            const unsigned nLast = nTo ? std::min(nTo, nPages) : nPages;
            std::vector<unsigned> expected;
            for (unsigned n = nFirst; nPages > 0 && n <= nLast; ++n)
                expected.push_back(n);
            const std::string strCase =
                "pages " + std::to_string(nPages) + " from " + std::to_string(nFrom) + " to " + std::to_string(nTo);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, expected.size(), size_t(pages.size()));
            CPPUNIT_ASSERT_MESSAGE(strCase, client.m_pages == expected);
        }
    }

    void testClientEndsTheRun()
    {
        struct SCase {
            const char* pszName;
            unsigned nStopAfter;
            unsigned nExpected;
        };
        static const SCase cases[] = {{"stops after 3", 3, 3}, {"stops after 1", 1, 1}};
        for (const SCase& c : cases) {
            CPagePrinter client(1, c.nStopAfter);
            CPrintInfo info;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.nExpected),
                                         CPrintLoop::Preview(client, QSize(10, 10), 96, info).size());
        }
        // A client that never says how many pages it has prints only the first.
        class COnePage : public CPrintClient
        {
        public:
            void OnPrint(QPainter*, CPrintInfo*) override { ++m_n; }
            int m_n = 0;
        } one;
        CPrintInfo info;
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), CPrintLoop::Preview(one, QSize(10, 10), 96, info).size());
        CPPUNIT_ASSERT_EQUAL(1, one.m_n);
    }

    void testMetaFileScalesIntoTarget()
    {
        CMetaFile meta;
        QPainter* pPainter = meta.Create(QRect(0, 0, 100, 50));
        pPainter->fillRect(QRect(50, 25, 50, 25), Qt::red);
        CPPUNIT_ASSERT(meta.Close());
        CMetaFile copy;
        CPPUNIT_ASSERT(copy.Load(meta.Save(), meta.GetFrame()));
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        copy.Play(&painter, QRect(100, 100, 200, 100));
        painter.end();
        // The frame's lower right quarter lands on the target's lower right quarter.
        CPPUNIT_ASSERT_EQUAL(qRgb(255, 0, 0), image.pixel(250, 180));
        CPPUNIT_ASSERT_EQUAL(qRgb(255, 255, 255), image.pixel(150, 130));
        CPPUNIT_ASSERT_EQUAL(qRgb(255, 255, 255), image.pixel(50, 50));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPrintLoopTest, "Dialogs");
