#pragma once

// The header and footer that the views print on every page: three rich-text parts each
// (left, centre, right), formatted through the page's font, size, effect and colour
// controls, with field codes inserted from a list and replaced when printing. The parts
// are the six signature texts of the project's working copy, stored as RTF.
#include "dialogs/BasePage.h"

#include <QTimer>

class CPack;
class CVelmoraxRichEditCtrl;
class QTextDocument;

class CPackSignaturePage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20300;
    static constexpr int nHelpId = 21260;
    static constexpr int nParts = 6;
    // A part may hold at most 200 units of 1024 characters of RTF.
    static constexpr int nMaxKilo = 200;
    enum {
        IDC_PART_FIRST = 17380, // 17380-17385: header left, centre, right; footer left, centre, right
        IDC_FONT_NAME = 15550,
        IDC_FONT_SIZE = 15560,
        IDC_FIELD = 15540,
        IDC_BOLD = 15283,
        IDC_ITALIC = 15284,
        IDC_UNDERLINE = 15285,
        IDC_COLOR = 15256,
        IDC_ADD_FIELD = 15280,
        IDC_LOAD_RTF = 15286,
    };

    CPackSignaturePage();
    ~CPackSignaturePage() override;

    void Load() override;
    bool Save() override;
    void OnLoadRTF();
    void OnFontColor();
    void OnFontBold();
    void OnFontItalic();
    void OnFontUnderlined();
    void OnSelChangeFontName();
    void OnSelChangeFontSize();
    void OnAddField();
    void OnSignatureSetFocus(int nCtrlId);
    // Refreshes the format controls from the current part's selection.
    void UpdateFont();
    int GetCurrentPart() const { return m_nPart; }
    CVelmoraxRichEditCtrl* Part(int nIndex) const;

    // Replaces the field codes of one printed part in place (see CSignatureFieldCodes).
    static void Improve(QTextDocument& document, int nPage, int nPages, int nViewType, const CPack* pProject,
                        const CPack* pSubproject);

    // The text of the field list's entry k (k = 0..68).
    static QString FieldText(int nEntry);

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnTimer();
    void ToggleEffect(int nEffect);
    CPack* Pack() const;

    int m_nPart = 0;
    bool m_bConnected = false;
    QTimer m_timer;
};
