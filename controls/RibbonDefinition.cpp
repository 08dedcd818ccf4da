#include "controls/RibbonDefinition.h"

#include "controls/ImageList.h"
#include "controls/Menu.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonCategory.h"
#include "controls/RibbonPanel.h"
#include "controls/RibbonQuickAccessToolBar.h"
#include "foundation/ResourceData.h"
#include "foundation/ResourceStrings.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <vector>

struct CRibbonDefinition::SNode {
    QString strName;
    QHash<QString, QString> attributes;
    std::vector<SNode> children;
    qint64 nLine = 0;

    QString Attr(const char* pszName) const { return attributes.value(QString::fromLatin1(pszName)); }
    bool Has(const char* pszName) const { return attributes.contains(QString::fromLatin1(pszName)); }
    int Int(const char* pszName, int nDefault) const
    {
        bool bOk = false;
        const int nValue = Attr(pszName).toInt(&bOk);
        return bOk ? nValue : nDefault;
    }
    unsigned Id(const char* pszName = "id") const
    {
        bool bOk = false;
        const unsigned nValue = Attr(pszName).toUInt(&bOk);
        return bOk ? nValue : 0;
    }
    // "text" as it stands, else the string "textId" (or the attribute given).
    QString Text(const char* pszText = "text", const char* pszTextId = "textId") const
    {
        if (Has(pszText))
            return Attr(pszText);
        const unsigned nId = Id(pszTextId);
        return nId ? LoadResourceString(nId) : QString();
    }
};

namespace
{
using SNode = CRibbonDefinition::SNode;

bool ReadNode(QXmlStreamReader& reader, SNode& node, int nDepth)
{
    node.strName = reader.name().toString();
    node.nLine = reader.lineNumber();
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        node.attributes.insert(attribute.name().toString(), attribute.value().toString());
    if (nDepth > 16) {
        reader.raiseError(QStringLiteral("elements nested too deeply"));
        return false;
    }
    while (reader.readNextStartElement()) {
        SNode child;
        if (!ReadNode(reader, child, nDepth + 1))
            return false;
        node.children.push_back(std::move(child));
    }
    return !reader.hasError();
}

CRibbonCategory::EColor ColorOf(const QString& strColor)
{
    static const QHash<QString, CRibbonCategory::EColor> mapColors = {
        {QStringLiteral("red"), CRibbonCategory::colorRed},       {QStringLiteral("orange"), CRibbonCategory::colorOrange},
        {QStringLiteral("yellow"), CRibbonCategory::colorYellow}, {QStringLiteral("green"), CRibbonCategory::colorGreen},
        {QStringLiteral("blue"), CRibbonCategory::colorBlue},     {QStringLiteral("indigo"), CRibbonCategory::colorIndigo},
        {QStringLiteral("violet"), CRibbonCategory::colorViolet},
    };
    return mapColors.value(strColor.toLower(), CRibbonCategory::colorNone);
}

void ApplyKeys(const SNode& node, CRibbonElement* pElement)
{
    QString strKeys = node.Attr("keys");
    QString strMenuKeys = node.Attr("menuKeys");
    if (const unsigned nKeysId = node.Id("keysId"))
        CRibbonDefinition::SplitKeys(LoadResourceString(nKeysId), strKeys, strMenuKeys);
    if (!strKeys.isEmpty() || !strMenuKeys.isEmpty())
        pElement->SetKeys(strKeys, strMenuKeys);
}
} // namespace

CRibbonDefinition::CRibbonDefinition() = default;

CRibbonDefinition::~CRibbonDefinition() = default;

void CRibbonDefinition::RegisterForm(const QString& strClassName, CRibbonElement::FFormFactory factory)
{
    m_forms.insert(strClassName, std::move(factory));
}

void CRibbonDefinition::SplitKeys(const QString& strText, QString& strKeys, QString& strMenuKeys)
{
    const qsizetype nAmpersand = strText.indexOf(u'&');
    strKeys = nAmpersand < 0 ? strText : strText.left(nAmpersand);
    strMenuKeys = nAmpersand < 0 ? QString() : strText.mid(nAmpersand + 1);
}

bool CRibbonDefinition::Load(unsigned nId, CRibbonBar& bar, QString* pError)
{
    (void)HasResourceData(u"ribbon", 0); // loads the module on first use
    return LoadFile(ResourceFilePath(u"ribbon", nId, u".xml"), bar, pError);
}

bool CRibbonDefinition::LoadFile(const QString& strPath, CRibbonBar& bar, QString* pError)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (pError)
            *pError = QStringLiteral("%1: %2").arg(strPath, file.errorString());
        return false;
    }
    return LoadXml(file.readAll(), bar, pError);
}

bool CRibbonDefinition::Holds(const SNode& node) const
{
    const QString strCondition = node.Attr("if");
    return strCondition.isEmpty() || !m_condition || m_condition(strCondition);
}

bool CRibbonDefinition::LoadXml(const QByteArray& xml, CRibbonBar& bar, QString* pError)
{
    QXmlStreamReader reader(xml);
    SNode root;
    bool bOk = reader.readNextStartElement();
    if (bOk && reader.name() != u"ribbon")
        reader.raiseError(QStringLiteral("the root element is not \"ribbon\""));
    bOk = bOk && !reader.hasError() && ReadNode(reader, root, 0);
    if (!bOk || reader.hasError()) {
        if (pError)
            *pError = QStringLiteral("line %1: %2")
                          .arg(reader.lineNumber())
                          .arg(reader.hasError() ? reader.errorString() : QStringLiteral("no \"ribbon\" element"));
        return false;
    }
    if (root.Has("application") || root.Has("applicationText"))
        bar.SetApplicationButton(root.Text("applicationText", "application"),
                                 root.Has("applicationKeys") ? root.Attr("applicationKeys") : QStringLiteral("F"));
    CImageList panelImages;
    if (const unsigned nPanelImages = root.Id("panelImages"))
        panelImages.Create(nPanelImages, 16);
    std::vector<CRibbonQuickAccessToolBar::SItem> listQuick;
    for (const SNode& node : root.children) {
        if (!Holds(node))
            continue;
        if (node.strName == u"category" || node.strName == u"context")
            BuildCategory(node, bar, panelImages);
        else if (node.strName == u"backstage")
            BuildBackstage(node, bar);
        else if (node.strName == u"quickaccess") {
            for (const SNode& command : node.children) {
                if (command.Id() != 0 && Holds(command))
                    listQuick.push_back({command.Id(), command.Int("shown", 1) != 0});
            }
        }
    }
    // Key tips last: they address elements of every category by id.
    for (const SNode& node : root.children) {
        if (node.strName != u"keytips")
            continue;
        for (const SNode& tip : node.children) {
            QString strKeys = tip.Attr("keys");
            QString strMenuKeys = tip.Attr("menuKeys");
            if (const unsigned nKeysId = tip.Id("keysId"))
                SplitKeys(LoadResourceString(nKeysId), strKeys, strMenuKeys);
            bar.SetElementKeys(tip.Id(), strKeys, strMenuKeys);
        }
    }
    if (!listQuick.empty())
        bar.GetQuickAccessToolBar()->SetDefaultState(listQuick);
    // A customisation loaded before these categories existed reaches them now.
    bar.ApplyCustomization();
    bar.GetQuickAccessToolBar()->Rebuild();
    return true;
}

void CRibbonDefinition::BuildCategory(const SNode& node, CRibbonBar& bar, const CImageList& panelImages)
{
    CRibbonCategory* pCategory = nullptr;
    if (node.strName == u"context") {
        pCategory = bar.AddContextCategory(node.Text(), node.Text("contextText", "contextTextId"), node.Id(),
                                           ColorOf(node.Attr("color")), node.Id("smallImages"), node.Id("largeImages"));
    } else {
        pCategory = bar.AddCategory(node.Text(), node.Id("smallImages"), node.Id("largeImages"));
    }
    QString strKeys = node.Attr("keys");
    QString strMenuKeys;
    if (const unsigned nKeysId = node.Id("keysId"))
        SplitKeys(LoadResourceString(nKeysId), strKeys, strMenuKeys);
    pCategory->SetKeys(strKeys);
    for (const SNode& child : node.children) {
        if (!Holds(child))
            continue;
        if (child.strName == u"panel") {
            const int nIcon = child.Int("icon", -1);
            CRibbonPanel* pPanel =
                pCategory->AddPanel(child.Text(), nIcon >= 0 ? panelImages.ExtractIcon(nIcon) : QIcon());
            pPanel->SetKeys(child.Attr("keys"));
            BuildPanel(child, pPanel);
        } else if (child.strName == u"hidden") {
            if (auto pElement = MakeElement(child))
                pCategory->AddHidden(std::move(pElement));
        }
    }
}

void CRibbonDefinition::BuildPanel(const SNode& node, CRibbonPanel* pPanel)
{
    for (const SNode& child : node.children) {
        if (!Holds(child))
            continue;
        if (auto pElement = MakeElement(child))
            pPanel->Add(std::move(pElement));
    }
}

std::unique_ptr<CRibbonElement> CRibbonDefinition::MakeElement(const SNode& node)
{
    static const QHash<QString, CRibbonElement::EKind> mapKinds = {
        {QStringLiteral("button"), CRibbonElement::kindButton},
        {QStringLiteral("hidden"), CRibbonElement::kindButton},
        {QStringLiteral("checkbox"), CRibbonElement::kindCheckBox},
        {QStringLiteral("split"), CRibbonElement::kindSplit},
        {QStringLiteral("dropdown"), CRibbonElement::kindDropDown},
        {QStringLiteral("combo"), CRibbonElement::kindCombo},
        {QStringLiteral("slider"), CRibbonElement::kindSlider},
        {QStringLiteral("group"), CRibbonElement::kindGroup},
        {QStringLiteral("separator"), CRibbonElement::kindSeparator},
        {QStringLiteral("label"), CRibbonElement::kindLabel},
    };
    const auto it = mapKinds.constFind(node.strName);
    if (it == mapKinds.constEnd())
        return nullptr;
    auto pElement = std::make_unique<CRibbonElement>(it.value(), node.Id(), node.Text(), node.Int("image", -1),
                                                     node.Int("largeImage", -1));
    ApplyKeys(node, pElement.get());
    if (node.Has("tip") || node.Has("tipId") || node.Has("description") || node.Has("descriptionId"))
        pElement->SetToolTip(node.Text("tip", "tipId"), node.Text("description", "descriptionId"));
    if (node.Has("width"))
        pElement->SetWidth(node.Int("width", 0));
    switch (it.value()) {
    case CRibbonElement::kindSplit:
    case CRibbonElement::kindDropDown:
        if (const unsigned nMenu = node.Id("menu")) {
            CMenu menu;
            if (menu.LoadMenu(nMenu))
                pElement->SetMenu(menu.GetMenu());
        }
        for (const SNode& child : node.children) {
            if (child.strName == u"item" && Holds(child))
                ApplyKeys(child, pElement->AddMenuItem(child.Id(), child.Text(), child.Int("image", -1)));
            else if (child.strName == u"image") {
                if (CRibbonElement* pItem = pElement->FindByID(child.Id()); pItem && pItem != pElement.get())
                    pItem->SetImages(child.Int("image", -1), -1);
            }
        }
        break;
    case CRibbonElement::kindCombo:
        for (const SNode& child : node.children) {
            if (child.strName == u"item" && Holds(child))
                pElement->AddItem(child.Text(), child.Int("data", 0));
        }
        break;
    case CRibbonElement::kindSlider:
        pElement->SetRange(node.Int("min", 0), node.Int("max", 100));
        pElement->SetPos(node.Int("pos", node.Int("min", 0)));
        pElement->SetPageSize(node.Int("page", 1));
        pElement->SetZoomButtons(node.Int("zoomButtons", 0) != 0);
        break;
    case CRibbonElement::kindGroup:
        for (const SNode& child : node.children) {
            if (!Holds(child))
                continue;
            if (auto pItem = MakeElement(child))
                pElement->AddSubItem(std::move(pItem));
        }
        break;
    default:
        break;
    }
    if (node.Has("visible"))
        pElement->SetVisible(node.Int("visible", 1) != 0);
    return pElement;
}

void CRibbonDefinition::BuildBackstage(const SNode& node, CRibbonBar& bar)
{
    CRibbonBackstageView* pBackstage = bar.GetBackstageView();
    pBackstage->SetCaption(node.Text());
    for (const SNode& child : node.children) {
        if (!Holds(child))
            continue;
        if (child.strName == u"command") {
            pBackstage->AddCommand(child.Id(), child.Text());
        } else if (child.strName == u"view") {
            const QString strClass = child.Attr("class");
            pBackstage->AddView(child.Text(), child.Id("template"), strClass, m_forms.value(strClass));
        } else if (child.strName == u"recent") {
            pBackstage->AddRecentView(child.Text(), m_pRecentList,
                                      unsigned(child.Int("flags", int(CRibbonBackstageView::kRecentPins))));
        } else if (child.strName == u"start") {
            const QString strClass = child.Attr("class");
            pBackstage->SetStartPage(child.Attr("name"), child.Id("template"), strClass, m_forms.value(strClass));
        }
    }
}
