// The view filters' lists of elements kept visible despite the filter (new elements, undo
// and redo, a changed task filter) and the list of open packs across a file switch, in the
// MCP suite.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "BaseTestCase/SelfTestData.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "foundation/LockFiles.h"
#include "foundation/UuidText.h"
#include "platform/ui/WindowMessage.h"

#include <cppunit/TestAssert.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace
{
using McpTestJson::J;
using McpTestJson::Obj;

// One view filter of the document's base record with its label for the messages.
struct SFilter
{
    CResourceFilter* pFilter;
    const char* pszLabel;
};

} // namespace

// --- elements kept visible despite the filter ---

namespace
{

// The four view filters of the base record, the Gantt view's first.
std::vector<SFilter> Filter(const CBase& base)
{
    return {{base.m_pFilterTask, "Modell"}, {base.m_pFilterResource, "Tabelle"}, {base.m_pFilterFavorit, "Favorit"}, {base.m_pFilterAdd, "Dummy"}};
}

// Whether the shape passes the filter of the current view, as the views ask.
bool Sichtbar(const CBase& base, const CShape* pShape)
{
    STimeWindow window;
    if (base.m_pSnippet) {
        window.tFrom = base.m_pSnippet[0];
        window.tTo = base.m_pSnippet[1];
    }
    return pShape->IsFilterIntersect(base.m_pMainPack->GetReference(), *base.GetFilter(), &window, base.m_strFilterText);
}

void AlleListen(const std::vector<SFilter>& filter, qsizetype nAnzahl, const char* pszMeldung)
{
    for (const SFilter& eintrag : filter) {
        CPPUNIT_ASSERT(eintrag.pFilter);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(pszMeldung) + eintrag.pszLabel, nAnzahl, eintrag.pFilter->m_listShapes.GetCount());
    }
}

// The Gantt view with a task filter on the pool's first employee; the filters and that
// employee's filter entry.
std::vector<SFilter> FilterAufsetzen(CMcpTestCase& test, const char* pszProjekt, CMcpJson* pResources)
{
    test.Call(u"velmorax_project_create", Obj({{"name", J(pszProjekt)}, {"discardChanges", CMcpJson::boolean(true)}}));
    test.ApplyView(Obj({{"name", J("gantt")}}));
    const std::vector<SFilter> filter = Filter(*test.m_pKalmoroDoc->m_pBase);
    const CMcpJson katalog = test.Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", CMcpJson::array({J("employee")})}}));
    CPPUNIT_ASSERT(katalog.at("employees").size() > 0);
    const int nE = katalog.at("employees").at(0).at("id").as_integer();
    *pResources = CMcpJson::array({Obj({{"type", J("employee")}, {"ids", CMcpJson::array({CMcpJson::number(nE)})}})});
    const CMcpJson answer =
        test.Call(u"velmorax_view_state_apply",
                  Obj({{"taskFilter", Obj({{"resources", *pResources}, {"usedResourcesOnly", CMcpJson::boolean(false)}})}}));
    CPPUNIT_ASSERT(answer.at("taskFilter").at("active").as_bool());
    return filter;
}

// The task filter again, now also hiding completed tasks.
void FilterAendern(CMcpTestCase& test, const CMcpJson& resources)
{
    test.Call(u"velmorax_view_state_apply", Obj({{"taskFilter", Obj({{"resources", resources},
                                                                      {"usedResourcesOnly", CMcpJson::boolean(false)},
                                                                      {"hideCompletedTasks", CMcpJson::boolean(true)}})}}));
}

} // namespace

void CMcpTestCase::testFilterlisteNachUndo()
{
    CMcpJson resources;
    const std::vector<SFilter> filter = FilterAufsetzen(*this, "MCP Filterliste", &resources);
    CBase& base = *m_pKalmoroDoc->m_pBase;
    AlleListen(filter, 0, "Liste nach 'Neu' nicht leer: ");

    // A task through the view's new-element message.
    base.m_typeNewShape = 0;
    base.ResetInteraction();
    SendWindowMessage(m_pKalmoroView, CKalmoroView::nMsgNewShape, 0, 0);
    PumpMessages();
    ApplyProperties();
    AlleListen(filter, 1, "Vorgang nicht registriert: ");
    CPPUNIT_ASSERT(Sichtbar(base, filter[0].pFilter->m_listShapes.GetHead()));

    auto Befehl = [this](unsigned nId) {
        SendWindowMessage(m_pMainFrame, WM_COMMAND, MakeWParam(nId, 0), 0);
        PumpMessages();
    };
    Befehl(CKalmoroView::nIdEditUndo);
    AlleListen(filter, 0, "Liste nach Rueckgaengig nicht leer: ");
    Befehl(CKalmoroView::nIdEditRedo);
    AlleListen(filter, 0, "Liste nach Wiederherstellen nicht leer: ");
    Befehl(CKalmoroView::nIdEditUndo);

    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang nach Rueckgaengig")}, {"durationHours", CMcpJson::number(8)}}));
    CTasks tasks;
    m_pKalmoroDoc->m_pBase->m_pMainPack->GetAllTasks(tasks);
    CPPUNIT_ASSERT_EQUAL(qsizetype(1), tasks.GetCount());
    for (const SFilter& eintrag : filter) {
        const qsizetype nAnzahl = eintrag.pFilter->m_listShapes.GetCount();
        CPPUNIT_ASSERT_MESSAGE(std::string("hoechstens ein Eintrag erwartet: ") + eintrag.pszLabel, nAnzahl <= 1);
        if (nAnzahl == 1)
            CPPUNIT_ASSERT_MESSAGE(std::string("fremder Eintrag in der Liste: ") + eintrag.pszLabel,
                                   eintrag.pFilter->m_listShapes.GetHead() == tasks.GetHead());
    }

    FilterAendern(*this, resources);
    CPPUNIT_ASSERT_MESSAGE("Liste der Gantt-Ansicht nach Filteraenderung nicht leer", filter[0].pFilter->m_listShapes.IsEmpty());
    CPPUNIT_ASSERT_MESSAGE("neuer Vorgang gilt als 'trotz Filter sichtbar'", !Sichtbar(*m_pKalmoroDoc->m_pBase, tasks.GetHead()));
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
}

void CMcpTestCase::testAnlegenBleibtTrotzFilter()
{
    CMcpJson resources;
    const std::vector<SFilter> filter = FilterAufsetzen(*this, "MCP Anlegen trotz Filter", &resources);
    AlleListen(filter, 0, "Liste nach dem Setzen nicht leer: ");
    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang trotz Filter")}, {"durationHours", CMcpJson::number(8)}}));
    Call(u"velmorax_subproject_create", Obj({{"name", J("Teilprojekt trotz Filter")}}));
    AlleListen(filter, 2, "nicht beide registriert: ");

    const CBase& base = *m_pKalmoroDoc->m_pBase;
    CShape* pVorgang = nullptr;
    CShape* pTeil = nullptr;
    for (CShape* pShape : filter[0].pFilter->m_listShapes) {
        CPPUNIT_ASSERT_MESSAGE(("trotz Filter sichtbar erwartet: " + pShape->m_strName).toStdString(), Sichtbar(base, pShape));
        if (pShape->m_strName == QStringLiteral("Vorgang trotz Filter"))
            pVorgang = pShape;
        if (pShape->m_strName == QStringLiteral("Teilprojekt trotz Filter"))
            pTeil = pShape;
    }
    CPPUNIT_ASSERT(pVorgang && pTeil);

    // Only the current view's list lets go; the elements are then filtered like any other.
    FilterAendern(*this, resources);
    CPPUNIT_ASSERT_MESSAGE("Liste der Gantt-Ansicht nach Filteraenderung nicht leer", filter[0].pFilter->m_listShapes.IsEmpty());
    for (size_t i = 1; i < filter.size(); ++i)
        CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string("unbeteiligte Instanz vorzeitig abgeraeumt: ") + filter[i].pszLabel, qsizetype(2),
                                     filter[i].pFilter->m_listShapes.GetCount());
    CPPUNIT_ASSERT_MESSAGE("Vorgang gilt weiter als 'trotz Filter sichtbar'", !Sichtbar(base, pVorgang));
    CPPUNIT_ASSERT_MESSAGE("Teilprojekt gilt weiter als 'trotz Filter sichtbar'", !Sichtbar(base, pTeil));
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
}

// --- the open packs across a file switch ---

void CMcpTestCase::testFremdeUuidsNachDateiwechsel()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    const QString strTemp = GetSelfTestTempFolder() + QLatin1Char('/');
    const QString strA = strTemp + QStringLiteral("McpFremdeUuidsA.kpj");
    const QString strB = strTemp + QStringLiteral("McpFremdeUuidsB.kpj");
    const QString strC = strTemp + QStringLiteral("McpFremdeUuidsC.kpj");
    for (const QString& strPfad : {strA, strB, strC}) {
        QFile::remove(strPfad);
        QFile::remove(GetLockFilePath(strPfad));
    }
    // One entry of the list in the project file: the archive's form of a 36-character text.
    const qint64 nByteJeEintrag = 76;
    const int nFremde = 3;

    // The Gantt view's open packs (view type 2, first set).
    auto Liste = [this]() -> CStringListExt& { return m_pKalmoroDoc->m_pBase->m_pMainPack->m_config.Get().m_arrControlConfig[2].m_lstOpenItems; };
    auto Enthaelt = [&](const std::u16string& strUuid) {
        for (const QString& strEintrag : Liste())
            if (strEintrag == QString::fromStdU16String(strUuid))
                return true;
        return false;
    };
    auto Groesse = [](const QString& strPfad) {
        const QFileInfo info(strPfad);
        CPPUNIT_ASSERT_MESSAGE(strPfad.toStdString(), info.exists());
        return info.size();
    };
    auto Pack = [this](const std::u16string& strUuid) -> CPack* {
        // Every pack below the main pack, not the main pack itself.
        CPacks packs;
        m_pKalmoroDoc->m_pBase->m_pMainPack->GetAllPacks(packs);
        for (CPack* pPack : packs)
            if (pPack->m_strUUID == QString::fromStdU16String(strUuid))
                return pPack;
        return nullptr;
    };
    auto AnsichtGantt = [this]() {
        ApplyView(Obj({{"name", J("gantt")}}));
        CPPUNIT_ASSERT_EQUAL(2, m_pKalmoroDoc->m_pBase->GetControl());
    };
    auto Neu = [&]() { Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}})); };
    auto Oeffnen = [&](const QString& strPfad) {
        Neu();
        Call(u"velmorax_project_file_open", Obj({{"discardChanges", bTrue}, {"path", McpJsonString(strPfad)}}));
        AnsichtGantt();
    };
    auto SpeichernUnter = [&](const QString& strPfad) {
        Call(u"velmorax_project_file_save_as", Obj({{"path", McpJsonString(strPfad)}, {"overwrite", bTrue}}));
    };
    auto Speichern = [&]() { Call(u"velmorax_project_file_save", Obj()); };
    auto Anlegen = [&](const char* pszName, int n, std::vector<std::u16string>& uuids, const QString& strPfad) {
        Call(u"velmorax_project_create", Obj({{"name", J(pszName)}, {"discardChanges", bTrue}}));
        AnsichtGantt();
        for (int i = 1; i <= n; ++i)
            uuids.push_back(McpQString(Call(u"velmorax_subproject_create", Obj({{"name", McpJsonString(QStringLiteral("Teil %1").arg(i))}}))
                                           .at("uuid")
                                           .as_string())
                                .toStdU16String());
        m_pKalmoroDoc->SaveOpenItems();
        CPPUNIT_ASSERT_EQUAL(qsizetype(n), Liste().GetCount());
        SpeichernUnter(strPfad);
    };

    std::vector<std::u16string> uuidA;
    std::vector<std::u16string> uuidB;
    Anlegen("MCP Fremd A", 3, uuidA, strA);
    Anlegen("MCP Fremd B", 2, uuidB, strB);
    const qint64 nGroesseB = Groesse(strB);

    Oeffnen(strA);
    const std::string strZaehler = QString::asprintf("Zaehler %d bei 3 eigenen Teilprojekten, fremde UUID von B enthalten: %d",
                                                     int(Liste().GetCount()), Enthaelt(uuidB[0]) ? 1 : 0)
                                       .toStdString();
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strZaehler, qsizetype(3), Liste().GetCount());
    for (const std::u16string& strUuid : uuidB)
        CPPUNIT_ASSERT_MESSAGE(strZaehler, !Enthaelt(strUuid));
    for (const std::u16string& strUuid : uuidA)
        CPPUNIT_ASSERT(Enthaelt(strUuid));

    Oeffnen(strB);
    CPPUNIT_ASSERT_EQUAL(qsizetype(2), Liste().GetCount());
    for (const std::u16string& strUuid : uuidA)
        CPPUNIT_ASSERT(!Enthaelt(strUuid));
    for (const std::u16string& strUuid : uuidB)
        CPPUNIT_ASSERT(Enthaelt(strUuid));
    Speichern();
    CPPUNIT_ASSERT_EQUAL_MESSAGE(QString::asprintf("B nach A gespeichert: %lld statt %lld Byte", Groesse(strB), nGroesseB).toStdString(),
                                 nGroesseB, Groesse(strB));

    Neu();
    CPPUNIT_ASSERT_MESSAGE("Liste nach 'Neu' nicht leer", Liste().IsEmpty());

    // Foreign entries are written as they stand.
    Oeffnen(strB);
    for (int i = 0; i < nFremde; ++i)
        Liste().AddTail(CreateUuidText());
    SpeichernUnter(strC);
    const qint64 nVerunreinigt = nGroesseB + nFremde * nByteJeEintrag;
    CPPUNIT_ASSERT_EQUAL_MESSAGE(
        QString::asprintf("verunreinigt gespeichert: %lld statt %lld Byte", Groesse(strC), nVerunreinigt).toStdString(), nVerunreinigt,
        Groesse(strC));

    // Loading drops them, and the next save writes the clean file.
    Oeffnen(strC);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(QString::asprintf("verunreinigte Datei geladen: Zaehler %d statt 2", int(Liste().GetCount())).toStdString(),
                                 qsizetype(2), Liste().GetCount());
    for (const std::u16string& strUuid : uuidB)
        CPPUNIT_ASSERT(Enthaelt(strUuid));
    Speichern();
    CPPUNIT_ASSERT_EQUAL_MESSAGE(
        QString::asprintf("verunreinigte Datei gespeichert: %lld statt %lld Byte", Groesse(strC), nGroesseB).toStdString(), nGroesseB,
        Groesse(strC));

    // A closed pack leaves the list once it is rebuilt.
    CPack* pZu = Pack(uuidB[0]);
    CPPUNIT_ASSERT(pZu);
    pZu->SetExpanded(false);
    m_pKalmoroDoc->SaveOpenItems();
    CPPUNIT_ASSERT_EQUAL(qsizetype(1), Liste().GetCount());
    CPPUNIT_ASSERT(Enthaelt(uuidB[1]));
    Speichern();
    CPPUNIT_ASSERT_EQUAL(nGroesseB - nByteJeEintrag, Groesse(strC));

    Oeffnen(strC);
    CPPUNIT_ASSERT_EQUAL(qsizetype(1), Liste().GetCount());
    CPPUNIT_ASSERT(Enthaelt(uuidB[1]));
    CPPUNIT_ASSERT(!Enthaelt(uuidB[0]));
    m_pKalmoroDoc->LoadOpenItems();
    CPPUNIT_ASSERT(Pack(uuidB[0]) && !Pack(uuidB[0])->IsExpanded());
    CPPUNIT_ASSERT(Pack(uuidB[1]) && Pack(uuidB[1])->IsExpanded());

    Neu();
    for (const QString& strPfad : {strA, strB, strC})
        QFile::remove(strPfad);
}
