#!/usr/bin/env python3
"""Times whole runs of cat, foldwright-cli, fold -s and the copy floor on corpora, interleaved.

    time_runs.py --cli PATH --floor PATH [--one-thread PATH] [--baseline PATH] [--runs N]
                 [--outputs DIR] [--width W] [--line-ending crlf|lf] [--cores LIST] [--columns]
                 [--startup TIMER EMPTY SMALL-FOLDER] LETTER:KIND:PATH ...

Each corpus is read once into the page cache, then every program runs once as a warm-up and
`--runs` times more, one run of each in turn (the order rotated from round to round), so that a
busy minute on the machine falls on all of them alike. Every run writes a fresh file in DIR
(tmpfs by default), created within the timed run and removed right after it. Peak memory comes
from one more run of each under /usr/bin/time. How busy the whole machine was while the corpus
was timed (all processors, from /proc/stat) is reported beside it. --baseline adds a second
foldwright-cli, for comparing builds side by side in the same runs; --one-thread the conversion
with its writes on the converting thread (bench/OneThread.cpp); --columns foldwright-cli
--count=columns, which measures every character, with and without --cjk-breaks. Every foldwright
program is told its line end, CR LF (the window's) unless --line-ending lf asks for LF:
foldwright-cli's own default is the system's, LF on Linux. --cores runs every program, cat
included, under `taskset -c LIST`.

--startup times short runs instead, with TIMER (bench/StartupTimer.cpp): 1,000 runs on the
empty file EMPTY, and one run on each of the files in SMALL-FOLDER, in interleaved rounds; it
reports the median of the rounds' mean time per process.
"""
import argparse
import os
import statistics
import subprocess
import time


def cpu_times():
    with open("/proc/stat") as stat:
        fields = [int(x) for x in stat.readline().split()[1:]]
    idle = fields[3] + fields[4]
    return sum(fields), idle


def run_once(command, stdout_path, output):
    """Wall, user and system seconds of one run; the output removed."""
    start = time.perf_counter()
    if stdout_path is not None:
        with open(stdout_path, "wb") as out:
            process = subprocess.Popen(command, stdout=out, stderr=subprocess.DEVNULL)
    else:
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise SystemExit(f"time_runs: {command[0]} failed ({process.returncode})")
    os.remove(output)
    return wall, usage.ru_utime, usage.ru_stime


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--baseline")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--outputs", default="/dev/shm")
    parser.add_argument("--width", default="70")
    parser.add_argument("--one-thread")
    parser.add_argument("--line-ending", choices=["crlf", "lf"], default="crlf")
    parser.add_argument("--cores")
    parser.add_argument("--columns", action="store_true")
    parser.add_argument("--startup", nargs=3, metavar=("TIMER", "EMPTY", "SMALL_FOLDER"))
    parser.add_argument("corpora", nargs="*")
    args = parser.parse_args()

    out = os.path.join(args.outputs, f"foldwright-bench-{os.getpid()}")
    ending = [f"--line-ending={args.line_ending}"]
    programs = {
        "cat": (["cat"], True),
        "floor": ([args.floor], False),
        "foldwright": ([args.cli, "-w", args.width] + ending, False),
        "fold": (["fold", "-s", "-w", args.width], True),
    }
    if args.one_thread:
        programs["one-thread"] = ([args.one_thread] + ending, False)
    if args.columns:
        programs["columns"] = ([args.cli, "-w", args.width, "--count=columns"] + ending, False)
        programs["columns-cjk"] = (
            [args.cli, "-w", args.width, "--count=columns", "--cjk-breaks"] + ending, False)
    if args.baseline:
        programs["baseline"] = ([args.baseline, "-w", args.width] + ending, False)
    if args.cores:
        programs = {name: (["taskset", "-c", args.cores] + command, to_stdout)
                    for name, (command, to_stdout) in programs.items()}
    if args.startup:
        time_startup(args, programs, out)
        return

    rows = []
    for spec in args.corpora:
        letter, kind, path = spec.split(":", 2)
        subprocess.run(["cat", path], stdout=subprocess.DEVNULL, check=True)  # into the cache
        names = list(programs)
        samples = {name: [] for name in names}
        total_before, idle_before = cpu_times()
        load_before = os.getloadavg()[0]
        for round_ in range(args.runs + 1):
            order = names[round_ % len(names):] + names[:round_ % len(names)]
            for name in order:
                command, to_stdout = programs[name]
                os.sync()
                if to_stdout:
                    result = run_once(command + [path], out, out)
                else:
                    result = run_once(command + [path, out], None, out)
                if round_ > 0:
                    samples[name].append(result)
        total_after, idle_after = cpu_times()
        # Peak memory in one more run of each under /usr/bin/time: a child of this script would
        # report the script's own memory, which it starts with.
        rss = {}
        for name in names:
            command, to_stdout = programs[name]
            args_ = command + [path] if to_stdout else command + [path, out]
            with open(out if to_stdout else os.devnull, "wb") as sink:
                report = subprocess.run(["/usr/bin/time", "-f", "%M"] + args_, stdout=sink,
                                        stderr=subprocess.PIPE, text=True, check=True).stderr
            rss[name] = int(report.strip().splitlines()[-1]) / 1024
            os.remove(out)
        busy = 1 - (idle_after - idle_before) / max(1, total_after - total_before)
        load_after = os.getloadavg()[0]
        rows.append((letter, kind, os.path.getsize(path), samples, rss, busy, load_before,
                     load_after))
        print_row(rows[-1], names)

    print()
    print_table(rows, names)


def time_startup(args, programs, out):
    """Mean wall time per process of many short runs, for each program but fold."""
    timer, empty, small_folder = args.startup
    lists = {}
    empty_list = out + "-empty.list"
    with open(empty_list, "w") as listing:
        listing.write((empty + "\n") * 1000)
    lists["1,000 runs on an empty file"] = empty_list
    small_list = out + "-small.list"
    small = sorted(os.path.join(small_folder, f) for f in os.listdir(small_folder))
    with open(small_list, "w") as listing:
        listing.write("".join(path + "\n" for path in small))
    lists[f"{len(small)} files of 4 KiB"] = small_list
    names = [n for n in programs if n != "fold"]
    print("| case | " + " | ".join(f"{n} µs" for n in names) +
          " | " + " | ".join(f"{n}/cat" for n in names if n != "cat") + " | load |")
    print("|" + "---|" * (2 * len(names) + 1))
    for case, listing in lists.items():
        samples = {name: [] for name in names}
        load_before = os.getloadavg()[0]
        for round_ in range(args.runs + 1):
            order = names[round_ % len(names):] + names[:round_ % len(names)]
            for name in order:
                command, to_stdout = programs[name]
                arguments = command + (["{src}"] if to_stdout else ["{src}", "{dst}"])
                mean = subprocess.run([timer, listing, out] + arguments, check=True,
                                      stdout=subprocess.PIPE, text=True).stdout
                if round_ > 0:
                    samples[name].append(float(mean))
        load_after = os.getloadavg()[0]
        medians = {n: statistics.median(samples[n]) for n in names}
        cells = [case] + [f"{medians[n]:.0f}" for n in names]
        cells += [f"**{medians[n] / medians['cat']:.2f}**" for n in names if n != "cat"]
        cells.append(f"{load_before:.1f}-{load_after:.1f}")
        print("| " + " | ".join(cells) + " |", flush=True)
    os.remove(empty_list)
    os.remove(small_list)


def summary(samples):
    walls = [s[0] for s in samples]
    return {
        "median": statistics.median(walls),
        "min": min(walls),
        "user": statistics.median(s[1] for s in samples),
        "sys": statistics.median(s[2] for s in samples),
    }


def print_row(row, names):
    letter, kind, size, samples, rss, busy, load_before, load_after = row
    parts = [f"({letter}) {kind} {size / 2**20:.0f} MiB:"]
    for name in names:
        s = summary(samples[name])
        parts.append(f"{name} {s['median']:.3f}/{s['min']:.3f} s")
    parts.append(f"machine {busy * 100:.0f} % busy, load {load_before:.1f}-{load_after:.1f}")
    print("  ".join(parts), flush=True)


def print_table(rows, names):
    fw = [n for n in names if n in ("foldwright", "one-thread", "baseline")]
    header = ["corpus", "MiB"] + [f"{n} median / min s" for n in names]
    for n in fw:
        header += [f"{n}/cat median (min)", f"{n}/floor median (min)", f"{n} user / sys s"]
    if "one-thread" in names:
        header.append("foldwright/one-thread median")
    header += ["floor user / sys s", "floor/cat", "peak RSS " + " / ".join(names) + " MiB", "machine busy"]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for letter, kind, size, samples, rss, busy, load_before, load_after in rows:
        s = {n: summary(samples[n]) for n in names}
        cells = [f"({letter}) {kind}", f"{size / 2**20:.0f}"]
        cells += [f"{s[n]['median']:.3f} / {s[n]['min']:.3f}" for n in names]
        for n in fw:
            cells.append(f"**{s[n]['median'] / s['cat']['median']:.2f}** "
                         f"({s[n]['min'] / s['cat']['min']:.2f})")
            cells.append(f"{s[n]['median'] / s['floor']['median']:.2f} "
                         f"({s[n]['min'] / s['floor']['min']:.2f})")
            cells.append(f"{s[n]['user']:.2f} / {s[n]['sys']:.2f}")
        if "one-thread" in names:
            cells.append(f"{s['foldwright']['median'] / s['one-thread']['median']:.2f}")
        cells.append(f"{s['floor']['user']:.2f} / {s['floor']['sys']:.2f}")
        cells.append(f"{s['floor']['median'] / s['cat']['median']:.2f}")
        cells.append(" / ".join(f"{rss[n]:.1f}" for n in names))
        cells.append(f"{busy * 100:.0f} %, load {load_before:.1f}-{load_after:.1f}")
        print("| " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
