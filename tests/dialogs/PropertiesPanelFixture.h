#pragma once

// The properties panel in the program's frame: a new project of n two-day tasks in a shown,
// active frame; helpers that reach the panel's controls by id, type into them with the focus
// where a user's typing puts it, and press the panel's buttons.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxPropertySheet.h"
#include "dialogs/BasePage.h"
#include "dialogs/SuperDialog.h"
#include "platform/ui/DialogItem.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPoint>
#include <QStringList>
#include <QTest>

template <> struct CppUnit::assertion_traits<QList<qint64>> {
    static bool equal(const QList<qint64>& x, const QList<qint64>& y) { return x == y; }
    static std::string toString(const QList<qint64>& x)
    {
        QStringList parts;
        for (qint64 n : x)
            parts.append(QString::number(n));
        return "[" + parts.join(QLatin1Char(',')).toStdString() + "]";
    }
};

template <> struct CppUnit::assertion_traits<QStringList> {
    static bool equal(const QStringList& x, const QStringList& y) { return x == y; }
    static std::string toString(const QStringList& x) { return "[" + x.join(QLatin1Char(',')).toStdString() + "]"; }
};

class CPanelProject
{
public:
    static constexpr qint64 nDaySeconds = 86400;

    explicit CPanelProject(int nTasks)
    {
        // The tasks start on a working Monday, so that moving one a day never lands on a
        // weekend or holiday, whatever day the tests run.
        pDoc = fx.OpenNewOnMonday();
        CPack* pRoot = Root();
        const qint64 tStart = pRoot->GetStartTime();
        for (int n = 0; n < nTasks; ++n)
            pRoot->NewTask(pRoot, n + 1, QPoint(), tStart, tStart + 2 * nDaySeconds, 2 * nDaySeconds, false, 0);
        pRoot->RebuildTime(3, true);
        fx.Frame()->resize(1400, 800);
        fx.Frame()->show();
        fx.Frame()->ShowSupperBar(true);
        fx.Frame()->activateWindow();
        QApplication::setActiveWindow(fx.Frame());
        static_cast<void>(QTest::qWaitForWindowActive(fx.Frame(), 2000));
        Settle();
        fx.RetakePanel();
        History()->ClearUndo();
        History()->ClearRedo();
    }
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    CPack* Root() const { return pDoc->m_pBase->m_pMainPack; }
    CConfig& Config() const { return *Root()->GetConfig(); }
    CCommandHistory* History() const { return pDoc->m_pBase->m_pCommandHistory; }
    int UndoCount() const { return int(History()->m_listUndo.GetCount()); }
    QByteArray Bytes() const { return CDocumentFileFixture::ProjectBytes(Root(), false); }
    CTask* Task(int n) const { return Root()->m_tasks.GetAt(Root()->m_tasks.FindIndex(n)); }
    CSuperDialog* Panel() const { return dynamic_cast<CSuperDialog*>(GetPropertiesPanel()); }

    // The panel's control with that id (header or active page), of the type asked.
    template <class T> T* Control(int nId) const
    {
        if (QWidget* pItem = Panel()->Control(nId))
            return dynamic_cast<T*>(pItem);
        CBasePage* pPage = Panel()->GetActivePage();
        return pPage ? dynamic_cast<T*>(::GetDlgItem(pPage, nId)) : nullptr;
    }
    // Types the text as a user does: the focus in the edit, the old text replaced.
    void Type(int nId, const QString& strText) const
    {
        QLineEdit* pEdit = Control<QLineEdit>(nId);
        CPPUNIT_ASSERT_MESSAGE(qPrintable(QStringLiteral("an edit %1").arg(nId)), pEdit != nullptr);
        QApplication::setActiveWindow(pEdit->window());
        pEdit->setFocus();
        Settle();
        CPPUNIT_ASSERT_MESSAGE("the edit has the focus", QApplication::focusWidget() == pEdit);
        pEdit->selectAll();
        pEdit->insert(strText);
        Settle();
    }
    void Click(int nId) const
    {
        QAbstractButton* pButton = Control<QAbstractButton>(nId);
        CPPUNIT_ASSERT_MESSAGE(qPrintable(QStringLiteral("a button %1").arg(nId)), pButton != nullptr);
        QApplication::setActiveWindow(pButton->window());
        pButton->setFocus();
        pButton->click();
        Settle();
    }
    void Select(int nId, qint64 nData) const
    {
        QComboBox* pCombo = Control<QComboBox>(nId);
        CPPUNIT_ASSERT(pCombo != nullptr);
        const int nIndex = pCombo->findData(nData);
        CPPUNIT_ASSERT_MESSAGE("the choice is offered", nIndex >= 0);
        pCombo->setCurrentIndex(nIndex);
        Q_EMIT pCombo->activated(nIndex);
        Settle();
    }
    void PressOk() const { Click(CSuperDialog::IDC_OK); }
    void PressCancel() const { Click(CSuperDialog::IDC_CANCEL); }

    CMainFixture fx;
    CKalmoroDoc* pDoc = nullptr;
};

// The ids of the boxes shown, "25945" or "24570,24570".
inline QString MessageIds(const CRecordingMessageBoxPresenter& boxes)
{
    QStringList ids;
    for (const SMessageBoxRequest& request : boxes.m_requests)
        ids.append(QString::number(request.nMessageId));
    return ids.join(QLatin1Char(','));
}
