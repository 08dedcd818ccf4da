// The generators of pool and portfolio test data: employee times, team assignments and the
// projects of a portfolio.
#include "Main/DevGenerators.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "Main/KalmoroView.h"
#include "Main/MainProgressBar.h"
#include "dialogs/GenerateEmployeeTimeDialog.h"
#include "dialogs/GenerateModelDialog.h"
#include "dialogs/GeneratePortfolioDialog.h"
#include "foundation/DefaultFolders.h"
#include "foundation/McpCallState.h"
#include "foundation/MessageBox.h"
#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"
#include "foundation/UnattendedMode.h"
#include "foundation/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "platform/ui/WindowMessage.h"
#include "server/ApiClient.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QTimeZone>

namespace
{
// A product of two draws in 32-bit integers.
qint64 RandProduct()
{
    const int nFirst = CDevGenerators::Rand();
    return qint64(qint32(nFirst * CDevGenerators::Rand()));
}

qint64 NewYear(int nYear)
{
    return QDate(nYear, 1, 1).startOfDay(Qt::UTC).toSecsSinceEpoch();
}

int ThisYear()
{
    return QDateTime::currentDateTimeUtc().date().year();
}

// The persons of the pool: the groups of its employee items.
CXmlNodeList Persons(CResourceReference& pool)
{
    QString strPath = g_strItemPaths[typeResourceEmployee].toString();
    strPath.truncate(strPath.lastIndexOf(u'/'));
    return pool.GetNodeList(strPath);
}

// A work date set with the chance nPercent: Jan 1 of this year + nFirst plus a random number
// of days below (nLast - nFirst) * 356; otherwise the date is cleared.
void DrawWorkDate(const CXmlNode& person, QStringView strName, int nPercent, int nFirst, int nLast)
{
    if (CDevGenerators::Rand() % 100 < nPercent) {
        const int nRange = (nLast - nFirst) * 356;
        const qint64 nDays = nRange > 0 ? CDevGenerators::Rand() % nRange : 0;
        const qint64 tDate = NewYear(ThisYear() + nFirst) + nDays * 86400;
        if (strName == u"work_start_date")
            CResourceReference::SetNodeWorkStartDate(person, tDate);
        else
            CResourceReference::SetNodeWorkFinishDate(person, tDate);
    } else {
        person.SetAttribute(strName, QString());
    }
}
} // namespace

void CDevGenerators::PlaceAbsences(int nYear, int nDays, int nShort, int nModulus,
                                   const std::function<bool(qint64)>& isWorkDay, QMap<qint64, QString>& mapDays)
{
    const qint64 tYear = NewYear(nYear);
    const qint64 tNext = NewYear(nYear + 1);
    // A year without a working day takes no absence.
    bool bAnyWorkDay = false;
    for (qint64 t = tYear; t < tNext && !bAnyWorkDay; t += 86400)
        bAnyWorkDay = isWorkDay(t);
    int nLeft = bAnyWorkDay ? nDays : 0;
    while (nLeft > 0) {
        int nBlock = 0;
        for (int nTry = 0; nBlock < 1; ++nTry) {
            nBlock = nShort;
            if (nModulus > 0) {
                const int nDraw = Rand() % nModulus;
                if (nDraw >= nShort)
                    nBlock = nDraw;
            }
            // No draw can give a length of 1 or more: a day.
            if (nBlock < 1 && (nModulus <= 1 || nTry >= 1000))
                nBlock = 1;
        }
        // From the offset on, each working day until the block or the year's days are used.
        for (qint64 t = tYear + qint64(Rand() % 365) * 86400; nBlock > 0 && nLeft > 0 && t < tNext; t += 86400) {
            if (!isWorkDay(t))
                continue;
            mapDays.insert(t, QStringLiteral("U"));
            --nBlock;
            --nLeft;
        }
    }
}

void CDevGenerators::SavePool(CResourceReference* pPool) const
{
    pPool->BuildCaches();
    if (pPool->IsDB())
        pPool->SaveToServer(pPool->m_nClientId);
    else if (!pPool->m_strFileName.isEmpty())
        pPool->SaveFile(pPool->m_strFileName);
    else if (m_pDocument)
        // The project's own pool goes with the project.
        m_pDocument->SetModifiedFlag(true);
}

void CDevGenerators::OnGenerateEmployeeTime()
{
    CGenerateEmployeeTimeDialog dialog(GetView());
    dialog.Preset();
    if (dialog.DoModal() != IDOK)
        return;
    CMainProgressBar progress;
    GenerateEmployeeTime(dialog, &progress);
}

void CDevGenerators::GenerateEmployeeTime(const CGenerateEmployeeTimeDialog& dialog, CDocumentProgress* pProgress)
{
    CTraceScope trace(u"CKalmoroDoc::GenerateEmployeeTime");
    CPack* pMain = m_pDocument && m_pDocument->m_pBase ? m_pDocument->m_pBase->m_pMainPack : nullptr;
    CResourceReference* pPool = pMain ? pMain->GetReference() : nullptr;
    if (!pPool)
        return;
    CCalendar* pCalendar = pPool->GetCalendar(pMain->GetCalendarId(true), 0, 6, 0);
    const auto isWorkDay = [pCalendar](qint64 t) { return !pCalendar || pCalendar->CountWorkDays(t, t + 86400) > 0; };
    const int nThisYear = ThisYear();
    const CXmlNodeList persons = Persons(*pPool);
    const int nCount = persons.GetLength();
    for (int i = 0; i < nCount; ++i) {
        const CXmlNode person = persons.GetItem(i);
        QMap<qint64, QString> mapDays;
        for (int nYear = nThisYear + dialog.m_nFirstYear; nYear <= nThisYear + dialog.m_nLastYear; ++nYear)
            PlaceAbsences(nYear, dialog.m_nAbsenceDays, dialog.m_nShortBlock, dialog.m_nBlockModulus, isWorkDay,
                          mapDays);
        CResourceReference::SetNodeCalendarExeptionMap(person, mapDays);
        DrawWorkDate(person, u"work_start_date", dialog.m_nStartPercent, dialog.m_nStartFirstYear,
                     dialog.m_nStartLastYear);
        DrawWorkDate(person, u"work_finish_date", dialog.m_nFinishPercent, dialog.m_nFinishFirstYear,
                     dialog.m_nFinishLastYear);
        if (pProgress)
            pProgress->SetPos((i + 1) * 100 / nCount);
    }
    SavePool(pPool);
}

void CDevGenerators::GenerateEmployeeTeam(CDocumentProgress* pProgress)
{
    CTraceScope trace(u"CKalmoroDoc::GenerateEmployeeTeam");
    CPack* pMain = m_pDocument && m_pDocument->m_pBase ? m_pDocument->m_pBase->m_pMainPack : nullptr;
    CResourceReference* pPool = pMain ? pMain->GetReference() : nullptr;
    if (!pPool)
        return;
    const CXmlNodeList teams = pPool->GetNodeList(g_strItemPaths[typeResourceTeam].toString());
    // Without a team there is nothing to assign.
    if (teams.IsEmpty())
        return;
    const CXmlNodeList persons = Persons(*pPool);
    const int nCount = persons.GetLength();
    for (int i = 0; i < nCount; ++i) {
        const CXmlNode person = persons.GetItem(i);
        const int nTeam = CResourceReference::GetNodeId(teams.GetItem(Rand() % teams.GetLength()));
        for (const CXmlNode item : person.SelectNodes(g_strItemNames[typeResourceEmployee].toString()))
            CResourceReference::SetNodeTeamId(item, nTeam);
        if (pProgress)
            pProgress->SetPos((i + 1) * 100 / nCount);
    }
    SavePool(pPool);
}

void CDevGenerators::OnGeneratePortfolio()
{
    CGeneratePortfolioDialog portfolio(GetView());
    portfolio.Preset();
    if (portfolio.DoModal() != IDOK)
        return;
    CGenerateModelDialog model(GetView());
    model.PresetPortfolio();
    if (model.DoModal() != IDOK)
        return;
    Seed(quint32(QDateTime::currentSecsSinceEpoch()));
    {
        CMainProgressBar progress;
        GeneratePortfolio(portfolio, model, g_strPathProjects, &progress);
    }
    g_bTestModeDialogs = false;
    g_bTestModeSheets = false;
    g_bSuppressMessageBoxes = 0;
}

bool CDevGenerators::GeneratePortfolio(const CGeneratePortfolioDialog& portfolio, const CGenerateModelDialog& model,
                                       const QString& strFolder, CDocumentProgress* pProgress)
{
    CTraceScope trace(u"CKalmoroDoc::GeneratePortfolio");
    CBase* pBase = m_pDocument ? m_pDocument->m_pBase : nullptr;
    CPack* pMain = pBase ? pBase->m_pMainPack : nullptr;
    CResourceReference* pPool = pMain ? pMain->GetReference() : nullptr;
    if (!pMain)
        return false;
    const int bSuppressed = g_bSuppressMessageBoxes;
    g_bSuppressMessageBoxes = 1;
    const bool bServer = pPool && pPool->IsDB();
    const int nClient = bServer ? pPool->m_nClientId : -1;
    const int D = portfolio.m_nDepartments;
    const int Y = portfolio.m_nYears;
    const int P = portfolio.m_nProjects;
    SendWindowMessage(GetView(), CKalmoroView::nMsgChangeControl, 2);

    int nFolderRoot = -1;
    int nPortfolio = -1;
    QString strPortfolioFolders;
    if (bServer) {
        const CXmlDocument folders = CXmlDocument::Create();
        folders.LoadXml(u"<folders/>");
        g_apiClient.GetFolders(QStringLiteral("ProjectRead"), nClient, folders, false);
        const CXmlNode root = folders.GetDocumentElement();
        const CXmlNode first = root.IsNull() ? CXmlNode() : root.SelectSingleNode(u"//folder");
        if (first.IsNull()) {
            g_bSuppressMessageBoxes = bSuppressed;
            return false;
        }
        nFolderRoot = first.GetAttribute(u"id").toInt();
        nPortfolio = g_apiClient.CreatePortfolioCall(QStringLiteral("Portfolio 1"), QString(), nClient, -1);
    }
    const double dStep = 100.0 / (std::max(1, D) * std::max(1, Y) * std::max(1, P));
    QMap<int, int> mapSummary;      // summary number -> portfolio id
    QMap<int, QString> mapProjects; // summary number -> its project-id text
    int k = 0;
    const int nThisYear = ThisYear();
    for (int d = 1; d <= D; ++d) {
        int nDepartment = -1;
        if (bServer) {
            nDepartment = g_apiClient.CreateFolderCall(QStringLiteral("Abteilung %1").arg(d), nClient, nFolderRoot, -1);
            strPortfolioFolders += QStringLiteral(" %1").arg(nDepartment);
            g_apiClient.ChangePortfolio(nClient, nPortfolio, QStringLiteral("Portfolio 1"), false, strPortfolioFolders,
                                        QString());
        }
        for (int y = 0; y < Y; ++y) {
            const int nYear = nThisYear + y;
            QString strYearFolder;
            int nYearFolder = -1;
            if (bServer) {
                nYearFolder =
                    g_apiClient.CreateFolderCall(QStringLiteral("%1.%2").arg(d).arg(nYear), nClient, nDepartment, -1);
            } else {
                strYearFolder = QStringLiteral("%1/Abteilung%2/%3.%4").arg(strFolder).arg(d).arg(d).arg(nYear);
                QDir().mkpath(strYearFolder);
            }
            for (int p = 0; p < P; ++p) {
                ++k;
                // A fresh main pack named after the project, somewhere in its year.
                SendWindowMessage(GetView(), CKalmoroView::nMsgDialogInfo);
                pBase->ForgetTreePointers();
                pMain = pBase->m_pMainPack;
                pMain->ClearContents(true);
                pMain->m_strName = QStringLiteral("Projekt %1").arg(k, 4, 10, QLatin1Char('0'));
                const qint64 tStart = NewYear(nYear) + RandProduct() % 365 * 86400;
                const int nSpan = portfolio.m_nLongestDays - portfolio.m_nShortestDays;
                const qint64 nDays = portfolio.m_nShortestDays + (nSpan > 0 ? RandProduct() % nSpan : 0);
                pMain->m_timeStart = tStart;
                pMain->m_timeFinish = tStart + nDays * 86400;
                pMain->m_timeStatus = tStart;
                pMain->RenewUUID();
                pMain->RemoveAllPlans();
                // The history held the tree just emptied.
                if (pBase->m_pCommandHistory) {
                    pBase->m_pCommandHistory->ClearUndo();
                    pBase->m_pCommandHistory->ClearRedo();
                }
                if (pBase->m_pLineStart)
                    pBase->m_pLineStart->m_time = pMain->m_timeStart;
                if (pBase->m_pLineFinish)
                    pBase->m_pLineFinish->m_time = pMain->m_timeFinish;
                if (pBase->m_pLineControl)
                    pBase->m_pLineControl->m_time = pMain->m_timeStatus;
                SendWindowMessage(GetView(), CKalmoroView::nMsgReloadCtrl);
                if (!bServer) {
                    const QString strPath =
                        QStringLiteral("%1/Projekt_%2.kpj").arg(strYearFolder).arg(k, 4, 10, QLatin1Char('0'));
                    const QString strArchivePath = m_pDocument->m_strArchivePath;
                    m_pDocument->m_strArchivePath = strPath;
                    CMemFile file(4096);
                    CArchive ar(&file, CArchive::store);
                    m_pDocument->Serialize(ar);
                    ar.Close();
                    m_pDocument->m_strArchivePath = strArchivePath;
                    QSaveFile out(strPath);
                    if (out.open(QIODevice::WriteOnly)) {
                        out.write(file.GetData());
                        out.commit();
                    }
                } else {
                    GenerateModel(model, nullptr);
                    int nProject = -1;
                    m_pDocument->SaveDBProject(nullptr, 0, QString(), nClient, nYearFolder, -1, false, &nProject,
                                               pBase->m_pMainPack);
                    const int m = ((k - 1) % std::max(1, Y * P)) + 1;
                    if (!mapSummary.contains(m)) {
                        mapSummary.insert(m, g_apiClient.CreatePortfolioCall(QStringLiteral("Autrag %1").arg(m),
                                                                             QString(), nClient, -1));
                        mapProjects.insert(m, QString());
                    }
                    mapProjects[m] += QStringLiteral(" %1").arg(nProject);
                    g_apiClient.ChangePortfolio(nClient, mapSummary.value(m), QStringLiteral("Autrag %1").arg(m), true,
                                                QString(), mapProjects.value(m));
                }
                if (pProgress)
                    pProgress->SetPos(int(k * dStep));
            }
        }
    }
    m_pDocument->SetModifiedFlag(true);
    g_bSuppressMessageBoxes = bSuppressed;
    return true;
}
