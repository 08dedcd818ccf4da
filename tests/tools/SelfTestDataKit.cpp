#include "tests/tools/SelfTestDataKit.h"

#include "BaseCalss/document/PortfolioFile.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/CalendarEdit.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DateTimeText.h"
#include "foundation/StdioFileEx.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SelfTestDataKit
{
namespace
{
QString Text(const char16_t* psz)
{
    return QString::fromUtf16(psz);
}

qint64 Day(const char16_t* pszDate)
{
    return MakeDate(QStringView(pszDate));
}

int NodeId(const CXmlNode& node)
{
    return CResourceReference::GetNodeId(node);
}

// --- calendars ---

struct SCalendarSpec {
    const char16_t* pszName;
    const char16_t* pszCode;
    const char16_t* pszNotes;
    quint32 nColor;
    // Shift of Sunday (index 0) to Saturday (index 6); empty is a day off.
    const char16_t* pszShift[7];
};

// Public holidays of the years the suites plan in (2026 and 2027).
const char16_t* const g_holidays[] = {
    u"01.01.26", u"03.04.26", u"06.04.26", u"01.05.26", u"14.05.26", u"25.05.26", u"03.10.26", u"25.12.26", u"26.12.26",
    u"01.01.27", u"26.03.27", u"29.03.27", u"01.05.27", u"06.05.27", u"17.05.27", u"03.10.27", u"25.12.27", u"26.12.27",
};

CXmlNode AddCalendar(CResourceReference& pool, const SCalendarSpec& spec, bool bHolidays)
{
    const CXmlNode calendar = pool.NewCalendar();
    SetAttributStringXML(calendar, u"name", Text(spec.pszName));
    SetAttributStringXML(calendar, u"code", Text(spec.pszCode));
    SetAttributStringXML(calendar, u"notes", Text(spec.pszNotes));
    CResourceReference::SetNodeRgbColor(calendar, spec.nColor);
    for (int nDay = 1; nDay <= 7; ++nDay) {
        const CXmlNode dayweek = calendar.SelectSingleNode(QStringLiteral("week/dayweek[ @id = '%1' ]").arg(nDay));
        SetAttributStringXML(dayweek, u"shift", Text(spec.pszShift[nDay - 1]));
    }
    if (bHolidays) {
        for (const char16_t* pszDay : g_holidays)
            SetCalendarExeptionDay(calendar, Day(pszDay), QString(), QString());
    }
    return calendar;
}

// --- roles, teams, persons ---

CXmlNode AddGroup(CResourceReference& pool, int nKind, const QString& strName)
{
    CXmlNode group;
    const CXmlNode item = pool.AddResourceNode(nKind, group);
    SetAttributStringXML(group, u"name", strName);
    return item;
}

CXmlNode AddRole(CResourceReference& pool, CXmlNode& group, const QString& strGroup, const QString& strCode,
                 const QString& strRank, int nCost)
{
    const bool bNew = group.IsNull();
    const CXmlNode role = pool.AddResourceNode(typeResourceEmployeeRole, group);
    if (bNew)
        SetAttributStringXML(group, u"name", strGroup);
    SetAttributStringXML(role, u"code", strCode);
    SetAttributStringXML(role, u"rang", strRank);
    SetAttributIntXML(role, u"cost", nCost);
    return role;
}

CXmlNode AddTeam(CResourceReference& pool, const QString& strName, const QString& strCode, const QString& strEmail,
                 int nCalendarId)
{
    const CXmlNode team = AddGroup(pool, typeResourceTeam, strName);
    SetAttributStringXML(team, u"code", strCode);
    SetAttributStringXML(team, u"name", strName);
    SetAttributStringXML(team, u"email", strEmail);
    CResourceReference::SetNodeCalendarId(team, nCalendarId);
    SetAttributIntXML(team, u"type_productivity", 1);
    return team;
}

// A person with the first employee; further employees through AddEmployee on its group.
CXmlNode AddPerson(CResourceReference& pool, const QString& strFirstName, const QString& strLastName,
                   const QString& strEmail, int nCalendarId)
{
    CXmlNode group;
    const CXmlNode employee = pool.AddResourceNode(typeResourceEmployee, group);
    SetAttributStringXML(group, u"first_name", strFirstName);
    SetAttributStringXML(group, u"last_name", strLastName);
    SetAttributStringXML(group, u"email", strEmail);
    CResourceReference::SetNodeCalendarId(group, nCalendarId);
    return employee;
}

void SetEmployee(const CXmlNode& employee, const QString& strCode, int nTeamId, int nRoleId, double dEfficiency,
                 int nCost)
{
    SetAttributStringXML(employee, u"code", strCode);
    CResourceReference::SetNodeTeamId(employee, nTeamId);
    CResourceReference::SetNodeEmployeeRoleId(employee, nRoleId);
    SetAttributDoubleXML(employee, u"efficiency", dEfficiency);
    SetAttributIntXML(employee, u"cost", nCost);
}

CXmlNode AddEmployee(CResourceReference& pool, const CXmlNode& person)
{
    CXmlNode group = person;
    return pool.AddResourceNode(typeResourceEmployee, group);
}

// "Jörg" -> "joerg": the local part of the example addresses.
QString MailName(const QString& strName)
{
    QString strResult;
    for (const QChar c : strName.toLower()) {
        switch (c.unicode()) {
        case u'ä':
            strResult += QStringLiteral("ae");
            break;
        case u'ö':
            strResult += QStringLiteral("oe");
            break;
        case u'ü':
            strResult += QStringLiteral("ue");
            break;
        case u'ß':
            strResult += QStringLiteral("ss");
            break;
        case u' ':
            strResult += QLatin1Char('-');
            break;
        default:
            strResult += c;
            break;
        }
    }
    return strResult;
}

QString Mail(const QString& strFirst, const QString& strLast, const char* pszDomain)
{
    return MailName(strFirst) + QLatin1Char('.') + MailName(strLast) + QLatin1Char('@') + QLatin1String(pszDomain);
}

// --- the reference pool ---

const SCalendarSpec g_referenceCalendars[4] = {
    {u"Standard Mo-Fr",
     u"STD",
     u"Tagdienst mit Mittagspause",
     0xFFFFFF,
     {u"", u"07:00-12:00;12:30-16:00", u"07:00-12:00;12:30-16:00", u"07:00-12:00;12:30-16:00",
      u"07:00-12:00;12:30-16:00", u"07:00-12:00;12:30-16:00", u""}},
    {u"Frühschicht",
     u"SCH-F",
     u"",
     0xC0E0FF,
     {u"", u"06:00-14:00", u"06:00-14:00", u"06:00-14:00", u"06:00-14:00", u"06:00-14:00", u""}},
    {u"Spätschicht",
     u"SCH-S",
     u"",
     0xFFE0C0,
     {u"", u"14:00-22:00", u"14:00-22:00", u"14:00-22:00", u"14:00-22:00", u"14:00-22:00", u""}},
    {u"Teilzeit Mo-Do",
     u"TZ",
     u"Vormittags, freitags frei",
     0xE0FFE0,
     {u"", u"08:00-12:00", u"08:00-12:00", u"08:00-12:00", u"08:00-12:00", u"", u""}},
};

struct SRoleGroupSpec {
    const char16_t* pszGroup;
    const char16_t* pszCode;
    const char16_t* pszRanks[3];
    int nCost;
};

// 24 groups of three roles: 72 roles, ids 11001 to 34003 (group 31000 holds 31003).
const SRoleGroupSpec g_referenceRoles[24] = {
    {u"Geschäftsleitung", u"GL", {u"Geschäftsführer/in", u"Prokurist/in", u"Assistenz der Geschäftsleitung"}, 120},
    {u"Projektleitung", u"PL", {u"Projektleiter/in", u"Teilprojektleiter/in", u"Projektassistenz"}, 95},
    {u"Konstruktion", u"KO", {u"Konstrukteur/in", u"Technische/r Zeichner/in", u"Berechnungsingenieur/in"}, 85},
    {u"Elektrokonstruktion", u"EK", {u"Elektrokonstrukteur/in", u"Schaltplaner/in", u"SPS-Programmierer/in"}, 84},
    {u"Fertigungsplanung", u"FP", {u"Arbeitsvorbereiter/in", u"Fertigungsplaner/in", u"NC-Programmierer/in"}, 72},
    {u"Zerspanung", u"ZE", {u"Zerspanungsmechaniker/in", u"CNC-Fräser/in", u"CNC-Dreher/in"}, 62},
    {u"Schweißtechnik", u"SW", {u"Schweißer/in", u"Schweißfachmann/-frau", u"Schweißaufsicht"}, 64},
    {u"Blechbearbeitung", u"BL", {u"Blechschlosser/in", u"Abkanter/in", u"Laserbediener/in"}, 58},
    {u"Oberflächentechnik", u"OF", {u"Lackierer/in", u"Beschichter/in", u"Strahler/in"}, 55},
    {u"Montage", u"MO", {u"Industriemechaniker/in", u"Monteur/in", u"Vorarbeiter/in Montage"}, 60},
    {u"Elektromontage", u"EM", {u"Elektroniker/in", u"Elektromonteur/in", u"Verdrahter/in"}, 61},
    {u"Inbetriebnahme", u"IB", {u"Inbetriebnehmer/in", u"Softwareingenieur/in", u"Messtechniker/in"}, 78},
    {u"Qualitätssicherung", u"QS", {u"Qualitätsprüfer/in", u"QS-Ingenieur/in", u"Werkstoffprüfer/in"}, 66},
    {u"Logistik", u"LO", {u"Lagerist/in", u"Disponent/in", u"Versandmitarbeiter/in"}, 48},
    {u"Einkauf", u"EI", {u"Einkäufer/in", u"Strategische/r Einkäufer/in", u"Sachbearbeiter/in Einkauf"}, 59},
    {u"Vertrieb", u"VT", {u"Vertriebsingenieur/in", u"Kalkulator/in", u"Innendienst Vertrieb"}, 82},
    {u"Service", u"SE", {u"Servicetechniker/in", u"Serviceleiter/in", u"Hotline-Techniker/in"}, 68},
    {u"Dokumentation", u"DO", {u"Technische/r Redakteur/in", u"Übersetzer/in", u"Dokumentationsassistenz"}, 57},
    {u"IT", u"IT", {u"Systemadministrator/in", u"Softwareentwickler/in", u"IT-Support"}, 74},
    {u"Personal", u"PE", {u"Personalreferent/in", u"Ausbilder/in", u"Lohnbuchhalter/in"}, 56},
    {u"Bauleitung", u"BA", {u"Bauleiter/in", u"Oberbauleiter/in", u"Polier/in"}, 76},
    {u"Hochbau", u"HB", {u"Maurer/in", u"Betonbauer/in", u"Zimmerer/Zimmerin"}, 52},
    {u"Ausbau", u"AB", {u"Trockenbauer/in", u"Fliesenleger/in", u"Maler/in"}, 50},
    {u"Haustechnik", u"HT", {u"Anlagenmechaniker/in", u"Elektroinstallateur/in", u"Lüftungsbauer/in"}, 58},
};

struct STeamSpec {
    const char16_t* pszName;
    const char16_t* pszCode;
};

// Teams 11001 to 19001, each the only team of its group.
const STeamSpec g_referenceTeams[9] = {
    {u"Standort Nord", u"T-NORD"}, {u"Standort Süd", u"T-SUED"}, {u"Standort Ost", u"T-OST"},
    {u"Standort West", u"T-WEST"}, {u"Werkstatt", u"T-WERK"},    {u"Montage", u"T-MONT"},
    {u"Planung", u"T-PLAN"},       {u"Service", u"T-SERV"},      {u"Verwaltung", u"T-VERW"},
};

const char16_t* const g_firstNames[30] = {
    u"Anna",   u"Bernd",  u"Carla",  u"Dirk",  u"Eva",    u"Fritz", u"Greta",  u"Hauke", u"Iris",  u"Jens",
    u"Katja",  u"Lutz",   u"Mia",    u"Nils",  u"Ole",    u"Petra", u"Quirin", u"Rieke", u"Sönke", u"Tomke",
    u"Ulrike", u"Volker", u"Wiebke", u"Xaver", u"Yvonne", u"Zoe",   u"Arne",   u"Birte", u"Claas", u"Dörte",
};

const char16_t* const g_lastNames[20] = {
    u"Albers",   u"Behrens", u"Cordes",     u"Döring",   u"Eilers", u"Feldhaus", u"Gerdes",
    u"Hüsing",   u"Ihnen",   u"Janßen",     u"Kuhlmann", u"Lüken",  u"Meiners",  u"Nording",
    u"Oltmanns", u"Peters",  u"Rademacher", u"Siefken",  u"Tammen", u"Wübbena",
};

constexpr int nReferencePersons = 300;

// Person p (0-299) gets the person id 10100 + 100 p. Person 0 is the person the master-data
// suite reads in detail; the others follow one pattern, so that every role has carriers in
// several teams and the persons of the first roles are free of absences and shift cycles.
int FirstRoleIndex(int p)
{
    return (p - 1) % 72;
}

int SecondRoleIndex(int p)
{
    const int n = (p * 5 + 17) % 72;
    return n == FirstRoleIndex(p) ? (n + 1) % 72 : n;
}

int TeamIndex(int p, int k)
{
    // Person 63 carries role 31003 and stands in team 12001 instead of 14001, so that the
    // carriers of that role lie in both of the first two teams.
    if (p == 63 && k == 0)
        return 1;
    return (p / 3 + 4 * k) % 9;
}

int CalendarOf(int p)
{
    switch (p % 10) {
    case 7:
        return 2;
    case 8:
        return 3;
    case 9:
        return 4;
    default:
        return 1;
    }
}

QString AbsencesOf(int p)
{
    QStringList list;
    if (p >= 150 && p % 10 == 7)
        list << QStringLiteral("13.07.26-24.07.26/U");
    if (p >= 100 && p % 25 == 0)
        list << QStringLiteral("15.02.27-19.02.27/S");
    if (p >= 150 && p % 10 == 5)
        list << QStringLiteral("21.12.26-31.12.26/U");
    return list.join(QLatin1Char(';'));
}

QString ShiftCyclesOf(int p)
{
    if (p >= 200 && p % 7 == 0)
        return QStringLiteral("04.01.27-15.01.27/2;01.03.27-12.03.27/3");
    return QString();
}
} // namespace

void BuildReferencePool(CResourceReference& pool)
{
    for (const SCalendarSpec& spec : g_referenceCalendars)
        AddCalendar(pool, spec, true);

    QList<int> roleIds;
    for (const SRoleGroupSpec& spec : g_referenceRoles) {
        CXmlNode group;
        for (int r = 0; r < 3; ++r) {
            const QString strCode = QStringLiteral("%1-%2").arg(Text(spec.pszCode)).arg(r + 1);
            roleIds << NodeId(
                AddRole(pool, group, Text(spec.pszGroup), strCode, Text(spec.pszRanks[r]), spec.nCost - 6 * r));
        }
    }

    QList<int> teamIds;
    for (const STeamSpec& spec : g_referenceTeams) {
        const QString strName = Text(spec.pszName);
        teamIds << NodeId(AddTeam(pool, strName, Text(spec.pszCode),
                                  MailName(Text(spec.pszCode)) + QStringLiteral("@kalmoro.example"), 1));
    }

    // Person ids from 10100 on, each person's employees counting up from its id.
    UpdateAttributIntXML(pool.GetNode(QStringLiteral("employees")), u"max_id", 10000);
    for (int p = 0; p < nReferencePersons; ++p) {
        QString strFirst = Text(g_firstNames[p % 30]);
        QString strLast = Text(g_lastNames[(3 * (p / 30) + p % 30) % 20]);
        if (p == 0) {
            strFirst = QStringLiteral("Ilse");
            strLast = QStringLiteral("Varnholt");
        }
        const CXmlNode first =
            AddPerson(pool, strFirst, strLast, Mail(strFirst, strLast, "kalmoro.example"), p == 0 ? 1 : CalendarOf(p));
        const CXmlNode person = first.GetParentNode();
        const double dEfficiency = p % 11 == 3 ? 0.9 : p % 13 == 5 ? 0.8 : 1.0;
        if (p == 0) {
            // Four roles, four absences between October and early December 2026; none on
            // 16.11. or 23.-25.11.2026, when the conflict suite books its second employee.
            const int arrRoles[4] = {3, 7, 11, 12};
            CXmlNode employee = first;
            for (int k = 0; k < 4; ++k) {
                if (k > 0)
                    employee = AddEmployee(pool, person);
                SetEmployee(employee, QStringLiteral("MA-%1-%2").arg(p + 1, 3, 10, QLatin1Char('0')).arg(k + 1),
                            teamIds[0], roleIds[arrRoles[k]], 1.0, 70 + 4 * k);
            }
            CResourceReference::SetNodeCalendarExeption(
                person,
                QStringLiteral("07.10.26-09.10.26/U;02.11.26-03.11.26/K;18.11.26-20.11.26/S;30.11.26-04.12.26/U"));
            continue;
        }
        SetEmployee(first, QStringLiteral("MA-%1-1").arg(p + 1, 3, 10, QLatin1Char('0')), teamIds[TeamIndex(p, 0)],
                    roleIds[FirstRoleIndex(p)], dEfficiency, 40 + (p * 7) % 50);
        if (p % 4 == 2) {
            const CXmlNode second = AddEmployee(pool, person);
            SetEmployee(second, QStringLiteral("MA-%1-2").arg(p + 1, 3, 10, QLatin1Char('0')), teamIds[TeamIndex(p, 1)],
                        roleIds[SecondRoleIndex(p)], dEfficiency, 40 + (p * 7 + 3) % 50);
        }
        if (const QString strAbsences = AbsencesOf(p); !strAbsences.isEmpty())
            CResourceReference::SetNodeCalendarExeption(person, strAbsences);
        if (const QString strCycles = ShiftCyclesOf(p); !strCycles.isEmpty())
            CResourceReference::SetNodeCalendarCycle(person, strCycles);
        // Three persons outside the planning year: one who left, one who joins, one for a year.
        if (p == 297) {
            CResourceReference::SetNodeWorkStartDate(person, Day(u"01.04.26"));
            CResourceReference::SetNodeWorkFinishDate(person, Day(u"31.03.27"));
        } else if (p == 298) {
            CResourceReference::SetNodeWorkStartDate(person, Day(u"01.01.27"));
        } else if (p == 299) {
            CResourceReference::SetNodeWorkFinishDate(person, Day(u"31.12.25"));
        }
    }

    // Two materials, no machine roles and no machines: the suites add their own.
    static const struct {
        const char16_t* pszGroup;
        const char16_t* pszCode;
        const char16_t* pszName;
        const char16_t* pszMetric;
        double dCost;
    } materials[2] = {
        {u"Stahl", u"MAT-S235", u"Profilstahl S235", u"t", 1150.0},
        {u"Verbrauchsmaterial", u"MAT-SG3", u"Schweißdraht G3Si1", u"kg", 4.2},
    };
    for (const auto& material : materials) {
        const CXmlNode item = AddGroup(pool, typeResourceMaterial, Text(material.pszGroup));
        SetAttributStringXML(item, u"code", Text(material.pszCode));
        SetAttributStringXML(item, u"name", Text(material.pszName));
        SetAttributStringXML(item, u"metric", Text(material.pszMetric));
        SetAttributDoubleXML(item, u"cost", material.dCost);
    }

    // Project categories and statuses, each one group from id 1100 on (1101 first).
    static const char16_t* const categories[4][2] = {
        {u"PA-NEU", u"Neuanlage"}, {u"PA-UMB", u"Umbau"}, {u"PA-SER", u"Service"}, {u"PA-ENT", u"Entwicklung"}};
    CXmlNode categoryGroup;
    for (const auto& category : categories) {
        const bool bNew = categoryGroup.IsNull();
        const CXmlNode item = pool.AddResourceNode(typeProjectCategory, categoryGroup);
        if (bNew)
            SetAttributStringXML(categoryGroup, u"name", QStringLiteral("Projektarten"));
        SetAttributStringXML(item, u"code", Text(category[0]));
        SetAttributStringXML(item, u"name", Text(category[1]));
    }
    static const char16_t* const statuses[5][2] = {{u"ST-ANF", u"Anfrage"},
                                                   {u"ST-ANG", u"Angebot"},
                                                   {u"ST-AUF", u"Auftrag"},
                                                   {u"ST-LFD", u"In Ausführung"},
                                                   {u"ST-ABG", u"Abgeschlossen"}};
    CXmlNode statusGroup;
    for (const auto& status : statuses) {
        const bool bNew = statusGroup.IsNull();
        const CXmlNode item = pool.AddResourceNode(typeProjectStatus, statusGroup);
        if (bNew)
            SetAttributStringXML(statusGroup, u"name", QStringLiteral("Projektstatus"));
        SetAttributStringXML(item, u"code", Text(status[0]));
        SetAttributStringXML(item, u"name", Text(status[1]));
    }

    // Customers: a firm each, with one contact.
    static const struct {
        const char16_t* pszFirm;
        const char16_t* pszUrl;
        const char16_t* pszStreet;
        const char16_t* pszPostalCode;
        const char16_t* pszCity;
        const char16_t* pszState;
        const char16_t* pszCode;
        const char16_t* pszContact;
        const char16_t* pszEmail;
        const char16_t* pszPhone;
    } customers[4] = {
        {u"Nordwerft GmbH", u"https://nordwerft.example", u"Kaje 4", u"26382", u"Wilhelmshaven", u"Niedersachsen",
         u"KD-NW", u"Frau Harms", u"harms@nordwerft.example", u"04421 77310"},
        {u"Emsland Agrartechnik AG", u"https://emsland-agrar.example", u"Industriestraße 19", u"49716", u"Meppen",
         u"Niedersachsen", u"KD-EA", u"Herr Kuper", u"kuper@emsland-agrar.example", u"05931 40210"},
        {u"Stadtwerke Oldenburg", u"https://swo.example", u"Am Stadtwall 2", u"26122", u"Oldenburg", u"Niedersachsen",
         u"KD-SWO", u"Herr Bruns", u"bruns@swo.example", u"0441 2350"},
        {u"Weser Logistik KG", u"https://weser-logistik.example", u"Hafenstraße 12", u"27568", u"Bremerhaven",
         u"Bremen", u"KD-WL", u"Frau Müller", u"mueller@weser-logistik.example", u"0471 94620"},
    };
    for (const auto& customer : customers) {
        CXmlNode firm;
        const CXmlNode contact = pool.AddResourceNode(typeProjectCustomer, firm);
        SetAttributStringXML(firm, u"name", Text(customer.pszFirm));
        SetAttributStringXML(firm, u"url", Text(customer.pszUrl));
        SetAttributStringXML(firm, u"street_address", Text(customer.pszStreet));
        SetAttributStringXML(firm, u"postal_code", Text(customer.pszPostalCode));
        SetAttributStringXML(firm, u"city", Text(customer.pszCity));
        SetAttributStringXML(firm, u"state_province", Text(customer.pszState));
        SetAttributStringXML(firm, u"country", QStringLiteral("Deutschland"));
        SetAttributStringXML(contact, u"code", Text(customer.pszCode));
        SetAttributStringXML(contact, u"contact_person", Text(customer.pszContact));
        SetAttributStringXML(contact, u"email", Text(customer.pszEmail));
        SetAttributStringXML(contact, u"phone_number", Text(customer.pszPhone));
    }
    pool.Upgrade();
}

// --- the machine builder's sample ---

namespace
{
void FillMachineBuilderPool(CResourceReference& pool)
{
    static const SCalendarSpec calendars[2] = {
        {u"Standard",
         u"STD",
         u"",
         0xFFFFFF,
         {u"", u"07:00-12:00;12:30-16:00", u"07:00-12:00;12:30-16:00", u"07:00-12:00;12:30-16:00",
          u"07:00-12:00;12:30-16:00", u"07:00-12:00;12:30-16:00", u""}},
        {u"Schicht",
         u"SCH",
         u"",
         0xC0E0FF,
         {u"", u"06:00-14:00", u"06:00-14:00", u"06:00-14:00", u"06:00-14:00", u"06:00-14:00", u""}},
    };
    for (const SCalendarSpec& spec : calendars)
        AddCalendar(pool, spec, true);
    static const struct {
        const char16_t* pszGroup;
        const char16_t* pszRank;
        int nCost;
    } roles[3] = {{u"Zerspanung", u"Zerspanungsmechaniker", 60},
                  {u"Montage", u"Industriemechaniker", 58},
                  {u"Inbetriebnahme", u"Inbetriebnehmer", 72}};
    QList<int> roleIds;
    for (int r = 0; r < 3; ++r) {
        CXmlNode group;
        roleIds << NodeId(AddRole(pool, group, Text(roles[r].pszGroup), QStringLiteral("R-%1").arg(r + 1),
                                  Text(roles[r].pszRank), roles[r].nCost));
    }
    static const char16_t* const teams[3] = {u"Zerspanung", u"Montage", u"Inbetriebnahme"};
    QList<int> teamIds;
    for (int t = 0; t < 3; ++t)
        teamIds << NodeId(AddTeam(pool, Text(teams[t]), QStringLiteral("T-%1").arg(t + 1), QString(), 1));
    for (int p = 0; p < 12; ++p) {
        const QString strFirst = Text(g_firstNames[p]);
        const QString strLast = Text(g_lastNames[(p * 7) % 20]);
        const CXmlNode first = AddPerson(pool, strFirst, strLast, QString(), 1 + p % 2);
        for (int k = 0; k < 2; ++k) {
            const CXmlNode employee = k == 0 ? first : AddEmployee(pool, first.GetParentNode());
            SetEmployee(employee, QStringLiteral("E-%1-%2").arg(p + 1).arg(k + 1), teamIds[(p + k) % 3],
                        roleIds[(p + 2 * k) % 3], 1.0, 40 + (p * 7 + k * 3) % 50);
        }
    }
}
} // namespace

void BuildMachineBuilderPool(CResourceReference& pool)
{
    FillMachineBuilderPool(pool);
    pool.Upgrade();
}

void BuildServerPool(CResourceReference& pool)
{
    FillMachineBuilderPool(pool);
    static const struct {
        const char16_t* pszGroup;
        const char16_t* pszCode;
        const char16_t* pszName;
        const char16_t* pszMetric;
        double dCost;
    } materials[3] = {
        {u"Stahl", u"MAT-S235", u"Profilstahl S235", u"t", 1150.0},
        {u"Verbrauchsmaterial", u"MAT-SG3", u"Schweißdraht G3Si1", u"kg", 4.2},
        {u"Elektro", u"MAT-KAB", u"Steuerleitung 12x1,5", u"m", 3.8},
    };
    for (const auto& material : materials) {
        const CXmlNode item = AddGroup(pool, typeResourceMaterial, Text(material.pszGroup));
        SetAttributStringXML(item, u"code", Text(material.pszCode));
        SetAttributStringXML(item, u"name", Text(material.pszName));
        SetAttributStringXML(item, u"metric", Text(material.pszMetric));
        SetAttributDoubleXML(item, u"cost", material.dCost);
    }
    static const struct {
        const char16_t* pszGroup;
        const char16_t* pszCode;
        const char16_t* pszName;
        int nCost;
        std::initializer_list<const char16_t*> machines;
    } machineRoles[3] = {
        {u"Krane", u"MR-KRAN", u"Hallenkran", 90, {u"Kran Halle 1", u"Kran Halle 2"}},
        {u"Bearbeitungszentren", u"MR-BAZ", u"5-Achs-Fräsen", 140, {u"BAZ 1", u"BAZ 2", u"BAZ 3"}},
        {u"Prüfstände", u"MR-PRUEF", u"Getriebeprüfung", 110, {u"Prüfstand A"}},
    };
    int nMachine = 0;
    for (const auto& role : machineRoles) {
        const CXmlNode item = AddGroup(pool, typeResourceMachineRole, Text(role.pszGroup));
        SetAttributStringXML(item, u"code", Text(role.pszCode));
        SetAttributStringXML(item, u"name", Text(role.pszName));
        SetAttributStringXML(item, u"metric", QStringLiteral("h"));
        SetAttributIntXML(item, u"cost", role.nCost);
        for (const char16_t* pszMachine : role.machines) {
            const CXmlNode machine = AddGroup(pool, typeResourceMachine, Text(pszMachine));
            SetAttributStringXML(machine, u"code", QStringLiteral("M-%1").arg(++nMachine));
            CResourceReference::SetNodeMachineRoleId(machine, NodeId(item));
            SetAttributIntXML(machine, u"cost", role.nCost + 10);
        }
    }
    pool.Upgrade();
}

QString MachineBuilderProjectFolder()
{
    return QStringLiteral("Projekte/Sondermaschinen");
}

QStringList MachineBuilderProjects()
{
    return {QStringLiteral("Projekte/Sondermaschinen/Prüfstand Getriebe.kpj"),
            QStringLiteral("Projekte/Sondermaschinen/Schweißzelle SZ-2.kpj"),
            QStringLiteral("Projekte/Drehmaschine DM-400.kpj"), QStringLiteral("Projekte/Förderanlage Halle 3.kpj"),
            QStringLiteral("Projekte/Retrofit Fräszentrum.kpj")};
}

// --- the holiday source ---

CXmlDocument BuildCalendarSource()
{
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"calendars");
    static const struct {
        const char16_t* pszName;
        int nId;
        std::initializer_list<const char16_t*> days;
    } sources[2] = {
        {u"TC Land A", 1, {u"01.01.26", u"01.05.26", u"25.12.26", u"01.01.27", u"25.12.27"}},
        {u"TC Land B", 2, {u"01.01.26", u"03.10.26", u"31.10.26", u"01.01.27"}},
    };
    const CXmlNode root = document.GetDocumentElement();
    for (const auto& source : sources) {
        const CXmlNode calendar = root.AppendChild(document.CreateElement(u"calendar"));
        SetAttributStringXML(calendar, u"name", Text(source.pszName));
        SetAttributIntXML(calendar, u"id", source.nId);
        calendar.AppendChild(document.CreateElement(u"exeption"));
        for (const char16_t* pszDay : source.days)
            SetCalendarExeptionDay(calendar, Day(pszDay), QString(), QString());
    }
    return document;
}

// --- project files ---

namespace
{
struct STaskSpec {
    const char16_t* pszName;
    int nHours; // 0: a milestone
};

struct SPhaseSpec {
    const char16_t* pszName;
    std::initializer_list<STaskSpec> tasks;
};

struct SProjectSpec {
    const char16_t* pszName;
    const char16_t* pszStart; // "DD.MM.YY hh:mm", a working instant
    std::initializer_list<SPhaseSpec> phases;
};

// The project as its file holds it: the root with one subproject per phase, the phases'
// tasks one after the other, each linked finish to start to the one before, and a copy of
// the pool. The dates are the program's own: the step time lowered to the pool's calendars
// as an open lowers it, then the forward pass from the project start that the program runs
// after link and pool changes; an open keeps them as they stand.
// Shapes carry fixed uuids from the project's number and the shape's id, so that the file is the
// same on every run.
QString ShapeUuid(int nProject, qint64 nShapeId)
{
    return QStringLiteral("5e1f7e57-0000-4000-8000-%1%2")
        .arg(nProject, 4, 10, QLatin1Char('0'))
        .arg(nShapeId, 8, 10, QLatin1Char('0'));
}

QByteArray ProjectBytes(CResourceReference& pool, const SProjectSpec& spec, int nProject)
{
    CPack root;
    root.m_nId = 1;
    root.SetUUID(ShapeUuid(nProject, 1));
    root.m_strName = Text(spec.pszName);
    root.SetReference(0, &pool);
    root.m_nCalendarId = pool.GetFirstCalendarId();
    const qint64 tStart = MakeDateTime(QStringView(spec.pszStart));
    root.m_timeStart = tStart;
    root.m_timeStatus = tStart;
    qint64 nId = 10;
    CTask* pBefore = nullptr;
    qint64 nPhase = 0;
    for (const SPhaseSpec& phase : spec.phases) {
        CPack* pPack = new CPack;
        pPack->m_nId = nId++;
        pPack->SetUUID(ShapeUuid(nProject, pPack->m_nId));
        pPack->m_strName = Text(phase.pszName);
        pPack->m_nWbsCode = ++nPhase;
        pPack->m_nReferenceMode = 2;
        pPack->m_pParent = &root;
        root.m_packs.AddTail(pPack);
        root.RegisterShape(pPack);
        qint64 nTask = 0;
        for (const STaskSpec& task : phase.tasks) {
            CTask* pTask = new CTask;
            pTask->m_nId = nId++;
            pTask->SetUUID(ShapeUuid(nProject, pTask->m_nId));
            pTask->m_strName = Text(task.pszName);
            pTask->m_nWbsCode = ++nTask;
            const qint64 nDuration = qint64(task.nHours) * 3600;
            pTask->m_timeStart = tStart;
            pTask->m_timeFinish = tStart;
            pTask->m_resource.SetDuration(nDuration);
            pTask->m_resource.SetLabourIntensity(nDuration);
            pTask->m_pParent = pPack;
            pPack->m_tasks.AddTail(pTask);
            root.RegisterShape(pTask);
            if (pBefore) {
                CSerial* pSerial = new CSerial(pBefore, pTask, 0);
                CPack* pOwner = pSerial->GetCommonPack();
                (pOwner ? pOwner : &root)->m_serials.AddTail(pSerial);
            }
            pBefore = pTask;
        }
    }
    root.AdjustStepTimeToReference();
    root.RebuildTime(3, true);
    root.SetSortKeyAll(0);
    CMemFile file(4096);
    CArchive ar(&file, CArchive::store);
    root.Serialize(ar, nullptr, true, true);
    ar.Close();
    return file.GetData();
}

const SProjectSpec g_machineBuilderProjects[5] = {
    {u"Prüfstand Getriebe",
     u"05.01.26 07:00",
     {{u"Konstruktion", {{u"Lastenheft", 16}, {u"Entwurf", 40}, {u"Freigabe", 0}}},
      {u"Fertigung", {{u"Grundrahmen", 32}, {u"Antriebsstrang", 40}}},
      {u"Inbetriebnahme", {{u"Messtechnik", 24}, {u"Abnahme", 0}}}}},
    {u"Schweißzelle SZ-2",
     u"02.02.26 07:00",
     {{u"Planung", {{u"Layout", 24}, {u"Sicherheitskonzept", 16}}},
      {u"Aufbau", {{u"Roboter setzen", 24}, {u"Verkabelung", 32}, {u"Einmessen", 16}}},
      {u"Übergabe", {{u"Schulung", 8}, {u"Übergabe", 0}}}}},
    {u"Drehmaschine DM-400",
     u"02.03.26 07:00",
     {{u"Konstruktion", {{u"Spindelstock", 40}, {u"Bett und Schlitten", 40}}},
      {u"Fertigung", {{u"Zerspanung", 64}, {u"Montage", 48}}},
      {u"Inbetriebnahme", {{u"Probelauf", 16}, {u"Auslieferung", 0}}}}},
    {u"Förderanlage Halle 3",
     u"13.04.26 07:00",
     {{u"Planung", {{u"Aufmaß", 8}, {u"Trassenplan", 24}}},
      {u"Montage", {{u"Stützen", 32}, {u"Gurtförderer", 48}, {u"Steuerung", 24}}},
      {u"Abnahme", {{u"Probebetrieb", 16}, {u"Abnahme", 0}}}}},
    {u"Retrofit Fräszentrum",
     u"01.06.26 07:00",
     {{u"Bestand", {{u"Aufnahme", 8}, {u"Angebot", 8}}},
      {u"Umbau", {{u"Demontage", 16}, {u"Neue Steuerung", 40}, {u"Achsen einmessen", 16}}},
      {u"Übergabe", {{u"Probefräsen", 8}, {u"Übergabe", 0}}}}},
};
// The projects of the MCP suites' sample portfolio, beside the reference pool.
const SProjectSpec g_mcpPortfolioProjects[2] = {
    {u"Montagelinie Nord",
     u"05.10.26 07:00",
     {{u"Vorbereitung", {{u"Fundamente", 24}, {u"Medienanschlüsse", 16}}},
      {u"Montage", {{u"Förderstrecke", 40}, {u"Roboterzellen", 32}, {u"Inbetriebnahme", 16}, {u"Abnahme", 0}}}}},
    {u"Hallenerweiterung Süd",
     u"12.10.26 07:00",
     {{u"Rohbau", {{u"Bodenplatte", 40}, {u"Stahlbau", 48}}},
      {u"Ausbau", {{u"Dach und Fassade", 40}, {u"Haustechnik", 32}, {u"Übergabe", 0}}}}},
};
} // namespace

QStringList McpPortfolioProjects()
{
    return {QStringLiteral("McpPortfolio/Montagelinie Nord.kpj"),
            QStringLiteral("McpPortfolio/Hallenerweiterung Süd.kpj")};
}

// --- writing ---

namespace
{
class CWriter
{
public:
    CWriter(const QString& strRoot, QStringList& written, QString& strError)
        : m_strRoot(strRoot), m_written(written), m_strError(strError)
    {
    }

    // The full path of a kit file, its folder made; empty (with the error set) on failure.
    QString Prepare(const QString& strRelative)
    {
        if (!m_strError.isEmpty())
            return QString();
        const QString strPath = m_strRoot + QLatin1Char('/') + strRelative;
        if (!QDir().mkpath(QFileInfo(strPath).absolutePath())) {
            m_strError = QStringLiteral("the folder of %1 cannot be made").arg(strPath);
            return QString();
        }
        return strPath;
    }

    void Done(const QString& strRelative, bool bOk, const QString& strCause = QString())
    {
        if (bOk)
            m_written << strRelative;
        else if (m_strError.isEmpty())
            m_strError = QStringLiteral("%1 was not written%2")
                             .arg(strRelative, strCause.isEmpty() ? QString() : QStringLiteral(": ") + strCause);
    }

    void Pool(const QString& strRelative, void (*pfnBuild)(CResourceReference&))
    {
        const QString strPath = Prepare(strRelative);
        if (strPath.isEmpty())
            return;
        CResourceReference pool;
        pfnBuild(pool);
        Done(strRelative, pool.SaveFile(strPath));
    }

    void Text(const QString& strRelative, const QString& strText, unsigned nCodePage)
    {
        const QString strPath = Prepare(strRelative);
        if (strPath.isEmpty())
            return;
        const CStatus status = CStdioFileEx::WriteWholeFile(strPath, strText, nCodePage);
        Done(strRelative, bool(status), status ? QString() : status.Message());
    }

    void Bytes(const QString& strRelative, const QByteArray& bytes)
    {
        const QString strPath = Prepare(strRelative);
        if (strPath.isEmpty())
            return;
        QFile file(strPath);
        Done(strRelative, file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    }

    void Xml(const QString& strRelative, const CXmlDocument& document)
    {
        const QString strPath = Prepare(strRelative);
        if (strPath.isEmpty())
            return;
        QFile file(strPath);
        const QByteArray bytes = document.SaveToBytes();
        Done(strRelative, file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    }

    // The portfolio file, written by the program's portfolio writer while the pool of its
    // folder is the pool in use, so that its lines stand relative to that folder.
    void Portfolio(const QString& strRelative, const QString& strPoolRelative, const QStringList& projects,
                   const QStringList& folders)
    {
        const QString strPath = Prepare(strRelative);
        if (strPath.isEmpty())
            return;
        const QString strBase = QFileInfo(m_strRoot + QLatin1Char('/') + strPoolRelative).absolutePath();
        if (!g_reference.LoadFile(m_strRoot + QLatin1Char('/') + strPoolRelative)) {
            Done(strRelative, false, QStringLiteral("its pool does not load"));
            return;
        }
        QStringList absoluteProjects;
        for (const QString& strProject : projects)
            absoluteProjects << strBase + QLatin1Char('/') + strProject;
        QStringList absoluteFolders;
        for (const QString& strFolder : folders)
            absoluteFolders << strBase + QLatin1Char('/') + strFolder;
        Done(strRelative, CPortfolioFile::SaveFileName(strPath, &absoluteProjects, &absoluteFolders));
    }

private:
    QString m_strRoot;
    QStringList& m_written;
    QString& m_strError;
};
} // namespace

QStringList WriteAll(const QString& strRoot, QString& strError)
{
    QStringList written;
    strError.clear();
    CWriter writer(QDir(strRoot).absolutePath(), written, strError);
    writer.Pool(QLatin1String(g_szReferencePool), BuildReferencePool);

    writer.Pool(QLatin1String(g_szMachineBuilderPool), BuildMachineBuilderPool);
    const QString strMachineBuilder = QLatin1String(g_szMachineBuilderFolder) + QLatin1Char('/');
    {
        CResourceReference pool;
        BuildMachineBuilderPool(pool);
        // The calendars are found through the caches a loaded pool builds.
        pool.BuildCaches();
        const QStringList projects = MachineBuilderProjects();
        for (int n = 0; n < projects.size(); ++n)
            writer.Bytes(strMachineBuilder + projects[n], ProjectBytes(pool, g_machineBuilderProjects[n], 100 + n));
    }
    QStringList loose;
    for (const QString& strProject : MachineBuilderProjects()) {
        if (!strProject.startsWith(MachineBuilderProjectFolder() + QLatin1Char('/')))
            loose << strProject;
    }
    writer.Portfolio(QLatin1String(g_szMachineBuilderPortfolio), QLatin1String(g_szMachineBuilderPool), loose,
                     {MachineBuilderProjectFolder()});

    // The MCP suites' sample portfolio of two projects over the reference pool.
    const QString strWork = QFileInfo(QLatin1String(g_szReferencePool)).path() + QLatin1Char('/');
    {
        CResourceReference pool;
        BuildReferencePool(pool);
        pool.BuildCaches();
        const QStringList projects = McpPortfolioProjects();
        for (int n = 0; n < projects.size(); ++n)
            writer.Bytes(strWork + projects[n], ProjectBytes(pool, g_mcpPortfolioProjects[n], 200 + n));
        writer.Portfolio(QLatin1String(g_szMcpPortfolio), QLatin1String(g_szReferencePool), projects, {});
    }

    for (const SRecordFile& file : EngineeringRecordFiles())
        writer.Text(QLatin1String(g_szEngineeringFolder) + QLatin1Char('/') + file.strName, file.strText, 1252);
    writer.Text(QLatin1String(g_szImportErrorFile), ImportErrorRecordFile().strText, 1252);
    writer.Xml(QLatin1String(g_szCalendarSource), BuildCalendarSource());
    return written;
}
} // namespace SelfTestDataKit
