#!/usr/bin/env python3
"""Writes the pool files of the self-test data: the reference pool TC/Work/Kalmoro300.xml
(300 employees of 150 persons in 5 teams, 6 roles, 2 calendars) and the pool of the sample
portfolio Samples/DE/02_maschinenbau/Kalmoro.xml. Run it from this folder; the output is
the same on every run."""
from xml.sax.saxutils import quoteattr

FIRST = ["Anna", "Bernd", "Carla", "Dirk", "Eva", "Fritz", "Greta", "Hauke", "Iris", "Jens",
         "Katja", "Lutz", "Mia", "Nils", "Ole"]
LAST = ["Albers", "Behrens", "Cordes", "Döring", "Eilers", "Feldhaus", "Gerdes", "Hüsing",
        "Ihnen", "Janßen"]


def attrs(pairs):
    return " ".join(f"{name}={quoteattr(str(value))}" for name, value in pairs)


def calendar(nid, name, code, shift, holidays):
    lines = [f'    <calendar {attrs([("id", nid), ("name", name), ("notes", ""), ("code", code), ("rgb_color", 16777215)])}>',
             "      <week>"]
    for day in range(1, 8):
        lines.append(f'        <dayweek id="{day}" shift="{shift if 2 <= day <= 6 else ""}"/>')
    lines += ["      </week>", "      <exeption>"]
    lines += [f'        <day date="{date}" shift="" idref_dayweek=""/>' for date in holidays]
    lines += ["      </exeption>", "    </calendar>"]
    return lines


def pool(persons, teams, roles):
    holidays = ["2026-01-01", "2026-04-03", "2026-04-06", "2026-05-01", "2026-05-14", "2026-05-25",
                "2026-10-03", "2026-12-25", "2026-12-26"]
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<kalmoro_reference version="5">', '  <calendars max_id="2">']
    out += calendar(1, "Standard", "STD", "07:00-12:00;12:30-16:00", holidays)
    out += calendar(2, "Schicht", "SCH", "06:00-14:00", holidays)
    out.append("  </calendars>")
    out.append(f'  <employee_roles max_id="{10000 + 1000 * len(roles)}" step="1000">')
    for i, (group, rang, cost) in enumerate(roles):
        gid = 11000 + 1000 * i
        out.append(f'    <employee_role_group {attrs([("id", gid), ("max_id", gid + 1), ("name", group)])}>')
        out.append(f'      <employee_role {attrs([("id", gid + 1), ("code", "R-%d" % (i + 1)), ("rang", rang), ("cost", cost), ("notes", "")])}/>')
        out.append("    </employee_role_group>")
    out.append("  </employee_roles>")
    out.append(f'  <teams max_id="{10000 + 1000 * len(teams)}" step="1000">')
    for i, name in enumerate(teams):
        gid = 11000 + 1000 * i
        out.append(f'    <team_group {attrs([("id", gid), ("max_id", gid + 1), ("name", name)])}>')
        out.append(f'      <team {attrs([("id", gid + 1), ("code", "T-%d" % (i + 1)), ("name", name), ("email", ""), ("idref_calendar", 1), ("calendar_exeption", ""), ("calendar_cycle", ""), ("type_productivity", 1), ("productivity", 1), ("cost", 0), ("notes", "")])}/>')
        out.append("    </team_group>")
    out.append("  </teams>")
    out.append(f'  <employees max_id="{1000 + 100 * persons}" step="100">')
    for p in range(persons):
        gid = 1100 + 100 * p
        first, last = FIRST[p % len(FIRST)], LAST[(p // len(FIRST)) % len(LAST)]
        name = f"{first} {last}" if p < len(FIRST) * len(LAST) else f"{first} {last} {p}"
        first_name, last_name = name.split(" ", 1)
        out.append(f'    <employee_group {attrs([("id", gid), ("max_id", gid + 2), ("name", ""), ("first_name", first_name), ("last_name", last_name), ("email", ""), ("idref_calendar", 1 + p % 2), ("calendar_exeption", ""), ("calendar_cycle", ""), ("work_start_date", ""), ("work_finish_date", "")])}>')
        for k in range(2):
            out.append(f'      <employee {attrs([("id", gid + 1 + k), ("code", "E-%d-%d" % (p + 1, k + 1)), ("idref_team", 11001 + 1000 * ((p + k) % len(teams))), ("idref_employee_role", 11001 + 1000 * ((p + 2 * k) % len(roles))), ("efficiency", 1), ("cost", 40 + (p * 7 + k * 3) % 50), ("notes", "")])}/>')
        out.append("    </employee_group>")
    out.append("  </employees>")
    for root, step in (("materials", 1000), ("machine_roles", 1000), ("machines", 100), ("categorys", 100),
                       ("statuses", 100), ("customers", 100)):
        out.append(f'  <{root} max_id="{10000 if step == 1000 else 1000}" step="{step}"/>')
    out.append("</kalmoro_reference>")
    return "\n".join(out) + "\n"


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


write("TC/Work/Kalmoro300.xml",
      pool(150, ["Fertigung", "Montage", "Konstruktion", "Elektrik", "Service"],
           [("Fertigung", "Facharbeiter", 55), ("Montage", "Monteur", 58), ("Konstruktion", "Konstrukteur", 75),
            ("Elektrik", "Elektriker", 62), ("Service", "Servicetechniker", 66), ("Leitung", "Meister", 80)]))
write("Samples/DE/02_maschinenbau/Kalmoro.xml",
      pool(12, ["Zerspanung", "Montage", "Inbetriebnahme"],
           [("Zerspanung", "Zerspanungsmechaniker", 60), ("Montage", "Industriemechaniker", 58),
            ("Inbetriebnahme", "Inbetriebnehmer", 72)]))
