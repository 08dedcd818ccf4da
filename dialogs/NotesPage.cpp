#include "dialogs/NotesPage.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "controls/FileDialog.h"
#include "controls/FolderDialog.h"
#include "controls/Menu.h"
#include "controls/VelmoraxHyperEdit.h"
#include "dialogs/SuperDialog.h"
#include "foundation/DefaultFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace
{
constexpr int nIdsNotesTooLong = 25791;
constexpr unsigned nMenuId = 22210;
constexpr int nSubMenu = 19;

bool IsClipboardKey(const QKeyEvent* pKey)
{
    const Qt::KeyboardModifiers modifiers = pKey->modifiers() & ~Qt::KeypadModifier;
    const int nKey = pKey->key();
    return (modifiers == Qt::ShiftModifier && nKey == Qt::Key_Insert) ||
           (modifiers == Qt::ControlModifier &&
            (nKey == Qt::Key_Insert || nKey == Qt::Key_V || nKey == Qt::Key_X || nKey == Qt::Key_C));
}
} // namespace

CNotesPage::CNotesPage() : CBasePage(nTemplateId, 0, -1) {}

CNotesPage::~CNotesPage() = default;

QString& CNotesPage::LastFolder()
{
    static QString strFolder;
    return strFolder;
}

int CNotesPage::GetHelpId() const
{
    return m_pSuperDialog && m_pSuperDialog->GetType() == 0 ? 21478 : 21278;
}

CShape* CNotesPage::Shape() const
{
    if (!m_pSuperDialog)
        return nullptr;
    if (m_pSuperDialog->GetType() == 0)
        return m_pSuperDialog->m_pTaskCopy;
    return m_pSuperDialog->m_pPackCopy;
}

bool CNotesPage::OnInitDialog()
{
    CTraceScope trace(u"CNotesPage::OnInitDialog");
    CBasePage::OnInitDialog();
    if (LastFolder().isEmpty())
        LastFolder() = g_strPathDocuments;
    if (!m_pEditor) {
        QWidget* pPlace = FindItem(IDC_PLACE);
        m_pEditor = new CVelmoraxHyperEdit(this);
        ::SetDlgCtrlID(m_pEditor, IDC_EDITOR);
        m_pEditor->setGeometry(pPlace ? pPlace->geometry() : rect().adjusted(8, 8, -8, -8));
        m_pEditor->setFrameShape(QFrame::Box);
        m_pEditor->setFont(font());
        // The page shows the editor's menu.
        m_pEditor->setContextMenuPolicy(Qt::NoContextMenu);
        m_pEditor->installEventFilter(this);
        if (pPlace)
            pPlace->hide();
        m_pEditor->show();
    }
    SetAnchor(IDC_EDITOR, 0, 0, 1, 1);
    return true;
}

void CNotesPage::Load()
{
    CTraceScope trace(u"CNotesPage::Load");
    const CShape* pShape = Shape();
    if (m_pEditor)
        m_pEditor->setPlainText(pShape ? pShape->m_strNotes : QString());
    m_bLoadPending = false;
}

QString CNotesPage::WithCrLf(const QString& strText)
{
    QString strStored = strText;
    strStored.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    strStored.replace(QStringLiteral("\r\r\n"), QStringLiteral("\r\n"));
    return strStored;
}

bool CNotesPage::Save()
{
    CTraceScope trace(u"CNotesPage::Save");
    CShape* pShape = Shape();
    if (!m_pEditor || !pShape)
        return true;
    const QString strText = m_pEditor->toPlainText();
    if (strText.size() > nMaxLength) {
        VelmMessageBoxId(nIdsNotesTooLong, MB_ICONEXCLAMATION, int(strText.size()));
        return false;
    }
    pShape->m_strNotes = WithCrLf(strText);
    return true;
}

bool CNotesPage::OnCommand(int nId)
{
    if (!m_pEditor)
        return false;
    switch (nId) {
    case ID_EDIT_CLEAR:
        m_pEditor->textCursor().removeSelectedText();
        return true;
    case ID_EDIT_COPY:
        m_pEditor->copy();
        return true;
    case ID_EDIT_CUT:
        m_pEditor->cut();
        return true;
    case ID_EDIT_PASTE:
        m_pEditor->paste();
        return true;
    case ID_EDIT_SELECT_ALL:
        m_pEditor->selectAll();
        return true;
    case ID_EDIT_UNDO:
        m_pEditor->undo();
        return true;
    case ID_EDIT_REDO:
        m_pEditor->redo();
        return true;
    case ID_INSERT_FILE_LINK:
        OnInsertFileLink();
        return true;
    case ID_INSERT_FOLDER_LINK:
        OnInsertFolderLink();
        return true;
    default:
        return false;
    }
}

bool CNotesPage::event(QEvent* pEvent)
{
    // Menu choices arrive as WM_COMMAND with code 0.
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nCode == 0 && OnCommand(nId)) {
            pMessage->SetResult(0);
            return true;
        }
    }
    return CBasePage::event(pEvent);
}

bool CNotesPage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The clipboard keys in the notes work on the note text, never on the project's elements.
    if (pWatched == m_pEditor && pEvent->type() == QEvent::ShortcutOverride &&
        IsClipboardKey(static_cast<QKeyEvent*>(pEvent))) {
        pEvent->accept();
        return true;
    }
    return CBasePage::eventFilter(pWatched, pEvent);
}

void CNotesPage::contextMenuEvent(QContextMenuEvent* pEvent)
{
    if (!m_pEditor || QApplication::focusWidget() != m_pEditor) {
        pEvent->ignore();
        return;
    }
    CMenu menu;
    if (!menu.LoadMenu(nMenuId))
        return;
    if (QMenu* pPopup = menu.GetSubMenu(nSubMenu))
        CMenu::TrackPopupMenu(pPopup, 0, pEvent->globalPos(), this);
    pEvent->accept();
}

void CNotesPage::InsertLink(const QString& strPrefix, const QString& strPath)
{
    QString strLink = strPath;
    strLink.replace(QLatin1Char(' '), QStringLiteral("%20"));
    m_pEditor->textCursor().insertText(strPrefix + strLink);
    m_pEditor->viewport()->update();
}

void CNotesPage::OnInsertFileLink()
{
    if (!m_pEditor)
        return;
    CFileDialog dialog(true, QStringLiteral(".*"), QString(), CFileDialog::OFN_OVERWRITEPROMPT,
                       QStringLiteral("All Files (*.*)|*.*||"), this);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().isEmpty())
        return;
    InsertLink(QStringLiteral("file://"), dialog.GetPathName());
}

void CNotesPage::OnInsertFolderLink()
{
    if (!m_pEditor)
        return;
    CFolderDialog dialog(LastFolder(), this);
    if (dialog.DoModal() != IDOK || dialog.GetFolderPath().isEmpty())
        return;
    LastFolder() = dialog.GetFolderPath();
    InsertLink(QStringLiteral("folder://"), LastFolder());
}
