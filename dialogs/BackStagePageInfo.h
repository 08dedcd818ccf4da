#pragma once

// The backstage's information page (template 20462): the version line, the program's
// picture and link items to help material; the items open their address without closing
// the backstage.
#include "dialogs/BackStagePageCommand.h"

class CBackStagePageInfo : public CBackStagePageCommand
{
public:
    static constexpr int nTemplateInfo = 20462;
    enum {
        IDC_IMAGE = 15268,
        IDC_HEADING = 19558,
        IDC_TEXT = 19559,
        IDC_VERSION = 19261,
        IDC_PLACE = 19585,
    };

    explicit CBackStagePageInfo(QWidget* pParent = nullptr);
    ~CBackStagePageInfo() override;

    // "Velmorax Project %d.%d (Build-%d)" from the first three parts of the file version.
    static QString VersionLine(const quint16 nFileVersion[4]);

protected:
    bool OnInitDialog() override;
    void FillItems(const SState& state) override;
};
