#pragma once

// The application's step of a fixture's frame, as the program has it: the document manager,
// the application's commands on the frame's routing, dialogs that answer themselves and
// folders of a temporary directory. New processes are recorded instead of started.
#include "Main/KalmoroAppCommands.h"
#include "Main/KalmoroDocManager.h"
#include "controls/UnattendedAnswers.h"
#include "foundation/DefaultFolders.h"
#include "foundation/UnattendedMode.h"
#include "platform/ui/CommandRouter.h"
#include "tests/main/MainFixture.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class CAppFixture
{
public:
    CAppFixture()
        : m_docManager(&fx.tmpl), m_savedDialogs(g_bTestModeDialogs), m_nSavedDelay(g_nTestModeDialogDelayMs),
          m_nSavedOk(g_nTestModeDialogOk), m_strSavedProjects(g_strPathProjects),
          m_strSavedTemplates(g_strPathTemplates), m_strSavedPortfolios(g_strPathPortfolios)
    {
        g_bTestModeDialogs = true;
        g_nTestModeDialogDelayMs = 0;
        g_nTestModeDialogOk = 100;
        CUnattendedAnswers::Clear();
        CKalmoroAppCommands::ForgetFolders();
        g_strPathProjects = dir.filePath(QStringLiteral("projects"));
        g_strPathTemplates = dir.filePath(QStringLiteral("templates"));
        g_strPathPortfolios = dir.filePath(QStringLiteral("portfolios"));
        for (const QString& strFolder : {g_strPathProjects, g_strPathTemplates, g_strPathPortfolios})
            QDir().mkpath(strFolder);
        fx.OpenNew();
        m_pCommands = std::make_unique<CKalmoroAppCommands>(&m_docManager, [this](const QString& strPath) {
            listStarted << strPath;
            return true;
        });
        Router()->SetTarget(CCommandRouter::targetApplication, m_pCommands.get());
    }
    ~CAppFixture()
    {
        Router()->SetTarget(CCommandRouter::targetApplication, nullptr);
        m_pCommands.reset();
        CUnattendedAnswers::Clear();
        CKalmoroAppCommands::ForgetFolders();
        g_bTestModeDialogs = m_savedDialogs;
        g_nTestModeDialogDelayMs = m_nSavedDelay;
        g_nTestModeDialogOk = m_nSavedOk;
        g_strPathProjects = m_strSavedProjects;
        g_strPathTemplates = m_strSavedTemplates;
        g_strPathPortfolios = m_strSavedPortfolios;
    }
    CCommandRouter* Router() const { return fx.Frame()->GetCommandRouter(); }
    CKalmoroAppCommands& Commands() const { return *m_pCommands; }
    CKalmoroDoc* Doc() const { return fx.Doc(); }
    bool Run(unsigned nId) const { return Router()->Execute(nId); }

    QTemporaryDir dir;
    CMainFixture fx;
    QStringList listStarted;

private:
    CKalmoroDocManager m_docManager;
    std::unique_ptr<CKalmoroAppCommands> m_pCommands;
    bool m_savedDialogs;
    int m_nSavedDelay;
    int m_nSavedOk;
    QString m_strSavedProjects;
    QString m_strSavedTemplates;
    QString m_strSavedPortfolios;
};
