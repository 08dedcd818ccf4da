#include "foundation/RtfResource.h"

#include "foundation/ResourceStrings.h"
#include "platform/CodePage.h"

#include <QFile>

QString LoadRtfResource(unsigned nId)
{
    (void)HasResourceString(0); // loads the module from the program's folder on first use
    QFile file(QStringLiteral(":/kalmoro/rtf/%1.rtf").arg(nId));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return CodePage::Decode(file.readAll(), CodePage::Ansi);
}
