"""Reads an iCalendar file with python3-icalendar, a reader that shares no code with the one that
wrote it, checks what RFC 5545 asks of it, and prints one line for each event:
SUMMARY|DTSTART in UTC (or the date)|RRULE|number of alarms. Exit status 0 when it is sound, 1
with the reasons on standard error when not, 77 when python3-icalendar is missing."""

import sys

try:
    import icalendar
except ImportError:
    print("python3-icalendar is not installed", file=sys.stderr)
    sys.exit(77)

import datetime


def main(path):
    raw = open(path, "rb").read()
    problems = []
    if not raw.endswith(b"\r\n"):
        problems.append("the file does not end with CRLF")
    lines = raw.split(b"\r\n")[:-1]
    for number, line in enumerate(lines, 1):
        if b"\n" in line or b"\r" in line:
            problems.append(f"line {number}: a bare line break")
        if len(line) > 75:
            problems.append(f"line {number}: {len(line)} octets, more than 75")
        try:
            line.decode("utf-8")
        except UnicodeDecodeError:
            problems.append(f"line {number}: not UTF-8 on its own (a fold splits a character)")

    calendar = icalendar.Calendar.from_ical(raw.decode("utf-8"))
    for required in ("VERSION", "PRODID"):
        if required not in calendar:
            problems.append(f"the calendar has no {required}")
    zones = {str(tz["TZID"]) for tz in calendar.walk("VTIMEZONE")}
    out = []
    for component in calendar.walk():
        if getattr(component, "errors", None):
            problems.append(f"{component.name}: {component.errors}")
    for event in calendar.walk("VEVENT"):
        for required in ("UID", "DTSTAMP", "DTSTART", "SUMMARY"):
            if required not in event:
                problems.append(f"an event has no {required}")
        start_property = event["DTSTART"]
        start = start_property.dt
        if isinstance(start, datetime.datetime):
            tzid = start_property.params.get("TZID")
            if tzid is not None and tzid not in zones:
                problems.append(f"TZID {tzid} has no VTIMEZONE")
            if start.tzinfo is None:
                problems.append(f"{event['SUMMARY']}: a floating time")
                shown = start.isoformat()
            else:
                shown = start.astimezone(datetime.timezone.utc).strftime("%Y%m%dT%H%M%SZ")
        else:
            shown = start.strftime("%Y%m%d")
            end = event.get("DTEND")
            if end is not None and end.dt != start + datetime.timedelta(days=1):
                problems.append(f"{event['SUMMARY']}: an all-day event that is not one day long")
        alarms = event.walk("VALARM")
        for alarm in alarms:
            for required in ("ACTION", "TRIGGER", "DESCRIPTION"):
                if required not in alarm:
                    problems.append(f"an alarm has no {required}")
        rrule = event.get("RRULE")
        out.append("|".join([str(event["SUMMARY"]), shown, rrule.to_ical().decode() if rrule else "",
                             str(len(alarms))]))
    uids = [str(e["UID"]) for e in calendar.walk("VEVENT")]
    if len(uids) != len(set(uids)):
        problems.append("two events share a UID")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    sys.stdout.write("".join(line + "\n" for line in out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
