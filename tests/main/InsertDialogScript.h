#pragma once

// Answers the modal dialogs that an insertion opens, one after the other, as a person
// would: each step waits until a dialog it answers is the active modal widget (polled, so
// that a busy machine only makes it wait longer) and answers it once.
//
//   CInsertDialogScript script;
//   script.ChooseFile(strPath);           // the open-file dialog: the file, then OK
//   script.Template(true, &seen);         // the template dialog: what it shows, then OK
//   ... run the insertion ...
//   CPPUNIT_ASSERT_EQUAL(0, script.Left());
#include "controls/VelmoraxDialog.h"
#include "dialogs/DBFolderDialog.h"
#include "dialogs/QPTDialog.h"
#include "foundation/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>

class CInsertDialogScript : public QObject
{
public:
    // What the template dialog showed.
    struct STemplateSeen {
        bool bShown = false;
        QString strName;
        QString strInsertStart;
        bool bPackModeChecked = false;
        qint64 tInsertStart = 0;
        bool bPackMode = false;
    };

    CInsertDialogScript()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start();
    }

    // The open-file dialog: the path and OK, or Cancel for an empty path.
    void ChooseFile(const QString& strPath)
    {
        m_steps.append([strPath](QWidget* pWidget) {
            auto* pDialog = qobject_cast<QFileDialog*>(pWidget);
            if (!pDialog)
                return false;
            if (strPath.isEmpty()) {
                pDialog->reject();
            } else {
                pDialog->selectFile(strPath);
                static_cast<QDialog*>(pDialog)->accept();
            }
            return true;
        });
    }
    // The template dialog: records what it shows, then OK or Cancel.
    void Template(bool bOk, STemplateSeen* pSeen = nullptr)
    {
        m_steps.append([bOk, pSeen](QWidget* pWidget) {
            auto* pDialog = dynamic_cast<CQPTDialog*>(pWidget);
            if (!pDialog)
                return false;
            if (pSeen) {
                pSeen->bShown = true;
                if (auto* pName = qobject_cast<QLabel*>(pDialog->GetDlgItem(CQPTDialog::IDC_NAME)))
                    pSeen->strName = pName->text();
                if (auto* pStart = qobject_cast<QLabel*>(pDialog->GetDlgItem(CQPTDialog::IDC_INSERT_START)))
                    pSeen->strInsertStart = pStart->text();
                if (auto* pMode = qobject_cast<QAbstractButton*>(pDialog->GetDlgItem(CQPTDialog::IDC_PACK_MODE)))
                    pSeen->bPackModeChecked = pMode->isChecked();
                pSeen->tInsertStart = pDialog->GetInsertStart();
                pSeen->bPackMode = pDialog->IsPackMode();
            }
            pDialog->EndDialog(bOk ? IDOK : IDCANCEL);
            return true;
        });
    }
    // The server's folder and project browser: the project and OK, or Cancel for -1.
    void ChooseServerProject(int nProjectId)
    {
        m_steps.append([nProjectId](QWidget* pWidget) {
            auto* pDialog = dynamic_cast<CDBFolderDialog*>(pWidget);
            if (!pDialog)
                return false;
            if (nProjectId == -1 || !pDialog->SelectProject(nProjectId))
                pDialog->EndDialog(IDCANCEL);
            else if (auto* pOk = qobject_cast<QAbstractButton*>(pDialog->GetDlgItem(IDOK)))
                pOk->click();
            return true;
        });
    }

    // Steps not yet taken.
    int Left() const { return int(m_steps.size()); }

private:
    void Poll()
    {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || m_steps.isEmpty())
            return;
        for (const QPointer<QWidget>& pDone : m_answered) {
            if (pDone == pModal)
                return;
        }
        if (m_steps.front()(pModal)) {
            m_answered.append(pModal);
            m_steps.removeFirst();
        }
    }

    QTimer m_timer;
    QList<std::function<bool(QWidget*)>> m_steps;
    QList<QPointer<QWidget>> m_answered;
};
