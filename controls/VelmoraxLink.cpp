#include "controls/VelmoraxLink.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

CVelmoraxLink::CVelmoraxLink(QWidget* pParent) : QPushButton(pParent)
{
    setFlat(true);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    QFont fontLink = font();
    fontLink.setUnderline(true);
    setFont(fontLink);
    QPalette palette = this->palette();
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
    setPalette(palette);
    connect(this, &QPushButton::clicked, this, [this] { OpenTarget(); });
}

CVelmoraxLink::~CVelmoraxLink() = default;

bool CVelmoraxLink::OpenTarget() const
{
    if (m_strTarget.isEmpty())
        return false;
    // A target naming an existing file opens the file, anything else is an address.
    const QUrl url =
        QFileInfo::exists(m_strTarget) ? QUrl::fromLocalFile(m_strTarget) : QUrl::fromUserInput(m_strTarget);
    return QDesktopServices::openUrl(url);
}
