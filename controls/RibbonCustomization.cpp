#include "controls/RibbonCustomization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace
{
template <typename T> bool MoveItem(std::vector<T>& list, int nFrom, int nTo)
{
    const int nCount = int(list.size());
    if (nFrom < 0 || nFrom >= nCount || nTo < 0 || nTo >= nCount)
        return false;
    T item = std::move(list[size_t(nFrom)]);
    list.erase(list.begin() + nFrom);
    list.insert(list.begin() + nTo, std::move(item));
    return true;
}

// The name to keep for a rename: empty when it gives the default back.
QString StoredName(const QString& strName, const QString& strDefaultName)
{
    return strName.trimmed().isEmpty() || strName == strDefaultName ? QString() : strName;
}

bool ReadCommands(const QJsonArray& array, std::vector<unsigned>& listCommands)
{
    for (const QJsonValue& value : array) {
        const double dId = value.toDouble(-1);
        if (dId < 1 || dId > double(std::numeric_limits<unsigned>::max()) || dId != double(qint64(dId)))
            continue;
        const unsigned nId = unsigned(qint64(dId));
        if (std::find(listCommands.begin(), listCommands.end(), nId) == listCommands.end())
            listCommands.push_back(nId);
    }
    return true;
}
} // namespace

bool CRibbonCustomization::SPanel::operator==(const SPanel& other) const
{
    return strKey == other.strKey && GetDisplayName() == other.GetDisplayName() && bShown == other.bShown &&
           bCustom == other.bCustom && listCommands == other.listCommands;
}

bool CRibbonCustomization::SCategory::operator==(const SCategory& other) const
{
    return strKey == other.strKey && GetDisplayName() == other.GetDisplayName() && bShown == other.bShown &&
           panels == other.panels;
}

CRibbonCustomization::CRibbonCustomization() = default;

CRibbonCustomization::~CRibbonCustomization() = default;

int CRibbonCustomization::GetPanelCount(int nCategory) const
{
    const SCategory* pCategory = GetCategory(nCategory);
    return pCategory ? int(pCategory->panels.size()) : 0;
}

const CRibbonCustomization::SCategory* CRibbonCustomization::GetCategory(int nCategory) const
{
    return nCategory >= 0 && nCategory < GetCategoryCount() ? &m_categories[size_t(nCategory)] : nullptr;
}

const CRibbonCustomization::SPanel* CRibbonCustomization::GetPanel(int nCategory, int nPanel) const
{
    const SCategory* pCategory = GetCategory(nCategory);
    if (!pCategory || nPanel < 0 || nPanel >= int(pCategory->panels.size()))
        return nullptr;
    return &pCategory->panels[size_t(nPanel)];
}

int CRibbonCustomization::FindCategory(const QString& strKey) const
{
    for (int i = 0; i < GetCategoryCount(); ++i) {
        if (m_categories[size_t(i)].strKey == strKey)
            return i;
    }
    return -1;
}

int CRibbonCustomization::FindPanel(int nCategory, const QString& strKey) const
{
    for (int i = 0; i < GetPanelCount(nCategory); ++i) {
        if (m_categories[size_t(nCategory)].panels[size_t(i)].strKey == strKey)
            return i;
    }
    return -1;
}

bool CRibbonCustomization::MoveCategory(int nCategory, int nNewIndex)
{
    return MoveItem(m_categories, nCategory, nNewIndex);
}

bool CRibbonCustomization::ShowCategory(int nCategory, bool bShow)
{
    if (!GetCategory(nCategory))
        return false;
    m_categories[size_t(nCategory)].bShown = bShow;
    return true;
}

bool CRibbonCustomization::RenameCategory(int nCategory, const QString& strName)
{
    if (!GetCategory(nCategory))
        return false;
    SCategory& category = m_categories[size_t(nCategory)];
    category.strName = StoredName(strName, category.strDefaultName);
    return true;
}

bool CRibbonCustomization::MovePanel(int nCategory, int nPanel, int nNewIndex)
{
    return GetCategory(nCategory) && MoveItem(m_categories[size_t(nCategory)].panels, nPanel, nNewIndex);
}

bool CRibbonCustomization::ShowPanel(int nCategory, int nPanel, bool bShow)
{
    if (!GetPanel(nCategory, nPanel))
        return false;
    m_categories[size_t(nCategory)].panels[size_t(nPanel)].bShown = bShow;
    return true;
}

bool CRibbonCustomization::RenamePanel(int nCategory, int nPanel, const QString& strName)
{
    if (!GetPanel(nCategory, nPanel))
        return false;
    SPanel& panel = m_categories[size_t(nCategory)].panels[size_t(nPanel)];
    panel.strName = StoredName(strName, panel.strDefaultName);
    return true;
}

QString CRibbonCustomization::NextCustomKey() const
{
    int nLargest = 0;
    for (const SCategory& category : m_categories) {
        for (const SPanel& panel : category.panels) {
            if (panel.bCustom)
                nLargest = std::max(nLargest, panel.strKey.mid(1).toInt());
        }
    }
    return QStringLiteral("*%1").arg(nLargest + 1);
}

int CRibbonCustomization::AddCustomPanel(int nCategory, const QString& strName, int nIndex)
{
    if (!GetCategory(nCategory) || strName.trimmed().isEmpty())
        return -1;
    std::vector<SPanel>& panels = m_categories[size_t(nCategory)].panels;
    SPanel panel;
    panel.strKey = NextCustomKey();
    panel.strDefaultName = strName;
    panel.bCustom = true;
    if (nIndex < 0 || nIndex > int(panels.size()))
        nIndex = int(panels.size());
    panels.insert(panels.begin() + nIndex, std::move(panel));
    return nIndex;
}

bool CRibbonCustomization::RemovePanel(int nCategory, int nPanel)
{
    if (!EditablePanel(nCategory, nPanel))
        return false;
    std::vector<SPanel>& panels = m_categories[size_t(nCategory)].panels;
    panels.erase(panels.begin() + nPanel);
    return true;
}

CRibbonCustomization::SPanel* CRibbonCustomization::EditablePanel(int nCategory, int nPanel)
{
    const SPanel* pPanel = GetPanel(nCategory, nPanel);
    if (!pPanel || !pPanel->bCustom)
        return nullptr;
    return &m_categories[size_t(nCategory)].panels[size_t(nPanel)];
}

bool CRibbonCustomization::AddCommand(int nCategory, int nPanel, unsigned nId, int nIndex)
{
    SPanel* pPanel = EditablePanel(nCategory, nPanel);
    if (!pPanel || nId == 0)
        return false;
    std::vector<unsigned>& list = pPanel->listCommands;
    if (std::find(list.begin(), list.end(), nId) != list.end())
        return false;
    if (nIndex < 0 || nIndex > int(list.size()))
        nIndex = int(list.size());
    list.insert(list.begin() + nIndex, nId);
    return true;
}

bool CRibbonCustomization::RemoveCommand(int nCategory, int nPanel, int nCommand)
{
    SPanel* pPanel = EditablePanel(nCategory, nPanel);
    if (!pPanel || nCommand < 0 || nCommand >= int(pPanel->listCommands.size()))
        return false;
    pPanel->listCommands.erase(pPanel->listCommands.begin() + nCommand);
    return true;
}

bool CRibbonCustomization::MoveCommand(int nCategory, int nPanel, int nCommand, int nNewIndex)
{
    SPanel* pPanel = EditablePanel(nCategory, nPanel);
    return pPanel && MoveItem(pPanel->listCommands, nCommand, nNewIndex);
}

QString CRibbonCustomization::SaveText() const
{
    QJsonArray arrayCategories;
    for (const SCategory& category : m_categories) {
        QJsonObject objectCategory;
        objectCategory.insert(QStringLiteral("key"), category.strKey);
        if (!category.strName.isEmpty())
            objectCategory.insert(QStringLiteral("name"), category.strName);
        objectCategory.insert(QStringLiteral("shown"), category.bShown);
        QJsonArray arrayPanels;
        for (const SPanel& panel : category.panels) {
            QJsonObject objectPanel;
            objectPanel.insert(QStringLiteral("key"), panel.strKey);
            if (panel.bCustom || !panel.strName.isEmpty())
                objectPanel.insert(QStringLiteral("name"), panel.GetDisplayName());
            objectPanel.insert(QStringLiteral("shown"), panel.bShown);
            if (panel.bCustom) {
                objectPanel.insert(QStringLiteral("custom"), true);
                QJsonArray arrayCommands;
                for (unsigned nId : panel.listCommands)
                    arrayCommands.append(qint64(nId));
                objectPanel.insert(QStringLiteral("commands"), arrayCommands);
            }
            arrayPanels.append(objectPanel);
        }
        objectCategory.insert(QStringLiteral("panels"), arrayPanels);
        arrayCategories.append(objectCategory);
    }
    QJsonObject root;
    root.insert(QStringLiteral("categories"), arrayCategories);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

bool CRibbonCustomization::LoadText(const QString& strText)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(strText.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        !document.object().value(QStringLiteral("categories")).isArray())
        return false;
    std::vector<SCategory> listCategories;
    for (const QJsonValue& valueCategory : document.object().value(QStringLiteral("categories")).toArray()) {
        const QJsonObject objectCategory = valueCategory.toObject();
        SCategory category;
        category.strKey = objectCategory.value(QStringLiteral("key")).toString();
        if (category.strKey.isEmpty() ||
            std::any_of(listCategories.begin(), listCategories.end(),
                        [&category](const SCategory& other) { return other.strKey == category.strKey; }))
            continue;
        category.strName = objectCategory.value(QStringLiteral("name")).toString();
        category.bShown = objectCategory.value(QStringLiteral("shown")).toBool(true);
        for (const QJsonValue& valuePanel : objectCategory.value(QStringLiteral("panels")).toArray()) {
            const QJsonObject objectPanel = valuePanel.toObject();
            SPanel panel;
            panel.strKey = objectPanel.value(QStringLiteral("key")).toString();
            panel.bCustom = objectPanel.value(QStringLiteral("custom")).toBool(false);
            panel.bShown = objectPanel.value(QStringLiteral("shown")).toBool(true);
            const QString strName = objectPanel.value(QStringLiteral("name")).toString();
            // A user's panel has a key "*n" and a name of its own.
            if (panel.strKey.isEmpty() || panel.bCustom != panel.strKey.startsWith(u'*') ||
                (panel.bCustom && strName.trimmed().isEmpty()) ||
                std::any_of(category.panels.begin(), category.panels.end(),
                            [&panel](const SPanel& other) { return other.strKey == panel.strKey; }))
                continue;
            if (panel.bCustom) {
                panel.strDefaultName = strName;
                ReadCommands(objectPanel.value(QStringLiteral("commands")).toArray(), panel.listCommands);
            } else {
                panel.strName = strName;
            }
            category.panels.push_back(std::move(panel));
        }
        listCategories.push_back(std::move(category));
    }
    m_categories = std::move(listCategories);
    return true;
}

CRibbonCustomization CRibbonCustomization::Merge(const CRibbonCustomization& defaults,
                                                 const CRibbonCustomization& saved)
{
    CRibbonCustomization result;
    std::vector<bool> listCategoryTaken(defaults.m_categories.size(), false);
    const auto mergeCategory = [](const SCategory& categoryDefault, const SCategory* pSaved) {
        SCategory category = categoryDefault;
        if (!pSaved)
            return category;
        category.strName = StoredName(pSaved->strName, category.strDefaultName);
        category.bShown = pSaved->bShown;
        category.panels.clear();
        std::vector<bool> listPanelTaken(categoryDefault.panels.size(), false);
        for (const SPanel& panelSaved : pSaved->panels) {
            if (panelSaved.bCustom) {
                if (std::none_of(category.panels.begin(), category.panels.end(),
                                 [&panelSaved](const SPanel& other) { return other.strKey == panelSaved.strKey; }))
                    category.panels.push_back(panelSaved);
                continue;
            }
            for (size_t p = 0; p < categoryDefault.panels.size(); ++p) {
                if (listPanelTaken[p] || categoryDefault.panels[p].strKey != panelSaved.strKey)
                    continue;
                listPanelTaken[p] = true;
                SPanel panel = categoryDefault.panels[p];
                panel.strName = StoredName(panelSaved.strName, panel.strDefaultName);
                panel.bShown = panelSaved.bShown;
                category.panels.push_back(std::move(panel));
                break;
            }
        }
        for (size_t p = 0; p < categoryDefault.panels.size(); ++p) {
            if (!listPanelTaken[p])
                category.panels.push_back(categoryDefault.panels[p]);
        }
        return category;
    };
    for (const SCategory& categorySaved : saved.m_categories) {
        const int nDefault = defaults.FindCategory(categorySaved.strKey);
        if (nDefault < 0 || listCategoryTaken[size_t(nDefault)])
            continue;
        listCategoryTaken[size_t(nDefault)] = true;
        result.m_categories.push_back(mergeCategory(defaults.m_categories[size_t(nDefault)], &categorySaved));
    }
    for (size_t c = 0; c < defaults.m_categories.size(); ++c) {
        if (!listCategoryTaken[c])
            result.m_categories.push_back(mergeCategory(defaults.m_categories[c], nullptr));
    }
    return result;
}
