#include "controls/IconTable.h"
#include "controls/IconTableEngine.h"
#include "controls/ImageList.h"
#include "controls/Menu.h"
#include "controls/ResourceCursor.h"
#include "foundation/ResourceData.h"
#include "foundation/RtfResource.h"
#include "platform/ui/WindowMessage.h"
#include "tests/QtGeometryTraits.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

#include <map>
#include <vector>

namespace
{
// Records the WM_COMMAND messages it gets.
class CCommandSink : public QObject
{
public:
    bool event(QEvent* pEvent) override
    {
        if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
            m_commands.push_back(int(pMessage->GetWParam()));
            return true;
        }
        return QObject::event(pEvent);
    }
    std::vector<int> m_commands;
};

const char* const g_pszMenu = R"(<menu>
  <popup text="&amp;File">
    <item id="57600" text="&amp;New&#9;Ctrl+N"/>
    <separator/>
    <popup text="Recent">
      <item id="57616" text="One"/>
      <item id="57617" text="Two" disabled="1"/>
    </popup>
  </popup>
  <item id="32771" text="Top" checked="1"/>
  <popup text="&amp;View"><item id="32800" text="Gantt"/></popup>
</menu>)";

QString TempPath(const QString& strName)
{
    return QDir(qEnvironmentVariable("VELM_TEST_ROOT")).filePath(strName);
}
} // namespace

class CResourceMenuTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceMenuTest);
    CPPUNIT_TEST(testMenuStructure);
    CPPUNIT_TEST(testBadMenus);
    CPPUNIT_TEST(testCommandsReachTheTarget);
    CPPUNIT_TEST(testFindMenuWithCommandOnRandomTrees);
    CPPUNIT_TEST(testImageStrip);
    CPPUNIT_TEST(testResourceStripsAnswerAsFreshlyCut);
    CPPUNIT_TEST(testCursorHotSpot);
    CPPUNIT_TEST(testRawResources);
    CPPUNIT_TEST_SUITE_END();

public:
    void testMenuStructure()
    {
        CMenu menu;
        CPPUNIT_ASSERT(menu.LoadMenuXml(g_pszMenu));
        CPPUNIT_ASSERT_EQUAL(3, menu.GetMenuItemCount());
        CPPUNIT_ASSERT_EQUAL(-1, menu.GetMenuItemID(0));
        CPPUNIT_ASSERT_EQUAL(32771, menu.GetMenuItemID(1));
        CPPUNIT_ASSERT_EQUAL(0, menu.GetMenuItemID(7));
        QMenu* pFile = menu.GetSubMenu(0);
        CPPUNIT_ASSERT(pFile);
        CPPUNIT_ASSERT(!menu.GetSubMenu(1));
        CPPUNIT_ASSERT_EQUAL(std::string("&File"), pFile->title().toStdString());
        CPPUNIT_ASSERT_EQUAL(3, int(pFile->actions().size()));
        CPPUNIT_ASSERT(pFile->actions().at(1)->isSeparator());
        CPPUNIT_ASSERT_EQUAL(std::string("&New\tCtrl+N"), pFile->actions().at(0)->text().toStdString());

        QMenu* pRecent = CMenu::FindMenuWithCommand(menu.GetMenu(), 57617);
        CPPUNIT_ASSERT(pRecent);
        CPPUNIT_ASSERT_EQUAL(std::string("Recent"), pRecent->title().toStdString());
        CPPUNIT_ASSERT(CMenu::FindMenuWithCommand(menu.GetMenu(), 32771) == menu.GetMenu());
        CPPUNIT_ASSERT(!CMenu::FindMenuWithCommand(menu.GetMenu(), 12345));
        CPPUNIT_ASSERT(!CMenu::FindCommand(menu.GetMenu(), 57617)->isEnabled());
        CPPUNIT_ASSERT(CMenu::FindCommand(menu.GetMenu(), 32771)->isChecked());

        CPPUNIT_ASSERT(menu.EnableMenuItem(57617, true));
        CPPUNIT_ASSERT(menu.CheckMenuItem(32800, true));
        CPPUNIT_ASSERT(menu.SetMenuItemText(32800, QStringLiteral("Network")));
        CPPUNIT_ASSERT(!menu.EnableMenuItem(1, true));
        CPPUNIT_ASSERT(CMenu::FindCommand(menu.GetMenu(), 32800)->isChecked());
        // Items made at run time and removed again.
        QAction* pAdded = CMenu::AppendMenu(pRecent, 15100, QStringLiteral("Favourite"));
        CPPUNIT_ASSERT_EQUAL(15100, CMenu::GetCommandId(pAdded));
        CPPUNIT_ASSERT(CMenu::FindMenuWithCommand(menu.GetMenu(), 15100) == pRecent);
        CPPUNIT_ASSERT(CMenu::RemoveMenu(pRecent, 15100));
        CPPUNIT_ASSERT(!CMenu::RemoveMenu(pRecent, 15100));

        // The same from a file.
        const QString strPath = TempPath(QStringLiteral("menu.xml"));
        QFile file(strPath);
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        file.write(g_pszMenu);
        file.close();
        CMenu fromFile;
        CPPUNIT_ASSERT(fromFile.LoadMenuFile(strPath));
        CPPUNIT_ASSERT_EQUAL(3, fromFile.GetMenuItemCount());
        CPPUNIT_ASSERT(!fromFile.LoadMenu(99999));
        CPPUNIT_ASSERT(!fromFile.GetMenu());
    }

    void testBadMenus()
    {
        struct SCase {
            const char* pszName;
            const char* pszXml;
        };
        static const SCase cases[] = {
            {"not a menu", "<dialog/>"},
            {"no id", "<menu><item text=\"x\"/></menu>"},
            {"id too large", "<menu><item id=\"70000\" text=\"x\"/></menu>"},
            {"unknown element", "<menu><button id=\"1\"/></menu>"},
            {"broken XML", "<menu><popup text=\"a\"><item id=\"1\"></popup></menu>"},
            {"empty", ""},
        };
        for (const SCase& c : cases) {
            CMenu menu;
            QString strError;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !menu.LoadMenuXml(c.pszXml, &strError));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, strError.startsWith(QLatin1String("line ")));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !menu.GetMenu());
        }
        QByteArray deep = "<menu>";
        for (int i = 0; i < 40; ++i)
            deep += "<popup text=\"p\">";
        CMenu menu;
        CPPUNIT_ASSERT(!menu.LoadMenuXml(deep));
    }

    void testCommandsReachTheTarget()
    {
        CMenu menu;
        CPPUNIT_ASSERT(menu.LoadMenuXml(g_pszMenu));
        CCommandSink sink;
        CMenu::ConnectCommands(menu.GetMenu(), &sink);
        CMenu::FindCommand(menu.GetMenu(), 57616)->trigger();
        CMenu::FindCommand(menu.GetMenu(), 32800)->trigger();
        CPPUNIT_ASSERT((sink.m_commands == std::vector<int>{57616, 32800}));

        // A popup choice made with the keyboard: the first item of the View menu.
        CCommandSink popupSink;
        QMenu* pView = menu.GetSubMenu(2);
        auto choose = [] {
            QWidget* pPopup = QApplication::activePopupWidget();
            if (!pPopup)
                return;
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(pPopup, &down);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(pPopup, &enter);
        };
        QTimer::singleShot(0, choose);
        CPPUNIT_ASSERT_EQUAL(32800, CMenu::TrackPopupMenu(pView, CMenu::TPM_RETURNCMD, QPoint(10, 10), &popupSink));
        CPPUNIT_ASSERT(popupSink.m_commands.empty());
        QTimer::singleShot(0, choose);
        CPPUNIT_ASSERT_EQUAL(32800, CMenu::TrackPopupMenu(pView, 0, QPoint(10, 10), &popupSink));
        CPPUNIT_ASSERT((popupSink.m_commands == std::vector<int>{32800}));
    }

    // Random menu trees written as resources: every command is found in the menu that the
    // generator put it in.
    void testFindMenuWithCommandOnRandomTrees()
    {
        QRandomGenerator random(22215);
        for (int nCase = 0; nCase < 50; ++nCase) {
            std::map<int, QString> owner; // command -> path of popup indices
            int nNextId = 100;
            std::function<QByteArray(const QString&, int)> level = [&](const QString& strPath, int nDepth) {
                QByteArray xml;
                const int nItems = random.bounded(0, 5);
                for (int i = 0; i < nItems; ++i) {
                    if (nDepth < 4 && random.bounded(3) == 0) {
                        xml +=
                            "<popup text=\"p\">" + level(strPath + QString::number(i) + u'/', nDepth + 1) + "</popup>";
                    } else if (random.bounded(5) == 0) {
                        xml += "<separator/>";
                    } else {
                        owner[nNextId] = strPath;
                        xml += "<item id=\"" + QByteArray::number(nNextId++) + "\" text=\"i\"/>";
                    }
                }
                return xml;
            };
            const QByteArray xml = "<menu>" + level(QString(), 0) + "</menu>";
            CMenu menu;
            CPPUNIT_ASSERT(menu.LoadMenuXml(xml));
            for (const auto& [nId, strPath] : owner) {
                QMenu* pExpected = menu.GetMenu();
                for (const QString& strIndex : strPath.split(u'/', Qt::SkipEmptyParts))
                    pExpected = pExpected->actions().at(strIndex.toInt())->menu();
                CPPUNIT_ASSERT_MESSAGE(xml.toStdString(), CMenu::FindMenuWithCommand(menu.GetMenu(), nId) == pExpected);
            }
            CPPUNIT_ASSERT(!CMenu::FindMenuWithCommand(menu.GetMenu(), nNextId));
        }
    }

    void testImageStrip()
    {
        QImage strip(16 * 3 + 5, 16, QImage::Format_ARGB32);
        strip.fill(Qt::transparent);
        const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
        for (int i = 0; i < 3; ++i)
            strip.setPixel(i * 16 + 4, 4, colours[i]);
        const QString strPath = TempPath(QStringLiteral("strip.png"));
        CPPUNIT_ASSERT(strip.save(strPath, "PNG"));
        CImageList images;
        CPPUNIT_ASSERT(images.CreateFromFile(strPath, 16));
        CPPUNIT_ASSERT_EQUAL(3, images.GetImageCount()); // the 5-pixel rest is no image
        CPPUNIT_ASSERT_EQUAL(QSize(16, 16), images.GetImageSize());
        QImage canvas(40, 20, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        for (int i = 0; i < 3; ++i)
            CPPUNIT_ASSERT(images.Draw(&painter, i, QPoint(0, 0)));
        CPPUNIT_ASSERT(!images.Draw(&painter, 3, QPoint(0, 0)));
        painter.end();
        // All three drawn at one place: each keeps only its own dot, the rest is transparent.
        CPPUNIT_ASSERT_EQUAL(qRgb(0, 0, 255), canvas.pixel(4, 4));
        CPPUNIT_ASSERT_EQUAL(qRgb(255, 255, 255), canvas.pixel(5, 4));
        CPPUNIT_ASSERT_EQUAL(colours[1], images.GetImage(1).pixel(4, 4) | 0xFF000000);
        CPPUNIT_ASSERT(images.GetImage(-1).isNull());
        CPPUNIT_ASSERT(!images.CreateFromFile(TempPath(QStringLiteral("missing.png")), 16));
        CPPUNIT_ASSERT(!images.Create(99999, 16));
        CPPUNIT_ASSERT_EQUAL(0, images.GetImageCount());
    }

    // Every strip of the module, at its own widths and at random ones, made into lists again
    // and again: each list holds the images a fresh cut of the PNG gives, and what one list
    // adds stays its own. Bundled icons, asked again with other tints, paint as icons made
    // from freshly read PNGs.
    void testResourceStripsAnswerAsFreshlyCut()
    {
        (void)HasResourceData(u"images", 0); // loads the module
        QRandomGenerator random(20261217);
        std::vector<unsigned> ids;
        for (QDirIterator it(QStringLiteral(":/kalmoro/images")); it.hasNext();) {
            const QFileInfo info(it.next());
            bool bNumber = false;
            const unsigned nId = info.completeBaseName().toUInt(&bNumber);
            if (bNumber && info.suffix() == QStringLiteral("png"))
                ids.push_back(nId);
        }
        CPPUNIT_ASSERT(ids.size() > 20);
        const auto sameImages = [](const CImageList& list, const CImageList& fresh) {
            if (list.GetImageCount() != fresh.GetImageCount() || list.GetImageSize() != fresh.GetImageSize())
                return false;
            for (int i = 0; i < fresh.GetImageCount(); ++i) {
                QImage canvasList(fresh.GetImageSize(), QImage::Format_ARGB32_Premultiplied);
                QImage canvasFresh(fresh.GetImageSize(), QImage::Format_ARGB32_Premultiplied);
                canvasList.fill(Qt::transparent);
                canvasFresh.fill(Qt::transparent);
                QPainter(&canvasList).drawImage(0, 0, list.GetImage(i));
                QPainter(&canvasFresh).drawImage(0, 0, fresh.GetImage(i));
                if (canvasList != canvasFresh)
                    return false;
            }
            return true;
        };
        for (int nRound = 0; nRound < 200; ++nRound) {
            const unsigned nId = ids[random.bounded(int(ids.size()))];
            const int arrWidths[] = {16, 32, 1 + random.bounded(40)};
            const int nWidth = arrWidths[random.bounded(3)];
            CImageList fresh;
            const bool bFresh = fresh.CreateFromFile(ResourceFilePath(u"images", nId, u".png"), nWidth);
            fresh.SetResourceId(bFresh ? nId : 0);
            CImageList first;
            CImageList second;
            CPPUNIT_ASSERT_EQUAL(bFresh, first.Create(nId, nWidth));
            if (!bFresh)
                continue;
            // The first list grows by one image of its own; the next list made is as cut.
            QImage extra(fresh.GetImageSize(), QImage::Format_ARGB32);
            extra.fill(qRgb(1, 2, 3));
            const int nAdded = first.Add(extra);
            CPPUNIT_ASSERT_EQUAL(fresh.GetImageCount(), nAdded);
            CPPUNIT_ASSERT(second.Create(nId, nWidth));
            CPPUNIT_ASSERT_EQUAL(nId, second.GetResourceId());
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nId) + " width " + std::to_string(nWidth), sameImages(second, fresh));
            CPPUNIT_ASSERT_EQUAL(fresh.GetImageCount() + 1, first.GetImageCount());
        }

        const QList<CIconTable::SEntry> entries = CIconTable::Entries();
        int nBundled = 0;
        for (int nRound = 0; nRound < 60; ++nRound) {
            const QString strName = entries.at(random.bounded(int(entries.size()))).strPicture;
            if (strName.startsWith(u'@'))
                continue;
            QList<QImage> listSizes;
            for (int nSize : {16, 24, 32, 48, 64}) {
                const QImage image(QStringLiteral(":/kalmoro/icons/%1/%2.png").arg(nSize).arg(strName));
                if (!image.isNull())
                    listSizes.append(image);
            }
            const QColor colour = QColor::fromRgb(random.generate() | 0xFF000000u);
            const QIcon icon = CIconTable::BundledIcon(strName, colour);
            CPPUNIT_ASSERT_EQUAL(listSizes.isEmpty(), icon.isNull());
            if (listSizes.isEmpty())
                continue;
            ++nBundled;
            const QIcon expected(new CIconTableEngine(listSizes, colour));
            for (int nSize : {8, 16, 20, 32, 48, 64, 100}) {
                CPPUNIT_ASSERT_MESSAGE(strName.toStdString(),
                                       icon.pixmap(QSize(nSize, nSize), 1.0).toImage() ==
                                           expected.pixmap(QSize(nSize, nSize), 1.0).toImage());
            }
        }
        CPPUNIT_ASSERT(nBundled > 0);
    }

    void testCursorHotSpot()
    {
        struct SCase {
            const char* pszName;
            const char* pszX;
            const char* pszY;
            QPoint expected;
        };
        static const SCase cases[] = {
            {"given", "3", "5", QPoint(3, 5)},
            {"missing", nullptr, nullptr, QPoint(15, 15)},
            {"outside", "40", "2", QPoint(15, 15)},
            {"not a number", "x", "1", QPoint(15, 15)},
        };
        for (const SCase& c : cases) {
            QImage image(32, 32, QImage::Format_ARGB32);
            image.fill(Qt::black);
            if (c.pszX) {
                image.setText(QStringLiteral("HotspotX"), QString::fromLatin1(c.pszX));
                image.setText(QStringLiteral("HotspotY"), QString::fromLatin1(c.pszY));
            }
            // Through a PNG file, as the module keeps cursors.
            const QString strPath = TempPath(QStringLiteral("cursor.png"));
            CPPUNIT_ASSERT(image.save(strPath, "PNG"));
            QImage loaded(strPath);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.expected, CursorHotSpot(loaded));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.expected, CursorFromImage(loaded).hotSpot());
        }
        CPPUNIT_ASSERT(!HasResourceCursor(99999));
        CPPUNIT_ASSERT_EQUAL(Qt::ArrowCursor, LoadResourceCursor(99999).shape());
    }

    void testRawResources()
    {
        CPPUNIT_ASSERT_EQUAL(std::string(":/kalmoro/rtf/22540.rtf"), ResourceDataPath(u"RTF", 22540).toStdString());
        CPPUNIT_ASSERT(HasResourceData(u"RTF", 22540));
        CPPUNIT_ASSERT(LoadResourceData(u"RTF", 22540).startsWith("{\\rtf"));
        CPPUNIT_ASSERT_EQUAL(LoadRtfResource(22540).toStdString(),
                             QString::fromLatin1(LoadResourceData(u"rtf", 22540)).toStdString());
        CPPUNIT_ASSERT(!LoadResourceData(u"XML", 22596).isEmpty());
        CPPUNIT_ASSERT(!HasResourceData(u"RTF", 1));
        CPPUNIT_ASSERT(LoadResourceData(u"RTF", 1).isEmpty());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceMenuTest, "Dialogs");
