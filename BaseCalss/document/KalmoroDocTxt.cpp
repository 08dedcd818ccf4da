// The text forms of the document's open: GAEB 2000 and GAEB 90 bills, ARPS estimates and
// delimited text, chosen by the document kind of the open.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/formats/ARPSDialog.h"
#include "BaseCalss/formats/ArpsImport.h"
#include "BaseCalss/formats/CsvProject.h"
#include "BaseCalss/formats/GaebRecordText.h"
#include "BaseCalss/formats/GaebTaggedText.h"
#include "BaseCalss/formats/ImportSheet.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/MessageBox.h"
#include "foundation/RtfText.h"
#include "foundation/StdioFileEx.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlError.h"
#include "platform/CodePage.h"
#include "platform/FileException.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

#include <memory>

namespace
{

constexpr unsigned nIdsNotProjectFile = 25675;
constexpr unsigned nIdsImportStoppedEarly = 25689;
constexpr int nKindGaeb = 4;
constexpr int nKindArps = 8;
constexpr int nKindDelimited = 9;
constexpr unsigned nCodePageOem = 850;
constexpr unsigned nCodePageCyrillicOem = 866;

QString ReadText(const QString& strPath, unsigned nCodePage)
{
    CStdioFileEx file(strPath, CFile::modeRead | CFile::typeText);
    QString strText;
    file.ReadAllText(strText, nCodePage);
    return strText;
}

// Lines at every LF; a CR that is left (a line ending in CR alone) ends a line as well.
QStringList SplitLines(QString strText)
{
    strText.replace(u'\r', u'\n');
    return strText.split(u'\n');
}

QStringList ReadLines(const QString& strPath, unsigned nCodePage)
{
    return SplitLines(ReadText(strPath, nCodePage));
}

// The RTF blocks of a GAEB 2000 text ("[Kurztext]{\rtf1\...}[end]", the same after
// "[Langtext]") replaced by their plain text. Writers differ in the case of the keywords
// ("[KURZTEXT]", "[END]"): they are found in any case. A block without its "[end]" stays
// as it is.
QString ReplaceRtfBlocks(const QString& strText)
{
    static const QString strShort = QStringLiteral("[Kurztext]{\\rtf1\\");
    static const QString strLong = QStringLiteral("[Langtext]{\\rtf1\\");
    static const QString strEnd = QStringLiteral("[end]");
    constexpr qsizetype nTagLength = 10; // "[Kurztext]", "[Langtext]"
    QString strResult;
    strResult.reserve(strText.size());
    qsizetype nPos = 0;
    while (true) {
        const qsizetype nShort = strText.indexOf(strShort, nPos, Qt::CaseInsensitive);
        const qsizetype nLong = strText.indexOf(strLong, nPos, Qt::CaseInsensitive);
        const qsizetype nBlock = nShort < 0 ? nLong : nLong < 0 ? nShort : std::min(nShort, nLong);
        if (nBlock < 0)
            break;
        const qsizetype nRtf = nBlock + nTagLength;
        strResult += QStringView(strText).mid(nPos, nRtf - nPos);
        const qsizetype nEnd = strText.indexOf(strEnd, nRtf, Qt::CaseInsensitive);
        if (nEnd < 0) {
            nPos = nRtf;
            break;
        }
        strResult += RtfToPlainText(QStringView(strText).mid(nRtf, nEnd - nRtf));
        nPos = nEnd;
    }
    strResult += QStringView(strText).mid(nPos);
    return strResult;
}

bool HasRtfBlock(const QString& strText)
{
    return strText.contains(u"[Kurztext]{\\rtf1\\", Qt::CaseInsensitive) ||
           strText.contains(u"[Langtext]{\\rtf1\\", Qt::CaseInsensitive);
}

// A GAEB 2000 text in the code page with its RTF blocks as plain text, in either reading.
QString ReadGaebTaggedText(const QString& strPath, unsigned nCodePage)
{
    const QString strText = ReadText(strPath, nCodePage);
    return HasRtfBlock(strText) ? ReplaceRtfBlocks(strText) : strText;
}

// A new main pack for an import: what the open document's main pack holds of its own
// (id, name, dates, path, configuration, calendar) and its pool. An import fills it and it
// replaces the open tree only when the import went through.
std::unique_ptr<CPack> NewImportPack(const CPack* pOld)
{
    auto pNew = std::make_unique<CPack>();
    pNew->m_nId = pOld->m_nId;
    pNew->m_strName = pOld->m_strName;
    pNew->m_timeStart = pOld->m_timeStart;
    pNew->m_timeFinish = pOld->m_timeFinish;
    pNew->m_timeStatus = pOld->m_timeStatus;
    pNew->m_timeRead = pOld->m_timeRead;
    pNew->m_timeUpdate = pOld->m_timeUpdate;
    pNew->m_strPath = pOld->m_strPath;
    pNew->m_nCalendarId = pOld->m_nCalendarId;
    pNew->m_config.CopyFrom(pOld->m_config);
    if (pOld->m_nReferenceMode == 0 && pOld->m_pReference) {
        pNew->SetReference(0, pOld->m_pReference);
    } else {
        // Borrowed while detached; given back in the old form by KeepPoolMode.
        pNew->m_nReferenceMode = 1;
        pNew->m_pReference = pOld->GetReference();
    }
    return pNew;
}

// A pack that still borrows the pool takes the old main pack's pool form again.
void KeepPoolMode(CPack* pNew, const CPack* pOld)
{
    if (pNew->m_nReferenceMode == 1 && pOld->m_nReferenceMode != 0) {
        pNew->m_nReferenceMode = pOld->m_nReferenceMode;
        pNew->m_pReference = pOld->m_pReference;
    }
}

// ARPS: the dialog confirms the kinds of the machines and materials; false when cancelled.
bool ImportArps(CPack* pPack, const QStringList& lines)
{
    CMapArpsKinds mapKinds;
    SArpsOptions options = g_arpsOptions;
    CARPSDialog::Prepare(lines, mapKinds, options);
    if (CARPSDialog* pDialog = GetARPSDialog()) {
        if (pDialog->DoModal(lines, mapKinds, options) != CARPSDialog::nIdOk)
            return false;
    }
    g_arpsOptions = options;
    MapArpsResourcesToPool(pPack, mapKinds, lines);
    return true;
}

enum class ECsvResult { Cancelled, Complete, StoppedEarly };

// Delimited text through the wizard's settings.
ECsvResult ImportCsv(CPack* pPack, const QStringList& lines)
{
    SCsvImportSettings settings = SCsvImportSettings::FromProgramSettings();
    if (CImportSheet* pSheet = GetImportSheet()) {
        if (pSheet->DoModal(lines, settings) != CImportSheet::nIdFinish)
            return ECsvResult::Cancelled;
        settings.StoreToProgramSettings();
    }
    if (CResourceReference* pPool = pPack->GetReference()) {
        if (const int nCalendarId = pPool->GetFirstCalendarId(); nCalendarId >= 0)
            pPack->m_nCalendarId = nCalendarId;
    }
    int nIndex = settings.bHeader ? 1 : 0;
    QStringList listParentPaths;
    ImportCsvProject(pPack, settings.GetSeparator(), settings.strTimeFormat, settings.nWeekStart, settings.listKeys,
                     settings.nTypeStruct, lines, nIndex, listParentPaths, QString());
    return nIndex < lines.size() ? ECsvResult::StoppedEarly : ECsvResult::Complete;
}

} // namespace

bool CKalmoroDoc::LoadTXT(const QString& strPath)
{
    CTraceScope trace(u"CKalmoroDoc::LoadTXT");
    if (QString strReason; !CRegularFile::CanRead(strPath, &strReason)) {
        McpMessageBoxText(QStringLiteral("%1: %2").arg(strPath, strReason).left(1024), MB_ICONWARNING);
        return false;
    }
    try {
        const int nKind = g_nSourceHandOver;
        const QString strText =
            nKind == nKindGaeb ? ReadGaebTaggedText(strPath, CodePage::Ansi) : ReadText(strPath, CodePage::Ansi);
        QStringList lines = SplitLines(strText);
        CPack* pMain = m_pBase->m_pMainPack;
        const QString& strFirst = lines.first();
        int nTypeSource = 0;
        bool bStoppedEarly = false;
        if (nKind == nKindGaeb && strFirst.startsWith(u"#begin[GAEB]", Qt::CaseInsensitive)) {
            // The second reading keeps the RTF blocks' plain text too: an OEM bill's short
            // texts never become names in RTF code.
            if (strText.contains(u"[Zeichensatz]OEM[end]", Qt::CaseInsensitive))
                lines = SplitLines(ReadGaebTaggedText(strPath, nCodePageOem));
            for (QString& strLine : lines)
                strLine.replace(QStringLiteral("[BezTx]"), QStringLiteral("[Bez]"));
            ImportGaebTaggedText(pMain, lines, nullptr, QString());
            nTypeSource = nKindGaeb;
        } else if (nKind == nKindGaeb && strFirst.size() == 80 &&
                   (strFirst.startsWith(u"00") || strFirst.startsWith(u"T0"))) {
            lines = ReadLines(strPath, nCodePageOem);
            ImportBoqRecordText(pMain, lines, nullptr);
            nTypeSource = nKindGaeb;
        } else if (nKind == nKindArps && strFirst.startsWith(u"1#")) {
            lines = ReadLines(strPath, nCodePageCyrillicOem);
            std::unique_ptr<CPack> pNew = NewImportPack(pMain);
            if (!ImportArps(pNew.get(), lines))
                return false;
            ReplaceMainPack(pNew.release());
            nTypeSource = nKindArps;
        } else if (nKind == nKindDelimited) {
            lines = ReadLines(strPath, CodePage::Utf8);
            std::unique_ptr<CPack> pNew = NewImportPack(pMain);
            const ECsvResult result = ImportCsv(pNew.get(), lines);
            if (result == ECsvResult::Cancelled)
                return false;
            KeepPoolMode(pNew.get(), pMain);
            ReplaceMainPack(pNew.release());
            bStoppedEarly = result == ECsvResult::StoppedEarly;
            nTypeSource = nKindDelimited;
        } else {
            McpMessageBox(nIdsNotProjectFile, MB_ICONWARNING);
            return false;
        }
        pMain = m_pBase->m_pMainPack;
        // Delimited text names no project, nor do some bills: the project is named after
        // its file.
        if (nTypeSource == nKindDelimited || pMain->m_strName.trimmed().isEmpty())
            pMain->m_strName = QFileInfo(strPath).completeBaseName();
        pMain->m_timeStatus = pMain->m_timeStart;
        m_pBase->m_pLineControl->m_time = GetProjectPack()->m_timeStatus;
        m_pBase->m_typeSource = nTypeSource;
        RebuildTime();
        if (bStoppedEarly)
            McpMessageBox(nIdsImportStoppedEarly, MB_ICONWARNING);
        return true;
    } catch (const CFileException& error) {
        McpMessageBoxText(error.GetErrorMessage().left(1024), MB_ICONWARNING);
    } catch (const CXmlError& error) {
        // A pool operation of an import failed, or its packs nest too deep: the new tree is
        // dropped, the open one stays.
        McpMessageBoxText(error.GetDescription().left(1024), MB_ICONWARNING);
    }
    return false;
}
