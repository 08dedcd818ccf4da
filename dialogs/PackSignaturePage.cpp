#include "dialogs/PackSignaturePage.h"

#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/draw/SignatureFieldCodes.h"
#include "BaseCalss/model/Pack.h"
#include "controls/AutoRichEditCtrl.h"
#include "controls/ColorDialog.h"
#include "controls/FileDialog.h"
#include "controls/VelmoraxComboBox.h"
#include "controls/VelmoraxRichEditCtrl.h"
#include "dialogs/SuperDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StdioFileEx.h"
#include "foundation/TraceScope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace
{
constexpr int nIdsPartTooLong = 26630;
constexpr int nIdsCannotOpen = 25700;
constexpr int arrSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
enum { eBold, eItalic, eUnderline };

bool HasEffect(const QTextCharFormat& format, int nEffect)
{
    switch (nEffect) {
    case eBold:
        return format.fontWeight() >= QFont::Bold;
    case eItalic:
        return format.fontItalic();
    default:
        return format.fontUnderline();
    }
}

void SetEffect(QTextCharFormat& format, int nEffect, bool bOn)
{
    if (nEffect == eBold)
        format.setFontWeight(bOn ? QFont::Bold : QFont::Normal);
    else if (nEffect == eItalic)
        format.setFontItalic(bOn);
    else
        format.setFontUnderline(bOn);
}

// 0: no character of the selection has the effect, 1: all have it, 2: mixed.
int SelectionEffectState(const QTextCursor& selection, int nEffect)
{
    QTextDocument* pDocument = selection.document();
    const int nStart = selection.selectionStart();
    const int nEnd = selection.selectionEnd();
    bool bSome = false;
    bool bAll = true;
    for (QTextBlock block = pDocument->findBlock(nStart); block.isValid() && block.position() < nEnd;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= nStart || fragment.position() >= nEnd)
                continue;
            const bool bOn = HasEffect(fragment.charFormat(), nEffect);
            bSome = bSome || bOn;
            bAll = bAll && bOn;
        }
    }
    return bAll ? 1 : bSome ? 2 : 0;
}

// The RTF of a part as the pack stores it.
QString PartRtf(const CVelmoraxRichEditCtrl& edit)
{
    QString strRtf;
    StreamOutToString(strRtf, edit.GetRtf());
    return strRtf;
}
} // namespace

CPackSignaturePage::CPackSignaturePage() : CBasePage(nTemplateId, 0, nHelpId)
{
    m_timer.setInterval(100);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
}

CPackSignaturePage::~CPackSignaturePage() = default;

CVelmoraxRichEditCtrl* CPackSignaturePage::Part(int nIndex) const
{
    return nIndex >= 0 && nIndex < nParts ? Item<CVelmoraxRichEditCtrl>(IDC_PART_FIRST + nIndex) : nullptr;
}

CPack* CPackSignaturePage::Pack() const
{
    return m_pSuperDialog ? m_pSuperDialog->m_pPackCopy : nullptr;
}

QString CPackSignaturePage::FieldText(int nEntry)
{
    if (nEntry < 0 || nEntry >= CSignatureFieldCodes::nCodes)
        return QString();
    if (nEntry < 13)
        return LoadResourceString(unsigned(26030 + nEntry));
    if (nEntry < 33)
        return LoadResourceString(26043).replace(QStringLiteral("%d"), QString::number(nEntry - 12));
    if (nEntry < 41)
        return LoadResourceString(unsigned(26050 + nEntry - 33));
    if (nEntry < 61)
        return LoadResourceString(26060).replace(QStringLiteral("%d"), QString::number(nEntry - 40));
    return LoadResourceString(unsigned(26610 + nEntry - 61));
}

bool CPackSignaturePage::OnInitDialog()
{
    CTraceScope trace(u"CPackSignaturePage::OnInitDialog");
    CBasePage::OnInitDialog();
    for (int i = 0; i < nParts; ++i) {
        CVelmoraxRichEditCtrl* pPart = Part(i);
        if (!pPart)
            continue;
        pPart->setStyleSheet(QStringLiteral("QTextEdit { border: 1px solid rgb(128, 128, 128); }"));
        pPart->document()->setDefaultFont(QFont(QStringLiteral("Times New Roman"), 12));
        pPart->setAcceptRichText(true);
        if (!m_bConnected)
            pPart->installEventFilter(this);
    }
    if (auto* pNames = Item<QComboBox>(IDC_FONT_NAME)) {
        const QSignalBlocker block(pNames);
        pNames->clear();
        QStringList fonts;
        CollectTrueTypeFont(fonts);
        pNames->addItems(fonts);
    }
    if (auto* pSizes = Item<QComboBox>(IDC_FONT_SIZE)) {
        const QSignalBlocker block(pSizes);
        pSizes->clear();
        for (int nSize : arrSizes)
            pSizes->addItem(QString::number(nSize), nSize);
    }
    if (auto* pFields = Item<QComboBox>(IDC_FIELD)) {
        const QSignalBlocker block(pFields);
        pFields->clear();
        for (int k = 0; k < CSignatureFieldCodes::nCodes; ++k)
            pFields->addItem(FieldText(k), k);
        pFields->setCurrentIndex(0);
    }
    for (int nId : {int(IDC_BOLD), int(IDC_ITALIC), int(IDC_UNDERLINE)}) {
        if (auto* pButton = Item<QAbstractButton>(nId))
            pButton->setCheckable(true);
    }
    if (!m_bConnected) {
        m_bConnected = true;
        const std::pair<int, void (CPackSignaturePage::*)()> arrButtons[] = {
            {IDC_LOAD_RTF, &CPackSignaturePage::OnLoadRTF},  {IDC_ADD_FIELD, &CPackSignaturePage::OnAddField},
            {IDC_COLOR, &CPackSignaturePage::OnFontColor},   {IDC_BOLD, &CPackSignaturePage::OnFontBold},
            {IDC_ITALIC, &CPackSignaturePage::OnFontItalic}, {IDC_UNDERLINE, &CPackSignaturePage::OnFontUnderlined}};
        for (const auto& [nId, pfn] : arrButtons) {
            if (auto* pButton = Item<QAbstractButton>(nId))
                connect(pButton, &QAbstractButton::clicked, this, [this, pfn] { (this->*pfn)(); });
        }
        if (auto* pNames = Item<QComboBox>(IDC_FONT_NAME))
            connect(pNames, &QComboBox::activated, this, [this] { OnSelChangeFontName(); });
        if (auto* pSizes = Item<QComboBox>(IDC_FONT_SIZE))
            connect(pSizes, &QComboBox::activated, this, [this] { OnSelChangeFontSize(); });
    }
    // The header parts take the upper half of the height change, the footer parts the lower;
    // the columns share the width a third each.
    for (int i = 0; i < nParts; ++i) {
        const float fTop = i < 3 ? 0.0f : 0.5f;
        const float fBottom = i < 3 ? 0.5f : 1.0f;
        const int nColumn = i % 3;
        const float fLeft = nColumn == 0 ? 0.0f : nColumn == 1 ? 0.33f : 0.66f;
        const float fRight = nColumn == 0 ? 0.33f : nColumn == 1 ? 0.66f : 1.0f;
        SetAnchor(IDC_PART_FIRST + i, fLeft, fTop, fRight, fBottom);
    }
    m_timer.start();
    return true;
}

bool CPackSignaturePage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::FocusIn) {
        for (int i = 0; i < nParts; ++i) {
            if (pWatched == Part(i))
                OnSignatureSetFocus(IDC_PART_FIRST + i);
        }
    }
    return CBasePage::eventFilter(pWatched, pEvent);
}

void CPackSignaturePage::Load()
{
    CTraceScope trace(u"CPackSignaturePage::Load");
    m_bLoadPending = false;
    m_nPart = 0;
    const CPack* pPack = Pack();
    for (int i = 0; i < nParts; ++i) {
        CVelmoraxRichEditCtrl* pPart = Part(i);
        if (!pPart)
            continue;
        pPart->clear();
        pPart->StreamInRtf(pPack ? pPack->m_strSignature[i] : QString());
        pPart->document()->setModified(false);
    }
    UpdateFont();
}

bool CPackSignaturePage::Save()
{
    CTraceScope trace(u"CPackSignaturePage::Save");
    CPack* pPack = Pack();
    if (!pPack)
        return true;
    // Every changed part is checked before any is written: a part over the limit keeps its
    // text for the user to shorten and nothing is saved.
    QString arrTexts[nParts];
    bool arrChanged[nParts] = {};
    for (int i = 0; i < nParts; ++i) {
        CVelmoraxRichEditCtrl* pPart = Part(i);
        if (!pPart || !pPart->document()->isModified())
            continue;
        arrTexts[i] = PartRtf(*pPart);
        const qsizetype nKilo = arrTexts[i].size() / 1024;
        if (nKilo > nMaxKilo) {
            VelmMessageBoxId(nIdsPartTooLong, MB_ICONEXCLAMATION, int(nKilo));
            m_nPart = i;
            pPart->setFocus();
            return false;
        }
        arrChanged[i] = true;
    }
    for (int i = 0; i < nParts; ++i) {
        if (arrChanged[i])
            pPack->m_strSignature[i] = arrTexts[i];
    }
    return true;
}

void CPackSignaturePage::OnSignatureSetFocus(int nCtrlId)
{
    m_nPart = nCtrlId - IDC_PART_FIRST;
    UpdateFont();
}

void CPackSignaturePage::OnTimer()
{
    if (!isVisible())
        return;
    QWidget* pFocus = QApplication::focusWidget();
    for (int i = 0; i < nParts; ++i) {
        if (pFocus && pFocus == Part(i)) {
            UpdateFont();
            return;
        }
    }
}

void CPackSignaturePage::UpdateFont()
{
    CVelmoraxRichEditCtrl* pPart = Part(m_nPart);
    if (!pPart)
        return;
    const QTextCharFormat format = pPart->currentCharFormat();
    const QStringList families = format.fontFamilies().toStringList();
    const QString strFace = families.isEmpty() ? pPart->document()->defaultFont().family() : families.front();
    if (auto* pNames = Item<QComboBox>(IDC_FONT_NAME); pNames && pNames->currentText() != strFace) {
        const QSignalBlocker block(pNames);
        pNames->setCurrentIndex(pNames->findText(strFace));
    }
    const double dPoints =
        format.fontPointSize() > 0 ? format.fontPointSize() : pPart->document()->defaultFont().pointSizeF();
    if (auto* pSizes = Item<QComboBox>(IDC_FONT_SIZE)) {
        const QSignalBlocker block(pSizes);
        pSizes->setCurrentIndex(pSizes->findText(QString::number(qRound(dPoints * 20) / 20)));
    }
    const std::pair<int, int> arrButtons[] = {{IDC_BOLD, eBold}, {IDC_ITALIC, eItalic}, {IDC_UNDERLINE, eUnderline}};
    for (const auto& [nId, nEffect] : arrButtons) {
        auto* pButton = Item<QAbstractButton>(nId);
        const bool bOn = HasEffect(format, nEffect);
        if (pButton && pButton->isChecked() != bOn) {
            const QSignalBlocker block(pButton);
            pButton->setChecked(bOn);
        }
    }
}

void CPackSignaturePage::OnSelChangeFontName()
{
    auto* pNames = Item<QComboBox>(IDC_FONT_NAME);
    CVelmoraxRichEditCtrl* pPart = Part(m_nPart);
    if (!pNames || !pPart || pNames->currentIndex() < 0)
        return;
    QTextCharFormat format;
    format.setFontFamilies({pNames->currentText().left(31)});
    pPart->mergeCurrentCharFormat(format);
}

void CPackSignaturePage::OnSelChangeFontSize()
{
    auto* pSizes = Item<QComboBox>(IDC_FONT_SIZE);
    CVelmoraxRichEditCtrl* pPart = Part(m_nPart);
    if (!pSizes || !pPart || pSizes->currentIndex() < 0)
        return;
    // The height in twips (points times 20) is what the part keeps.
    const int nTwips = pSizes->currentData().toInt() * 20;
    QTextCharFormat format;
    format.setFontPointSize(nTwips / 20.0);
    pPart->mergeCurrentCharFormat(format);
}

void CPackSignaturePage::ToggleEffect(int nEffect)
{
    CVelmoraxRichEditCtrl* pPart = Part(m_nPart);
    if (!pPart)
        return;
    QTextCursor cursor = pPart->textCursor();
    bool bOn = false;
    if (cursor.hasSelection()) {
        // One state throughout: switch it; mixed: set it.
        const int nState = SelectionEffectState(cursor, nEffect);
        bOn = nState != 1;
    } else {
        bOn = !HasEffect(pPart->currentCharFormat(), nEffect);
    }
    QTextCharFormat format;
    SetEffect(format, nEffect, bOn);
    pPart->mergeCurrentCharFormat(format);
    pPart->setFocus();
    UpdateFont();
}

void CPackSignaturePage::OnFontBold()
{
    ToggleEffect(eBold);
}

void CPackSignaturePage::OnFontItalic()
{
    ToggleEffect(eItalic);
}

void CPackSignaturePage::OnFontUnderlined()
{
    ToggleEffect(eUnderline);
}

void CPackSignaturePage::OnFontColor()
{
    CVelmoraxRichEditCtrl* pPart = Part(m_nPart);
    if (!pPart)
        return;
    const QColor present = pPart->currentCharFormat().foreground().color();
    CColorDialog dialog(CColorDialog::FromQColor(present), this);
    // With Cancel the present colour is applied as an explicit colour.
    const QColor chosen = dialog.DoModal() == IDOK ? CColorDialog::ToQColor(dialog.GetColor()) : present;
    QTextCharFormat format;
    format.setForeground(chosen);
    pPart->mergeCurrentCharFormat(format);
    pPart->setFocus();
}

void CPackSignaturePage::OnAddField()
{
    CVelmoraxRichEditCtrl* pPart = Part(m_nPart);
    auto* pFields = Item<QComboBox>(IDC_FIELD);
    if (!pPart || !pFields || pFields->currentIndex() < 0)
        return;
    const int nEntry = pFields->currentData().toInt();
    if (nEntry < 0 || nEntry >= CSignatureFieldCodes::nCodes)
        return;
    pPart->textCursor().insertText(CSignatureFieldCodes::GetCodes()[nEntry]);
}

void CPackSignaturePage::OnLoadRTF()
{
    CTraceScope trace(u"CPackSignaturePage::OnLoadRTF");
    CFileDialog dialog(true, QStringLiteral(".rtf"), QString(), 0,
                       QStringLiteral("Rich Text Format (*.rtf)|*.rtf|All Files (*.*)|*.*||"), this);
    if (dialog.DoModal() != IDOK)
        return;
    const QString strPath = dialog.GetPathName();
    // Read whole in the ANSI code page.
    CResult<QString> text = CStdioFileEx::ReadWholeFile(strPath, 0);
    if (!text) {
        VelmMessageBoxId(nIdsCannotOpen, MB_ICONEXCLAMATION, strPath);
        return;
    }
    const QString strText = text.TakeValue();
    // The file's RTF becomes the current part's content.
    if (CVelmoraxRichEditCtrl* pPart = Part(m_nPart)) {
        pPart->clear();
        pPart->StreamInRtf(strText);
        pPart->document()->setModified(true);
    }
    UpdateFont();
}

void CPackSignaturePage::Improve(QTextDocument& document, int nPage, int nPages, int nViewType, const CPack* pProject,
                                 const CPack* pSubproject)
{
    SSignaturePrintValues values;
    values.nPage = nPage;
    values.nPages = nPages;
    values.nViewType = nViewType;
    values.pProject = pProject;
    values.pSubproject = pSubproject;
    values.timeNow = GetNowModelTime();
    CSignatureFieldCodes::Replace(document, values);
}
