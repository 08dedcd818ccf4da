#pragma once

// What a ribbon shows and answers, written out as text, to compare two ribbons that should
// be the same: the readers of the elements (everything the program asks without looking at
// widgets) and, per category, the widgets of its page with their texts, states, images and
// geometry.
#include "controls/RibbonBar.h"
#include "controls/RibbonCategory.h"
#include "controls/RibbonPanel.h"
#include "controls/RibbonQuickAccessToolBar.h"
#include "controls/StatusSlider.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>

namespace RibbonSnapshot
{
inline QString Rect(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// An icon by its pixels (two loads of the same image have other cache keys).
inline QString IconPixels(const QIcon& icon, const QSize& size)
{
    if (icon.isNull())
        return QStringLiteral("no icon");
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    return QStringLiteral("icon %1x%2 #%3")
        .arg(image.width())
        .arg(image.height())
        .arg(qHashBits(image.constBits(), size_t(image.sizeInBytes())));
}

inline void Element(const CRibbonElement* pElement, int nDepth, QStringList& list)
{
    QStringList listItems;
    for (int i = 0; i < pElement->GetCount(); ++i)
        listItems.append(QStringLiteral("%1=%2").arg(pElement->GetItem(i)).arg(pElement->GetItemData(i)));
    list.append(QStringLiteral("%1element %2 kind %3 '%4' tip '%5' '%6' keys '%7' '%8' enabled %9 check %10 radio %11 "
                               "visible %12 images %13/%14 large %15 items [%16] sel %17 range %18..%19 pos %20")
                    .arg(QString(nDepth * 2, u' '))
                    .arg(pElement->GetId())
                    .arg(int(pElement->GetKind()))
                    .arg(pElement->GetText(), pElement->GetToolTipText(), pElement->GetDescription(),
                         pElement->GetKeys(), pElement->GetMenuKeys())
                    .arg(pElement->IsEnabled())
                    .arg(pElement->GetCheck())
                    .arg(pElement->IsRadio())
                    .arg(pElement->IsVisible())
                    .arg(pElement->GetSmallImage())
                    .arg(pElement->GetLargeImage())
                    .arg(pElement->IsLarge())
                    .arg(listItems.join(u';'))
                    .arg(pElement->GetCurSel())
                    .arg(pElement->GetRangeMin())
                    .arg(pElement->GetRangeMax())
                    .arg(pElement->GetPos()));
    for (int i = 0; i < pElement->GetSubItemCount(); ++i)
        Element(pElement->GetSubItem(i), nDepth + 1, list);
}

// Everything the program reads of the ribbon without its pages' widgets: categories,
// panels, elements, command lists and texts, the customisation, the toolbar and the saved
// state.
inline QStringList Readers(const CRibbonBar& bar)
{
    QStringList list;
    for (int c = 0; c < bar.GetCategoryCount(); ++c) {
        const CRibbonCategory* pCategory = bar.GetCategory(c);
        list.append(QStringLiteral("category '%1' '%2' key '%3' context %4 '%5' keys '%6' visible %7 user %8")
                        .arg(pCategory->GetName(), pCategory->GetDefaultName(), pCategory->GetCustomizeKey())
                        .arg(pCategory->GetContextId())
                        .arg(pCategory->GetContextName(), pCategory->GetKeys())
                        .arg(pCategory->IsVisible())
                        .arg(pCategory->IsShownByUser()));
        for (int p = 0; p < pCategory->GetPanelCount(); ++p) {
            const CRibbonPanel* pPanel = pCategory->GetPanel(p);
            list.append(QStringLiteral(" panel '%1' '%2' key '%3' keys '%4' user %5 custom %6 collapsed %7")
                            .arg(pPanel->GetCaption(), pPanel->GetDefaultCaption(), pPanel->GetCustomizeKey(),
                                 pPanel->GetKeys())
                            .arg(pPanel->IsShownByUser())
                            .arg(pPanel->IsCustom())
                            .arg(pPanel->IsCollapsed()));
            for (int e = 0; e < pPanel->GetCount(); ++e)
                Element(pPanel->GetElement(e), 1, list);
        }
        for (int h = 0; h < pCategory->GetHiddenCount(); ++h)
            Element(pCategory->GetHidden(h), 1, list);
    }
    const std::vector<unsigned> listAll = bar.GetAllCommandIds();
    for (unsigned nId : listAll) {
        const CRibbonElement* pFound = bar.FindByID(nId);
        const CRibbonElement* pVisible = bar.FindByID(nId, true);
        const CRibbonElement* pOriginal = bar.FindOriginalByID(nId);
        list.append(QStringLiteral("command %1 '%2' found %3 visible %4 original %5 copies %6 icon %7")
                        .arg(nId)
                        .arg(bar.GetCommandText(nId))
                        .arg(pFound ? pFound->GetText() : QStringLiteral("-"))
                        .arg(pVisible != nullptr)
                        .arg(pOriginal ? pOriginal->GetText() : QStringLiteral("-"))
                        .arg(bar.GetElementsByID(nId).size())
                        .arg(IconPixels(bar.GetElementIcon(pOriginal, false), QSize(16, 16))));
    }
    QStringList listHidden;
    for (unsigned nId : bar.GetHiddenCommandIds())
        listHidden.append(QString::number(nId));
    list.append(QStringLiteral("hidden commands ") + listHidden.join(u','));
    list.append(QStringLiteral("customization ") + bar.GetCustomization().SaveText());
    list.append(QStringLiteral("defaults ") + bar.GetDefaultCustomization().SaveText());
    list.append(QStringLiteral("customized %1").arg(bar.IsCustomized()));
    QStringList listQuick;
    for (unsigned nId : bar.GetQuickAccessToolBar()->GetCommands()) {
        const QToolButton* pButton = bar.GetQuickAccessToolBar()->GetButton(nId);
        listQuick.append(QStringLiteral("%1:%2:%3:%4")
                             .arg(nId)
                             .arg(pButton ? pButton->text() : QStringLiteral("-"))
                             .arg(pButton && pButton->isEnabled())
                             .arg(pButton ? IconPixels(pButton->icon(), pButton->iconSize()) : QString()));
    }
    list.append(QStringLiteral("toolbar ") + listQuick.join(u' '));
    QTemporaryDir dir;
    {
        QSettings settings(dir.filePath(QStringLiteral("state.ini")), QSettings::IniFormat);
        bar.SaveState(settings, QStringLiteral("Workspace"));
        QStringList keys = settings.allKeys();
        keys.sort();
        for (const QString& strKey : keys)
            list.append(QStringLiteral("state %1=%2").arg(strKey, settings.value(strKey).toString()));
    }
    return list;
}

inline QString Widget(const QWidget* pWidget)
{
    if (!pWidget)
        return QStringLiteral("no widget");
    // The geometry and size hint of a widget not on the screen (hidden, or in a collapsed
    // panel's closed popup) show nowhere: its layout asks and places it when it shows.
    QString strText = QStringLiteral("%1 %2 hidden %3 enabled %4 hint %5x%6")
                          .arg(QString::fromLatin1(pWidget->metaObject()->className()),
                               pWidget->isVisible() ? Rect(pWidget->geometry()) : QStringLiteral("-"))
                          .arg(pWidget->isHidden())
                          .arg(pWidget->isEnabled())
                          .arg(pWidget->isVisible() ? pWidget->sizeHint().width() : -1)
                          .arg(pWidget->isVisible() ? pWidget->sizeHint().height() : -1);
    if (const auto* pButton = qobject_cast<const QAbstractButton*>(pWidget)) {
        strText += QStringLiteral(" '%1' checkable %2 checked %3 %4")
                       .arg(pButton->text())
                       .arg(pButton->isCheckable())
                       .arg(pButton->isChecked())
                       .arg(IconPixels(pButton->icon(), pButton->iconSize()));
    }
    if (const auto* pCheck = qobject_cast<const QCheckBox*>(pWidget))
        strText += QStringLiteral(" state %1").arg(int(pCheck->checkState()));
    if (const auto* pTool = qobject_cast<const QToolButton*>(pWidget)) {
        strText += QStringLiteral(" style %1 mode %2 menu %3 policy %4")
                       .arg(int(pTool->toolButtonStyle()))
                       .arg(int(pTool->popupMode()))
                       .arg(pTool->menu() != nullptr)
                       .arg(int(pTool->sizePolicy().verticalPolicy()));
    }
    if (const auto* pCombo = qobject_cast<const QComboBox*>(pWidget)) {
        QStringList listItems;
        for (int i = 0; i < pCombo->count(); ++i)
            listItems.append(pCombo->itemText(i));
        strText += QStringLiteral(" items [%1] current %2").arg(listItems.join(u';')).arg(pCombo->currentIndex());
    }
    if (const auto* pLabel = qobject_cast<const QLabel*>(pWidget))
        strText += QStringLiteral(" '%1'").arg(pLabel->text());
    if (const auto* pSlider = dynamic_cast<const CStatusSlider*>(pWidget))
        strText += QStringLiteral(" slider %1..%2 at %3").arg(pSlider->GetMin()).arg(pSlider->GetMax()).arg(pSlider->GetPos());
    return strText;
}

inline void ElementWidgets(const CRibbonElement* pElement, QStringList& list)
{
    list.append(QStringLiteral("  %1: %2").arg(pElement->GetId()).arg(Widget(pElement->GetPanelWidget())));
    if (pElement->GetKind() == CRibbonElement::kindGroup) {
        for (int i = 0; i < pElement->GetSubItemCount(); ++i)
            ElementWidgets(pElement->GetSubItem(i), list);
    }
}

// The page of a category as it shows: every panel with its collapsed state and geometry, every
// element's widget, then every widget of the page in the order the page holds them.
inline QStringList Page(const CRibbonCategory* pCategory)
{
    QStringList list;
    const QWidget* pPage = pCategory->GetPage();
    list.append(QStringLiteral("page %1 visible %2").arg(Rect(pPage->geometry())).arg(pPage->isVisible()));
    for (int p = 0; p < pCategory->GetPanelCount(); ++p) {
        const CRibbonPanel* pPanel = pCategory->GetPanel(p);
        list.append(QStringLiteral(" panel '%1' collapsed %2 popup %3 %4 full %5 collapsed %6")
                        .arg(pPanel->GetCaption())
                        .arg(pPanel->IsCollapsed())
                        .arg(pPanel->IsPopupVisible())
                        .arg(Widget(pPanel))
                        // A collapsed panel's content waits hidden in its popup, where the eager
                        // build keeps size hints from before later text changes: its full
                        // width is compared once the panel opens out.
                        .arg(pPanel->IsShownByUser() && !pPanel->IsCollapsed() ? pPanel->GetFullWidth() : -1)
                        .arg(pPanel->IsShownByUser() ? pPanel->GetCollapsedWidth() : -1));
        list.append(QStringLiteral("  collapsed button %1").arg(Widget(pPanel->GetCollapsedButton())));
        for (int e = 0; e < pPanel->GetCount(); ++e)
            ElementWidgets(pPanel->GetElement(e), list);
    }
    // Siblings in any order: a panel's content goes back behind its other children when the
    // panel opens out again, which changes nothing shown.
    QStringList listChildren;
    for (const QWidget* pChild : pPage->findChildren<QWidget*>())
        listChildren.append(QStringLiteral(" child %1").arg(Widget(pChild)));
    listChildren.sort();
    return list + listChildren;
}
} // namespace RibbonSnapshot
