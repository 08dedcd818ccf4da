// The favourite tests of the MCP suite: the four favourite tools with the view's own favourite
// commands, favourites saved with the project file and chosen again from the ribbon's
// favourites menu, the document replacing the whole list as a managing dialog hands it back,
// and a favourite whose filter names employees the pool has lost.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/MapResources.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpJson.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "BaseTestCase/SelfTestData.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonElement.h"
#include "foundation/LockFiles.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/WindowMessage.h"

#include <cppunit/TestAssert.h>

#include <QFile>

#include <string>
#include <utility>
#include <vector>

namespace
{
using McpTestJson::J;
using McpTestJson::B;
using McpTestJson::N;
using McpTestJson::Obj;
using McpTestJson::Arr;
using McpTestJson::S;

CMcpJson Name(const char* psz)
{
    return Obj({{"name", J(psz)}});
}

constexpr unsigned nIdFavoritFirst = 15100;
constexpr unsigned nIdFavoritMenu = 11162;
constexpr unsigned nIdContextFirst = 28000;

// The favourites drop-down of the ribbon (hidden elements included); fails the test when
// there is none or it is no button with a menu.
CRibbonElement* FavoritButton(CMainFrame* pFrame)
{
    CPPUNIT_ASSERT(pFrame && pFrame->GetRibbonBar());
    CRibbonElement* pBtn = pFrame->GetRibbonBar()->FindByID(nIdFavoritMenu);
    CPPUNIT_ASSERT(pBtn != nullptr);
    CPPUNIT_ASSERT(pBtn->HasMenu());
    return pBtn;
}

// What the ribbon does before it shows the button's menu: the view fills it.
void BeforeShowMenu(CKalmoroView* pView, CRibbonElement* pBtn)
{
    SendWindowMessage(pView, CRibbonBar::BeforeShowItemMenuMessage(), 0, qintptr(pBtn));
}

void RemoveWithLock(const QString& strPath)
{
    QFile::remove(strPath);
    QFile::remove(GetLockFilePath(strPath));
}
} // namespace

void CMcpTestCase::testFavorit()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Favorit")}, {"discardChanges", B(true)}}));
    ApplyView(Name("gantt"));
    CBase* pBase = m_pKalmoroDoc->m_pBase;
    const CArrFavorit* pArr = &pBase->m_pMainPack->m_arrFavorit;

    CMcpJson liste = Call(u"velmorax_view_favorite_list", Obj());
    CPPUNIT_ASSERT(liste.at("favorites").size() == 0);
    CPPUNIT_ASSERT(liste.at("current").is_null());
    CPPUNIT_ASSERT(S(liste, "storage") == "project");

    Call(u"velmorax_view_favorite_create", Name("  "), 0);
    Call(u"velmorax_view_favorite_select", Name("Gibt es nicht"), 0);
    Call(u"velmorax_view_favorite_delete", Name("Gibt es nicht"), 0);

    // Creating appends and does not select.
    liste = Call(u"velmorax_view_favorite_create", Name("Gantt-Blick"));
    CPPUNIT_ASSERT(liste.at("favorites").size() == 1);
    CPPUNIT_ASSERT(S(liste.at("favorites").at(0), "name") == "Gantt-Blick");
    CPPUNIT_ASSERT(S(liste.at("favorites").at(0), "view") == "gantt");
    CPPUNIT_ASSERT(liste.at("current").is_null());
    Call(u"velmorax_view_favorite_create", Name("Gantt-Blick"), 0);

    ApplyView(Name("employee"));
    liste = Call(u"velmorax_view_favorite_create", Name("Personal-Blick"));
    CPPUNIT_ASSERT(liste.at("favorites").size() == 2);
    CPPUNIT_ASSERT(S(liste.at("favorites").at(1), "view") == "employee");

    // Selecting by the tool, then by the view's favourite command.
    liste = Call(u"velmorax_view_favorite_select", Name("Gantt-Blick"));
    CPPUNIT_ASSERT(S(liste, "current") == "Gantt-Blick");
    CPPUNIT_ASSERT(pBase->m_typeControl == CBase::nTypeControlFavorit);
    CPPUNIT_ASSERT(pBase->m_pFavorit == pArr->GetAt(0));
    CMcpJson state = Call(u"velmorax_view_state_get", Obj());
    CPPUNIT_ASSERT(S(state.at("view"), "name") == "gantt");
    CPPUNIT_ASSERT(S(state.at("view"), "favorite") == "Gantt-Blick");

    SendWindowMessage(m_pKalmoroView, WM_COMMAND, MakeWParam(nIdFavoritFirst + 1, 0), 0);
    PumpMessages();
    state = Call(u"velmorax_view_state_get", Obj());
    CPPUNIT_ASSERT(S(state.at("view"), "name") == "employee");
    CPPUNIT_ASSERT(S(state.at("view"), "favorite") == "Personal-Blick");
    liste = Call(u"velmorax_view_favorite_list", Obj());
    CPPUNIT_ASSERT(S(liste, "current") == "Personal-Blick");

    // The visible favourite stays; deleting the one ahead of it moves the pointer along.
    Call(u"velmorax_view_favorite_delete", Name("Personal-Blick"), 0);
    CPPUNIT_ASSERT(Call(u"velmorax_view_favorite_list", Obj()).at("favorites").size() == 2);
    liste = Call(u"velmorax_view_favorite_delete", Name("Gantt-Blick"));
    CPPUNIT_ASSERT(liste.at("favorites").size() == 1);
    CPPUNIT_ASSERT(S(liste.at("favorites").at(0), "name") == "Personal-Blick");
    CPPUNIT_ASSERT(S(liste, "current") == "Personal-Blick");
    pBase = m_pKalmoroDoc->m_pBase;
    pArr = &pBase->m_pMainPack->m_arrFavorit;
    CPPUNIT_ASSERT(pBase->m_typeControl == CBase::nTypeControlFavorit);
    CPPUNIT_ASSERT(pBase->m_pFavorit == pArr->GetAt(0));
    state = Call(u"velmorax_view_state_get", Obj());
    CPPUNIT_ASSERT(S(state.at("view"), "favorite") == "Personal-Blick");

    // One undo brings it back at its former place.
    Call(u"velmorax_history_undo", Obj());
    liste = Call(u"velmorax_view_favorite_list", Obj());
    CPPUNIT_ASSERT(liste.at("favorites").size() == 2);
    CPPUNIT_ASSERT(S(liste.at("favorites").at(0), "name") == "Gantt-Blick");

    // An ordinary view ends the favourite view.
    state = ApplyView(Name("gantt"));
    CPPUNIT_ASSERT(!state.at("view").has_field("favorite"));
    pBase = m_pKalmoroDoc->m_pBase;
    CPPUNIT_ASSERT(pBase->m_typeControl != CBase::nTypeControlFavorit);

    liste = Call(u"velmorax_view_favorite_delete", Name("Gantt-Blick"));
    CPPUNIT_ASSERT(liste.at("favorites").size() == 1);
    CPPUNIT_ASSERT(liste.at("current").is_null());
    Call(u"velmorax_history_undo", Obj());
    liste = Call(u"velmorax_view_favorite_list", Obj());
    CPPUNIT_ASSERT(liste.at("favorites").size() == 2);
    CPPUNIT_ASSERT(S(liste.at("favorites").at(0), "name") == "Gantt-Blick");
    liste = Call(u"velmorax_view_favorite_select", Name("Gantt-Blick"));
    CPPUNIT_ASSERT(S(liste, "current") == "Gantt-Blick");
    ApplyView(Name("gantt"));
}

void CMcpTestCase::testFavoritNachOeffnen()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Favorit Datei")}, {"discardChanges", B(true)}}));
    ApplyView(Name("gantt"));
    Call(u"velmorax_view_favorite_create", Name("Wochenblick"));
    Call(u"velmorax_view_favorite_select", Name("Wochenblick"));
    for (int nStunden : {8, 16, 24})
        Call(u"velmorax_task_create", Obj({{"name", J("Vorgang")}, {"durationHours", N(nStunden)}}));

    const QString strDatei = GetSelfTestTempFolder() + QStringLiteral("/McpFavoritTest.kpj");
    RemoveWithLock(strDatei);
    Call(u"velmorax_project_file_save_as", Obj({{"path", McpJsonString(strDatei)}, {"overwrite", B(true)}}));
    Call(u"velmorax_project_file_open", Obj({{"path", McpJsonString(strDatei)}, {"discardChanges", B(true)}}));

    // The list travels with the file; the opened project shows no favourite.
    CMcpJson state = Call(u"velmorax_view_state_get", Obj());
    CPPUNIT_ASSERT(!state.at("view").has_field("favorite"));
    const CMcpJson liste = Call(u"velmorax_view_favorite_list", Obj());
    CPPUNIT_ASSERT(liste.at("favorites").size() == 1);
    CPPUNIT_ASSERT(liste.at("current").is_null());

    // The ribbon's menu lists the opened project's favourites; its entry selects.
    CRibbonElement* pBtn = FavoritButton(m_pMainFrame);
    BeforeShowMenu(m_pKalmoroView, pBtn);
    CPPUNIT_ASSERT_EQUAL(1, pBtn->GetSubItemCount());
    CRibbonElement* pEintrag = pBtn->GetSubItem(0);
    CPPUNIT_ASSERT_EQUAL(nIdFavoritFirst, pEintrag->GetId());
    CPPUNIT_ASSERT(pEintrag->GetText() == QStringLiteral("Wochenblick"));
    CPPUNIT_ASSERT(pEintrag->NotifyCommand());
    PumpMessages();

    state = Call(u"velmorax_view_state_get", Obj());
    CPPUNIT_ASSERT(S(state.at("view"), "name") == "gantt");
    CPPUNIT_ASSERT(S(state.at("view"), "favorite") == "Wochenblick");
    CBase* pBase = m_pKalmoroDoc->m_pBase;
    CPPUNIT_ASSERT(pBase->m_typeControl == CBase::nTypeControlFavorit);
    CPPUNIT_ASSERT(pBase->m_pFavorit == pBase->m_pMainPack->m_arrFavorit.GetAt(0));
    CPPUNIT_ASSERT(Call(u"velmorax_project_tree_get", Obj()).at("elements").size() == 3);

    ApplyView(Name("gantt"));
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Favorit Ende")}, {"discardChanges", B(true)}}));
    RemoveWithLock(strDatei);
}

void CMcpTestCase::testFavoritNachVerwalten()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Favorit Verwalten")}, {"discardChanges", B(true)}}));
    ApplyView(Name("gantt"));
    Call(u"velmorax_view_favorite_create", Name("Erster"));
    ApplyView(Name("employee"));
    Call(u"velmorax_view_favorite_create", Name("Zweiter"));
    Call(u"velmorax_view_favorite_select", Name("Erster"));

    CBase* pBase = m_pKalmoroDoc->m_pBase;
    CArrFavorit* pArrFavorit = &pBase->m_pMainPack->m_arrFavorit;
    CPPUNIT_ASSERT(pBase->m_typeControl == CBase::nTypeControlFavorit);
    CPPUNIT_ASSERT(pBase->m_pFavorit == pArrFavorit->GetAt(0));

    // Rename the visible favourite and move it to the end, on a copy, as the dialog does.
    {
        CArrFavorit kopie;
        kopie.Copy(*pArrFavorit);
        CFavorit* pSichtbar = kopie.GetAt(0);
        pSichtbar->m_strName = QStringLiteral("Erster neu");
        kopie.RemoveAt(0);
        kopie.Add(pSichtbar);
        CPPUNIT_ASSERT(m_pKalmoroDoc->FavoritApply(kopie, pSichtbar));
        // The list was applied as a copy: the test frees its own records.
        CPPUNIT_ASSERT(!pArrFavorit->Contains(pSichtbar));
    }
    CPPUNIT_ASSERT_EQUAL(qsizetype(2), pArrFavorit->GetSize());
    CPPUNIT_ASSERT(pArrFavorit->GetAt(1)->m_strName == QStringLiteral("Erster neu"));
    CPPUNIT_ASSERT(pBase->m_typeControl == CBase::nTypeControlFavorit);
    CPPUNIT_ASSERT(pBase->m_pFavorit == pArrFavorit->GetAt(1));

    const CMcpJson state = Call(u"velmorax_view_state_get", Obj());
    CPPUNIT_ASSERT(S(state.at("view"), "name") == "gantt");
    CPPUNIT_ASSERT(S(state.at("view"), "favorite") == "Erster neu");
    QString strKontext;
    CPPUNIT_ASSERT(m_pMainFrame->GetRibbonBar()->GetContextName(nIdContextFirst + CBase::nTypeControlFavorit, strKontext));
    CPPUNIT_ASSERT(strKontext == QStringLiteral("Erster neu"));

    // A list without the visible favourite is refused and changes nothing.
    CFavorit* pVorher = pBase->m_pFavorit;
    {
        CArrFavorit ohne;
        ohne.Copy(*pArrFavorit);
        delete ohne.GetAt(1);
        ohne.RemoveAt(1);
        CPPUNIT_ASSERT(!m_pKalmoroDoc->FavoritApply(ohne, nullptr));
    }
    CPPUNIT_ASSERT_EQUAL(qsizetype(2), pArrFavorit->GetSize());
    CPPUNIT_ASSERT(pBase->m_pFavorit == pVorher);
    CPPUNIT_ASSERT(pBase->m_pFavorit == pArrFavorit->GetAt(1));

    // One undo takes back the rename and the move.
    Call(u"velmorax_history_undo", Obj());
    const CMcpJson liste = Call(u"velmorax_view_favorite_list", Obj());
    CPPUNIT_ASSERT_EQUAL(size_t(2), liste.at("favorites").size());
    CPPUNIT_ASSERT(S(liste.at("favorites").at(0), "name") == "Erster");
    CPPUNIT_ASSERT(S(liste.at("favorites").at(1), "name") == "Zweiter");
    ApplyView(Name("gantt"));
}

void CMcpTestCase::testFavoritUnbekannteRessourcen()
{
    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
    const QString strPool = SelectPoolCopy(QStringLiteral("pool_favorit_filter.ist.xml"));

    const CMcpJson katalog = Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", Arr({J("employee")})}}));
    CPPUNIT_ASSERT(katalog.at("employees").size() >= 4);
    int nIds[4];
    std::vector<CMcpJson> ids;
    for (int i = 0; i < 4; ++i) {
        nIds[i] = katalog.at("employees").at(i).at("id").as_integer();
        ids.push_back(N(nIds[i]));
    }
    Call(u"velmorax_view_state_apply",
         Obj({{"view", Name("employee")},
              {"taskFilter", Obj({{"resources", Arr({Obj({{"type", J("employee")}, {"ids", Arr(ids)}})})},
                                  {"usedResourcesOnly", B(false)}})}}));
    Call(u"velmorax_view_favorite_create", Name("Filterblick"));
    const QString strDatei = GetSelfTestTempFolder() + QStringLiteral("/McpFavoritFilter.kpj");
    RemoveWithLock(strDatei);
    Call(u"velmorax_project_file_save_as", Obj({{"path", McpJsonString(strDatei)}, {"overwrite", B(true)}}));

    // Three of the four employees leave the pool while another project is open.
    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
    Call(u"velmorax_resource_pool_edit_open", Obj());
    for (int i = 0; i < 3; ++i)
        Call(u"velmorax_resource_pool_resource_delete", Obj({{"type", J("employee")}, {"id", N(nIds[i])}}));
    Call(u"velmorax_resource_pool_edit_save", Obj());
    Call(u"velmorax_resource_pool_edit_close", Obj());
    Call(u"velmorax_project_file_open", Obj({{"path", McpJsonString(strDatei)}, {"discardChanges", B(true)}}));

    CBase* pBase = m_pKalmoroDoc->m_pBase;
    CResourceReference* pReference = pBase->m_pMainPack->GetReference();
    CPPUNIT_ASSERT(pReference != nullptr);
    for (int i = 0; i < 3; ++i)
        CPPUNIT_ASSERT(!pReference->IsResourceExists(typeResourceEmployee, nIds[i]));
    CPPUNIT_ASSERT(pReference->IsResourceExists(typeResourceEmployee, nIds[3]));

    // Chosen from the ribbon: the working filter keeps only the employee the pool still has.
    CRibbonElement* pBtn = FavoritButton(m_pMainFrame);
    BeforeShowMenu(m_pKalmoroView, pBtn);
    CPPUNIT_ASSERT_EQUAL(1, pBtn->GetSubItemCount());
    CPPUNIT_ASSERT(pBtn->GetSubItem(0)->GetText() == QStringLiteral("Filterblick"));
    CPPUNIT_ASSERT(pBtn->GetSubItem(0)->NotifyCommand());
    PumpMessages();

    const CMcpJson state = Call(u"velmorax_view_state_get", Obj());
    CPPUNIT_ASSERT(S(state.at("view"), "name") == "employee");
    CPPUNIT_ASSERT(S(state.at("view"), "favorite") == "Filterblick");
    pBase = m_pKalmoroDoc->m_pBase;
    CPPUNIT_ASSERT(pBase->m_typeControl == CBase::nTypeControlFavorit);
    CPPUNIT_ASSERT(pBase->m_pFavorit != nullptr);
    const CMapResources& arbeit = pBase->m_pFilterFavorit->GetMapResources(typeResourceEmployee);
    const CMapResources& gespeichert = pBase->m_pFavorit->m_filter.GetMapResources(typeResourceEmployee);
    int bAuswahl = 0;
    for (int i = 0; i < 3; ++i) {
        CPPUNIT_ASSERT(!arbeit.Lookup(nIds[i], bAuswahl));
        CPPUNIT_ASSERT(gespeichert.Lookup(nIds[i], bAuswahl));
    }
    CPPUNIT_ASSERT(arbeit.Lookup(nIds[3], bAuswahl));
    CPPUNIT_ASSERT(gespeichert.Lookup(nIds[3], bAuswahl));

    // Shown again by the tool: the lost ones are left out again.
    ApplyView(Name("gantt"));
    const CMcpJson gewaehlt = Call(u"velmorax_view_favorite_select", Name("Filterblick"));
    PumpMessages();
    CPPUNIT_ASSERT(S(gewaehlt, "current") == "Filterblick");
    CPPUNIT_ASSERT(!m_pKalmoroDoc->m_pBase->m_pFilterFavorit->GetMapResources(typeResourceEmployee).Lookup(nIds[0], bAuswahl));

    const CMcpJson leer =
        Call(u"velmorax_view_state_apply",
             Obj({{"view", Name("employee")},
                  {"taskFilter", Obj({{"resources", Arr({})}, {"usedResourcesOnly", B(true)}})}}));
    CPPUNIT_ASSERT(leer.at("taskFilter").at("resources").size() == 0);
    CPPUNIT_ASSERT(leer.at("taskFilter").at("usedResourcesOnly").as_bool());

    ApplyView(Name("gantt"));
    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
    RemoveWithLock(strDatei);
    QFile::remove(GetLockFilePath(strPool));
}
