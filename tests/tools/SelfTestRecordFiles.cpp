#include "tests/tools/SelfTestDataKit.h"

#include <vector>

// The record files of the engineering office's sample pool and the import's error file: one
// record per line, its columns joined by "#". Column 0 is the element's id written with a
// point before the last two digits ("101.01" is 10101), as the office's lists show it.
namespace SelfTestDataKit
{
namespace
{
using SRecord = std::vector<const char16_t*>;

const std::vector<SRecord> g_01_roles_8 = {
    {u"110.01", u"Geschäftsführung", u"GF", u"Geschäftsführer", u"120.00", u"", u"Leitung des Büros"},
    {u"120.01", u"Objektplanung", u"OP-PL", u"Projektleiter", u"95.00", u"", u""},
    {u"120.02", u"Objektplanung", u"OP-PI", u"Projektingenieur", u"80.00", u"", u""},
    {u"130.01", u"Tragwerksplanung", u"TW-I", u"Tragwerksplaner", u"85.00", u"", u"Statik und Bemessung"},
    {u"140.01", u"Technische Ausrüstung", u"TGA-I", u"TGA-Ingenieur", u"82.00", u"", u""},
    {u"150.01", u"Bauüberwachung", u"BU-L", u"Bauleiter", u"78.00", u"", u""},
    {u"160.01", u"Zeichnung", u"CAD-Z", u"Technischer Zeichner", u"60.00", u"", u""},
    {u"170.01", u"Verwaltung", u"VW-S", u"Sachbearbeiter", u"55.00", u"", u"Sekretariat und Abrechnung"},
};

const std::vector<SRecord> g_02_teams_5 = {
    {u"110.01", u"Büro Hannover", u"T-HAN", u"hannover@ib-varnholt.example", u"Team Hannover", u"", u"", u"", u"1",
     u"92.00", u"", u""},
    {u"120.01", u"Büro Bremen", u"T-BRE", u"bremen@ib-varnholt.example", u"Team Bremen", u"", u"", u"", u"1", u"88.00",
     u"", u""},
    {u"130.01", u"Büro Kassel", u"T-KAS", u"kassel@ib-varnholt.example", u"Team Kassel", u"", u"", u"", u"1", u"86.00",
     u"", u""},
    {u"140.01", u"Tragwerk", u"T-TW", u"tragwerk@ib-varnholt.example", u"Team Tragwerk", u"", u"", u"", u"1", u"90.00",
     u"", u""},
    {u"150.01", u"Zentrale Dienste", u"T-ZD", u"zentrale@ib-varnholt.example", u"Team Zentrale", u"", u"", u"", u"1",
     u"60.00", u"", u"Verwaltung und Zeichnung"},
};

const std::vector<SRecord> g_03_emploee_30 = {
    {u"101.01", u"Ilse", u"Varnholt", u"IV-PL", u"ilse.varnholt@ib-varnholt.example", u"", u"01.01.10", u"", u"", u"",
     u"11.001", u"12.001", u"1", u"80.00", u"", u""},
    {u"101.02", u"Ilse", u"Varnholt", u"IV-TW", u"ilse.varnholt@ib-varnholt.example", u"", u"01.01.10", u"", u"", u"",
     u"11.001", u"17.001", u"1", u"76.00", u"", u""},
    {u"102.01", u"Konrad", u"Steegmann", u"KS-1021", u"konrad.steegmann@ib-varnholt.example", u"", u"01.02.11", u"",
     u"", u"", u"12.001", u"12.001", u"1", u"63.00", u"", u""},
    {u"103.01", u"Marta", u"Kühnel", u"MK-1031", u"marta.kuehnel@ib-varnholt.example", u"", u"01.03.12", u"", u"", u"",
     u"13.001", u"12.002", u"1", u"66.00", u"", u""},
    {u"104.01", u"Jörg", u"Brandes", u"JB-1041", u"joerg.brandes@ib-varnholt.example", u"", u"01.04.13", u"", u"", u"",
     u"14.001", u"13.001", u"1", u"69.00", u"", u""},
    {u"105.01", u"Sabine", u"Oltmanns", u"SO-1051", u"sabine.oltmanns@ib-varnholt.example", u"", u"01.05.14", u"", u"",
     u"", u"15.001", u"14.001", u"1", u"72.00", u"", u""},
    {u"105.02", u"Sabine", u"Oltmanns", u"SO-1052", u"sabine.oltmanns@ib-varnholt.example", u"", u"01.05.14", u"", u"",
     u"", u"11.001", u"15.001", u"1", u"77.00", u"", u""},
    {u"106.01", u"Tobias", u"Reinecke", u"TR-1061", u"tobias.reinecke@ib-varnholt.example", u"", u"01.06.15", u"", u"",
     u"", u"11.001", u"15.001", u"1", u"75.00", u"", u""},
    {u"107.01", u"Helga", u"Dierks", u"HD-1071", u"helga.dierks@ib-varnholt.example", u"", u"01.07.16", u"", u"", u"",
     u"12.001", u"16.001", u"1", u"78.00", u"", u""},
    {u"108.01", u"Lars", u"Wübbena", u"LW-1081", u"lars.wuebbena@ib-varnholt.example", u"", u"01.08.17", u"", u"", u"",
     u"13.001", u"17.001", u"1", u"81.00", u"", u""},
    {u"109.01", u"Petra", u"Grotefend", u"PG-1091", u"petra.grotefend@ib-varnholt.example", u"", u"01.09.18", u"", u"",
     u"", u"14.001", u"11.001", u"1", u"84.00", u"", u""},
    {u"109.02", u"Petra", u"Grotefend", u"PG-1092", u"petra.grotefend@ib-varnholt.example", u"", u"01.09.18", u"", u"",
     u"", u"15.001", u"12.001", u"1", u"89.00", u"", u""},
    {u"110.01", u"Uwe", u"Hallmann", u"UH-1101", u"uwe.hallmann@ib-varnholt.example", u"", u"01.10.10", u"", u"", u"",
     u"15.001", u"12.001", u"1", u"87.00", u"", u"Teilzeit"},
    {u"111.01", u"Anke", u"Meyerhoff", u"AM-1111", u"anke.meyerhoff@ib-varnholt.example", u"", u"01.11.11", u"", u"",
     u"", u"11.001", u"12.002", u"1", u"90.00", u"", u""},
    {u"112.01", u"Bernd", u"Rötger", u"BR-1121", u"bernd.roetger@ib-varnholt.example", u"", u"01.12.12", u"", u"", u"",
     u"12.001", u"13.001", u"1", u"93.00", u"", u""},
    {u"113.01", u"Claudia", u"Fastnacht", u"CF-1131", u"claudia.fastnacht@ib-varnholt.example", u"", u"01.01.13", u"",
     u"", u"", u"13.001", u"14.001", u"0.9", u"96.00", u"", u""},
    {u"114.01", u"Dieter", u"Lüdeke", u"DL-1141", u"dieter.luedeke@ib-varnholt.example", u"", u"01.02.14", u"", u"",
     u"", u"14.001", u"15.001", u"1", u"99.00", u"", u""},
    {u"115.01", u"Elke", u"Harms", u"EH-1151", u"elke.harms@ib-varnholt.example", u"", u"01.03.15", u"", u"", u"",
     u"15.001", u"16.001", u"1", u"62.00", u"", u""},
    {u"115.02", u"Elke", u"Harms", u"EH-1152", u"elke.harms@ib-varnholt.example", u"", u"01.03.15", u"", u"", u"",
     u"11.001", u"17.001", u"1", u"67.00", u"", u""},
    {u"116.01", u"Frank", u"Osterloh", u"FO-1161", u"frank.osterloh@ib-varnholt.example", u"", u"01.04.16", u"", u"",
     u"", u"11.001", u"17.001", u"1", u"65.00", u"", u""},
    {u"117.01", u"Gisela", u"Buß", u"GB-1171", u"gisela.buss@ib-varnholt.example", u"", u"01.05.17", u"", u"", u"",
     u"12.001", u"11.001", u"0.9", u"68.00", u"", u""},
    {u"118.01", u"Heiko", u"Tammen", u"HT-1181", u"heiko.tammen@ib-varnholt.example", u"", u"01.06.18", u"", u"", u"",
     u"13.001", u"12.001", u"1", u"71.00", u"", u""},
    {u"119.01", u"Ines", u"Wendeborn", u"IW-1191", u"ines.wendeborn@ib-varnholt.example", u"", u"01.07.10", u"", u"",
     u"", u"14.001", u"12.002", u"1", u"74.00", u"", u""},
    {u"120.01", u"Jan", u"Kröger", u"JK-1201", u"jan.kroeger@ib-varnholt.example", u"", u"01.08.11", u"", u"", u"",
     u"15.001", u"13.001", u"1", u"77.00", u"", u""},
    {u"121.01", u"Karin", u"Siefke", u"KS-1211", u"karin.siefke@ib-varnholt.example", u"", u"01.09.12", u"", u"", u"",
     u"11.001", u"14.001", u"0.9", u"80.00", u"", u""},
    {u"122.01", u"Lothar", u"Ahlers", u"LA-1221", u"lothar.ahlers@ib-varnholt.example", u"", u"01.10.13", u"", u"", u"",
     u"12.001", u"15.001", u"1", u"83.00", u"", u""},
    {u"123.01", u"Maren", u"Böhlke", u"MB-1231", u"maren.boehlke@ib-varnholt.example", u"", u"01.11.14", u"", u"", u"",
     u"13.001", u"16.001", u"1", u"86.00", u"", u""},
    {u"124.01", u"Niklas", u"Frerichs", u"NF-1241", u"niklas.frerichs@ib-varnholt.example", u"", u"01.12.15", u"", u"",
     u"", u"14.001", u"17.001", u"1", u"89.00", u"", u""},
    {u"125.01", u"Olga", u"Petersen", u"OP-1251", u"olga.petersen@ib-varnholt.example", u"", u"01.01.16", u"", u"", u"",
     u"15.001", u"11.001", u"0.9", u"92.00", u"", u""},
    {u"126.01", u"Paul", u"Quast", u"PQ-1261", u"paul.quast@ib-varnholt.example", u"", u"01.02.17", u"", u"", u"",
     u"11.001", u"12.001", u"1", u"95.00", u"", u""},
    {u"127.01", u"Rita", u"Schmälzle", u"RS-1271", u"rita.schmaelzle@ib-varnholt.example", u"", u"01.03.18", u"", u"",
     u"", u"12.001", u"12.002", u"1", u"98.00", u"", u""},
    {u"128.01", u"Sven", u"Ubben", u"SU-1281", u"sven.ubben@ib-varnholt.example", u"", u"01.04.10", u"", u"", u"",
     u"13.001", u"13.001", u"1", u"61.00", u"", u""},
    {u"129.01", u"Tanja", u"Vosteen", u"TV-1291", u"tanja.vosteen@ib-varnholt.example", u"", u"01.05.11", u"", u"", u"",
     u"14.001", u"14.001", u"0.9", u"64.00", u"", u""},
    {u"130.01", u"Ulf", u"Wessels", u"UW-1301", u"ulf.wessels@ib-varnholt.example", u"", u"01.06.12", u"", u"", u"",
     u"15.001", u"15.001", u"1", u"67.00", u"", u""},
};

const std::vector<SRecord> g_07_project_categories_4 = {
    {u"11.01", u"Projektarten", u"KAT-HB", u"Hochbau", u""},
    {u"11.02", u"Projektarten", u"KAT-IB", u"Ingenieurbau", u"Brücken und Durchlässe"},
    {u"11.03", u"Projektarten", u"KAT-VA", u"Verkehrsanlagen", u""},
    {u"11.04", u"Projektarten", u"KAT-TA", u"Technische Ausrüstung", u""},
};

const std::vector<SRecord> g_08_project_status_8 = {
    {u"11.01", u"Projektstatus", u"ST-AN", u"Anfrage", u""},
    {u"11.02", u"Projektstatus", u"ST-AG", u"Angebot", u""},
    {u"11.03", u"Projektstatus", u"ST-BE", u"Beauftragt", u""},
    {u"11.04", u"Projektstatus", u"ST-VP", u"Vorplanung", u""},
    {u"11.05", u"Projektstatus", u"ST-EP", u"Entwurfsplanung", u""},
    {u"11.06", u"Projektstatus", u"ST-AP", u"Ausführungsplanung", u""},
    {u"11.07", u"Projektstatus", u"ST-BU", u"Bauüberwachung", u""},
    {u"11.08", u"Projektstatus", u"ST-AB", u"Abgeschlossen", u"Schlussrechnung gestellt"},
};

const std::vector<SRecord> g_09_project_customers_4 = {
    {u"11.01", u"Stadt Oldenburg", u"K-OL", u"https://oldenburg.example", u"Markt 1", u"26122", u"Oldenburg",
     u"Niedersachsen", u"Deutschland", u"Herr Bruns", u"bruns@oldenburg.example", u"0441 2350", u""},
    {u"12.01", u"Landkreis Diepholz", u"K-DH", u"https://diepholz.example", u"Niedersachsenstraße 2", u"49356",
     u"Diepholz", u"Niedersachsen", u"Deutschland", u"Frau Cordes", u"cordes@diepholz.example", u"05441 9760", u""},
    {u"13.01", u"Wasserverband Weser", u"K-WV", u"https://wv-weser.example", u"Am Deich 7", u"28195", u"Bremen",
     u"Bremen", u"Deutschland", u"Herr Janßen", u"janssen@wv-weser.example", u"0421 33050", u"Rahmenvertrag"},
    {u"14.01", u"Müller Logistik GmbH", u"K-ML", u"https://mueller-logistik.example", u"Hafenstraße 12", u"27568",
     u"Bremerhaven", u"Bremen", u"Deutschland", u"Frau Müller", u"info@mueller-logistik.example", u"0471 94620", u""},
};

const std::vector<SRecord> g_fehler_emploee = {
    {u"901.00", u"Fehl", u"Zeile", u"FZ-1", u"fehl.zeile@ib-varnholt.example", u"", u"", u"", u"", u"", u"11.001",
     u"12.001", u"1", u"50.00", u""},
    {u"101.01", u"Ilse", u"Varnholt", u"", u"ilse.varnholt@ib-varnholt.example", u"", u"", u"", u"",
     u"01.07.26-14.07.26/U", u"11.001", u"12.001", u"1", u"80.00", u"", u""},
    {u"104.01", u"Jörg", u"Brandes", u"", u"joerg.brandes@ib-varnholt.example", u"", u"", u"", u"", u"", u"99.999",
     u"99.998", u"", u"", u"", u""},
    {u"106.01", u"Tobias", u"Reinecke", u"DOPPEL", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u""},
    {u"107.01", u"Helga", u"Dierks", u"DOPPEL", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u""},
    {u"", u"Doris", u"Doppel", u"DOPPEL", u"doris.doppel@ib-varnholt.example", u"", u"", u"", u"", u"", u"11.001",
     u"16.001", u"1", u"58.00", u"", u""},
    {u"108.01", u"Lars", u"Wübbena", u"", u"lars.wuebbena@ib-varnholt.example", u"", u"", u"", u"", u"kaputt", u"", u"",
     u"", u"", u"", u""},
};

QString Join(const std::vector<SRecord>& records)
{
    QStringList lines;
    for (const SRecord& record : records) {
        QStringList columns;
        for (const char16_t* pszColumn : record)
            columns << QString::fromUtf16(pszColumn);
        lines << columns.join(QLatin1Char('#'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
} // namespace

QList<SRecordFile> EngineeringRecordFiles()
{
    return {
        {QStringLiteral("01_roles_8.txt"), Join(g_01_roles_8)},
        {QStringLiteral("02_teams_5.txt"), Join(g_02_teams_5)},
        {QStringLiteral("03_emploee_30.txt"), Join(g_03_emploee_30)},
        {QStringLiteral("07_project_categories_4.txt"), Join(g_07_project_categories_4)},
        {QStringLiteral("08_project_status_8.txt"), Join(g_08_project_status_8)},
        {QStringLiteral("09_project_customers_4.txt"), Join(g_09_project_customers_4)},
    };
}

SRecordFile ImportErrorRecordFile()
{
    return {QStringLiteral("fehler_emploee.txt"), Join(g_fehler_emploee)};
}
} // namespace SelfTestDataKit
