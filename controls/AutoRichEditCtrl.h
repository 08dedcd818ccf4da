#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextEdit>

// The program's rich-text edit control: a QTextEdit whose text moves in and out as RTF
// (our own reader and writer, platform/ui/RtfReader), with the font commands of the
// signature page. With m_bUseCallback set, pictures pasted or dropped into the text are
// kept as resources of the control's own document, named "REOLEStorage1", 2, ... in the
// order they came; m_bCallbackSet tells that the control takes them.
class CAutoRichEditCtrl : public QTextEdit
{
public:
    explicit CAutoRichEditCtrl(QWidget* pParent = nullptr, bool bUseCallback = false);
    ~CAutoRichEditCtrl() override;

    // The text as RTF, and replacing it by an RTF text (plain text when it is not RTF).
    QByteArray GetRtf() const;
    void SetRtf(const QByteArray& rtf);
    // Streams an RTF string into the control in requests of nChunk bytes, as the
    // control's stream-in does.
    void StreamInRtf(const QString& strRtf, qsizetype nChunk = 4096);

    // The font dialog on the selection: face and size are set; bold, italic and underline
    // only when chosen, so effects the chosen font lacks stay as they were.
    bool ChooseSelectionFont();
    // Applies a chosen font to the selection by the same rule.
    void ApplySelectionFont(const QFont& font);
    QString GetSelectionFontName() const;
    // Size in points.
    double GetSelectionFontSize() const;

    // Pictures taken in so far.
    int GetStorageCount() const { return m_nStorages; }

    bool m_bCallbackSet = false;
    bool m_bUseCallback = false;
    // Kept for the owners; the control does not use it.
    QStringList m_arrTexts;

    // Paste and drop: a picture becomes the next storage when the callback is on.
    bool canInsertFromMimeData(const QMimeData* pSource) const override;
    void insertFromMimeData(const QMimeData* pSource) override;

private:
    int m_nStorages = 0;
};

// The stream-in callback over a string: hands out at most nSize characters of the
// string, converted to the ANSI code page, and removes them; 0 once it is empty.
qsizetype StreamInFromString(QString& strCookie, QByteArray& buffer, qsizetype nSize);
// The stream-out callback: appends the bytes, read in the ANSI code page, to the string.
void StreamOutToString(QString& strCookie, const QByteArray& bytes);
// The face names of the scalable (outline) fonts installed, each once, as the font list of
// the signature page shows them.
void CollectTrueTypeFont(QStringList& arrFonts);
