#pragma once

// The projects loaded with the open document: a portfolio document's projects, or else the
// projects of the global portfolio, each with its inclusion state (included projects add
// their resource demand to the open project's capacity figures), which the list's image
// switches. A double click shows a portfolio project, or opens a global one's file.
#include "controls/VelmoraxImageList.h"
#include "dialogs/BasePage.h"

#include <functional>

class CPack;

class CInfoPortfolioPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20172;
    static constexpr int nHelpId = 21715;
    static constexpr unsigned nImageId = 15204;
    static constexpr int nMsgRepaintAll = 1088;
    enum { IDC_LIST = 17307 };
    // Inclusion states of a global portfolio project (also the row's image).
    enum { stateExcluded = 0, stateIncluded = 1, stateMismatch = 3 };

    CInfoPortfolioPage();
    ~CInfoPortfolioPage() override;

    void Load() override;
    virtual void SetStatus(int nRow, bool bOn);
    void OnListSetIconTrue();
    void OnListSetIconFalse();
    void OnListDblClick();
    // Whether the list shows a portfolio document's projects (else the global portfolio's).
    bool IsPortfolioDocumentMode() const { return m_bPortfolioDocument; }
    CPack* GetRowProject(int nRow) const;
    // The whole percent of a fraction; an unfinished value never shows 100.
    static QString WholePercentText(double dFraction);
    // The application's open-document operation, registered by the application.
    static std::function<void(const QString&)> s_openDocument;
    // Keeps the list's layout in the program-wide values (the window's end does it too).
    void StoreLayout();

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;
    bool OnListNotify(int nCtrlId, int nCode) override;

private:
    void AddColumns(bool bFilePool);
    bool IsFilePool() const;

    CVelmoraxImageList m_imageList;
    bool m_bPortfolioDocument = false;
    QList<CPack*> m_projects;
};
