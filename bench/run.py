"""Times Tervyn beside ffmpeg and melt, and against itself. Run it through scripts/bench.

Machines are noisy, so the rivals of a comparison take turns, and only ratios within one run mean anything.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PEERS = ROOT / "bench/peers"
WORKLOAD = ROOT / "build/release/bin/workload"
FILES = ROOT / "build/bench"
GIGABYTE = 1e9


def ffmpeg(arguments):
    return ["ffmpeg", "-nostdin", "-v", "error", "-y", *arguments.split()]


def make_files():
    if (FILES / "complete").exists():
        return
    subprocess.run([PEERS, "media", FILES], check=True)
    for arguments in ("-f lavfi -i testsrc2=s=640x360:r=30:d=100 -f lavfi -i sine=d=100 -preset veryfast -g 30 small.mp4",
                      "-f lavfi -i testsrc2=s=4000x3000,noise=alls=12,eq=contrast=0.6 -frames:v 1 -q:v 2 photo.jpg",
                      "-f lavfi -i color=black:4000x3000,format=rgb24,drawbox=1500:1000:200:200:white:fill"
                      " -frames:v 1 hole.png"):
        subprocess.run(ffmpeg(arguments), cwd=FILES, check=True)
    packages = ROOT / "examples/packages"
    for source, name in (("transitions/overlap", "overlap"), ("effects/color_split", "scripted"),
                         ("effects/color_split", "shader")):
        shutil.copytree(packages / source, FILES / name, dirs_exist_ok=True)
    steady_shift = {"paramName": "shift", "type": "floatArray", "frameArray": [{"time": 0, "value": [0.01, 0]}]}
    (FILES / "shader/config.json").write_text(json.dumps({"fragShader": "split.frag", "uniformParams": [steady_shift]}))
    (FILES / "complete").touch()


def run_once(command):
    """The command's wall time, its peak memory, and the "name value" lines that it prints."""
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=FILES, stdout=subprocess.PIPE, text=True)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    if status:
        raise SystemExit(f"failed: {' '.join(map(str, command))}")
    figures = {name: float(value) for name, value in re.findall(r"^(\w+) ([\d.]+)$", output, re.M)}
    return {"time": time.monotonic() - start, "memory": usage.ru_maxrss * 1024 / GIGABYTE, **figures}


def medians(runs, *rivals):
    """A rival is the name of one of our workloads, or a command."""
    commands = [[WORKLOAD, rival] if isinstance(rival, str) else rival for rival in rivals]
    rounds = [[run_once(command) for command in commands] for _ in range(runs)]
    return [{name: statistics.median(result[name] for result in results) for name in results[0]}
            for results in zip(*rounds)]


def report(what, figures, value, goal, met):
    print(f"{what:<58}{figures:>22}{value:>9}   {goal:<12}{'ok' if met else 'MISSED'}", flush=True)


def compare(what, ours, theirs, figure, most):
    unit = "GB" if figure == "memory" else "s"
    ratio = ours[figure] / theirs[figure]
    report(what, f"{ours[figure]:.3g} / {theirs[figure]:.3g} {unit}", f"{ratio:.2f} x", f"<= {most} x", ratio <= most)


def check_same_edit(workload, least_psnr):
    """The grade's formulas and the caption's outline differ a little between the tools; a missing step differs a lot."""
    ours = f"tervyn-{workload}.mp4"
    count = "ffprobe -v error -select_streams v -count_packets -show_entries stream=nb_read_packets -of csv=p=0"
    frames = int(subprocess.check_output([*count.split(), ours], cwd=FILES))
    small = "scale=480:270,format=gbrp"
    log = subprocess.run(["ffmpeg", "-nostdin", "-i", ours, "-i", f"ffmpeg-{workload}.mp4", "-lavfi",
                          f"[0]{small}[a];[1]{small}[b];[a][b]psnr", "-f", "null", "-"],
                         cwd=FILES, capture_output=True, text=True, check=True).stderr
    worst = float(re.search(r" min:([\d.]+)", log)[1])
    report(f"{workload}: the frame least like ffmpeg's", f"{frames} frames", f"{worst:.1f} dB", f">= {least_psnr} dB",
           frames == 300 and worst >= least_psnr)
    if frames != 300 or worst < least_psnr:
        raise SystemExit(f"{ours} does not show the same edit")


def against_peers(runs, workload):
    return medians(runs, workload, *([PEERS, peer, workload, FILES] for peer in ("ffmpeg", "melt")))


def plain(runs):
    ours, by_ffmpeg, by_melt = against_peers(runs, "plain")
    check_same_edit("plain", 35)
    report("plain: time against ffmpeg", f"{ours['time']:.3g} / {by_ffmpeg['time']:.3g} s",
           f"{ours['time'] / by_ffmpeg['time']:.2f} x", "", True)
    compare("plain: time against melt", ours, by_melt, "time", 1.2)
    compare("plain: memory against melt", ours, by_melt, "memory", 1)


def edit(runs):
    ours, by_ffmpeg, by_melt = against_peers(runs, "edit")
    check_same_edit("edit", 22)
    compare("edit: time against ffmpeg", ours, by_ffmpeg, "time", 1)
    compare("edit: time against melt", ours, by_melt, "time", 1)
    compare("edit: memory against melt", ours, by_melt, "memory", 1)


def scale(runs):
    many, few, short = medians(runs, "clips-500", "clips-5", "short")
    compare("500 clips of 1 s against 5 of 100 s: time", many, few, "time", 1.5)
    compare("500 clips of 1 s against 5 of 100 s: memory", many, few, "memory", 1.2)
    compare("an export ten times as long: memory", few, short, "memory", 1.1)


def preview(runs):
    ours, = medians(runs, "preview")
    seeks = [run_once(ffmpeg(f"-ss {i * 37 % 99 / 10} -i a.mp4 -frames:v 1 -f null -"))["time"] for i in range(1, 16)]
    report("preview: frames drawn", "", f"{ours['drawn']:.1%}", ">= 95%", ours["drawn"] >= 0.95)
    compare("preview: a random seek against ffmpeg", ours, {"seek": statistics.median(seeks)}, "seek", 1)
    report("preview: use of a core while paused", "", f"{ours['paused']:.1%}", "< 2%", ours["paused"] < 0.02)


def captions(runs):
    none, one, two, thousand = medians(runs, "plain", "captions-1", "captions-2", "captions-1000")
    compare("one outlined caption against none", one, none, "time", 1.1)
    compare("1000 captions, two in view, against those two", thousand, two, "time", 1.25)


def scripts(runs):
    compare("a scripted effect against its shader alone", *medians(runs, "scripted", "shader"), "time", 1.1)


def doodles(runs):
    compare("a frame with a doodle of 200 strokes against one", *medians(runs, "doodle-200", "doodle-1"), "frame", 1.2)


def retouching(runs):
    *results, by_ffmpeg = medians(runs, "dehaze", "erase", ffmpeg("-i photo.jpg ffmpeg-photo.jpg"))
    for name, ours in zip(("dehaze", "erase"), results):
        compare(f"{name} 12 megapixels against ffmpeg's re-encoding", ours, by_ffmpeg, "time", 15)
        report(f"{name} 12 megapixels: memory", "", f"{ours['memory']:.2f} GB", "<= 1.5 GB", ours["memory"] <= 1.5)


def main():
    groups = {group.__name__: group for group in (plain, edit, scale, preview, captions, scripts, doodles, retouching)}
    parser = argparse.ArgumentParser(prog="scripts/bench", description=__doc__)
    parser.add_argument("groups", nargs="*", metavar="GROUP", help=f"any of {', '.join(groups)}; all by default")
    parser.add_argument("--runs", type=int, default=3, help="runs to take the median of (3)")
    parser.add_argument("--cores", type=int, default=8, help="cores to run on (8)")
    options = parser.parse_args()
    if unknown := set(options.groups) - groups.keys():
        parser.error(f"no such group: {', '.join(unknown)}")
    os.sched_setaffinity(0, sorted(os.sched_getaffinity(0))[:options.cores])
    make_files()
    for name in options.groups or groups:
        groups[name](options.runs)


main()
