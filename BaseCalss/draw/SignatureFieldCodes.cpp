#include "BaseCalss/draw/SignatureFieldCodes.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"

#include <QTextCursor>
#include <QTextDocument>

namespace
{
constexpr unsigned arrEffortUnitIds[] = {24980, 24990, 24992, 24993, 24994};
constexpr int nUserFields = 20;

// Entries of the table by what they show.
enum : int {
    eControlName = 0,
    eProjectName,
    eProjectCategory,
    eProjectStatus,
    eProjectCustomer,
    eProjectPriority,
    eProjectCode,
    eProjectStartTime,
    eProjectStartDate,
    eProjectFinishTime,
    eProjectFinishDate,
    eProjectCost,
    eProjectEffort,
    eProjectUserField1,
    eSubprojectName = eProjectUserField1 + nUserFields,
    eSubprojectCode,
    eSubprojectStartTime,
    eSubprojectStartDate,
    eSubprojectFinishTime,
    eSubprojectFinishDate,
    eSubprojectCost,
    eSubprojectEffort,
    eSubprojectUserField1,
    eDeadlineTime = eSubprojectUserField1 + nUserFields,
    eDeadlineDate,
    eUpdateTime,
    eUpdateDate,
    ePrintTime,
    ePrintDate,
    ePrintPage,
    ePrintAllPage,
    eCount
};
static_assert(eCount == CSignatureFieldCodes::nCodes);

QString DateText(qint64 t)
{
    return FormatDate(t, u"%d.%m.%y");
}

QString TimeText(qint64 t)
{
    return FormatSecondsHMS(((t % 86400) + 86400) % 86400, u"%H:%M");
}

QString PoolName(const CPack& pack, int nKind, int nId)
{
    CResourceReference* pPool = pack.GetReference();
    return pPool ? pPool->GetResourceName(nKind, nId, 0, 0) : QString();
}

QString CostText(const CPack& pack)
{
    return FormatTwoDecimals(pack.GetCost(nullptr, nullptr, 0), g_settings.Editor.strCostMetric, true);
}

QString EffortText(const CPack& pack)
{
    const CConfig* pConfig = pack.GetConfig();
    const int nUnit = pConfig ? pConfig->m_nScalePosVolume : 3;
    const QString strUnit = nUnit >= 0 && nUnit < 5 ? LoadResourceString(arrEffortUnitIds[nUnit]) : QString();
    return DoubleToText(pack.GetLabourIntensityInUnits()) + u' ' + strUnit;
}

// The project whose status date and update time count: the owning project of the pack.
const CPack* OwningProject(const CPack& pack)
{
    if (!pack.m_pParent)
        return &pack;
    const CPack* pProject = pack.GetProject();
    return pProject ? pProject : &pack;
}
} // namespace

const QStringList& CSignatureFieldCodes::GetCodes()
{
    static const QStringList codes = [] {
        QStringList list = {QStringLiteral("%control_name%"),
                            QStringLiteral("%project_name%"),
                            QStringLiteral("%project_category%"),
                            QStringLiteral("%project_status%"),
                            QStringLiteral("%project_customer%"),
                            QStringLiteral("%project_priority%"),
                            QStringLiteral("%project_code%"),
                            QStringLiteral("%project_start_time%"),
                            QStringLiteral("%project_start_date%"),
                            QStringLiteral("%project_finish_time%"),
                            QStringLiteral("%project_finish_date%"),
                            QStringLiteral("%project_cost%"),
                            QStringLiteral("%project_labour_intensity%")};
        for (int n = 1; n <= nUserFields; ++n)
            list.append(QStringLiteral("%project_user_field_%1%").arg(n));
        list << QStringLiteral("%subproject_name%") << QStringLiteral("%subproject_code%")
             << QStringLiteral("%subproject_start_time%") << QStringLiteral("%subproject_start_date%")
             << QStringLiteral("%subproject_finish_time%") << QStringLiteral("%subproject_finish_date%")
             << QStringLiteral("%subproject_cost%") << QStringLiteral("%subproject_labour_intensity%");
        for (int n = 1; n <= nUserFields; ++n)
            list.append(QStringLiteral("%subproject_user_field_%1%").arg(n));
        list << QStringLiteral("%deadline_time%") << QStringLiteral("%deadline_date%")
             << QStringLiteral("%update_time%") << QStringLiteral("%update_date%") << QStringLiteral("%print_time%")
             << QStringLiteral("%print_date%") << QStringLiteral("%print_page%") << QStringLiteral("%print_all_page%");
        return list;
    }();
    return codes;
}

QString CSignatureFieldCodes::GetValue(int nEntry, const SSignaturePrintValues& values)
{
    const CPack* pProject = values.pProject;
    const CPack* pSub = values.pSubproject ? values.pSubproject : values.pProject;
    switch (nEntry) {
    case eControlName:
        return GetViewTypeText(values.nViewType);
    case ePrintTime:
        return TimeText(values.timeNow);
    case ePrintDate:
        return DateText(values.timeNow);
    case ePrintPage:
        return QString::number(values.nPage);
    case ePrintAllPage:
        return QString::number(values.nPages);
    default:
        break;
    }
    if (nEntry >= eProjectUserField1 && nEntry < eProjectUserField1 + nUserFields)
        return pProject ? pProject->GetUserFieldText(nEntry - eProjectUserField1, true) : QString();
    if (nEntry >= eSubprojectUserField1 && nEntry < eSubprojectUserField1 + nUserFields)
        return pSub ? pSub->GetUserFieldText(nEntry - eSubprojectUserField1, true) : QString();
    if (nEntry >= eSubprojectName && nEntry <= eSubprojectEffort) {
        if (!pSub)
            return QString();
        switch (nEntry) {
        case eSubprojectName:
            return pSub->m_strName;
        case eSubprojectCode:
            return pSub->m_strCode;
        case eSubprojectStartTime:
            return TimeText(pSub->m_timeStart);
        case eSubprojectStartDate:
            return DateText(pSub->m_timeStart);
        case eSubprojectFinishTime:
            return TimeText(pSub->m_timeFinish);
        case eSubprojectFinishDate:
            return DateText(pSub->m_timeFinish);
        case eSubprojectCost:
            return CostText(*pSub);
        default:
            return EffortText(*pSub);
        }
    }
    if (!pProject)
        return QString();
    switch (nEntry) {
    case eProjectName:
        return pProject->m_strName;
    case eProjectCategory:
        return PoolName(*pProject, 6, pProject->GetCategoryId());
    case eProjectStatus:
        return PoolName(*pProject, 7, pProject->GetStatusId());
    case eProjectCustomer:
        return PoolName(*pProject, 8, pProject->GetCustomerId());
    case eProjectPriority:
        return DoubleToText(pProject->m_dPriority * 100.0);
    case eProjectCode:
        return pProject->m_strCode;
    case eProjectStartTime:
        return TimeText(pProject->m_timeStart);
    case eProjectStartDate:
        return DateText(pProject->m_timeStart);
    case eProjectFinishTime:
        return TimeText(pProject->m_timeFinish);
    case eProjectFinishDate:
        return DateText(pProject->m_timeFinish);
    case eProjectCost:
        return CostText(*pProject);
    case eProjectEffort:
        return EffortText(*pProject);
    case eDeadlineTime:
        return TimeText(OwningProject(*pProject)->m_timeStatus);
    case eDeadlineDate:
        return DateText(OwningProject(*pProject)->m_timeStatus);
    case eUpdateTime:
        return TimeText(OwningProject(*pProject)->m_timeUpdate);
    case eUpdateDate:
        return DateText(OwningProject(*pProject)->m_timeUpdate);
    default:
        return QString();
    }
}

void CSignatureFieldCodes::Replace(QTextDocument& document, const SSignaturePrintValues& values)
{
    const QStringList& codes = GetCodes();
    for (int nEntry = 0; nEntry < codes.size(); ++nEntry) {
        QTextCursor found = document.find(codes[nEntry], 0);
        if (found.isNull())
            continue;
        const QString strValue = GetValue(nEntry, values);
        while (!found.isNull()) {
            // The value takes the format of the code's first character.
            QTextCursor first(&document);
            first.setPosition(found.selectionStart());
            first.setPosition(found.selectionStart() + 1, QTextCursor::KeepAnchor);
            const QTextCharFormat format = first.charFormat();
            found.insertText(strValue, format);
            found = document.find(codes[nEntry], found.position());
        }
    }
}

QString CSignatureFieldCodes::ReplaceText(const QString& strText, const SSignaturePrintValues& values)
{
    QTextDocument document;
    document.setPlainText(strText);
    Replace(document, values);
    return document.toPlainText();
}
