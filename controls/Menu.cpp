#include "controls/Menu.h"

#include "foundation/ResourceData.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/WindowMessage.h"

#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QXmlStreamReader>

namespace
{
// The same property the command router reads, so that a bound menu routes these items.
constexpr const char* kCommandProperty = "cmdId";
constexpr int kMaxDepth = 16;

bool ReadFlag(const QXmlStreamAttributes& attributes, QLatin1String strName)
{
    return attributes.value(strName) == u"1" || attributes.value(strName) == u"true";
}

QString ItemText(const QXmlStreamAttributes& attributes)
{
    if (attributes.hasAttribute(QLatin1String("textId"))) {
        bool bOk = false;
        const unsigned nId = attributes.value(QLatin1String("textId")).toUInt(&bOk);
        if (bOk)
            return LoadResourceStringOrId(nId);
    }
    return attributes.value(QLatin1String("text")).toString();
}

// Reads the children of the current element into the menu, up to its end tag.
bool ReadLevel(QXmlStreamReader& reader, QMenu* pMenu, int nDepth)
{
    if (nDepth > kMaxDepth) {
        reader.raiseError(QStringLiteral("menus nested deeper than %1").arg(kMaxDepth));
        return false;
    }
    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == u"popup") {
            QMenu* pSub = pMenu->addMenu(ItemText(attributes));
            pSub->menuAction()->setEnabled(!ReadFlag(attributes, QLatin1String("disabled")));
            if (!ReadLevel(reader, pSub, nDepth + 1))
                return false;
        } else if (reader.name() == u"item") {
            bool bOk = false;
            const int nId = attributes.value(QLatin1String("id")).toInt(&bOk);
            if (!bOk || nId <= 0 || nId > 0xFFFF) {
                reader.raiseError(QStringLiteral("item without a command id from 1 to 65535"));
                return false;
            }
            QAction* pAction = CMenu::AppendMenu(pMenu, nId, ItemText(attributes));
            if (ReadFlag(attributes, QLatin1String("checked"))) {
                pAction->setCheckable(true);
                pAction->setChecked(true);
            }
            pAction->setEnabled(!ReadFlag(attributes, QLatin1String("disabled")));
            reader.skipCurrentElement();
        } else if (reader.name() == u"separator") {
            pMenu->addSeparator();
            reader.skipCurrentElement();
        } else {
            reader.raiseError(QStringLiteral("unknown element \"%1\"").arg(reader.name()));
            return false;
        }
    }
    return !reader.hasError();
}
} // namespace

CMenu::CMenu() = default;

CMenu::~CMenu() = default;

bool CMenu::LoadMenu(unsigned nId)
{
    (void)HasResourceData(u"menus", 0); // loads the module on first use
    return LoadMenuFile(ResourceFilePath(u"menus", nId, u".xml"));
}

bool CMenu::LoadMenuFile(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        DestroyMenu();
        return false;
    }
    return LoadMenuXml(file.readAll());
}

bool CMenu::LoadMenuXml(const QByteArray& xml, QString* pError)
{
    auto pRoot = std::make_unique<QMenu>();
    QXmlStreamReader reader(xml);
    bool bOk = reader.readNextStartElement() && reader.name() == u"menu";
    if (!bOk && !reader.hasError())
        reader.raiseError(QStringLiteral("the root element is not \"menu\""));
    bOk = bOk && ReadLevel(reader, pRoot.get(), 0);
    if (!bOk) {
        if (pError)
            *pError = QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
        DestroyMenu();
        return false;
    }
    m_pRoot = std::move(pRoot);
    return true;
}

void CMenu::DestroyMenu()
{
    m_pRoot.reset();
}

int CMenu::GetMenuItemCount() const
{
    return m_pRoot ? int(m_pRoot->actions().size()) : 0;
}

QMenu* CMenu::GetSubMenu(int nPos) const
{
    if (!m_pRoot || nPos < 0 || nPos >= GetMenuItemCount())
        return nullptr;
    return m_pRoot->actions().at(nPos)->menu();
}

int CMenu::GetMenuItemID(int nPos) const
{
    if (!m_pRoot || nPos < 0 || nPos >= GetMenuItemCount())
        return 0;
    const QAction* pAction = m_pRoot->actions().at(nPos);
    if (pAction->menu())
        return -1;
    return GetCommandId(pAction);
}

int CMenu::GetCommandId(const QAction* pAction)
{
    return pAction ? pAction->property(kCommandProperty).toInt() : 0;
}

QMenu* CMenu::FindMenuWithCommand(QMenu* pMenu, int nCommandId)
{
    if (!pMenu || nCommandId == 0)
        return nullptr;
    for (QAction* pAction : pMenu->actions()) {
        if (QMenu* pSub = pAction->menu()) {
            if (QMenu* pFound = FindMenuWithCommand(pSub, nCommandId))
                return pFound;
        } else if (GetCommandId(pAction) == nCommandId) {
            return pMenu;
        }
    }
    return nullptr;
}

QAction* CMenu::FindCommand(QMenu* pMenu, int nCommandId)
{
    QMenu* pHolder = FindMenuWithCommand(pMenu, nCommandId);
    if (!pHolder)
        return nullptr;
    for (QAction* pAction : pHolder->actions()) {
        if (!pAction->menu() && GetCommandId(pAction) == nCommandId)
            return pAction;
    }
    return nullptr;
}

QAction* CMenu::AppendMenu(QMenu* pMenu, int nCommandId, const QString& strText)
{
    if (!pMenu)
        return nullptr;
    QAction* pAction = pMenu->addAction(strText);
    pAction->setProperty(kCommandProperty, nCommandId);
    return pAction;
}

bool CMenu::RemoveMenu(QMenu* pMenu, int nCommandId)
{
    if (!pMenu)
        return false;
    bool bRemoved = false;
    for (QAction* pAction : pMenu->actions()) {
        if (!pAction->menu() && GetCommandId(pAction) == nCommandId) {
            pMenu->removeAction(pAction);
            delete pAction;
            bRemoved = true;
        }
    }
    return bRemoved;
}

bool CMenu::EnableMenuItem(int nCommandId, bool bEnable)
{
    QAction* pAction = FindCommand(m_pRoot.get(), nCommandId);
    if (!pAction)
        return false;
    pAction->setEnabled(bEnable);
    return true;
}

bool CMenu::CheckMenuItem(int nCommandId, bool bCheck)
{
    QAction* pAction = FindCommand(m_pRoot.get(), nCommandId);
    if (!pAction)
        return false;
    pAction->setCheckable(true);
    pAction->setChecked(bCheck);
    return true;
}

bool CMenu::SetMenuItemText(int nCommandId, const QString& strText)
{
    QAction* pAction = FindCommand(m_pRoot.get(), nCommandId);
    if (!pAction)
        return false;
    pAction->setText(strText);
    return true;
}

void CMenu::DispatchCommand(int nCommandId, QObject* pTarget)
{
    if (pTarget && nCommandId > 0)
        SendWindowMessage(pTarget, WM_COMMAND, quintptr(nCommandId));
}

int CMenu::TrackPopupMenu(QMenu* pMenu, unsigned nFlags, const QPoint& pointGlobal, QObject* pTarget)
{
    if (!pMenu)
        return 0;
    QPointer<QObject> pGuard(pTarget);
    const int nCommandId = GetCommandId(pMenu->exec(pointGlobal));
    if (nCommandId == 0)
        return 0;
    if (nFlags & TPM_RETURNCMD)
        return nCommandId;
    DispatchCommand(nCommandId, pGuard);
    return nCommandId;
}

void CMenu::ConnectCommands(QMenu* pMenu, QObject* pTarget)
{
    if (!pMenu || !pTarget)
        return;
    for (QAction* pAction : pMenu->actions()) {
        if (QMenu* pSub = pAction->menu()) {
            ConnectCommands(pSub, pTarget);
        } else if (const int nId = GetCommandId(pAction); nId > 0) {
            QObject::connect(pAction, &QAction::triggered, pTarget, [pTarget, nId] { DispatchCommand(nId, pTarget); });
        }
    }
}
