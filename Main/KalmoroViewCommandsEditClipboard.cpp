// The desktop's clipboard behind the element clipboard: the payload travels under its own
// MIME type, and the offer flag follows the clipboard's change notices, which is the only
// time the clipboard is asked what it holds.
#include "Main/KalmoroViewCommands.h"

#include "BaseCalss/document/ClipboardPayload.h"
#include "BaseCalss/document/ElementClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QObject>

namespace
{
class CDesktopElementClipboard : public CElementClipboard
{
public:
    CDesktopElementClipboard()
    {
        QClipboard* pClipboard = QGuiApplication::clipboard();
        QObject::connect(pClipboard, &QClipboard::dataChanged, &m_context, [this] { ReadOffer(); });
        ReadOffer();
    }

    bool Open() override { return QGuiApplication::clipboard() != nullptr; }
    void Close() override {}
    void SetPayload(const QByteArray& bytes) override
    {
        auto* pData = new QMimeData;
        pData->setData(QString::fromLatin1(CClipboardPayload::pszMimeType), bytes);
        QGuiApplication::clipboard()->setMimeData(pData);
        // Our own hand-over is known without asking.
        SetFormatOffered(true);
    }
    bool GetPayload(QByteArray& bytes) override
    {
        const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
        const QString strType = QString::fromLatin1(CClipboardPayload::pszMimeType);
        if (!pData || !pData->hasFormat(strType))
            return false;
        bytes = pData->data(strType);
        return true;
    }

private:
    void ReadOffer()
    {
        const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
        SetFormatOffered(pData && pData->hasFormat(QString::fromLatin1(CClipboardPayload::pszMimeType)));
    }

    QObject m_context;
};
} // namespace

void CKalmoroViewCommands::InstallDesktopClipboard()
{
    static CDesktopElementClipboard* s_pClipboard = nullptr;
    if (s_pClipboard || !QGuiApplication::clipboard())
        return;
    s_pClipboard = new CDesktopElementClipboard;
    SetElementClipboard(s_pClipboard);
}
