#pragma once

// The page of a selected dependency link: link type, delay type, the delay in the unit of
// its type with a sentence that explains it relative to the predecessor, colour and bold.
#include "dialogs/BasePage.h"

class CSerial;

class CSerialPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20340;
    static constexpr int nHelpId = 21400;
    enum {
        IDC_PREDECESSOR = 16730,
        IDC_SUCCESSOR = 16720,
        IDC_TYPE_LINK = 15520,
        IDC_TYPE_DELAY = 15594,
        IDC_DELAY = 16141,
        IDC_METRIC = 19241,
        IDC_COLOR = 15264,
        IDC_BOLD = 15429,
    };

    CSerialPage();
    ~CSerialPage() override;

    void Load() override;
    bool Save() override;
    void OnChangeDelayTime();
    void OnSelectTypeSerial();
    void OnSelectTypeDelay();
    void UpdateMertic();

    // Seconds of one delay unit: calendar time (delay type 0) and working time (type 1).
    qint64 GetCalendarUnit() const;
    qint64 GetWorkingUnit() const;

protected:
    bool OnInitDialog() override;

private:
    CSerial* Serial() const;
    // The delay the field shows for the link's current values.
    double ShownDelay() const;
    // Writes the field into the delay of the current type; false (with message 24570) when
    // its seconds leave the model's time range, nothing written.
    bool WriteDelay(bool bShowMessage);
    int m_nLoadedTypeDelay = 0;
};
