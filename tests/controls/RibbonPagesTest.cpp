#include "controls/RibbonBar.h"
#include "controls/RibbonCategory.h"
#include "controls/RibbonDefinition.h"
#include "controls/RibbonKeyTips.h"
#include "controls/RibbonPanel.h"
#include "controls/RibbonQuickAccessToolBar.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRouter.h"
#include "tests/QtGeometryTraits.h"
#include "tests/controls/RibbonSnapshot.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// Commands with update handlers whose answers the test sets per id.
class CAnswerTarget : public CCmdTarget
{
public:
    struct SAnswer {
        bool bEnabled = true;
        int nCheck = 0;
        QString strText;
    };
    void Answer(unsigned nId, const SAnswer& answer)
    {
        if (!m_answers.contains(nId)) {
            OnCommand(nId, [this, nId] { ++m_runs[nId]; });
            OnUpdateCommand(nId, [this, nId](CCmdUI* pCmdUI) {
                const SAnswer& a = m_answers[nId];
                pCmdUI->Enable(a.bEnabled);
                pCmdUI->SetCheck(a.nCheck);
                if (!a.strText.isEmpty())
                    pCmdUI->SetText(a.strText);
            });
        }
        m_answers[nId] = answer;
    }
    int Runs(unsigned nId) const
    {
        const auto it = m_runs.find(nId);
        return it == m_runs.end() ? 0 : it->second;
    }

private:
    std::map<unsigned, SAnswer> m_answers;
    std::map<unsigned, int> m_runs;
};

QImage Swatches(int nSize, int nCount, int nShift)
{
    QImage strip(nSize * nCount, nSize, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < nCount; ++i) {
        const QColor color = QColor::fromHsv((i * 37 + nShift) % 360, 170, 210);
        painter.setBrush(color);
        painter.setPen(color.darker(160));
        painter.drawRoundedRect(QRect(i * nSize + 1, 1, nSize - 3, nSize - 3), 3, 3);
    }
    return strip;
}

// A random ribbon definition: fixed and context categories, panels of every element kind,
// hidden elements, a toolbar and key tips; some commands sit in two places.
QByteArray RandomDefinition(std::mt19937& random)
{
    const auto pick = [&random](int nLow, int nHigh) { return std::uniform_int_distribution<int>(nLow, nHigh)(random); };
    std::vector<unsigned> listIds;
    unsigned nNext = 20000;
    const auto id = [&] {
        if (!listIds.empty() && pick(0, 9) == 0)
            return listIds[size_t(pick(0, int(listIds.size()) - 1))];
        listIds.push_back(++nNext);
        return nNext;
    };
    const auto text = [&](const char* pszBase) { return QStringLiteral("%1 %2").arg(QString::fromLatin1(pszBase)).arg(pick(1, 999)); };
    const auto keys = [&] {
        QString strKeys;
        for (int i = pick(1, 2); i > 0; --i)
            strKeys += QChar(u'A' + pick(0, 25));
        return strKeys;
    };
    QString strXml = QStringLiteral("<ribbon applicationText=\"File\">\n");
    const int nFixed = pick(1, 3);
    const int nContexts = pick(1, 4);
    for (int c = 0; c < nFixed + nContexts; ++c) {
        const bool bContext = c >= nFixed;
        if (bContext)
            strXml += QStringLiteral("<context id=\"%1\" color=\"%2\" text=\"%3\" contextText=\"%4\" keys=\"%5\">\n")
                          .arg(28000 + pick(0, 2))
                          .arg(QStringList{"red", "blue", "green", "violet"}[pick(0, 3)], text("Tools"), text("View"), keys());
        else
            strXml += QStringLiteral("<category text=\"%1\" keys=\"%2\">\n").arg(text("Tab"), keys());
        for (int p = pick(1, 4); p > 0; --p) {
            strXml += QStringLiteral("<panel text=\"%1\" icon=\"%2\" keys=\"Z%3\">\n").arg(text("Panel")).arg(pick(0, 5)).arg(keys());
            for (int e = pick(1, 7); e > 0; --e) {
                const int nImage = pick(-1, 11);
                const QString strImage = nImage >= 0 ? QStringLiteral(" image=\"%1\"").arg(nImage) : QString();
                switch (pick(0, 9)) {
                case 0:
                case 1:
                    strXml += QStringLiteral("<button id=\"%1\" text=\"%2\"%3%4 keys=\"%5\"/>\n")
                                  .arg(id())
                                  .arg(text("Button"), strImage,
                                       pick(0, 2) == 0 ? QStringLiteral(" largeImage=\"%1\"").arg(pick(0, 11)) : QString(),
                                       keys());
                    break;
                case 2:
                    strXml += QStringLiteral("<checkbox id=\"%1\" text=\"%2\" keys=\"%3\"/>\n").arg(id()).arg(text("Check"), keys());
                    break;
                case 3:
                case 4: {
                    const bool bSplit = pick(0, 1) == 0;
                    strXml += QStringLiteral("<%1 id=\"%2\" text=\"%3\"%4 keys=\"%5\" menuKeys=\"%6\">\n")
                                  .arg(bSplit ? QStringLiteral("split") : QStringLiteral("dropdown"))
                                  .arg(id())
                                  .arg(text("Menu"), strImage, keys(), keys());
                    for (int i = pick(1, 4); i > 0; --i)
                        strXml += QStringLiteral("<item id=\"%1\" text=\"%2\" image=\"%3\" keys=\"%4\"/>\n")
                                      .arg(id())
                                      .arg(text("Item"))
                                      .arg(pick(-1, 11))
                                      .arg(keys());
                    strXml += bSplit ? QStringLiteral("</split>\n") : QStringLiteral("</dropdown>\n");
                    break;
                }
                case 5:
                    strXml += QStringLiteral("<combo id=\"%1\" text=\"%2\" width=\"%3\" keys=\"%4\">").arg(id()).arg(text("Combo")).arg(pick(60, 140)).arg(keys());
                    for (int i = pick(0, 4); i > 0; --i)
                        strXml += QStringLiteral("<item text=\"%1\" data=\"%2\"/>").arg(text("Entry")).arg(pick(0, 99));
                    strXml += QStringLiteral("</combo>\n");
                    break;
                case 6:
                    strXml += QStringLiteral("<slider id=\"%1\" min=\"0\" max=\"%2\" pos=\"%3\" width=\"%4\" zoomButtons=\"%5\"/>\n")
                                  .arg(id())
                                  .arg(pick(5, 30))
                                  .arg(pick(0, 5))
                                  .arg(pick(60, 140))
                                  .arg(pick(0, 1));
                    break;
                case 7:
                    strXml += QStringLiteral("<group>");
                    for (int i = pick(2, 3); i > 0; --i)
                        strXml += QStringLiteral("<button id=\"%1\" text=\"%2\" image=\"%3\" keys=\"%4\"/>").arg(id()).arg(text("G")).arg(pick(0, 11)).arg(keys());
                    strXml += QStringLiteral("</group>\n");
                    break;
                case 8:
                    strXml += QStringLiteral("<separator/>\n");
                    break;
                default:
                    strXml += QStringLiteral("<label text=\"%1\"%2/>\n").arg(text("Label"), pick(0, 3) == 0 ? QStringLiteral(" visible=\"0\"") : QString());
                    break;
                }
            }
            strXml += QStringLiteral("</panel>\n");
        }
        for (int h = pick(0, 2); h > 0; --h)
            strXml += QStringLiteral("<hidden id=\"%1\" text=\"%2\" image=\"%3\"/>\n").arg(id()).arg(text("Hidden")).arg(pick(0, 11));
        strXml += bContext ? QStringLiteral("</context>\n") : QStringLiteral("</category>\n");
    }
    strXml += QStringLiteral("<quickaccess>");
    for (int q = pick(1, 5); q > 0 && !listIds.empty(); --q)
        strXml += QStringLiteral("<command id=\"%1\" shown=\"%2\"/>").arg(listIds[size_t(pick(0, int(listIds.size()) - 1))]).arg(pick(0, 3) != 0);
    strXml += QStringLiteral("</quickaccess>\n</ribbon>\n");
    return strXml.toUtf8();
}

// A frame with a ribbon built from a definition, eagerly or with its pages built when shown.
struct SRibbon {
    SRibbon(const QByteArray& xml, bool bEager, int nWidth)
    {
        const bool bWas = CRibbonBar::GetBuildPagesWhenShown();
        CRibbonBar::SetBuildPagesWhenShown(!bEager);
        frame = std::make_unique<QMainWindow>();
        pRibbon = new CRibbonBar;
        CRibbonBar::SetBuildPagesWhenShown(bWas);
        frame->setMenuWidget(pRibbon);
        frame->setCentralWidget(new QLabel(QStringLiteral("view")));
        router.SetTarget(CCommandRouter::targetView, &target);
        pRibbon->SetCommandRouter(&router);
        CRibbonDefinition definition;
        bLoaded = definition.LoadXml(xml, *pRibbon, &strError);
        for (int i = 0; i < pRibbon->GetCategoryCount(); ++i) {
            pRibbon->GetCategory(i)->GetSmallImages().CreateFromImage(Swatches(16, 12, 0), 16);
            pRibbon->GetCategory(i)->GetLargeImages().CreateFromImage(Swatches(32, 12, 90), 32);
        }
        pRibbon->RefreshImages();
        frame->resize(nWidth, 420);
        frame->show();
        QApplication::processEvents();
    }
    ~SRibbon() { router.SetTarget(CCommandRouter::targetView, nullptr); }

    CAnswerTarget target;
    CCommandRouter router;
    std::unique_ptr<QMainWindow> frame;
    CRibbonBar* pRibbon = nullptr;
    bool bLoaded = false;
    QString strError;
};

// What one run records: the readers before any page shows, then each page and the ribbon's
// picture as the categories are shown in turn.
struct SRecord {
    QStringList listReaders;
    std::vector<QStringList> pages;
    std::vector<QImage> pictures;
    std::vector<bool> builtBefore;
};

// Commands answered by the update handlers, with random answers drawn from the seed.
void RandomAnswers(SRibbon& ribbon, std::mt19937& random)
{
    for (unsigned nId : ribbon.pRibbon->GetAllCommandIds()) {
        if (std::uniform_int_distribution<int>(0, 2)(random) == 0)
            continue;
        CAnswerTarget::SAnswer answer;
        answer.bEnabled = std::uniform_int_distribution<int>(0, 3)(random) != 0;
        answer.nCheck = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? 1 : 0;
        if (std::uniform_int_distribution<int>(0, 4)(random) == 0)
            answer.strText = QStringLiteral("Answer %1").arg(std::uniform_int_distribution<int>(0, 99)(random));
        ribbon.target.Answer(nId, answer);
    }
}

// A random customisation: categories and panels renamed, hidden, moved, a user's panel.
void RandomCustomization(SRibbon& ribbon, std::mt19937& random)
{
    const auto pick = [&random](int nLow, int nHigh) { return std::uniform_int_distribution<int>(nLow, nHigh)(random); };
    CRibbonCustomization layout = ribbon.pRibbon->GetCustomization();
    for (int nEdit = pick(0, 4); nEdit > 0; --nEdit) {
        const int nCategory = pick(0, layout.GetCategoryCount() - 1);
        const int nPanels = layout.GetPanelCount(nCategory);
        switch (pick(0, 4)) {
        case 0:
            layout.RenameCategory(nCategory, QStringLiteral("Renamed %1").arg(pick(0, 99)));
            break;
        case 1:
            layout.ShowPanel(nCategory, pick(0, nPanels - 1), false);
            break;
        case 2:
            layout.RenamePanel(nCategory, pick(0, nPanels - 1), QStringLiteral("Panel renamed %1").arg(pick(0, 99)));
            break;
        case 3:
            layout.MovePanel(nCategory, pick(0, nPanels - 1), pick(0, nPanels - 1));
            break;
        default: {
            const int nPanel = layout.AddCustomPanel(nCategory, QStringLiteral("Mine %1").arg(pick(0, 99)));
            const std::vector<unsigned> listIds = ribbon.pRibbon->GetAllCommandIds();
            for (int i = pick(1, 3); i > 0 && nPanel >= 0; --i)
                layout.AddCommand(nCategory, nPanel, listIds[size_t(pick(0, int(listIds.size()) - 1))]);
            break;
        }
        }
    }
    ribbon.pRibbon->SetCustomization(layout);
}

SRecord Record(const QByteArray& xml, bool bEager, unsigned nSeed)
{
    std::mt19937 random(nSeed);
    const int nWidth = std::uniform_int_distribution<int>(500, 1500)(random);
    SRibbon ribbon(xml, bEager, nWidth);
    CPPUNIT_ASSERT_MESSAGE(ribbon.strError.toStdString(), ribbon.bLoaded);
    SRecord record;
    RandomAnswers(ribbon, random);
    ribbon.router.UpdateUI();
    if (std::uniform_int_distribution<int>(0, 1)(random) == 0)
        RandomCustomization(ribbon, random);
    ribbon.router.UpdateUI();
    record.listReaders = RibbonSnapshot::Readers(*ribbon.pRibbon);
    // Every category in a random order; answers change between the pages.
    std::vector<int> listOrder;
    for (int i = 0; i < ribbon.pRibbon->GetCategoryCount(); ++i)
        listOrder.push_back(i);
    std::shuffle(listOrder.begin(), listOrder.end(), random);
    for (int nCategory : listOrder) {
        CRibbonCategory* pCategory = ribbon.pRibbon->GetCategory(nCategory);
        record.builtBefore.push_back(pCategory->AreWidgetsBuilt());
        if (pCategory->GetContextId() != 0) {
            ribbon.pRibbon->HideAllContextCategories();
            ribbon.pRibbon->ShowContextCategories(pCategory->GetContextId());
        }
        ribbon.pRibbon->SetActiveCategory(pCategory);
        // Layouts settle: requests posted while others were handled come after them.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
        record.pages.push_back(pCategory->IsVisible() ? RibbonSnapshot::Page(pCategory) : QStringList());
        record.pictures.push_back(ribbon.pRibbon->grab().toImage());
        RandomAnswers(ribbon, random);
        ribbon.router.UpdateUI();
    }
    record.listReaders += RibbonSnapshot::Readers(*ribbon.pRibbon);
    return record;
}

void AssertSame(const std::string& strName, const QStringList& listEager, const QStringList& listLazy)
{
    for (qsizetype i = 0; i < std::min(listEager.size(), listLazy.size()); ++i)
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " line " + std::to_string(i), listEager[i], listLazy[i]);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, listEager.size(), listLazy.size());
}
} // namespace

class CRibbonPagesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRibbonPagesTest);
    CPPUNIT_TEST(testRandomRibbonsShowAsBuiltAtOnce);
    CPPUNIT_TEST(testHiddenPagesAnswerAndRunBeforeBuilt);
    CPPUNIT_TEST_SUITE_END();

public:
    // Random definitions, random update answers and customisations: a ribbon whose pages are
    // built when shown answers every reader as one built at once, and each page, shown in a
    // random order, has the same widgets, states and geometry and the same picture.
    void testRandomRibbonsShowAsBuiltAtOnce()
    {
        std::mt19937 random(20261217);
        for (int nRound = 0; nRound < 12; ++nRound) {
            const QByteArray xml = RandomDefinition(random);
            const unsigned nSeed = unsigned(random());
            const std::string strName = "round " + std::to_string(nRound);
            const SRecord eager = Record(xml, true, nSeed);
            const SRecord lazy = Record(xml, false, nSeed);
            AssertSame(strName + " readers", eager.listReaders, lazy.listReaders);
            CPPUNIT_ASSERT_EQUAL(eager.pages.size(), lazy.pages.size());
            bool bDeferred = false;
            for (size_t i = 0; i < eager.pages.size(); ++i) {
                const std::string strPage = strName + " page " + std::to_string(i);
                CPPUNIT_ASSERT_MESSAGE(strPage, eager.builtBefore[i]);
                bDeferred = bDeferred || !lazy.builtBefore[i];
                AssertSame(strPage, eager.pages[i], lazy.pages[i]);
                VELM_ASSERT_PAINT(lazy.pictures[i], strPage, eager.pictures[i] == lazy.pictures[i]);
            }
            // Only the first category shows at once: the others wait for their page.
            CPPUNIT_ASSERT_MESSAGE(strName, bDeferred || eager.pages.size() == 1);
        }
    }

    // Before their pages show, the categories' commands run through the ribbon's ways in:
    // update-UI reaches their elements and the toolbar's buttons, the toolbar runs them, key
    // tips reach a category never shown and run its element (the page is built on the way),
    // and a drop-down's menu opens by its key tips.
    void testHiddenPagesAnswerAndRunBeforeBuilt()
    {
        const QByteArray xml = R"(<ribbon applicationText="File">
  <category text="Start" keys="H">
    <panel text="Views"><button id="11142" text="Gantt" image="0" largeImage="0" keys="G"/></panel>
  </category>
  <category text="Build" keys="B">
    <panel text="Scheduling">
      <button id="10075" text="Keep times" image="0" largeImage="0" keys="K"/>
      <dropdown id="11193" text="More" image="2" keys="M">
        <item id="10060" text="Level"/>
        <item id="10063" text="Unlevel"/>
      </dropdown>
    </panel>
  </category>
  <context id="28002" color="blue" text="View" contextText="Gantt" keys="JG">
    <panel text="Columns"><checkbox id="10252" text="Start times" keys="S"/></panel>
  </context>
  <quickaccess><command id="10252" shown="1"/></quickaccess>
</ribbon>)";
        SRibbon ribbon(xml, false, 1000);
        CPPUNIT_ASSERT(ribbon.bLoaded);
        CRibbonBar* pBar = ribbon.pRibbon;
        CRibbonCategory* pBuild = pBar->GetCategory(1);
        CRibbonCategory* pContext = pBar->FindContextCategory(28002);
        CPPUNIT_ASSERT(pBar->GetCategory(0)->AreWidgetsBuilt());
        CPPUNIT_ASSERT(!pBuild->AreWidgetsBuilt());
        CPPUNIT_ASSERT(!pContext->AreWidgetsBuilt());
        // Update-UI: the hidden element and its toolbar button follow the handler.
        ribbon.target.Answer(10252, {true, 1, QString()});
        ribbon.target.Answer(10075, {false, 0, QStringLiteral("Keep all times")});
        ribbon.target.Answer(11193, {true, 0, QString()});
        ribbon.router.UpdateUI();
        CPPUNIT_ASSERT_EQUAL(1, pBar->FindByID(10252)->GetCheck());
        CPPUNIT_ASSERT(!pBar->FindByID(10075)->IsEnabled());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Keep all times"), pBar->FindByID(10075)->GetText());
        QToolButton* pQuick = pBar->GetQuickAccessToolBar()->GetButton(10252);
        CPPUNIT_ASSERT(pQuick && pQuick->isChecked());
        // The toolbar runs the command of the category never shown.
        QTest::mouseClick(pQuick, Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(1, ribbon.target.Runs(10252));
        CPPUNIT_ASSERT(!pContext->AreWidgetsBuilt());
        // Key tips: Alt, the Build tab's keys, then the element's keys.
        ribbon.target.Answer(10075, {true, 0, QString()});
        ribbon.router.UpdateUI();
        CRibbonKeyTips* pTips = pBar->GetKeyTips();
        pTips->ShowTop();
        CPPUNIT_ASSERT(pTips->TypeKey(QStringLiteral("B")));
        CPPUNIT_ASSERT(pBuild->AreWidgetsBuilt());
        CPPUNIT_ASSERT_EQUAL(2, pTips->GetLevel());
        CPPUNIT_ASSERT(pTips->TypeKey(QStringLiteral("K")));
        CPPUNIT_ASSERT_EQUAL(1, ribbon.target.Runs(10075));
        // The button made on the way shows the text update-UI wrote while it had no widget.
        auto* pButton = qobject_cast<QToolButton*>(pBar->FindByID(10075)->GetPanelWidget());
        CPPUNIT_ASSERT(pButton && pButton->isVisible() && pButton->text() == QStringLiteral("Keep all times"));
        // The drop-down's menu by its key tips, with the items it holds.
        pTips->ShowTop();
        CPPUNIT_ASSERT(pTips->TypeKey(QStringLiteral("B")));
        CPPUNIT_ASSERT(pTips->TypeKey(QStringLiteral("M")));
        QApplication::processEvents();
        auto* pMenuButton = qobject_cast<QToolButton*>(pBar->FindByID(11193)->GetPanelWidget());
        CPPUNIT_ASSERT(pMenuButton && pMenuButton->menu());
        QStringList listItems;
        for (QAction* pAction : pMenuButton->menu()->actions())
            listItems.append(pAction->text());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Level|Unlevel"), listItems.join(u'|'));
        pTips->Hide();
        pMenuButton->menu()->hide();
        // Asking for a widget of a page never shown builds that page: the check box shows the
        // state update-UI wrote while it had no widget.
        auto* pCheck = qobject_cast<QCheckBox*>(pBar->FindByID(10252)->GetPanelWidget());
        CPPUNIT_ASSERT(pContext->AreWidgetsBuilt());
        CPPUNIT_ASSERT(pCheck && pCheck->isChecked());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRibbonPagesTest, "Window");
