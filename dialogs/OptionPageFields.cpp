#include "dialogs/OptionPageFields.h"

#include "foundation/MessageBox.h"
#include "platform/ui/DialogItem.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

bool COptionPageFields::GetCheck(const QWidget* pPage, int nId)
{
    const auto* pBox = qobject_cast<const QAbstractButton*>(GetDlgItem(pPage, nId));
    return pBox && pBox->isChecked();
}

void COptionPageFields::SetCheck(QWidget* pPage, int nId, bool bCheck)
{
    if (auto* pBox = qobject_cast<QAbstractButton*>(GetDlgItem(pPage, nId)))
        pBox->setChecked(bCheck);
}

QString COptionPageFields::GetText(const QWidget* pPage, int nId)
{
    QWidget* pItem = GetDlgItem(pPage, nId);
    if (auto* pEdit = qobject_cast<QLineEdit*>(pItem))
        return pEdit->text();
    if (auto* pLabel = qobject_cast<QLabel*>(pItem))
        return pLabel->text();
    return QString();
}

void COptionPageFields::SetText(QWidget* pPage, int nId, const QString& strText)
{
    QWidget* pItem = GetDlgItem(pPage, nId);
    if (auto* pEdit = qobject_cast<QLineEdit*>(pItem))
        pEdit->setText(strText);
    else if (auto* pLabel = qobject_cast<QLabel*>(pItem))
        pLabel->setText(strText);
}

bool COptionPageFields::ParseInteger(const QString& strText, qint64& nValue)
{
    const QString strTrimmed = strText.trimmed();
    int i = 0;
    bool bNegative = false;
    if (i < strTrimmed.size() && (strTrimmed[i] == u'+' || strTrimmed[i] == u'-')) {
        bNegative = strTrimmed[i] == u'-';
        ++i;
    }
    if (i >= strTrimmed.size())
        return false;
    qint64 nResult = 0;
    for (; i < strTrimmed.size(); ++i) {
        const QChar ch = strTrimmed[i];
        if (ch < u'0' || ch > u'9')
            return false;
        // Far beyond every field's range: refused as no integer rather than wrapped.
        if (nResult > 100000000000000LL)
            return false;
        nResult = nResult * 10 + (ch.unicode() - u'0');
    }
    nValue = bNegative ? -nResult : nResult;
    return true;
}

bool COptionPageFields::ReadInteger(QWidget* pPage, int nId, qint64& nValue, bool bRange, qint64 nMin, qint64 nMax)
{
    auto* pEdit = qobject_cast<QLineEdit*>(GetDlgItem(pPage, nId));
    if (!pEdit)
        return true;
    qint64 nRead = 0;
    bool bOk = ParseInteger(pEdit->text(), nRead);
    if (!bOk)
        VelmMessageBoxId(int(nIdsParseInt), MB_ICONEXCLAMATION);
    else if (bRange && (nRead < nMin || nRead > nMax)) {
        VelmMessageBoxId(int(nIdsParseIntRange), MB_ICONEXCLAMATION, nMin, nMax);
        bOk = false;
    }
    if (!bOk) {
        pEdit->setFocus();
        pEdit->selectAll();
        return false;
    }
    nValue = nRead;
    return true;
}
