#include "foundation/ResourceModule.h"

#include "foundation/Format.h"
#include "foundation/Logger.h"
#include "foundation/ProgramFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>

CResourceModule theResourceModule;

namespace
{
const QString g_strModuleFile = QStringLiteral("Kalmoro.rcc");
const QString g_strStringTable = QStringLiteral(":/kalmoro/strings/strings.txt");

// Undoes the escapes \n, \t and \\; any other backslash stays as it is.
QString Unescape(QStringView strText)
{
    QString strResult;
    strResult.reserve(strText.size());
    for (qsizetype i = 0; i < strText.size(); ++i) {
        if (strText[i] == u'\\' && i + 1 < strText.size()) {
            const QChar chNext = strText[i + 1];
            if (chNext == u'n' || chNext == u't' || chNext == u'\\') {
                strResult += chNext == u'n' ? QChar(u'\n') : chNext == u't' ? QChar(u'\t') : QChar(u'\\');
                ++i;
                continue;
            }
        }
        strResult += strText[i];
    }
    return strResult;
}
} // namespace

CStatus CResourceModule::Load(const QString& strPath)
{
    Unload();
    m_bTried = true;
    const QString strName = QFileInfo(strPath).fileName();
    if (!QFileInfo(strPath).isFile() || !QResource::registerResource(strPath))
        return CStatus::Failure(GetMissingModuleText(strName.isEmpty() ? g_strModuleFile : strName));
    m_strPath = strPath;
    m_bLoaded = true;
    return {};
}

void CResourceModule::Unload()
{
    if (m_bLoaded)
        QResource::unregisterResource(m_strPath);
    m_bLoaded = false;
    m_bTried = true;
    m_strPath.clear();
    m_bStringsRead = false;
    m_strings.clear();
    m_problems.clear();
}

bool CResourceModule::FindString(unsigned nId, QString& strText)
{
    if (!m_bTried)
        (void)Load(GetDefaultPath());
    if (!m_bStringsRead)
        ReadStringTable();
    const auto it = m_strings.constFind(nId);
    if (it == m_strings.constEnd())
        return false;
    strText = *it;
    return true;
}

QStringList CResourceModule::GetStringTableProblems()
{
    if (!m_bStringsRead)
        ReadStringTable();
    return m_problems;
}

void CResourceModule::ReadStringTable()
{
    m_bStringsRead = true;
    m_strings.clear();
    m_problems.clear();
    if (!m_bLoaded)
        return;
    QFile file(g_strStringTable);
    if (!file.open(QIODevice::ReadOnly)) {
        m_problems.append(QStringLiteral("the module holds no string table"));
        return;
    }
    const QString strTable = QString::fromUtf8(file.readAll());
    int nLine = 0;
    for (QStringView strLine : QStringView(strTable).split(u'\n')) {
        ++nLine;
        if (strLine.endsWith(u'\r'))
            strLine.chop(1);
        if (strLine.isEmpty() || strLine.startsWith(u'#'))
            continue;
        const qsizetype nTab = strLine.indexOf(u'\t');
        bool bNumber = false;
        const unsigned nId = nTab > 0 ? strLine.left(nTab).toUInt(&bNumber) : 0;
        if (!bNumber) {
            m_problems.append(FormatText(u"line %d: no \"<id><TAB><text>\"", nLine));
            continue;
        }
        if (m_strings.contains(nId)) {
            m_problems.append(FormatText(u"line %d: id %u repeated; the first text is kept", nLine, nId));
            theLogger.Log(1000, u"CResourceModule::ReadStringTable: id %u repeated in line %d", nId, nLine);
            continue;
        }
        m_strings.insert(nId, Unescape(strLine.mid(nTab + 1)));
    }
}

QString CResourceModule::GetDefaultPath()
{
    return GetModuleFolder() + u'/' + g_strModuleFile;
}

QString CResourceModule::GetMissingModuleText(const QString& strModuleName)
{
    return FormatText(u"Error: Cannot find component \"%s\"", strModuleName);
}

CStatus LoadResourceModule()
{
    return theResourceModule.Load(CResourceModule::GetDefaultPath());
}
