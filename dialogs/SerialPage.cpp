#include "dialogs/SerialPage.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxColorButton.h"
#include "controls/VelmoraxDateTimeCtrl.h"
#include "controls/VelmoraxDigitEdit.h"
#include "dialogs/SuperDialog.h"
#include "foundation/ColorHls.h"
#include "foundation/Format.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

#include <cmath>

namespace
{
constexpr unsigned arrLinkTypeIds[] = {23790, 23800, 23810, 23820, 23830};
constexpr unsigned nIdsColorAutomatic = 29892;
constexpr unsigned nIdsRange = 24570;
// The longest delay a link may have: the model's whole time range.
constexpr double dMaxDelaySeconds = double(CVelmoraxDateTimeCtrl::nRangeLast - CVelmoraxDateTimeCtrl::nRangeFirst);

// The project root the link's units come from: the predecessor's, else the panel's.
const CPack* RootOf(const CSerial* pSerial, const CSuperDialog* pPanel)
{
    if (pSerial && pSerial->m_pStart && pSerial->m_pStart->m_pParent)
        return pSerial->m_pStart->GetRootPack();
    return pPanel ? pPanel->GetRootPack() : nullptr;
}

QString TaskText(const CTask* pTask)
{
    return pTask ? pTask->GetNumberText() + QLatin1Char(' ') + pTask->m_strName : QString();
}

// "p %" with p rounded to 2 decimals, never 100 for a share below one.
QString PercentText(double dFraction)
{
    double dPercent = RoundDouble(dFraction * 100.0, 2);
    if (dPercent == 100.0 && RoundDouble(dFraction, 10) < 1.0)
        dPercent = std::floor(dFraction * 100.0);
    return DoubleToText(dPercent) + QStringLiteral(" %");
}
} // namespace

CSerialPage::CSerialPage() : CBasePage(nTemplateId, 0, nHelpId) {}

CSerialPage::~CSerialPage() = default;

CSerial* CSerialPage::Serial() const
{
    return m_pSuperDialog ? &m_pSuperDialog->m_serial : nullptr;
}

bool CSerialPage::OnInitDialog()
{
    CBasePage::OnInitDialog();
    if (QWidget* pBold = FindItem(IDC_BOLD))
        pBold->show();
    SetAnchor(IDC_PREDECESSOR, 0, 0, 1, 0);
    SetAnchor(IDC_SUCCESSOR, 0, 0, 1, 0);
    SetAnchor(IDC_METRIC, 0, 0, 0.5f, 0);
    static const char* const pszConnected = "panelConnected";
    if (!property(pszConnected).toBool()) {
        setProperty(pszConnected, true);
        if (auto* pEdit = Item<QLineEdit>(IDC_DELAY))
            connect(pEdit, &QLineEdit::textChanged, this, [this] { OnChangeDelayTime(); });
        if (auto* pCombo = Item<QComboBox>(IDC_TYPE_LINK))
            connect(pCombo, &QComboBox::activated, this, [this] { OnSelectTypeSerial(); });
        if (auto* pCombo = Item<QComboBox>(IDC_TYPE_DELAY))
            connect(pCombo, &QComboBox::activated, this, [this] { OnSelectTypeDelay(); });
    }
    return true;
}

qint64 CSerialPage::GetCalendarUnit() const
{
    const CPack* pRoot = RootOf(Serial(), m_pSuperDialog);
    const CConfig* pConfig = pRoot ? pRoot->GetConfig() : nullptr;
    const int nUnit = pConfig ? pConfig->m_nScalePosDuration : 3;
    if (nUnit <= 0)
        return 60;
    if (nUnit == 1)
        return 3600;
    if (nUnit <= 3)
        return 86400;
    return 604800;
}

qint64 CSerialPage::GetWorkingUnit() const
{
    const CPack* pRoot = RootOf(Serial(), m_pSuperDialog);
    const qint64 nUnit = pRoot ? pRoot->GetDurationUnitSeconds() : 1;
    return nUnit > 0 ? nUnit : 1;
}

double CSerialPage::ShownDelay() const
{
    const CSerial* pSerial = Serial();
    if (!pSerial)
        return 0;
    switch (pSerial->m_nTypeDelay) {
    case 0:
        return RoundDouble(double(pSerial->m_nDelayTime) / double(GetCalendarUnit()), 2);
    case 1:
        return RoundDouble(double(pSerial->m_nDelayTime) / double(GetWorkingUnit()), 2);
    default:
        return pSerial->m_dDelayRelative * 100.0;
    }
}

void CSerialPage::Load()
{
    m_bLoadPending = false;
    CSerial* pSerial = Serial();
    if (!pSerial)
        return;
    if (auto* pLabel = Item<QLabel>(IDC_PREDECESSOR))
        pLabel->setText(TaskText(pSerial->m_pStart));
    if (auto* pLabel = Item<QLabel>(IDC_SUCCESSOR))
        pLabel->setText(TaskText(pSerial->m_pFinish));
    if (auto* pEdit = Item<QLineEdit>(IDC_DELAY)) {
        const QSignalBlocker block(pEdit);
        pEdit->setText(DoubleToText(ShownDelay()));
    }
    const bool bOwnLinks = pSerial->m_strStartUuid.isEmpty() && pSerial->m_strFinishUuid.isEmpty();
    const bool bEditable = bOwnLinks && pSerial->m_pFinish && pSerial->m_pFinish->GetPercent() == 0.0;
    // Type 1 only where one end already has exactly one such link.
    auto countType1 = [](const CSerials& serials) {
        int n = 0;
        for (const CSerial* pOther : serials)
            n += pOther->m_nTypeLink == 1 ? 1 : 0;
        return n;
    };
    bool bOneLink = pSerial->m_pStart && countType1(pSerial->m_pStart->m_serialsNext) == 1;
    if (!bOneLink)
        bOneLink = pSerial->m_pFinish && countType1(pSerial->m_pFinish->m_serialsPrevious) == 1;
    if (auto* pCombo = Item<QComboBox>(IDC_TYPE_LINK)) {
        const QSignalBlocker block(pCombo);
        pCombo->clear();
        for (int k = 0; k < 5; ++k) {
            bool bOffer = k == pSerial->m_nTypeLink;
            if (!bOffer && (k != 1 || bOneLink))
                bOffer = bEditable || pSerial->CanSetType(k);
            if (bOffer)
                pCombo->addItem(LoadResourceString(arrLinkTypeIds[k]), qint64(k));
        }
        SelectByData(pCombo, pSerial->m_nTypeLink);
        pCombo->setEnabled(bEditable);
    }
    if (auto* pCombo = Item<QComboBox>(IDC_TYPE_DELAY)) {
        const QSignalBlocker block(pCombo);
        pCombo->clear();
        for (int k = 0; k < 3; ++k) {
            if (bEditable || k == pSerial->m_nTypeDelay)
                pCombo->addItem(LoadResourceString(23840 + unsigned(k)), qint64(k));
        }
        SelectByData(pCombo, pSerial->m_nTypeDelay);
        pCombo->setEnabled(bOwnLinks);
    }
    m_nLoadedTypeDelay = pSerial->m_nTypeDelay;
    if (auto* pColour = Item<CVelmoraxColorButton>(IDC_COLOR)) {
        COLORREF colourAuto = 0;
        if (pSerial->m_pStart) {
            quint8 nHue = 0;
            quint8 nLuminance = 0;
            quint8 nSaturation = 0;
            RgbToHls(pSerial->m_pStart->GetFillColor(), nHue, nLuminance, nSaturation);
            // A dark fill keeps the darkest luminance.
            colourAuto = HlsToRgb(nHue, std::max(0, std::min(int(nLuminance) - 20, 100)), nSaturation);
        }
        pColour->EnableAutomaticButton(LoadResourceString(nIdsColorAutomatic), colourAuto);
        const COLORREF colour = pSerial->m_colorref == 0xFFFFFF ? colourAuto : pSerial->m_colorref;
        pColour->SetColor(colour == colourAuto ? CVelmoraxColorButton::nNoColour : qint64(colour));
    }
    if (auto* pBold = Item<QAbstractButton>(IDC_BOLD))
        pBold->setChecked(pSerial->m_bBold != 0);
    UpdateMertic();
}

bool CSerialPage::WriteDelay(bool bShowMessage)
{
    CSerial* pSerial = Serial();
    auto* pEdit = Item<CVelmoraxDigitEdit>(IDC_DELAY);
    if (!pSerial || !pEdit)
        return true;
    const double dValue = pEdit->GetDouble();
    if (dValue == ShownDelay())
        return true;
    if (pSerial->m_nTypeDelay == 2) {
        pSerial->m_dDelayRelative = dValue / 100.0;
        return true;
    }
    const qint64 nUnit = pSerial->m_nTypeDelay == 0 ? GetCalendarUnit() : GetWorkingUnit();
    const double dSeconds = dValue * double(nUnit);
    if (!std::isfinite(dSeconds) || std::fabs(dSeconds) > dMaxDelaySeconds) {
        if (bShowMessage) {
            const qint64 nBound = qint64(dMaxDelaySeconds / double(nUnit));
            pEdit->selectAll();
            VelmMessageBoxId(int(nIdsRange), MB_ICONEXCLAMATION, -nBound, nBound);
            pEdit->setFocus();
        }
        return false;
    }
    qint64 nDelay = qint64(dSeconds);
    const CPack* pProject = pSerial->m_pStart ? pSerial->m_pStart->GetProject() : nullptr;
    const CConfig* pConfig = pProject ? pProject->GetConfig() : nullptr;
    const qint64 nStep = pConfig ? pConfig->m_nStepTime : 0;
    if (nDelay > 0 && nStep > 0 && nDelay % nStep != 0)
        nDelay = (nDelay / nStep + 1) * nStep;
    pSerial->m_nDelayTime = nDelay;
    return true;
}

bool CSerialPage::Save()
{
    CSerial* pSerial = Serial();
    if (!pSerial)
        return true;
    // The range check comes first: a refused delay changes nothing at all.
    CSerial before;
    before.Copy(*pSerial);
    pSerial->m_nTypeLink = int(GetSelectedData(Item<QComboBox>(IDC_TYPE_LINK)));
    pSerial->m_nTypeDelay = int(GetSelectedData(Item<QComboBox>(IDC_TYPE_DELAY)));
    if (!WriteDelay(true)) {
        pSerial->Copy(before);
        before.m_pStart = nullptr;
        before.m_pFinish = nullptr;
        return false;
    }
    before.m_pStart = nullptr;
    before.m_pFinish = nullptr;
    if (auto* pColour = Item<CVelmoraxColorButton>(IDC_COLOR))
        pSerial->m_colorref = pColour->GetColor() < 0 ? 0xFFFFFF : quint32(pColour->GetColor());
    if (auto* pBold = Item<QAbstractButton>(IDC_BOLD))
        pSerial->m_bBold = pBold->isChecked() ? 1 : 0;
    return true;
}

void CSerialPage::OnChangeDelayTime()
{
    WriteDelay(false);
    UpdateMertic();
}

void CSerialPage::OnSelectTypeSerial()
{
    if (CSerial* pSerial = Serial())
        pSerial->m_nTypeLink = int(GetSelectedData(Item<QComboBox>(IDC_TYPE_LINK)));
    UpdateMertic();
}

void CSerialPage::OnSelectTypeDelay()
{
    CSerial* pSerial = Serial();
    auto* pEdit = Item<QLineEdit>(IDC_DELAY);
    if (!pSerial || !pEdit)
        return;
    const qint64 nDelay = pSerial->GetDelayTime();
    pSerial->m_nTypeDelay = int(GetSelectedData(Item<QComboBox>(IDC_TYPE_DELAY)));
    CTask* pStart = pSerial->m_pStart;
    QString strShown;
    if (pSerial->m_nTypeDelay == 0) {
        strShown = DoubleToText(RoundDouble(double(nDelay) / double(GetCalendarUnit()), 2));
    } else if (pStart) {
        const bool bFromStart = pSerial->m_nTypeLink == 2 || pSerial->m_nTypeLink == 4;
        const qint64 tAnchor = bFromStart ? pStart->m_timeStart : pStart->m_timeFinish;
        if (pSerial->m_nTypeDelay == 1) {
            const qint64 nWork = nDelay >= 0 ? pStart->GetWorkDuration(tAnchor, tAnchor + nDelay)
                                             : -pStart->GetWorkDuration(tAnchor + nDelay, tAnchor);
            strShown = DoubleToText(RoundDouble(double(nWork) / double(GetWorkingUnit()), 2));
        } else if (pStart->GetDuration() != 0) {
            const qint64 nRelative = pSerial->GetDelayTime();
            const qint64 nWork = pStart->GetWorkDuration(tAnchor, tAnchor + nRelative);
            strShown = DoubleToText(double(nWork) / double(pStart->GetDuration()) * 100.0);
        }
    }
    // The converted text is the delay from now on, in the new type's unit: the copy takes
    // it as it takes typed text, so that switching back converts this delay, not the old one.
    if (!strShown.isNull()) {
        const QSignalBlocker block(pEdit);
        pEdit->setText(strShown);
        WriteDelay(false);
    }
    UpdateMertic();
}

void CSerialPage::UpdateMertic()
{
    auto* pLabel = Item<QLabel>(IDC_METRIC);
    const CSerial* pSerial = Serial();
    if (!pLabel || !pSerial)
        return;
    CTask* pStart = pSerial->m_pStart;
    const CPack* pRoot = RootOf(pSerial, m_pSuperDialog);
    const CConfig* pConfig = pRoot ? pRoot->GetConfig() : nullptr;
    const int nUnit = pConfig ? pConfig->m_nScalePosDuration : 3;
    QString strCalendar = LoadResourceString(24920);
    if (nUnit == 0)
        strCalendar = LoadResourceString(24960);
    else if (nUnit == 1)
        strCalendar = LoadResourceString(24950);
    else if (nUnit >= 4)
        strCalendar = LoadResourceString(24921);
    const QString strWorking = nUnit >= 0 && nUnit <= 4 ? LoadResourceString(24995 + unsigned(nUnit)) : QString();
    const QString strNumber = pStart ? pStart->GetNumberText() : QString();
    const qint64 t = pSerial->m_nDelayTime;
    const double r = pSerial->m_dDelayRelative;
    const qint64 D = pStart ? pStart->GetDuration() : 0;
    const qint64 S = pStart ? pStart->m_timeStart : 0;
    const qint64 F = pStart ? pStart->m_timeFinish : 0;
    const int nLink = pSerial->m_nTypeLink;
    const int nDelayType = pSerial->m_nTypeDelay;
    const QString strFormat = LoadResourceString(24915);
    QString strText;
    if ((nLink == 0 || nLink == 1 || nLink == 3) && t < 0 && D > 0 && S < F + t) {
        strText = FormatText(strFormat, strWorking, PercentText(double(pStart->GetWorkDuration(S, F + t)) / double(D)),
                             strNumber);
    } else if ((nLink == 2 || nLink == 4) && D >= 1) {
        if (nDelayType == 0) {
            strText = t < 1 ? strCalendar
                            : FormatText(strFormat, strCalendar,
                                         PercentText(double(pStart->GetWorkDuration(S, S + t)) / double(D)), strNumber);
        } else if (nDelayType == 1) {
            strText =
                t < 1 ? strWorking : FormatText(strFormat, strWorking, PercentText(double(t) / double(D)), strNumber);
        } else if (r <= 0) {
            strText = QStringLiteral("%");
        } else {
            const qint64 tAt = pStart->GetTimeAtPercent(r);
            const double dUnit = double(GetWorkingUnit());
            const qint64 nWork = pStart->GetWorkDuration(S, tAt);
            strText =
                FormatText(LoadResourceString(24917), QStringLiteral("%"),
                           DoubleToText(RoundDouble(double(nWork) / dUnit, 2)) + QLatin1Char(' ') + strWorking,
                           DoubleToText(RoundDouble(double(D) / dUnit, 2)) + QLatin1Char(' ') + strWorking, strNumber);
        }
    } else {
        strText = nDelayType == 0 ? strCalendar : nDelayType == 1 ? strWorking : QStringLiteral("%");
    }
    pLabel->setText(strText);
}
