// The frame's status bar: the panes that the frame and the document fill, the pool reload
// button, the view switches, the time-scale drop-down with its slider and the screen-zoom
// drop-down.
#include "Main/MainFrm.h"

#include "controls/Menu.h"
#include "controls/StatusSlider.h"
#include "controls/VelmoraxImageList.h"
#include "controls/VelmoraxStatusBar.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

#include <QLayout>
#include <QMenu>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace
{
struct SPane {
    unsigned nId;
    unsigned nLabel;
};

// The main area's text panes after the reload button, in order.
constexpr SPane arrIndicatorPanes[] = {{11411, 29059}, {11413, 29062}, {11414, 29063}, {11412, 29064},
                                       {11415, 29065}, {11416, 29067}, {32892, 29066}};

// A copy of a resource menu's items (its first popup's, when it starts with one) as the
// drop-down menu of a button; the resource menu itself goes afterwards.
QMenu* MenuAsSubItems(unsigned nMenuId)
{
    CMenu menu;
    auto* pMenu = new QMenu;
    if (!menu.LoadMenu(nMenuId))
        return pMenu;
    QMenu* pSource = menu.GetSubMenu(0) ? menu.GetSubMenu(0) : menu.GetMenu();
    std::function<void(QMenu*, QMenu*)> copy = [&copy](QMenu* pFrom, QMenu* pTo) {
        for (QAction* pAction : pFrom->actions()) {
            if (pAction->isSeparator())
                pTo->addSeparator();
            else if (QMenu* pSub = pAction->menu())
                copy(pSub, pTo->addMenu(pAction->text()));
            else
                CMenu::AppendMenu(pTo, CMenu::GetCommandId(pAction), pAction->text());
        }
    };
    copy(pSource, pMenu);
    menu.DestroyMenu();
    return pMenu;
}

void RedrawNow(CVelmoraxStatusBar* pBar)
{
    if (QLayout* pLayout = pBar->layout())
        pLayout->activate();
    pBar->repaint();
}
} // namespace

bool CMainFrame::CreateStatusBar()
{
    CTraceScope trace(u"CMainFrame::CreateStatusBar");
    m_pStatusBar = new CVelmoraxStatusBar(this);
    m_pStatusBar->setObjectName(QStringLiteral("CVelmoraxStatusBar"));
    m_pStatusBar->SetCommandRouter(m_pRouter);
    // A fresh image list for each group, 16 x 16 per image.
    const auto icons = [](std::initializer_list<int> listImages) {
        CVelmoraxImageList images;
        CVelmoraxImageList::CreateFromPng(images, nIdStatusImages, 16, 16);
        std::vector<QIcon> listIcons;
        for (int nImage : listImages)
            listIcons.push_back(images.ExtractIcon(nImage));
        return listIcons;
    };

    m_pStatusBar->AddTextPane(nIdPanePool, LoadResourceString(29058));
    m_pStatusBar->AddButtonGroup({nIdReloadPool}, icons({1}), LoadResourceString(29057));
    for (const SPane& pane : arrIndicatorPanes)
        m_pStatusBar->AddTextPane(pane.nId, LoadResourceString(pane.nLabel));
    // A command's information text is shown cut rather than not at all.
    m_pStatusBar->SetTextPaneCut(nIdPaneInfo, true);

    m_pStatusBar->AddButtonGroup({11142, 11144, 11152}, icons({2, 3, 4}), LoadResourceString(29068), true);
    m_pStatusBar->AddDropDownButton(nIdTimeScaleButton, LoadResourceString(29069), MenuAsSubItems(nIdMenuTimeScales),
                                    true);
    CStatusSlider* pSlider = m_pStatusBar->AddSlider(nIdTimeSlider, 100, LoadResourceString(29070), true);
    pSlider->SetZoomButtons(true);
    pSlider->SetRange(0, 100);
    pSlider->SetPageSize(1);
    pSlider->SetPos(0);
    m_pStatusBar->AddDropDownButton(nIdScreenZoomButton, LoadResourceString(29071), MenuAsSubItems(nIdMenuScreenZoom),
                                    true);
    setStatusBar(m_pStatusBar);
    RedrawNow(m_pStatusBar);
    return true;
}

void CMainFrame::MapStatusBarCommands()
{
    OnCommand(nIdReloadPool, [this] {
        CTraceScope trace(u"CMainFrame::OnReloadResourcePool");
        PostWindowMessage(this, nMsgReloadReference);
    });
}

void CMainFrame::UpdateZoomTimeSlider(int nLevel)
{
    m_nZoomLevel = nLevel;
    if (!m_pStatusBar)
        return;
    if (auto* pSlider = dynamic_cast<CStatusSlider*>(m_pStatusBar->GetElement(nIdTimeSlider))) {
        pSlider->SetRange(0, 21);
        pSlider->SetPageSize(1);
        pSlider->SetPos(nLevel);
    }
    CMenu menu;
    QString strName;
    if (menu.LoadMenu(nIdMenuTimeScales)) {
        if (QAction* pAction = CMenu::FindCommand(menu.GetMenu(), int(nIdTimeScaleFirst) + nLevel))
            strName = pAction->text();
        menu.DestroyMenu();
    }
    m_pStatusBar->SetPaneText(nIdTimeScaleButton, strName);
    RedrawNow(m_pStatusBar);
}

QString CMainFrame::FormatScaleStepText(double dScaleStep)
{
    double dPercent = RoundDouble(dScaleStep * 100.0, 0);
    if (dPercent == 100.0 && dScaleStep < 1.0 && RoundDouble(dScaleStep, 10) < 1.0)
        dPercent = std::trunc(dScaleStep * 100.0);
    return DoubleToText(dPercent) + QStringLiteral(" %");
}

void CMainFrame::UpdateDpiZoomButton()
{
    if (!m_pStatusBar)
        return;
    m_pStatusBar->SetPaneText(nIdScreenZoomButton, FormatScaleStepText(g_settings.Editor.dScaleStep));
    RedrawNow(m_pStatusBar);
}
