// The MCP suite's text tests: the developer document against the tool table, the language
// of the published catalogue, the runtime texts of the resource module, the source guard
// over the MCP and pool-import sources, and the language fixture with its two files.
#include "BaseTestCase/McpTestCase.h"

#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpHandOff.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpTools.h"
#include "BaseTestCase/SelfTestData.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <iterator>

namespace
{
std::string Narrow(const QString& str)
{
    return str.toLocal8Bit().toStdString();
}

// The document and the guarded sources, as the build puts them with the self-test data
// (beside the programs, or in an installation's data folder), in the folders of the tree.
QString SourceRoot()
{
    return FindSelfTestDataFile(QStringLiteral("source"));
}

// The file's bytes without a leading UTF-8 signature, decoded.
QString DecodeUtf8(const QByteArray& arrBytes)
{
    if (arrBytes.size() >= 3 && (unsigned char)arrBytes[0] == 0xEF && (unsigned char)arrBytes[1] == 0xBB &&
        (unsigned char)arrBytes[2] == 0xBF)
        return QString::fromUtf8(arrBytes.constData() + 3, arrBytes.size() - 3);
    return QString::fromUtf8(arrBytes);
}

const char* const s_pszDokuName = "04_mcp_server.md";

QString ReadDoc()
{
    const QString strPath = SourceRoot() + QStringLiteral("/docs/04_mcp_server.md");
    QByteArray arrBytes;
    CPPUNIT_ASSERT_MESSAGE(std::string(s_pszDokuName) + " nicht lesbar", ReadFileBytes(strPath, &arrBytes));
    return DecodeUtf8(arrBytes);
}

bool IsAsciiLetter(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Walks the value: every member "title" or "description" holding a string, at any depth, in
// the order of the walk (a member's own string before its inside).
void SammleTexte(const CMcpJson& value, QStringList& arrTexte)
{
    if (value.is_object()) {
        for (const auto& member : value.as_object()) {
            if ((member.first == "title" || member.first == "description") && member.second.is_string())
                arrTexte.append(McpQString(member.second.as_string()));
            SammleTexte(member.second, arrTexte);
        }
    } else if (value.is_array()) {
        for (const CMcpJson& element : value.as_array())
            SammleTexte(element, arrTexte);
    }
}

const char* const g_pszDeutscheWoerter[] = {
    "aber",          "alle",          "allen",        "alles",
    "als",           "auch",          "auf",          "aus",
    "bei",           "beim",          "bereits",      "bzw",
    "dabei",         "damit",         "dann",         "das",
    "dazu",          "dem",           "den",          "der",
    "des",           "diese",         "dieser",       "dieses",
    "durch",         "ebenso",        "ein",          "eine",
    "einem",         "einen",         "einer",        "eines",
    "etwa",          "fuer",          "gegen",        "genau",
    "ggf",           "ihre",          "ihrer",        "immer",
    "ist",           "jede",          "jeder",        "jedes",
    "jeweils",       "kein",          "keine",        "keinen",
    "keiner",        "mit",           "nicht",        "nie",
    "noch",          "nur",           "oder",         "ohne",
    "samt",          "schon",         "seine",        "seiner",
    "sich",          "sind",          "sonst",        "sowie",
    "statt",         "und",           "unter",        "vom",
    "von",           "vor",           "weil",         "welche",
    "welcher",       "wenn",          "wie",          "wird",
    "wurde",         "wurden",        "zum",          "zur",
    "zwischen",      "aendern",       "anlegen",      "bleibt",
    "enthaelt",      "entfernt",      "erzeugt",      "gehoert",
    "gibt",          "heisst",        "kommt",        "laeuft",
    "legt",          "lesen",         "liefert",      "loescht",
    "loeschen",      "macht",         "nimmt",        "setzen",
    "setzt",         "steht",         "traegt",       "weist",
    "zeigt",         "abstand",       "abwesenheit",  "abwesenheiten",
    "angabe",        "angaben",       "angebot",      "anfang",
    "ansicht",       "ansichten",     "anzahl",       "auslastung",
    "aufwand",       "ausgabe",       "auswahl",      "basisplan",
    "bedarf",        "beschreibung",  "bericht",      "bezeichnung",
    "datei",         "datum",         "dauer",        "eingabe",
    "einstellung",   "einstellungen", "ende",         "fehler",
    "fenster",       "fixierung",     "fortschritt",  "gliederung",
    "grenze",        "hauptprojekt",  "kalender",     "kapazitaet",
    "kennung",       "kosten",        "leiste",       "liste",
    "maschine",      "maschinen",     "maske",        "menge",
    "mitarbeiter",   "monat",         "nummer",       "nummerierung",
    "ordner",        "personal",      "pfad",         "pfade",
    "planung",       "projekt",       "projekte",     "puffer",
    "qualifikation", "reihenfolge",   "reiter",       "ressource",
    "ressourcen",    "rolle",         "rollen",       "sammelprojekt",
    "schluessel",    "sortierung",    "spalte",       "spalten",
    "standort",      "stichtag",      "stunde",       "stunden",
    "tage",          "teilprojekt",   "teilprojekte", "termin",
    "termine",       "terminierung",  "verknuepfung", "verknuepfungen",
    "verschieben",   "vorgang",       "vorgaenge",    "vorgangs",
    "vorlage",       "werte",         "woche",        "zeile",
    "zeilen",        "zeitraum",      "zuweisung",    "zuweisungen",
    "zustand",
};
static_assert(std::size(g_pszDeutscheWoerter) == 197);

const char* const g_pszLaufzeitDeutsch[] = {
    "muss",   "darf",    "fehlt",     "kein",      "keine",     "keinen", "erlaubt", "erwartet", "erhalten",
    "nicht",  "zuerst",  "bereits",   "gefunden",  "unbekannt", "eine",   "einen",   "einer",    "wird",
    "werden", "sind",    "steht",     "liegt",     "gilt",      "gelten", "braucht", "verlangt", "angeben",
    "setzen", "vorgang", "vorgaenge", "ressource", "ansicht",   "zeile",  "spalte",  "eintrag",
};
static_assert(std::size(g_pszLaufzeitDeutsch) == 35);

const char* const g_pszLaufzeitEnglisch[] = {
    "must",     "permitted", "expected", "received", "missing", "unknown", "invalid",
    "required", "allowed",   "cannot",   "please",   "exceeds", "already", "instead",
};
static_assert(std::size(g_pszLaufzeitEnglisch) == 14);

const char* const g_pszWacheWoerter[] = {
    "muss",       "darf",         "fehlt",       "kein",        "keine",      "keinen",      "keiner",
    "erlaubt",    "erwartet",     "erhalten",    "nicht",       "zuerst",     "bereits",     "gefunden",
    "unbekannt",  "unbekannte",   "unbekannter", "unbekanntes", "eine",       "einen",       "einer",
    "wird",       "werden",       "sind",        "ist",         "steht",      "liegt",       "gilt",
    "gelten",     "braucht",      "verlangt",    "angeben",     "setzen",     "vorgang",     "vorgaenge",
    "ressourcen", "ansicht",      "zeile",       "spalte",      "eintrag",    "zulaessig",   "hoechstens",
    "mindestens", "schemafehler", "pflichtfeld", "ungueltig",   "ungueltige", "ungueltiger", "ungueltiges",
    "interner",   "hauptfenster", "sitzung",     "anfrage",     "dokument",
};
static_assert(std::size(g_pszWacheWoerter) == 54);

const unsigned IDS_MCP_TEXT_FIRST = 34200;
const unsigned IDS_MCP_TEXT_LAST = 34711;
const unsigned IDS_MCP_LANG_TAG = 34576;

// The text of the id straight from the resource module; false when the module lacks it.
bool LoadText(unsigned nId, QString* pstrText)
{
    if (!HasResourceString(nId))
        return false;
    *pstrText = LoadResourceString(nId);
    return true;
}
} // namespace

// Whether the "%" at k starts a placeholder of the server's set; its length in *pnLaenge.
bool IstPlatzhalterGueltig(const QString& strText, qsizetype k, qsizetype* pnLaenge)
{
    static const char16_t* const s_pszPlatzhalter[] = {u"I64d", u"I64u", u"hs", u"s", u"d", u"g", u"u", u"%"};
    const QStringView strRest = QStringView(strText).mid(k + 1);
    if (strRest.isEmpty() || strRest[0] == u' ') {
        *pnLaenge = 1;
        return true;
    }
    for (const char16_t* psz : s_pszPlatzhalter) {
        const QStringView strEntry(psz);
        if (strRest.startsWith(strEntry)) {
            *pnLaenge = 1 + strEntry.size();
            return true;
        }
    }
    return false;
}

// Whether a word of the text (a run of ASCII letters), lowered, equals a table entry; the
// first such word in *pstrTreffer.
bool FindeSperrwort(const QString& strText, const char* const* ppszWoerter, size_t nWoerter, QString* pstrTreffer)
{
    qsizetype k = 0;
    while (k < strText.size()) {
        if (!IsAsciiLetter(strText[k])) {
            ++k;
            continue;
        }
        const qsizetype nAnfang = k;
        while (k < strText.size() && IsAsciiLetter(strText[k]))
            ++k;
        const QString strWort = strText.mid(nAnfang, k - nAnfang).toLower();
        for (size_t w = 0; w < nWoerter; ++w) {
            if (strWort == QLatin1String(ppszWoerter[w])) {
                *pstrTreffer = strWort;
                return true;
            }
        }
    }
    return false;
}

// --- the developer document ---

void CMcpTestCase::testDokuBestand()
{
    const QString strDoc = ReadDoc();
    int nPublished = 0;
    int nReadOnly = 0;
    int nReserved = 0;
    CPPUNIT_ASSERT_MESSAGE("Zeile 'veröffentlichte Werkzeuge' fehlt",
                           ReadDocNumber(strDoc, QStringLiteral("veröffentlichte Werkzeuge"), &nPublished));
    CPPUNIT_ASSERT_MESSAGE("Zeile 'davon nur lesend' fehlt",
                           ReadDocNumber(strDoc, QStringLiteral("davon nur lesend"), &nReadOnly));
    CPPUNIT_ASSERT_MESSAGE(
        "Zeile 'reservierte Namen' fehlt",
        ReadDocNumber(strDoc, QStringLiteral("reservierte Namen (nicht veröffentlicht)"), &nReserved));

    const CMcpToolTable& registry = CMcpTools::Registry();
    int nRegistryReadOnly = 0;
    for (const SMcpToolEntry& entry : registry) {
        if (entry.access == mcpAccessRead)
            ++nRegistryReadOnly;
    }
    int nReservedNames = 0;
    McpReservedToolNames(nReservedNames);
    CPPUNIT_ASSERT_EQUAL_MESSAGE("Doku und Registry nennen verschiedene Werkzeugzahlen", (int)registry.size(),
                                 nPublished);
    CPPUNIT_ASSERT_EQUAL_MESSAGE("Doku und Registry nennen verschiedene Nur-Lesen-Zahlen", nRegistryReadOnly,
                                 nReadOnly);
    CPPUNIT_ASSERT_EQUAL_MESSAGE("Doku und Registry nennen verschiedene Zahlen reservierter Namen", nReservedNames,
                                 nReserved);

    const QString strZeile = QStringLiteral("| davon nur lesend |");
    const qsizetype nErste = strDoc.indexOf(strZeile);
    const QString strRest = strDoc.mid(nErste + strZeile.size());
    CPPUNIT_ASSERT_MESSAGE("Die Zeile 'davon nur lesend' steht mehr als einmal in der Doku",
                           strRest.indexOf(strZeile) == -1);
}

void CMcpTestCase::testHandlerTabelle()
{
    const QString strDoc = ReadDoc();
    int nEintraege = 0;
    for (const SMcpToolEntry& entry : CMcpTools::Registry()) {
        const QString strZeile = QStringLiteral("| `%1` | `CMcpTools::").arg(entry.strName);
        CPPUNIT_ASSERT_MESSAGE(
            Narrow(entry.strName + QStringLiteral(" fehlt in der Handler-Tabelle von 04_mcp_server.md")),
            strDoc.indexOf(strZeile) >= 0);
        ++nEintraege;
    }
    const QString strZelle = QStringLiteral("| `CMcpTools::");
    int nTreffer = 0;
    for (qsizetype nPos = strDoc.indexOf(strZelle); nPos >= 0; nPos = strDoc.indexOf(strZelle, nPos + 1))
        ++nTreffer;
    CPPUNIT_ASSERT_EQUAL_MESSAGE("Die Handler-Tabelle nennt mehr oder weniger Werkzeuge als die Registry", nEintraege,
                                 nTreffer);
}

// --- the published catalogue's language ---

void CMcpTestCase::testVertragSprache()
{
    const CMcpJson tools = CMcpTools::ToolsList();
    CPPUNIT_ASSERT(tools.size() == (size_t)g_nVertragToolsCount);
    int nTexte = 0;
    for (const CMcpJson& tool : tools.as_array()) {
        const QString strName = McpQString(tool.at("name").as_string());
        QStringList arrTexte;
        SammleTexte(tool, arrTexte);
        CPPUNIT_ASSERT_MESSAGE(Narrow(strName), arrTexte.size() >= 3);
        for (const QString& strText : arrTexte) {
            const std::string strMessage = Narrow(strName + QStringLiteral(": ") + strText);
            ++nTexte;
            CPPUNIT_ASSERT_MESSAGE(strMessage, !strText.isEmpty());
            for (qsizetype k = 0; k < strText.size(); ++k)
                CPPUNIT_ASSERT_MESSAGE(strMessage, strText[k] >= u' ' && strText[k] <= u'~');
            QString strWort;
            CPPUNIT_ASSERT_MESSAGE(
                strMessage, !FindeSperrwort(strText, g_pszDeutscheWoerter, std::size(g_pszDeutscheWoerter), &strWort));
        }
    }
    CPPUNIT_ASSERT(nTexte > 700);
}

// --- runtime texts ---

void CMcpTestCase::testLaufzeitTexte()
{
    QString strSprache;
    CPPUNIT_ASSERT(LoadText(IDS_MCP_LANG_TAG, &strSprache));
    CPPUNIT_ASSERT_MESSAGE(Narrow(QStringLiteral("Sprachkennung: ") + strSprache),
                           strSprache == u"de" || strSprache == u"en" || strSprache == u"ru");
    int nTexte = 0;
    for (unsigned nId = IDS_MCP_TEXT_FIRST; nId <= IDS_MCP_TEXT_LAST; ++nId) {
        const QString strPrefix = QStringLiteral("IDS %1 (%2): ").arg(nId).arg(strSprache);
        QString strText;
        CPPUNIT_ASSERT_MESSAGE(Narrow(strPrefix + QStringLiteral("fehlt in der Stringtabelle")),
                               LoadText(nId, &strText));
        CPPUNIT_ASSERT_MESSAGE(Narrow(strPrefix + QStringLiteral("ist leer")), !strText.isEmpty());
        ++nTexte;
        const std::string strMessage = Narrow(strPrefix + strText);
        for (qsizetype k = 0; k < strText.size();) {
            if (strText[k] == u'%') {
                qsizetype nLaenge = 0;
                CPPUNIT_ASSERT_MESSAGE(strMessage, IstPlatzhalterGueltig(strText, k, &nLaenge));
                k += nLaenge;
            } else {
                ++k;
            }
        }
        QString strTreffer;
        if (strSprache == u"en") {
            for (qsizetype k = 0; k < strText.size(); ++k)
                CPPUNIT_ASSERT_MESSAGE(strMessage, (strText[k] >= u' ' && strText[k] <= u'~') || strText[k] == u'\n' ||
                                                       strText[k] == u'\r' || strText[k] == u'\t');
            CPPUNIT_ASSERT_MESSAGE(strMessage, !FindeSperrwort(strText, g_pszLaufzeitDeutsch,
                                                               std::size(g_pszLaufzeitDeutsch), &strTreffer));
        } else if (strSprache == u"de") {
            CPPUNIT_ASSERT_MESSAGE(strMessage, !FindeSperrwort(strText, g_pszLaufzeitEnglisch,
                                                               std::size(g_pszLaufzeitEnglisch), &strTreffer));
        } else if (nId != IDS_MCP_LANG_TAG) {
            bool bKyrillisch = false;
            for (QChar ch : strText)
                bKyrillisch = bKyrillisch || (ch.unicode() >= 0x0400 && ch.unicode() <= 0x04FF);
            CPPUNIT_ASSERT_MESSAGE(strMessage, bKyrillisch);
            CPPUNIT_ASSERT_MESSAGE(strMessage, !FindeSperrwort(strText, g_pszLaufzeitDeutsch,
                                                               std::size(g_pszLaufzeitDeutsch), &strTreffer));
        }
    }
    CPPUNIT_ASSERT(nTexte == (int)(IDS_MCP_TEXT_LAST - IDS_MCP_TEXT_FIRST + 1));
    CPPUNIT_ASSERT(nTexte > 380);
}

// --- the source guard ---

namespace
{
// The guarded MCP sources: every implementation file of the server and its tools, and the
// runtime-text loader.
QStringList WacheLiteralDateien()
{
    QStringList arrDateien;
    for (const QString& strOrdner : {QStringLiteral("BaseMcp"), QStringLiteral("BaseMcp/tools")}) {
        const QStringList arrNamen =
            QDir(SourceRoot() + u'/' + strOrdner).entryList({QStringLiteral("*.cpp")}, QDir::Files, QDir::Name);
        for (const QString& strName : arrNamen)
            arrDateien.append(strOrdner + u'/' + strName);
    }
    arrDateien.append(QStringLiteral("foundation/McpText.cpp"));
    return arrDateien;
}

// The pool import and reference sources, whose error out-parameter is strError, and the main
// frame's window-layout operations, which answer the layout tool with strError.
QStringList WacheFehlerDateien()
{
    QStringList arrDateien;
    const QStringList arrNamen =
        QDir(SourceRoot() + QStringLiteral("/BaseCalss/pool"))
            .entryList({QStringLiteral("ResourceImport*.cpp"), QStringLiteral("ResourceReference*.cpp")}, QDir::Files,
                       QDir::Name);
    for (const QString& strName : arrNamen)
        arrDateien.append(QStringLiteral("BaseCalss/pool/") + strName);
    arrDateien.append(QStringLiteral("Main/MainFrmLayout.cpp"));
    return arrDateien;
}

QString LeseQuelle(const QString& strDatei)
{
    QByteArray arrBytes;
    CPPUNIT_ASSERT_MESSAGE(Narrow(strDatei + QStringLiteral(" nicht lesbar")),
                           ReadFileBytes(SourceRoot() + u'/' + strDatei, &arrBytes));
    return DecodeUtf8(arrBytes);
}
} // namespace

void CMcpTestCase::testQuelltextWache()
{
    enum { code, zeilenKommentar, blockKommentar, literal };
    int nLiterale = 0;
    const QStringList arrLiteralDateien = WacheLiteralDateien();
    CPPUNIT_ASSERT(arrLiteralDateien.size() > 9);
    for (const QString& strDatei : arrLiteralDateien) {
        const QString strCode = LeseQuelle(strDatei);
        CPPUNIT_ASSERT_MESSAGE(Narrow(strDatei + QStringLiteral(" nicht lesbar")), !strCode.isEmpty());
        int nZeile = 1;
        int nZustand = code;
        QString strText;
        for (qsizetype k = 0; k < strCode.size(); ++k) {
            const QChar ch = strCode[k];
            const QChar chNext = k + 1 < strCode.size() ? strCode[k + 1] : QChar();
            if (ch == u'\n')
                ++nZeile;
            switch (nZustand) {
            case zeilenKommentar:
                if (ch == u'\n')
                    nZustand = code;
                break;
            case blockKommentar:
                if (ch == u'*' && chNext == u'/') {
                    nZustand = code;
                    ++k;
                }
                break;
            case literal:
                if (ch == u'\\') {
                    strText += ch;
                    if (k + 1 < strCode.size()) {
                        strText += chNext;
                        if (chNext == u'\n')
                            ++nZeile;
                        ++k;
                    }
                } else if (ch == u'"') {
                    ++nLiterale;
                    const std::string strMessage =
                        Narrow(QStringLiteral("%1:%2: ").arg(strDatei).arg(nZeile) + strText);
                    for (QChar chText : strText) {
                        const char16_t c = chText.unicode();
                        CPPUNIT_ASSERT_MESSAGE(strMessage, c != 0x00E4 && c != 0x00F6 && c != 0x00FC && c != 0x00C4 &&
                                                               c != 0x00D6 && c != 0x00DC && c != 0x00DF);
                    }
                    QString strTreffer;
                    CPPUNIT_ASSERT_MESSAGE(strMessage, !FindeSperrwort(strText, g_pszWacheWoerter,
                                                                       std::size(g_pszWacheWoerter), &strTreffer));
                    nZustand = code;
                } else {
                    strText += ch;
                }
                break;
            default:
                if (ch == u'/' && chNext == u'/') {
                    nZustand = zeilenKommentar;
                    ++k;
                } else if (ch == u'/' && chNext == u'*') {
                    nZustand = blockKommentar;
                    ++k;
                } else if (ch == u'\'') {
                    // A character literal is skipped whole, so a quote inside starts nothing.
                    k += chNext == u'\\' ? 3 : 2;
                } else if (ch == u'"') {
                    nZustand = literal;
                    strText.clear();
                }
                break;
            }
        }
    }
    CPPUNIT_ASSERT(nLiterale > 5000);

    int nZeilen = 0;
    for (const QString& strDatei : WacheFehlerDateien()) {
        const QStringList arrZeilen = LeseQuelle(strDatei).split(u'\n');
        for (qsizetype n = 0; n < arrZeilen.size(); ++n) {
            const QString& strZeile = arrZeilen[n];
            if (strZeile.trimmed().startsWith(QStringLiteral("//")) || !strZeile.contains(QStringLiteral("strError")))
                continue;
            ++nZeilen;
            CPPUNIT_ASSERT_MESSAGE(Narrow(QStringLiteral("%1:%2: ").arg(strDatei).arg(n + 1) + strZeile),
                                   strZeile.indexOf(u'"') < 0);
        }
    }
    CPPUNIT_ASSERT(nZeilen > 40);
}

// --- the language fixture ---

namespace
{
void WriteUtf8File(const QString& strPath, const QString& strText)
{
    QFile file(strPath);
    CPPUNIT_ASSERT_MESSAGE(Narrow(strPath), file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray arrBytes = strText.toUtf8();
    CPPUNIT_ASSERT_MESSAGE(Narrow(strPath), file.write(arrBytes) == arrBytes.size());
    file.close();
}
} // namespace

void CMcpTestCase::testSprachFixture()
{
    QString strSprache;
    CPPUNIT_ASSERT(LoadText(IDS_MCP_LANG_TAG, &strSprache));
    const QString strOrdner = GetSelfTestOutputFolder();
    WriteUtf8File(strOrdner + QStringLiteral("/mcp_tools_list_") + strSprache + QStringLiteral(".json"),
                  McpJsonSerialize(CMcpTools::ToolsList()));

    Call(u"velmorax_project_create", CMcpJson::object({{"discardChanges", CMcpJson::boolean(true)}}));
    const CMcpJson task =
        Call(u"velmorax_task_create",
             CMcpJson::object({{"name", CMcpJson::string("Fixture")}, {"durationHours", CMcpJson::number(8)}}));
    const QString strTask = McpQString(task.at("uuid").as_string());

    static const struct {
        const char16_t* pszTool;
        const char* pszArgs;
        bool bReadOnly;
    } s_aufrufe[] = {
        {u"velmorax_task_update", R"({"uuid":"gibt-es-nicht"})", false},
        {u"velmorax_element_delete", R"({"uuid":"gibt-es-nicht"})", false},
        {u"velmorax_task_update", R"({"uuid":"%TASK%","start":"32.13.2020"})", false},
        {u"velmorax_task_update", R"({"uuid":"%TASK%","color":"blau"})", false},
        {u"velmorax_project_sort", R"({"criterion":"gibtesnicht"})", false},
        {u"velmorax_element_move", R"({"uuid":"%TASK%"})", false},
        {u"velmorax_baseline_select", R"({"number":99})", false},
        {u"velmorax_resource_pool_resource_get", R"({"type":"role","id":999999})", false},
        {u"velmorax_project_file_open", R"({"path":"/gibt-es-nicht-091.kpj"})", false},
        {u"velmorax_project_file_save_as", R"({"path":"relativ.kpj"})", false},
        {u"velmorax_project_file_open", R"({"path":"/portfolio.kpp"})", false},
        {u"velmorax_resource_pool_edit_save", R"({})", false},
        {u"velmorax_resource_pool_resource_create", R"({"type":"role","fields":{}})", false},
        {u"velmorax_task_create", R"({"name":"X"})", true},
    };
    QString strKatalog;
    for (const auto& aufruf : s_aufrufe) {
        const QString strArgs = QString::fromUtf8(aufruf.pszArgs).replace(QStringLiteral("%TASK%"), strTask);
        SMcpRequest request;
        request.strName = QString::fromUtf16(aufruf.pszTool);
        CPPUNIT_ASSERT(McpJsonParse(strArgs.toStdString(), request.arguments));
        const int bNurLesen = g_settings.Mcp.bReadOnly;
        if (aufruf.bReadOnly)
            g_settings.Mcp.bReadOnly = 1;
        const bool bHandedOver = CMcpHandOff::Send(request);
        PumpMessages();
        g_settings.Mcp.bReadOnly = bNurLesen;
        const std::string strMessage = Narrow(request.strName + QStringLiteral(" (") + strArgs + QStringLiteral(")"));
        CPPUNIT_ASSERT_MESSAGE(strMessage, bHandedOver);
        CPPUNIT_ASSERT_MESSAGE(strMessage, !request.strError.isEmpty());
        CPPUNIT_ASSERT_MESSAGE(strMessage, CMcpError::IsKnown(request.strErrorCode));
        if (aufruf.bReadOnly)
            CPPUNIT_ASSERT_MESSAGE(strMessage, request.strErrorCode == u"read_only_mode");
        strKatalog += request.strName + u'\t' + request.strErrorCode + u'\t' + request.strError + u'\n';
    }
    WriteUtf8File(strOrdner + QStringLiteral("/mcp_error_catalog_") + strSprache + QStringLiteral(".txt"), strKatalog);
}
