#include "BaseCalss/document/SamplePool.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/McpCall.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DefaultFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ResourceStrings.h"

#include <QFileInfo>

namespace
{

constexpr unsigned nIdsSamplePool = 31608;
constexpr quint32 nFlagsTopmostInformation = 0x1000040;

} // namespace

QString FindSamplePoolFile(const QString& strPath)
{
    const QString strData = GetProgramDataFolder();
    if (strPath.isEmpty() || strData.isEmpty() ||
        !strPath.startsWith(strData, Qt::CaseInsensitive))
        return QString();
    if (!strPath.mid(strData.size()).contains(QStringLiteral("/samples/")))
        return QString();
    QString strFolder = GetFolderOfPath(strPath);
    while (strFolder.size() >= strData.size()) {
        const QString strPool = strFolder + QStringLiteral("/Kalmoro.xml");
        if (QFileInfo(strPool).isFile())
            return strPool;
        const qsizetype nSlash = strFolder.lastIndexOf(u'/');
        if (nSlash <= 0)
            break;
        strFolder.truncate(nSlash);
    }
    return QString();
}

bool WarnSamplePoolMismatch(CKalmoroDoc* pDoc, const QString& strPath)
{
    if (g_reference.IsDB())
        return false;
    const QString strSample = FindSamplePoolFile(strPath);
    if (strSample.isEmpty())
        return false;
    QString strPool = g_reference.m_strFileName;
    if (strPool.isEmpty())
        strPool = g_strFileReference;
    if (strPool.isEmpty() || strSample.compare(strPool, Qt::CaseInsensitive) == 0)
        return false;
    const QString strText = FormatResourceString(nIdsSamplePool, strSample, strPool);
    if (IsMcpCallRunning() && pDoc) {
        pDoc->m_strlstMcpHinweise.AddTail(strText);
        if (!IsMcpCallPublishingBoxes())
            return true;
    }
    ShowMessageBox(int(nIdsSamplePool), strText, QString(), QString(), nFlagsTopmostInformation);
    return true;
}
