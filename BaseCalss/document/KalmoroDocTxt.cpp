// The text forms of the document's open: GAEB 2000 and GAEB 90 bills.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/formats/GaebRecordText.h"
#include "BaseCalss/formats/GaebTaggedText.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/MessageBox.h"
#include "foundation/StdioFileEx.h"
#include "foundation/TraceScope.h"
#include "platform/FileException.h"

#include <QFile>

namespace
{

constexpr unsigned nIdsNotProjectFile = 25675;
constexpr int nKindGaeb = 4;
constexpr int nTypeSourceGaeb = 4;
constexpr unsigned nCodePageAnsi = 0;
constexpr unsigned nCodePageOem = 850;

QStringList ReadLines(const QString& strPath, unsigned nCodePage)
{
    CStdioFileEx file(strPath, CFile::modeRead | CFile::typeText);
    QString strText;
    file.ReadAllText(strText, nCodePage);
    return strText.split(u'\n');
}

} // namespace

bool CKalmoroDoc::LoadTXT(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::LoadTXT");
    {
        QFile probe(strPath);
        if (!probe.open(QIODevice::ReadOnly)) {
            McpMessageBoxText(probe.errorString().left(1024), MB_ICONWARNING);
            return false;
        }
    }
    try {
        QStringList lines = ReadLines(strPath, nCodePageAnsi);
        CPack* pMain = m_pBase->m_pMainPack;
        bool bRead = false;
        if (g_nSourceHandOver == nKindGaeb && !lines.isEmpty()) {
            const QString& strFirst = lines.first();
            if (strFirst.startsWith(u"#begin[GAEB]")) {
                if (lines.join(u'\n').contains(u"[Zeichensatz]OEM[end]"))
                    lines = ReadLines(strPath, nCodePageOem);
                for (QString& strLine : lines)
                    strLine.replace(QStringLiteral("[BezTx]"), QStringLiteral("[Bez]"));
                ImportGaebTaggedText(pMain, lines, nullptr, QString());
                bRead = true;
            } else if (strFirst.size() == 80 && (strFirst.startsWith(u"00") || strFirst.startsWith(u"T0"))) {
                lines = ReadLines(strPath, nCodePageOem);
                ImportBoqRecordText(pMain, lines, nullptr);
                bRead = true;
            }
        }
        if (!bRead) {
            McpMessageBox(nIdsNotProjectFile, MB_ICONWARNING);
            return false;
        }
        pMain->m_timeStatus = pMain->m_timeStart;
        m_pBase->m_pLineControl->m_time = GetProjectPack()->m_timeStatus;
        m_pBase->m_typeSource = nTypeSourceGaeb;
        RebuildTime();
        return true;
    } catch (const CFileException& error) {
        McpMessageBoxText(error.GetErrorMessage().left(1024), MB_ICONWARNING);
    }
    return false;
}
