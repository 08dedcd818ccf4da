#include "controls/AutoRichEditCtrl.h"

#include "controls/FontDialog.h"
#include "foundation/MessageBox.h"
#include "platform/CodePage.h"
#include "platform/ui/RtfReader.h"
#include "platform/ui/RtfWriter.h"

#include <QFontDatabase>
#include <QImage>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

CAutoRichEditCtrl::CAutoRichEditCtrl(QWidget* pParent, bool bUseCallback)
    : QTextEdit(pParent), m_bCallbackSet(bUseCallback), m_bUseCallback(bUseCallback)
{
    setAcceptRichText(true);
}

CAutoRichEditCtrl::~CAutoRichEditCtrl() = default;

QByteArray CAutoRichEditCtrl::GetRtf() const
{
    return CRtfWriter::Write(*document());
}

void CAutoRichEditCtrl::SetRtf(const QByteArray& rtf)
{
    CRtfReader::Read(rtf, document());
}

void CAutoRichEditCtrl::StreamInRtf(const QString& strRtf, qsizetype nChunk)
{
    QString strCookie = strRtf;
    QByteArray rtf;
    QByteArray buffer;
    while (StreamInFromString(strCookie, buffer, std::max<qsizetype>(1, nChunk)) > 0)
        rtf += buffer;
    SetRtf(rtf);
}

bool CAutoRichEditCtrl::ChooseSelectionFont()
{
    const QTextCharFormat format = textCursor().charFormat();
    LOGFONTW record = CFontDialog::RecordFromFont(format.font(), 96);
    CFontDialog dialog(&record, this);
    if (dialog.DoModal() != IDOK)
        return false;
    ApplySelectionFont(dialog.GetFont());
    return true;
}

void CAutoRichEditCtrl::ApplySelectionFont(const QFont& font)
{
    QTextCharFormat format;
    format.setFontFamilies({font.family()});
    if (font.pointSizeF() > 0)
        format.setFontPointSize(font.pointSizeF());
    if (font.bold())
        format.setFontWeight(QFont::Bold);
    if (font.italic())
        format.setFontItalic(true);
    if (font.underline())
        format.setFontUnderline(true);
    QTextCursor cursor = textCursor();
    cursor.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
}

QString CAutoRichEditCtrl::GetSelectionFontName() const
{
    const QStringList families = textCursor().charFormat().fontFamilies().toStringList();
    return families.isEmpty() ? textCursor().charFormat().font().family() : families.front();
}

double CAutoRichEditCtrl::GetSelectionFontSize() const
{
    const double dPoints = textCursor().charFormat().fontPointSize();
    return dPoints > 0 ? dPoints : document()->defaultFont().pointSizeF();
}

bool CAutoRichEditCtrl::canInsertFromMimeData(const QMimeData* pSource) const
{
    return (m_bUseCallback && pSource->hasImage()) || QTextEdit::canInsertFromMimeData(pSource);
}

void CAutoRichEditCtrl::insertFromMimeData(const QMimeData* pSource)
{
    if (!(m_bUseCallback && pSource->hasImage())) {
        QTextEdit::insertFromMimeData(pSource);
        return;
    }
    const QImage image = qvariant_cast<QImage>(pSource->imageData());
    if (image.isNull())
        return;
    const QString strName = QStringLiteral("REOLEStorage%1").arg(++m_nStorages);
    document()->addResource(QTextDocument::ImageResource, QUrl(strName), image);
    QTextImageFormat format;
    format.setName(strName);
    format.setWidth(image.width());
    format.setHeight(image.height());
    textCursor().insertImage(format);
}

qsizetype StreamInFromString(QString& strCookie, QByteArray& buffer, qsizetype nSize)
{
    const qsizetype nCount = std::min(nSize, strCookie.size());
    buffer = CodePage::Encode(QStringView(strCookie).left(nCount), CodePage::Ansi);
    strCookie.remove(0, nCount);
    return nCount;
}

void StreamOutToString(QString& strCookie, const QByteArray& bytes)
{
    if (!bytes.isEmpty())
        strCookie += CodePage::Decode(bytes, CodePage::Ansi);
}

namespace
{
// The face name of a family as the font database lists it: a family that several foundries
// make is listed once per foundry as "Family [Foundry]".
QString FaceNameOfFamily(const QString& strFamily)
{
    const qsizetype nFoundry = strFamily.lastIndexOf(QLatin1String(" ["));
    if (nFoundry <= 0 || !strFamily.endsWith(u']'))
        return strFamily;
    return strFamily.left(nFoundry);
}
} // namespace

void CollectTrueTypeFont(QStringList& arrFonts)
{
    for (const QString& strFamily : QFontDatabase::families()) {
        const QString strFace = FaceNameOfFamily(strFamily);
        if (QFontDatabase::isSmoothlyScalable(strFamily) && !arrFonts.contains(strFace))
            arrFonts.append(strFace);
    }
}
