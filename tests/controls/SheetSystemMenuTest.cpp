#include "controls/VelmoraxPropertyPage.h"
#include "controls/VelmoraxPropertySheet.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/CommandRouter.h"
#include "tests/platform/WindowTestSupport.h"

#include <QMenu>
#include <QWidget>

#include <cppunit/extensions/HelperMacros.h>

#include <memory>
#include <vector>

namespace
{
using Sheet = CVelmoraxPropertySheet;

// The commands and texts of a menu, separators as id 0.
std::vector<std::pair<unsigned, QString>> Items(const QMenu* pMenu)
{
    std::vector<std::pair<unsigned, QString>> list;
    for (const QAction* pAction : pMenu->actions())
        list.emplace_back(pAction->isSeparator() ? 0u : GetCommandId(pAction), pAction->text());
    return list;
}
} // namespace

class CSheetSystemMenuTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSheetSystemMenuTest);
    CPPUNIT_TEST(testTextsFromTheTopWindow);
    CPPUNIT_TEST(testCommandsFollowTheWindowState);
    CPPUNIT_TEST_SUITE_END();

public:
    void testTextsFromTheTopWindow()
    {
        // The top window's system menu: German texts, no Size command.
        QWidget frame;
        QMenu menuFrame;
        for (const auto& [nCommand, pszText] : {std::pair<unsigned, const char*>{Sheet::SC_RESTORE, "&Wiederherstellen"},
                                                {Sheet::SC_MINIMIZE, "Mi&nimieren"},
                                                {Sheet::SC_MAXIMIZE, "Ma&ximieren"}})
            menuFrame.addAction(QString::fromUtf8(pszText))->setProperty(kCmdIdProperty, nCommand);
        frame.setProperty(Sheet::kSystemMenuProperty, QVariant::fromValue<QObject*>(&menuFrame));
        QWidget* pChild = new QWidget(&frame);

        struct SCase {
            const char* name;
            QWidget* pParent;
            const char* restore;
            const char* size;
            const char* minimize;
            const char* maximize;
        };
        const SCase cases[] = {
            {"below a frame with a system menu", pChild, "&Wiederherstellen", "&Size", "Mi&nimieren", "Ma&ximieren"},
            {"without a parent", nullptr, "&Restore", "&Size", "Mi&nimize", "Ma&ximize"},
        };
        for (const SCase& c : cases) {
            CVelmoraxPropertyPage page(0);
            auto pSheet = std::make_unique<Sheet>(0, c.pParent);
            pSheet->AddPage(&page);
            CPPUNIT_ASSERT_MESSAGE(c.name, pSheet->Create());
            const std::vector<std::pair<unsigned, QString>> listExpected = {
                {Sheet::SC_RESTORE, QString::fromUtf8(c.restore)},
                {Sheet::SC_MOVE, LoadResourceString(Sheet::IDS_SYSTEM_MOVE)},
                {Sheet::SC_SIZE, QString::fromUtf8(c.size)},
                {Sheet::SC_MINIMIZE, QString::fromUtf8(c.minimize)},
                {Sheet::SC_MAXIMIZE, QString::fromUtf8(c.maximize)},
                {0, QString()},
                {Sheet::SC_CLOSE, LoadResourceString(Sheet::IDS_SYSTEM_CLOSE)},
            };
            CPPUNIT_ASSERT_MESSAGE(c.name, listExpected == Items(pSheet->GetSystemMenu()));
            // The sheet is a top window for sheets below it: they find its menu.
            CPPUNIT_ASSERT_MESSAGE(c.name, Sheet::GetSystemMenuOf(pSheet.get()) == pSheet->GetSystemMenu());
        }
    }

    void testCommandsFollowTheWindowState()
    {
        CVelmoraxPropertyPage page(0);
        Sheet sheet(0);
        sheet.AddPage(&page);
        CPPUNIT_ASSERT(sheet.Create());
        sheet.show();
        QMenu* pMenu = sheet.GetSystemMenu();
        const auto enabled = [pMenu](unsigned nCommand) {
            for (const QAction* pAction : pMenu->actions()) {
                if (GetCommandId(pAction) == nCommand)
                    return pAction->isEnabled();
            }
            return false;
        };
        Q_EMIT pMenu->aboutToShow();
        CPPUNIT_ASSERT(!enabled(Sheet::SC_RESTORE));
        CPPUNIT_ASSERT(enabled(Sheet::SC_MAXIMIZE));
        CPPUNIT_ASSERT(enabled(Sheet::SC_SIZE));
        sheet.OnSysCommand(Sheet::SC_MAXIMIZE);
        CPPUNIT_ASSERT(sheet.windowState() & Qt::WindowMaximized);
        Q_EMIT pMenu->aboutToShow();
        CPPUNIT_ASSERT(enabled(Sheet::SC_RESTORE));
        CPPUNIT_ASSERT(!enabled(Sheet::SC_MAXIMIZE));
        CPPUNIT_ASSERT(!enabled(Sheet::SC_SIZE));
        sheet.OnSysCommand(Sheet::SC_RESTORE);
        CPPUNIT_ASSERT(!(sheet.windowState() & Qt::WindowMaximized));
        sheet.OnSysCommand(Sheet::SC_CLOSE);
        CPPUNIT_ASSERT(!sheet.isVisible());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSheetSystemMenuTest, "Dialogs");
