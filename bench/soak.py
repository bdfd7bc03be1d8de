#!/usr/bin/env python3
"""A shift of monitoring, accelerated: `fvcli monitor` polls simulated drives at the shortest
interval while fvdrive draws faults at random (no reply, bad LRC, late answers, exceptions, a
station silent for seconds). Records both programs' memory every minute and afterwards holds every
value the monitor printed against what the drive sent (fvdrive's frame log), and every pause in
the rows against the faults that explain it.

    bench/soak.py [--minutes 60] [--stations 8] [--chaos 5] [--seed 1] [--bin build/bin]
                  [--out DIR]

--stations 254 runs the same against one line of 254 drives. Not part of CI: it takes as long
as it is asked to. Exit 0 when it passes: RSS growth under 1 MB after the first 5 minutes, no
wrong value, no pause over 2 s that no fault explains.
"""
import argparse
import csv
import datetime as dt
import os
import signal
import subprocess
import sys
import tempfile
import time

STALL_S = 2.0
RSS_GROWTH_KB = 1024
SETTLE_MIN = 5
REPLY_TIMEOUT_S = 0.5


def lrc_ok(frame):
    """Modbus ASCII check of one logged frame ':' + hex + LRC (upper-case hex only)."""
    body, lrc = frame[1:-2], frame[-2:]
    if body != body.upper() or lrc != lrc.upper():
        return False
    try:
        data = bytes.fromhex(body)
    except ValueError:
        return False
    return f"{(-sum(data)) & 0xFF:02X}" == lrc


def parse_time(text):
    """The CSV's UTC times end in Z; the drive's logs are in local time."""
    if text.endswith("Z"):
        return dt.datetime.fromisoformat(text[:-1]).replace(tzinfo=dt.timezone.utc).timestamp()
    return dt.datetime.fromisoformat(text).timestamp()


def read_lines(path):
    """(time, station, the rest) per line of fvdrive's frame log or of its notes of faults."""
    rows = []
    with open(path, errors="replace") as f:
        for line in f:
            parts = line.rstrip("\n").split(" ", 2)
            if len(parts) == 3 and parts[1].isdigit():
                rows.append((parse_time(parts[0]), int(parts[1]), parts[2]))
    return rows


def drive_answers(log):
    """Per station, (time, words) of every good answer to a read of the 12 measured values
    (the only 12-register read the monitor makes)."""
    values = {}
    for t, station, rest in log:
        direction, frame = rest.split(" ", 1)
        if direction == "tx" and lrc_ok(frame) and frame[3:5] == "03" and frame[5:7] == "18":
            words = [int(frame[7 + 4 * k:11 + 4 * k], 16) for k in range(12)]
            values.setdefault(station, []).append((t, words))
    return values


def fault_spans(notes):
    """When each drawn fault could hold the line up: from the request to the end of its effect
    (a late answer's delay, a silent station's seconds, or the attempts and late window)."""
    spans = []
    for t, _station, what in notes:
        if what.startswith("late="):
            spans.append((t, t + int(what[5:]) / 1000 + 3.5))
        else:
            spans.append((t, t + 3.5))
    return spans


def expected_row(words):
    """The columns of a CSV row made from the measured values w0..w11."""
    return {"set_hz": words[0] / 100, "out_hz": words[1] / 100, "out_v": words[2] / 10,
            "out_a": words[4] / 10, "torque_pct": words[6] / 10, "bus_v": float(words[3])}


def check_values(rows, values):
    """Every row's values equal one of the good answers its station sent in that poll. A row is
    stamped when its poll starts, so its answers come between that stamp and the station's next
    row."""
    wrong = []
    times = {}
    for row in rows:
        times.setdefault(int(row["station"]), []).append(parse_time(row["time"]))
    seen = {}
    for row in rows:
        station, t = int(row["station"]), parse_time(row["time"])
        k = seen.get(station, 0)
        seen[station] = k + 1
        until = times[station][k + 1] if k + 1 < len(times[station]) else t + 60.0
        shown = {c: float(row[c]) for c in ("set_hz", "out_hz", "out_v", "out_a", "torque_pct", "bus_v")}
        candidates = [expected_row(w) for (a, w) in values.get(station, []) if t - 0.05 <= a <= until]
        if not any(all(abs(shown[c] - e[c]) < 1e-6 for c in shown) for e in candidates):
            wrong.append((row["time"], station, shown))
    return wrong


def check_stalls(rows, spans):
    """Pauses between consecutive rows over STALL_S that no fault drawn on the line explains:
    a pause is explained when a fault's span reaches into it."""
    times = sorted(parse_time(r["time"]) for r in rows)
    gaps, unexplained = [], []
    for a, b in zip(times, times[1:]):
        gaps.append(b - a)
        if b - a > STALL_S and not any(s <= b and e >= a for s, e in spans):
            unexplained.append((a, b - a))
    return gaps, unexplained


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def percentile(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(p / 100 * len(s)))] if s else 0.0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--minutes", type=float, default=60)
    ap.add_argument("--stations", type=int, default=8)
    ap.add_argument("--chaos", type=int, default=5, help="faults per thousand requests")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "build", "bin"))
    ap.add_argument("--out", default=None)
    a = ap.parse_args()

    out = a.out or tempfile.mkdtemp(prefix="fvsoak-")
    os.makedirs(out, exist_ok=True)
    pty, log_path, csv_path = os.path.join(out, "line.pty"), os.path.join(out, "drive.log"), os.path.join(out, "monitor.csv")
    stations = f"1-{a.stations}"
    # Every drive runs, each to its own frequency, so the stations' values differ.
    presets = ["--set", "257=1"]
    for s in range(1, a.stations + 1):
        presets += ["--set", f"258={500 + 100 * (s % 50)}@{s}"]
    notes_path = os.path.join(out, "faults.txt")
    drive = subprocess.Popen([os.path.join(a.bin, "fvdrive"), "--stations", stations, "--link", pty,
                              "--wire-baud", "38400", "--chaos", f"{a.seed}:{a.chaos}", "--log", log_path] + presets,
                             stdout=subprocess.DEVNULL, stderr=open(notes_path, "w"))
    for _ in range(100):
        if os.path.exists(pty):
            break
        time.sleep(0.05)
    monitor = subprocess.Popen([os.path.join(a.bin, "fvcli"), "monitor", pty, "--stations", stations,
                                "--interval", "1", "-o", csv_path],
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(out, "monitor.err"), "w"))
    samples = []
    start = time.time()
    try:
        while time.time() - start < a.minutes * 60:
            samples.append((round((time.time() - start) / 60, 1), rss_kb(monitor.pid), rss_kb(drive.pid)))
            if monitor.poll() is not None:
                break
            time.sleep(min(60, max(1, a.minutes * 60 - (time.time() - start))))
        samples.append((round((time.time() - start) / 60, 1), rss_kb(monitor.pid), rss_kb(drive.pid)))
    finally:
        monitor.send_signal(signal.SIGINT)
        monitor.wait(timeout=30)
        drive.send_signal(signal.SIGINT)
        drive.wait(timeout=10)

    with open(csv_path) as f:
        rows = list(csv.DictReader(f))
    values = drive_answers(read_lines(log_path))
    notes = read_lines(notes_path)
    wrong = check_values(rows, values)
    gaps, unexplained = check_stalls(rows, fault_spans(notes))
    per_station = {}
    for r in rows:
        per_station.setdefault(int(r["station"]), []).append(parse_time(r["time"]))
    periods = [b - a_ for ts in per_station.values() for a_, b in zip(ts, ts[1:])]

    def growth(k):
        settled = [s[k] for s in samples if s[0] >= SETTLE_MIN and s[k] is not None]
        return (max(settled) - min(settled)) if len(settled) > 1 else 0

    print(f"soak: {a.stations} stations, {a.minutes:g} min, chaos {a.chaos}/1000 (seed {a.seed}); files in {out}")
    print("minute  fvcli RSS kB  fvdrive RSS kB")
    for m, c, d in samples:
        print(f"{m:6}  {c or '-':>12}  {d or '-':>14}")
    print(f"rows: {len(rows)}; stations that answered: {len(per_station)}; faults drawn: {len(notes)}")
    print(f"poll period per station: median {percentile(periods, 50):.3f} s, p99 {percentile(periods, 99):.3f} s, "
          f"max {max(periods, default=0):.3f} s")
    print(f"pause between rows: max {max(gaps, default=0):.3f} s; over {STALL_S:g} s: "
          f"{sum(g > STALL_S for g in gaps)}, unexplained by a fault: {len(unexplained)}")
    print(f"RSS growth after minute {SETTLE_MIN}: fvcli {growth(1)} kB, fvdrive {growth(2)} kB")
    print(f"wrong values: {len(wrong)}")
    for w in wrong[:10]:
        print("  ", w)
    ok = not wrong and not unexplained and growth(1) < RSS_GROWTH_KB and growth(2) < RSS_GROWTH_KB and rows
    print("PASS" if ok else "FAIL")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
