#pragma once

// First page of the delimited-text import wizard: the delimiter (semicolon, comma, tab,
// blank or another character), the date format, the weekday a week's dates fall on (with a
// week format), whether the first line holds column titles, the structure type, and a
// preview of the lines split as the import will split them, redrawn on every change.
#include "controls/VelmoraxPropertyPage.h"

class CImportTextSheet;
class CVelmoraxListCtrlExt;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CImportDelimiterPage : public CVelmoraxPropertyPage
{
public:
    static constexpr int nTemplateId = 20476;
    enum {
        IDC_DELIMITER = 17630,
        IDC_OTHER = 17631,
        IDC_TIME_FORMAT = 17632,
        IDC_WEEK_START = 17633,
        IDC_HEADER = 17634,
        IDC_TYPE_STRUCT = 17635,
        IDC_PREVIEW = 17636,
    };
    // The delimiter choices in combo order; the last takes the character of IDC_OTHER.
    static constexpr char16_t arrDelimiters[4] = {u';', u',', u'\t', u' '};
    static constexpr int nChoiceOther = 4;
    // The preview shows at most this many lines.
    static constexpr int nPreviewLines = 200;

    explicit CImportDelimiterPage(CImportTextSheet* pSheet);

    bool OnSetActive() override;
    bool OnKillActive() override;

    CVelmoraxListCtrlExt* GetPreview() const { return m_pPreview; }
    QComboBox* GetDelimiterCombo() const { return m_pDelimiter; }
    QLineEdit* GetOtherEdit() const { return m_pOther; }
    QLineEdit* GetTimeFormatEdit() const { return m_pTimeFormat; }
    QComboBox* GetWeekStartCombo() const { return m_pWeekStart; }
    QCheckBox* GetHeaderCheck() const { return m_pHeader; }
    QComboBox* GetTypeStructCombo() const { return m_pTypeStruct; }

    // Fills the preview from the sheet's lines and settings.
    void UpdatePreview();
    // Shows the sheet's settings again (after the sheet changed them) with their preview.
    void ReloadControls();

protected:
    bool OnInitDialog() override;

private:
    void LoadControls();
    // Controls to the sheet's settings, then the preview.
    void OnChange();

    CImportTextSheet* m_pImportSheet;
    CVelmoraxListCtrlExt* m_pPreview = nullptr;
    QComboBox* m_pDelimiter = nullptr;
    QLineEdit* m_pOther = nullptr;
    QLineEdit* m_pTimeFormat = nullptr;
    QComboBox* m_pWeekStart = nullptr;
    QCheckBox* m_pHeader = nullptr;
    QComboBox* m_pTypeStruct = nullptr;
    bool m_bLoading = false;
};
