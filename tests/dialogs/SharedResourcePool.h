#pragma once

// A small pool for the subproject and baseline pages: one employee role group, three teams,
// two persons, a material, four machine roles and machines of three of them in three groups.
//
//   employee roles 1001 Engineer/Senior (cost 50), 1002 Engineer/Junior (cost 40)
//   teams          1001 Team A, 1002 Team B, 1003 Team C
//   employees      101 Anna Adler (role 1001, team 1001, cost 56.25), 201 Bernd Berg (role 1002)
//   materials      1001 Plate (kg, cost 2)
//   machine roles  1001 Cutter (cost 60), 1002 Welder, 1003 Bender, 1005 Drill, 1007 Lathe
//   machines       101 Laser (role 1001, team 1001), 102 Laser (role 1001, team 1002),
//                  201 Saw (role 1002, team 1001), 301 Press (role 1003, no team)
#include <QString>

inline QString SharedResourcePoolXml()
{
    const QString strWeek = QStringLiteral("<week><dayweek id=\"1\" shift=\"\"/>"
                                           "<dayweek id=\"2\" shift=\"08:00-12:00;13:00-17:00\"/>"
                                           "<dayweek id=\"3\" shift=\"08:00-12:00;13:00-17:00\"/>"
                                           "<dayweek id=\"4\" shift=\"08:00-12:00;13:00-17:00\"/>"
                                           "<dayweek id=\"5\" shift=\"08:00-12:00;13:00-17:00\"/>"
                                           "<dayweek id=\"6\" shift=\"08:00-12:00;13:00-17:00\"/>"
                                           "<dayweek id=\"7\" shift=\"\"/></week>");
    auto team = [](int nId, const char* pszName) {
        return QStringLiteral("<team id=\"%1\" code=\"T%1\" name=\"%2\" email=\"\" idref_calendar=\"1\" "
                              "calendar_exeption=\"\" calendar_cycle=\"\" type_productivity=\"0\" productivity=\"1\" "
                              "cost=\"0\" notes=\"\"/>")
            .arg(nId)
            .arg(QString::fromLatin1(pszName));
    };
    auto machineRole = [](int nId, const char* pszName, const char* pszCost) {
        return QStringLiteral("<machine_role id=\"%1\" code=\"R%1\" name=\"%2\" metric=\"h\" cost=\"%3\" notes=\"\"/>")
            .arg(nId)
            .arg(QString::fromLatin1(pszName), QString::fromLatin1(pszCost));
    };
    auto machine = [](int nId, int nRole, const QString& strTeam) {
        return QStringLiteral("<machine id=\"%1\" code=\"M%1\" idref_team=\"%2\" idref_machine_role=\"%3\" cost=\"20\" "
                              "notes=\"\"/>")
            .arg(nId)
            .arg(strTeam)
            .arg(nRole);
    };
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><kalmoro_reference version=\"5\">"
                          "<calendars max_id=\"1\"><calendar id=\"1\" name=\"Standard\" notes=\"\" code=\"STD\" "
                          "rgb_color=\"16777215\">") +
           strWeek +
           QStringLiteral("<exeption/></calendar></calendars>"
                          "<employee_roles max_id=\"1000\" step=\"1000\"><employee_role_group id=\"1000\" "
                          "max_id=\"1002\" name=\"Engineer\">"
                          "<employee_role id=\"1001\" code=\"ENG\" rang=\"Senior\" cost=\"50\" notes=\"\"/>"
                          "<employee_role id=\"1002\" code=\"ENJ\" rang=\"Junior\" cost=\"40\" notes=\"\"/>"
                          "</employee_role_group></employee_roles>"
                          "<teams max_id=\"1000\" step=\"1000\"><team_group id=\"1000\" max_id=\"1003\" "
                          "name=\"Assembly\">") +
           team(1001, "Team A") + team(1002, "Team B") + team(1003, "Team C") +
           QStringLiteral("</team_group></teams><employees max_id=\"200\" step=\"100\">"
                          "<employee_group id=\"100\" max_id=\"101\" first_name=\"Anna\" last_name=\"Adler\" "
                          "email=\"\" idref_calendar=\"1\" calendar_exeption=\"\" calendar_cycle=\"\" "
                          "work_start_date=\"\" work_finish_date=\"\">"
                          "<employee id=\"101\" code=\"E101\" idref_team=\"1001\" idref_employee_role=\"1001\" "
                          "efficiency=\"1\" cost=\"56.25\" notes=\"\"/></employee_group>"
                          "<employee_group id=\"200\" max_id=\"201\" first_name=\"Bernd\" last_name=\"Berg\" "
                          "email=\"\" idref_calendar=\"1\" calendar_exeption=\"\" calendar_cycle=\"\" "
                          "work_start_date=\"\" work_finish_date=\"\">"
                          "<employee id=\"201\" code=\"E201\" idref_team=\"\" idref_employee_role=\"1002\" "
                          "efficiency=\"1\" cost=\"30\" notes=\"\"/></employee_group></employees>"
                          "<materials max_id=\"1000\" step=\"1000\"><material_group id=\"1000\" max_id=\"1001\" "
                          "name=\"Steel\"><material id=\"1001\" code=\"MA1\" name=\"Plate\" metric=\"kg\" cost=\"2\" "
                          "notes=\"\"/></material_group></materials>"
                          "<machine_roles max_id=\"1000\" step=\"1000\"><machine_role_group id=\"1000\" "
                          "max_id=\"1007\" name=\"Machining\">") +
           machineRole(1001, "Cutter", "60") + machineRole(1002, "Welder", "30") + machineRole(1003, "Bender", "30") +
           machineRole(1005, "Drill", "30") + machineRole(1007, "Lathe", "30") +
           QStringLiteral("</machine_role_group></machine_roles><machines max_id=\"300\" step=\"100\">"
                          "<machine_group id=\"100\" max_id=\"102\" name=\"Laser\">") +
           machine(101, 1001, QStringLiteral("1001")) + machine(102, 1001, QStringLiteral("1002")) +
           QStringLiteral("</machine_group><machine_group id=\"200\" max_id=\"201\" name=\"Saw\">") +
           machine(201, 1002, QStringLiteral("1001")) +
           QStringLiteral("</machine_group><machine_group id=\"300\" max_id=\"301\" name=\"Press\">") +
           machine(301, 1003, QString()) +
           QStringLiteral("</machine_group></machines><categorys max_id=\"100\" step=\"100\"/>"
                          "<statuses max_id=\"100\" step=\"100\"/><customers max_id=\"100\" step=\"100\"/>"
                          "</kalmoro_reference>");
}
