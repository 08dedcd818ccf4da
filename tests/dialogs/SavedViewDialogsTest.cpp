// The saved-view dialogs: the two name dialogs and the list of saved views, alone and run by
// the document's commands (store, rename, reorder, delete; Cancel leaves the project).
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/EditCommandDialogs.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/CustomControlDialog.h"
#include "dialogs/CustomControlExtDialog.h"
#include "dialogs/CustomControlManageDialog.h"
#include "dialogs/DialogBeep.h"
#include "dialogs/EditCommandDialogsRunner.h"
#include "foundation/ResourceStrings.h"
#include "tests/document/DocumentFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

#include <functional>

namespace
{
int g_nBeeps = 0;

struct SBeeps {
    SBeeps()
    {
        g_nBeeps = 0;
        g_pfnDialogBeep = [] { ++g_nBeeps; };
    }
    ~SBeeps() { g_pfnDialogBeep = nullptr; }
};

template <class T> T* Item(const CVelmoraxDialog& dialog, int nId)
{
    return dynamic_cast<T*>(dialog.GetDlgItem(nId));
}

void Click(const CVelmoraxDialog& dialog, int nId)
{
    auto* pButton = Item<QAbstractButton>(dialog, nId);
    CPPUNIT_ASSERT(pButton);
    QTest::mouseClick(pButton, Qt::LeftButton);
}

bool Enabled(const CVelmoraxDialog& dialog, int nId)
{
    return dialog.GetDlgItem(nId)->isEnabled();
}

// Runs f on the shown modal dialog of the type once the modal loop runs.
template <class T> void OnDialog(const std::function<void(T&)>& f)
{
    QTimer::singleShot(0, [f] {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* pDialog = dynamic_cast<T*>(pWidget); pDialog && pDialog->isVisible())
                return f(*pDialog);
    });
}

std::string Std(const QString& str)
{
    return str.toStdString();
}

void AddViews(CArrFavorit& arr, std::initializer_list<const char*> names, int nType = 2)
{
    for (const char* pszName : names) {
        auto* pFavorit = new CFavorit;
        pFavorit->m_strName = QString::fromLatin1(pszName);
        pFavorit->m_typeControl = nType;
        arr.Add(pFavorit);
    }
}

QString Names(const CVelmoraxListCtrlExt& list)
{
    QStringList arr;
    for (int r = 0; r < list.GetRowCount(); ++r)
        arr << list.GetItemString(r, 0);
    return arr.join(QLatin1Char(','));
}

QString Names(const CArrFavorit& arr)
{
    QStringList names;
    for (qsizetype i = 0; i < arr.GetSize(); ++i)
        names << arr.GetAt(i)->m_strName;
    return names.join(QLatin1Char(','));
}

// The manage dialog with the rename question answered by a fixed name.
class CManageWithName : public CCustomControlManageDialog
{
public:
    using CCustomControlManageDialog::CCustomControlManageDialog;
    QString m_strAnswer;
    bool m_bAnswer = true;
    int m_nAsked = 0;

protected:
    bool AskName(QString& strName) override
    {
        ++m_nAsked;
        if (m_bAnswer)
            strName = m_strAnswer;
        return m_bAnswer;
    }
};

struct SKeepStorage {
    SKeepStorage() : nSaved(g_reference.m_nProjectFavorit) { g_reference.m_nProjectFavorit = 1; }
    ~SKeepStorage() { g_reference.m_nProjectFavorit = nSaved; }
    int nSaved;
};
} // namespace

class CSavedViewDialogsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSavedViewDialogsTest);
    CPPUNIT_TEST(testNameDialogRefusesEmptyName);
    CPPUNIT_TEST(testExtDialogChoice);
    CPPUNIT_TEST(testListRowsAndButtons);
    CPPUNIT_TEST(testCurrentViewRenamedAndMovedNotDeleted);
    CPPUNIT_TEST(testDeleteSelectsNeighbour);
    CPPUNIT_TEST(testMovesWithoutSelectionBeep);
    CPPUNIT_TEST(testOkOrdersTheArray);
    CPPUNIT_TEST(testStoreSelectDeleteThroughCommands);
    CPPUNIT_TEST(testCancelLeavesTheProject);
    CPPUNIT_TEST(testRandomMovesAgainstPlainList);
    CPPUNIT_TEST_SUITE_END();

public:
    void testNameDialogRefusesEmptyName()
    {
        CCustomControlDialog dialog(QStringLiteral("Gantt"));
        CPPUNIT_ASSERT(dialog.Create());
        auto* pEdit = Item<QLineEdit>(dialog, CCustomControlDialog::IDC_NAME);
        CPPUNIT_ASSERT_EQUAL(std::string("Gantt"), Std(pEdit->text()));
        pEdit->clear();
        Click(dialog, 1);
        CPPUNIT_ASSERT(!dialog.IsEnded());
        CPPUNIT_ASSERT_EQUAL(std::string("Gantt"), Std(dialog.m_strName));
        CPPUNIT_ASSERT(pEdit->text().isEmpty());
        QTest::keyClicks(pEdit, QStringLiteral("Week plan"));
        Click(dialog, 1);
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetEndResult());
        CPPUNIT_ASSERT_EQUAL(std::string("Week plan"), Std(dialog.m_strName));
    }

    void testExtDialogChoice()
    {
        const struct {
            int nRadio;
            const char* pszName;
            bool bEnds;
            int nChoice;
        } cases[] = {{0, "Shown", true, 0},
                     {CCustomControlExtDialog::IDC_UPDATE, "Other", true, 0},
                     {CCustomControlExtDialog::IDC_NEW, "New one", true, 1},
                     {CCustomControlExtDialog::IDC_NEW, "", false, 0}};
        for (const auto& c : cases) {
            CCustomControlExtDialog dialog(QStringLiteral("Shown"));
            CPPUNIT_ASSERT(dialog.Create());
            CPPUNIT_ASSERT(Item<QAbstractButton>(dialog, CCustomControlExtDialog::IDC_UPDATE)->isChecked());
            if (c.nRadio)
                Item<QAbstractButton>(dialog, c.nRadio)->click();
            Item<QLineEdit>(dialog, CCustomControlExtDialog::IDC_NAME)->setText(QString::fromLatin1(c.pszName));
            Click(dialog, 1);
            CPPUNIT_ASSERT_EQUAL(c.bEnds, dialog.IsEnded());
            if (c.bEnds) {
                CPPUNIT_ASSERT_EQUAL(c.nChoice, dialog.m_nChoice);
                CPPUNIT_ASSERT_EQUAL(std::string(c.pszName), Std(dialog.m_strName));
            }
        }
    }

    void testListRowsAndButtons()
    {
        CArrFavorit arr;
        AddViews(arr, {"One", "Two"}, 2);
        AddViews(arr, {"Three"}, 3);
        CCustomControlManageDialog dialog(arr, arr.GetAt(2));
        CPPUNIT_ASSERT(dialog.Create());
        CVelmoraxListCtrlExt* pList = dialog.GetList();
        CPPUNIT_ASSERT(pList);
        CPPUNIT_ASSERT_EQUAL(std::string("One,Two,Three"), Std(Names(*pList)));
        CPPUNIT_ASSERT(pList->IsColumnShown(0) && pList->IsColumnShown(1));
        CPPUNIT_ASSERT_EQUAL(Std(GetViewTypeText(2)), Std(pList->GetItemString(0, 1)));
        CPPUNIT_ASSERT_EQUAL(Std(GetViewTypeText(3) + QLatin1Char(' ') + LoadResourceString(31609)),
                             Std(pList->GetItemString(2, 1)));
        CPPUNIT_ASSERT_EQUAL(0, pList->GetSelectedItem());
        // Row by row: rename, delete, up, down.
        const struct {
            int nRow;
            bool bDelete, bUp, bDown;
        } rows[] = {{0, true, false, true}, {1, true, true, true}, {2, false, true, false}};
        for (const auto& row : rows) {
            pList->SetSelectedItem(row.nRow);
            CPPUNIT_ASSERT(Enabled(dialog, CCustomControlManageDialog::IDC_RENAME));
            CPPUNIT_ASSERT_EQUAL(row.bDelete, Enabled(dialog, CCustomControlManageDialog::IDC_DELETE));
            CPPUNIT_ASSERT_EQUAL(row.bUp, Enabled(dialog, CCustomControlManageDialog::IDC_UP));
            CPPUNIT_ASSERT_EQUAL(row.bDown, Enabled(dialog, CCustomControlManageDialog::IDC_DOWN));
        }
    }

    void testCurrentViewRenamedAndMovedNotDeleted()
    {
        SBeeps beeps;
        CArrFavorit arr;
        AddViews(arr, {"One", "Two", "Three"});
        CFavorit* pCurrent = arr.GetAt(1);
        CManageWithName dialog(arr, pCurrent);
        dialog.m_strAnswer = QStringLiteral("Renamed");
        CPPUNIT_ASSERT(dialog.Create());
        CVelmoraxListCtrlExt* pList = dialog.GetList();
        pList->SetSelectedItem(1);
        dialog.OnCmdMsg(CCustomControlManageDialog::IDC_DELETE, 0);
        CPPUNIT_ASSERT_EQUAL(1, g_nBeeps);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), arr.GetSize());
        Click(dialog, CCustomControlManageDialog::IDC_RENAME);
        CPPUNIT_ASSERT_EQUAL(1, dialog.m_nAsked);
        CPPUNIT_ASSERT_EQUAL(std::string("Renamed"), Std(pCurrent->m_strName));
        Click(dialog, CCustomControlManageDialog::IDC_UP);
        CPPUNIT_ASSERT_EQUAL(std::string("Renamed,One,Three"), Std(Names(*pList)));
        CPPUNIT_ASSERT_EQUAL(0, pList->GetSelectedItem());
        // A cancelled rename keeps the name.
        dialog.m_bAnswer = false;
        dialog.OnCmdMsg(CCustomControlManageDialog::IDC_RENAME, 0);
        CPPUNIT_ASSERT_EQUAL(std::string("Renamed"), Std(pCurrent->m_strName));
        // The list's double click renames too.
        dialog.m_bAnswer = true;
        dialog.m_strAnswer = QStringLiteral("Again");
        SendWindowMessage(&dialog, WM_COMMAND,
                          quintptr(CCustomControlManageDialog::IDC_LIST) |
                              (quintptr(CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK) << 16));
        CPPUNIT_ASSERT_EQUAL(std::string("Again,One,Three"), Std(Names(*pList)));
    }

    void testDeleteSelectsNeighbour()
    {
        SBeeps beeps;
        CArrFavorit arr;
        AddViews(arr, {"One", "Two", "Three"});
        CCustomControlManageDialog dialog(arr, nullptr);
        CPPUNIT_ASSERT(dialog.Create());
        CVelmoraxListCtrlExt* pList = dialog.GetList();
        // The middle row: the selection stays at its index.
        pList->SetSelectedItem(1);
        Click(dialog, CCustomControlManageDialog::IDC_DELETE);
        CPPUNIT_ASSERT_EQUAL(std::string("One,Three"), Std(Names(*pList)));
        CPPUNIT_ASSERT_EQUAL(std::string("One,Three"), Std(Names(arr)));
        CPPUNIT_ASSERT_EQUAL(1, pList->GetSelectedItem());
        // The last row: the new last row is selected, its buttons enabled.
        Click(dialog, CCustomControlManageDialog::IDC_DELETE);
        CPPUNIT_ASSERT_EQUAL(std::string("One"), Std(Names(*pList)));
        CPPUNIT_ASSERT_EQUAL(0, pList->GetSelectedItem());
        CPPUNIT_ASSERT(Enabled(dialog, CCustomControlManageDialog::IDC_DELETE));
        CPPUNIT_ASSERT(Enabled(dialog, CCustomControlManageDialog::IDC_RENAME));
        // The only row: an empty list, every button disabled.
        Click(dialog, CCustomControlManageDialog::IDC_DELETE);
        CPPUNIT_ASSERT_EQUAL(0, pList->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), arr.GetSize());
        for (int nId : {CCustomControlManageDialog::IDC_RENAME, CCustomControlManageDialog::IDC_DELETE,
                        CCustomControlManageDialog::IDC_UP, CCustomControlManageDialog::IDC_DOWN})
            CPPUNIT_ASSERT(!Enabled(dialog, nId));
        dialog.OnCmdMsg(CCustomControlManageDialog::IDC_DELETE, 0);
        CPPUNIT_ASSERT_EQUAL(1, g_nBeeps);
    }

    void testMovesWithoutSelectionBeep()
    {
        SBeeps beeps;
        CArrFavorit arr;
        AddViews(arr, {"One", "Two"});
        CCustomControlManageDialog dialog(arr, nullptr);
        CPPUNIT_ASSERT(dialog.Create());
        dialog.GetList()->SetSelectedItem(-1);
        for (int nId : {CCustomControlManageDialog::IDC_DOWN, CCustomControlManageDialog::IDC_UP,
                        CCustomControlManageDialog::IDC_DELETE})
            dialog.OnCmdMsg(nId, 0);
        CPPUNIT_ASSERT_EQUAL(3, g_nBeeps);
        // Without a selection the rename does nothing and does not beep.
        dialog.OnCmdMsg(CCustomControlManageDialog::IDC_RENAME, 0);
        CPPUNIT_ASSERT_EQUAL(3, g_nBeeps);
        CPPUNIT_ASSERT_EQUAL(std::string("One,Two"), Std(Names(*dialog.GetList())));
    }

    void testOkOrdersTheArray()
    {
        CArrFavorit arr;
        AddViews(arr, {"One", "Two", "Three"});
        CCustomControlManageDialog dialog(arr, nullptr);
        CPPUNIT_ASSERT(dialog.Create());
        dialog.GetList()->SetSelectedItem(0);
        Click(dialog, CCustomControlManageDialog::IDC_DOWN);
        Click(dialog, CCustomControlManageDialog::IDC_DOWN);
        CPPUNIT_ASSERT_EQUAL(std::string("One,Two,Three"), Std(Names(arr)));
        Click(dialog, 1);
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetEndResult());
        CPPUNIT_ASSERT_EQUAL(std::string("Two,Three,One"), Std(Names(arr)));
    }

    // The document's commands with the window's dialogs: store two views, show one, rename
    // and reorder them, delete the other; each confirmed command is one undo step.
    void testStoreSelectDeleteThroughCommands()
    {
        SKeepStorage storage;
        CEditCommandDialogsRunner runner;
        CEditCommandDialogs* pBefore = SetEditCommandDialogs(&runner);
        CDocumentFixture fx;
        fx.BuildProject();
        fx.History()->ClearUndo();
        fx.Base()->m_typeControl = 2;
        CArrFavorit& arr = fx.Main()->m_arrFavorit;
        for (const char* pszName : {"Alpha", "Beta"}) {
            OnDialog<CCustomControlDialog>([pszName](CCustomControlDialog& d) {
                CPPUNIT_ASSERT_EQUAL(Std(GetViewTypeText(2)),
                                     Std(Item<QLineEdit>(d, CCustomControlDialog::IDC_NAME)->text()));
                Item<QLineEdit>(d, CCustomControlDialog::IDC_NAME)->setText(QString::fromLatin1(pszName));
                Click(d, 1);
            });
            fx.doc.OnFavoritCreate();
        }
        CPPUNIT_ASSERT_EQUAL(std::string("Alpha,Beta"), Std(Names(arr)));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), fx.UndoCount());

        // Beta shown: the name dialog with the choice updates it.
        fx.Base()->m_typeControl = CBase::nTypeControlFavorit;
        fx.Base()->m_typeControlBase = 2;
        fx.Base()->m_pFavorit = arr.GetAt(1);
        OnDialog<CCustomControlExtDialog>([](CCustomControlExtDialog& d) {
            CPPUNIT_ASSERT_EQUAL(std::string("Beta"),
                                 Std(Item<QLineEdit>(d, CCustomControlExtDialog::IDC_NAME)->text()));
            Item<QAbstractButton>(d, CCustomControlExtDialog::IDC_NEW)->click();
            CPPUNIT_ASSERT(!Item<QAbstractButton>(d, CCustomControlExtDialog::IDC_UPDATE)->isChecked());
            Item<QLineEdit>(d, CCustomControlExtDialog::IDC_NAME)->setText(QStringLiteral("Gamma"));
            Click(d, 1);
        });
        fx.doc.OnFavoritCreate();
        CPPUNIT_ASSERT_EQUAL(std::string("Alpha,Beta,Gamma"), Std(Names(arr)));
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), fx.UndoCount());

        // The list: Alpha deleted, Gamma moved to the top.
        fx.Base()->m_pFavorit = arr.GetAt(1);
        OnDialog<CCustomControlManageDialog>([](CCustomControlManageDialog& d) {
            CVelmoraxListCtrlExt* pList = d.GetList();
            CPPUNIT_ASSERT_EQUAL(std::string("Alpha,Beta,Gamma"), Std(Names(*pList)));
            pList->SetSelectedItem(0);
            Click(d, CCustomControlManageDialog::IDC_DELETE);
            pList->SetSelectedItem(1);
            Click(d, CCustomControlManageDialog::IDC_UP);
            Click(d, 1);
        });
        fx.doc.OnFavoritManage();
        CPPUNIT_ASSERT_EQUAL(std::string("Gamma,Beta"), Std(Names(arr)));
        CPPUNIT_ASSERT(fx.Base()->m_pFavorit == arr.GetAt(1));
        CPPUNIT_ASSERT_EQUAL(qsizetype(4), fx.UndoCount());
        SetEditCommandDialogs(pBefore);
    }

    void testCancelLeavesTheProject()
    {
        SKeepStorage storage;
        CEditCommandDialogsRunner runner;
        CEditCommandDialogs* pBefore = SetEditCommandDialogs(&runner);
        CDocumentFixture fx;
        fx.BuildProject();
        AddViews(fx.Main()->m_arrFavorit, {"One", "Two", "Three"});
        fx.Base()->m_typeControl = 2;
        fx.History()->ClearUndo();
        const QByteArray bytes = fx.Bytes();
        OnDialog<CCustomControlManageDialog>([](CCustomControlManageDialog& d) {
            d.GetList()->SetSelectedItem(0);
            Click(d, CCustomControlManageDialog::IDC_DELETE);
            Click(d, CCustomControlManageDialog::IDC_DOWN);
            Click(d, 2);
        });
        fx.doc.OnFavoritManage();
        OnDialog<CCustomControlDialog>([](CCustomControlDialog& d) {
            Item<QLineEdit>(d, CCustomControlDialog::IDC_NAME)->setText(QStringLiteral("Four"));
            Click(d, 2);
        });
        fx.doc.OnFavoritCreate();
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.UndoCount());
        CPPUNIT_ASSERT_EQUAL(std::string("One,Two,Three"), Std(Names(fx.Main()->m_arrFavorit)));
        SetEditCommandDialogs(pBefore);
    }

    // Random moves and deletes against a plain list; OK gives the array the list's order.
    void testRandomMovesAgainstPlainList()
    {
        SBeeps beeps;
        QRandomGenerator random(104);
        for (int nRun = 0; nRun < 20; ++nRun) {
            CArrFavorit arr;
            const int nViews = 1 + random.bounded(7);
            QStringList model;
            for (int i = 0; i < nViews; ++i) {
                auto* pFavorit = new CFavorit;
                pFavorit->m_strName = QString::number(i);
                arr.Add(pFavorit);
                model << pFavorit->m_strName;
            }
            const int nCurrent = random.bounded(nViews);
            const QString strCurrent = model[nCurrent];
            CCustomControlManageDialog dialog(arr, arr.GetAt(nCurrent));
            CPPUNIT_ASSERT(dialog.Create());
            CVelmoraxListCtrlExt* pList = dialog.GetList();
            int nExpectedBeeps = 0;
            g_nBeeps = 0;
            for (int nStep = 0; nStep < 40; ++nStep) {
                const int r = random.bounded(model.size() + 1) - 1;
                pList->SetSelectedItem(r);
                const int nAction = random.bounded(3);
                if (nAction == 0) {
                    if (r > 0)
                        model.swapItemsAt(r, r - 1);
                    else
                        ++nExpectedBeeps;
                    dialog.OnCmdMsg(CCustomControlManageDialog::IDC_UP, 0);
                } else if (nAction == 1) {
                    if (r >= 0 && r < model.size() - 1)
                        model.swapItemsAt(r, r + 1);
                    else
                        ++nExpectedBeeps;
                    dialog.OnCmdMsg(CCustomControlManageDialog::IDC_DOWN, 0);
                } else {
                    if (r >= 0 && model[r] != strCurrent)
                        model.removeAt(r);
                    else
                        ++nExpectedBeeps;
                    dialog.OnCmdMsg(CCustomControlManageDialog::IDC_DELETE, 0);
                }
                CPPUNIT_ASSERT_EQUAL(Std(model.join(QLatin1Char(','))), Std(Names(*pList)));
            }
            CPPUNIT_ASSERT_EQUAL(nExpectedBeeps, g_nBeeps);
            Click(dialog, 1);
            CPPUNIT_ASSERT_EQUAL(Std(model.join(QLatin1Char(','))), Std(Names(arr)));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSavedViewDialogsTest, "ShellDialogs");
