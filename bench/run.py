"""Times Tervyn beside ffmpeg and melt, and against itself. Run it through scripts/bench.

Machines are noisy, so the rivals of a comparison take turns, and only ratios within one run mean anything.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

import likeness

ROOT = Path(__file__).resolve().parent.parent
PEERS = ROOT / "bench/peers"
WORKLOAD = ROOT / "build/release/bin/workload"
FILES = ROOT / "build/bench"
GIGABYTE = 1e9
MELT_SLACK = 10  # dB: it takes the untagged clips as BT.709, and so grades other colours


def ffmpeg(arguments):
    return ["ffmpeg", "-nostdin", "-v", "error", "-y", *arguments.split()]


def make_files():
    shutil.copytree(ROOT / "bench/packages", FILES, dirs_exist_ok=True)
    shutil.copytree(ROOT / "examples/packages/transitions/overlap", FILES / "overlap", dirs_exist_ok=True)
    # Files made before the 4K clip and the photos joined them, or before the small clip's key frames were 2 s apart,
    # are made again.
    if (FILES / "complete-2").exists() and (FILES / "photo-8.jpg").exists():
        return make_later_files()
    subprocess.run([PEERS, "media", FILES], check=True)
    for arguments in ("-f lavfi -i testsrc2=s=640x360:r=30:d=100 -f lavfi -i anoisesrc=d=100:c=pink:r=44100"
                      " -preset veryfast -g 60 small.mp4",
                      "-f lavfi -i testsrc2=s=4000x3000,noise=alls=12,eq=contrast=0.6 -frames:v 1 -q:v 2 photo.jpg",
                      "-f lavfi -i color=black:4000x3000,format=rgb24,drawbox=1500:1000:200:200:white:fill"
                      " -frames:v 1 hole.png"):
        subprocess.run(ffmpeg(arguments), cwd=FILES, check=True)
    (FILES / "complete-2").touch()
    make_later_files()


def make_later_files():
    """The phone clips and the clips of other rates and depths, which joined the others later."""
    if not (FILES / "tagged.mp4").exists():
        subprocess.run([PEERS, "phone", FILES], check=True)
    if not (FILES / "deep.mp4").exists():
        subprocess.run([PEERS, "rates", FILES], check=True)


def run_once(command):
    """The command's wall time, its CPU time, its peak memory, and the "name value" lines that it prints."""
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=FILES, stdout=subprocess.PIPE, text=True)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    if status:
        raise SystemExit(f"failed: {' '.join(map(str, command))}")
    figures = {name: float(value) for name, value in re.findall(r"^(\w+) ([\d.]+)$", output, re.M)}
    return {"time": time.monotonic() - start, "cpu": usage.ru_utime + usage.ru_stime,
            "memory": usage.ru_maxrss * 1024 / GIGABYTE, **figures}


def medians(runs, *rivals):
    """A rival is the name of one of our workloads, or a command."""
    commands = [[WORKLOAD, rival] if isinstance(rival, str) else rival for rival in rivals]
    rounds = [[run_once(command) for command in commands] for _ in range(runs)]
    return [{name: statistics.median(result[name] for result in results) for name in results[0]}
            for results in zip(*rounds)]


def report(what, figures, value, goal="", met=True):
    verdict = "" if not goal else "ok" if met else "MISSED"
    print(f"{what:<52}{figures:>22}{value:>9}   {goal:<11}{verdict}".rstrip(), flush=True)


def compare(what, ours, theirs, figure, most=None, below=None):
    unit = "GB" if figure == "memory" else "s"
    ratio = ours[figure] / theirs[figure]
    assert most is None or below is None
    if most is not None:
        goal = (f"<= {most} x", ratio <= most)
    elif below is not None:
        goal = (f"< {below} x", ratio < below)
    else:
        goal = ()
    report(what, f"{ours[figure]:.3g} / {theirs[figure]:.3g} {unit}", f"{ratio:.2f} x", *goal)


def require_same(movie, model, probes, slack=0):
    movie, model = FILES / f"{movie}.mp4", FILES / f"{model}.mp4"
    found = likeness.differences(movie, model, probes, slack)
    settings = likeness.encoder_settings(movie)
    if settings is None or settings != likeness.encoder_settings(model):
        found.append("encoder settings")
    if found:
        raise SystemExit(f"{movie.name} differs from {model.name} in: {', '.join(found)}")


def require_changed(movie, probe):
    if likeness.worst_psnr(FILES / f"{movie}.mp4", FILES / "a.mp4", probe) >= probe.least_psnr:
        raise SystemExit(f"{movie}.mp4 shows no change in its {probe.step}")


def against_peers(runs, workload, probes, most_of_ffmpeg=None, most_of_melt=None):
    ours, by_ffmpeg, by_melt = medians(runs, workload, *([PEERS, peer, workload, FILES] for peer in ("ffmpeg", "melt")))
    require_same(f"tervyn-{workload}", f"ffmpeg-{workload}", probes)
    require_same(f"melt-{workload}", f"ffmpeg-{workload}", probes, MELT_SLACK)
    compare(f"{workload}: time against ffmpeg", ours, by_ffmpeg, "time", most_of_ffmpeg)
    compare(f"{workload}: time against melt", ours, by_melt, "time", most_of_melt)
    compare(f"{workload}: CPU time against ffmpeg", ours, by_ffmpeg, "cpu")
    compare(f"{workload}: memory against ffmpeg", ours, by_ffmpeg, "memory")
    compare(f"{workload}: memory against melt", ours, by_melt, "memory", below=1)


def plain(runs):
    against_peers(runs, "plain", likeness.WHOLE, most_of_ffmpeg=1.05, most_of_melt=1.2)


def edit(runs):
    against_peers(runs, "edit", likeness.EDIT, most_of_ffmpeg=1)


def against_ffmpeg(runs, workload, probes, most):
    ours, theirs = medians(runs, workload, [PEERS, "ffmpeg", workload, FILES])
    require_same(f"tervyn-{workload}", f"ffmpeg-{workload}", probes)
    compare(f"{workload}: time against ffmpeg", ours, theirs, "time", most)
    compare(f"{workload}: CPU time against ffmpeg", ours, theirs, "cpu")
    compare(f"{workload}: memory against ffmpeg", ours, theirs, "memory")


def downscaled(runs):
    """The 4K clip scaled into the frame, and its centre cropped into it."""
    against_ffmpeg(runs, "downscaled", likeness.WHOLE, 1)
    against_ffmpeg(runs, "cropped", likeness.WHOLE, 1)


def filters(runs):
    """A host's chain runs in the filter worker; TERVYN_FILTERS_IN_PROCESS=1 runs it in process, for this alone."""
    in_process = ["env", "TERVYN_FILTERS_IN_PROCESS=1", WORKLOAD, "filtered"]
    ours, alone, by_ffmpeg = medians(runs, "filtered", in_process, [PEERS, "ffmpeg", "filtered", FILES])
    require_same("tervyn-filtered", "ffmpeg-filtered", likeness.WHOLE)
    compare("filtered: time against the chain in process", ours, alone, "time", 1.05)
    compare("filtered: CPU time against the chain in process", ours, alone, "cpu")
    compare("filtered: time against ffmpeg", ours, by_ffmpeg, "time", 1)
    compare("filtered: CPU time against ffmpeg", ours, by_ffmpeg, "cpu")
    setter, again = medians(runs, "filter-setter", "filter-setter-again")
    report("a setter with a common chain, from a fresh project", "", f"{setter['setter'] * 1000:.1f} ms",
           "<= 30 ms", setter["setter"] <= 0.03)
    report("a setter with a common chain, back to back", "", f"{again['setter'] * 1000:.1f} ms")


def portrait(runs):
    """A phone's upright clip fitted into the frame, stored upright and stored turned with a rotation tag."""
    against_ffmpeg(runs, "portrait", likeness.WHOLE, 1)
    against_ffmpeg(runs, "tagged", likeness.WHOLE, 1)


def faded(runs):
    against_ffmpeg(runs, "faded", likeness.WHOLE, 1)


def rates(runs):
    """A clip of 60 frames a second, and one of 10 bits a sample."""
    against_ffmpeg(runs, "sixty", likeness.SIXTY, 1)
    against_ffmpeg(runs, "deep", likeness.WHOLE, 1)


def caption(runs):
    """One outlined caption for six of the clip's ten seconds, against the peer's text filter."""
    against_ffmpeg(runs, "caption", likeness.TIMED_CAPTION, 1)


def first(runs):
    """A host's first run, whose software renderer finds its shader cache empty, against a run that finds it filled
    by the runs before, and against ffmpeg."""
    for workload in ("plain", "edit"):
        with tempfile.TemporaryDirectory() as folder:
            warm = ["env", f"MESA_SHADER_CACHE_DIR={folder}/warm", WORKLOAD, workload]
            cold = ["sh", "-c", f'rm -rf {folder}/cold && MESA_SHADER_CACHE_DIR={folder}/cold exec "$0" "$1"',
                    WORKLOAD, workload]
            run_once(warm)
            cold, warm, by_ffmpeg = medians(runs, cold, warm, [PEERS, "ffmpeg", workload, FILES])
        compare(f"{workload}, empty shader cache: time against a warm one", cold, warm, "time", 1.1)
        compare(f"{workload}, empty shader cache: CPU time against a warm one", cold, warm, "cpu")
        compare(f"{workload}, empty shader cache: time against ffmpeg", cold, by_ffmpeg, "time")


def slideshow(runs):
    against_ffmpeg(runs, "slideshow", likeness.SLIDESHOW, 1)


def scale(runs):
    many, few, short = medians(runs, "clips-500", "clips-5", "short")
    compare("500 clips of 1 s against 5 of 100 s: time", many, few, "time", 1.5)
    compare("500 clips of 1 s against 5 of 100 s: memory", many, few, "memory", 1.2)
    compare("an export ten times as long: memory", few, short, "memory", 1.1)


def takes(runs):
    many, one = medians(runs, "takes-300", "takes-1")
    require_same("tervyn-takes-300", "tervyn-takes-1", likeness.WHOLE)
    compare("300 consecutive scenes of one file (key frames every 2 s) against one: time", many, one, "time", 1.3)
    compare("300 consecutive scenes of one file against one: CPU time", many, one, "cpu")


def preview(runs):
    ours, = medians(runs, "preview")
    seeks = [run_once(ffmpeg(f"-ss {i * 37 % 99 / 10} -i a.mp4 -frames:v 1 -f null -"))["time"] for i in range(1, 16)]
    report("preview: frames drawn", "", f"{ours['drawn']:.1%}", ">= 95%", ours["drawn"] >= 0.95)
    compare("preview: a random seek against ffmpeg", ours, {"seek": statistics.median(seeks)}, "seek", 1)
    report("preview: use of a core while paused", "", f"{ours['paused']:.1%}", "< 2%", ours["paused"] < 0.02)


def captions(runs):
    none, one, thousand = medians(runs, "plain", "captions-1", "captions-1000")
    for movie in ("tervyn-captions-1", "tervyn-captions-1000"):
        require_changed(movie, likeness.CAPTION)
    compare("one outlined caption against none", one, none, "time", 1.1)
    compare("1000 captions, two in view, against none", thousand, none, "time", 1.25)
    alone, off_frame = medians(runs, "off-frame-0", "off-frame-998")
    compare("998 captions outside a 640 x 360 frame against none", off_frame, alone, "time", 1.25)


def stickers(runs):
    """Each frame of a GIF builds on the one before, so a late one cannot be decoded alone, but it need not wait for
    every frame before it to be unpacked."""
    if not (FILES / "long.gif").exists():
        subprocess.run(ffmpeg("-f lavfi -i testsrc2=s=640x360:r=10:d=20 long.gif"), cwd=FILES, check=True)
    ours, = medians(runs, "gif-sticker")
    compare("a new GIF sticker's frame at 19.5 s against one at 0.5 s", {"seek": ours["late"]},
            {"seek": ours["early"]}, "seek", 15)


def scripts(runs):
    scripted, shader = medians(runs, "scripted", "shader")
    require_changed("tervyn-shader", *likeness.WHOLE)
    require_same("tervyn-scripted", "tervyn-shader", likeness.WHOLE)
    compare("a scripted effect against its shader alone", scripted, shader, "time", 1.1)


def doodles(runs):
    compare("a frame with a doodle of 200 strokes against one", *medians(runs, "doodle-200", "doodle-1"), "frame", 1.2)


def retouching(runs):
    *results, by_ffmpeg = medians(runs, "dehaze", "erase", ffmpeg("-i photo.jpg ffmpeg-photo.jpg"))
    for name, ours in zip(("dehaze", "erase"), results):
        compare(f"{name} 12 megapixels against ffmpeg's re-encoding", ours, by_ffmpeg, "time", 15)
        report(f"{name} 12 megapixels: memory", "", f"{ours['memory']:.2f} GB", "<= 1.5 GB", ours["memory"] <= 1.5)


def side_by_side(runs):
    """Projects in one process draw at the same time: four exports of four rich edits against the same four in four
    processes, and a preview beside another project's export against the preview alone."""
    for package in ("effects/bloom", "stickers/sparkle", "animations/letter_wave", "masks/linear"):
        shutil.copytree(ROOT / "examples/packages" / package, FILES / Path(package).name, dirs_exist_ok=True)
    for sticker in ("sticker.png", "sticker.gif"):
        if not (FILES / sticker).exists():
            frames = 1 if sticker.endswith("png") else 30
            subprocess.run(ffmpeg(f"-f lavfi -i testsrc2=s=160x120:r=10 -frames:v {frames} {sticker}"), cwd=FILES,
                           check=True)
    load = os.getloadavg()[0]
    for size in ("320", "720"):
        apart, together, alone = [], [], []
        for _ in range(runs):
            apart.append(run_at_once([[WORKLOAD, f"alone-{size}-{i}"] for i in range(4)]))
            together.append(run_once([WORKLOAD, f"together-{size}"])["time"])
            alone.append(run_once([WORKLOAD, f"alone-{size}-0"])["time"])
        apart, together, alone = (statistics.median(times) for times in (apart, together, alone))
        compare(f"{size}: four exports in one process against four processes", {"time": together},
                {"time": apart}, "time", 1.3)
        compare(f"{size}: four exports in one process against one alone", {"time": together}, {"time": alone}, "time")
        beside, by_itself = medians(runs, f"preview-beside-{size}", f"preview-{size}")
        ratio = beside["rate"] / by_itself["rate"]
        report(f"{size}: preview frames beside an export against alone",
               f"{beside['rate']:.1f} / {by_itself['rate']:.1f} /s", f"{ratio:.2f} x", ">= 0.8 x", ratio >= 0.8)
    report("load average over a minute, at the start and the end", "", f"{load:.0f}, {os.getloadavg()[0]:.0f}")


def run_at_once(commands):
    """The wall time of the commands started together, until the last has ended."""
    start = time.monotonic()
    processes = [subprocess.Popen(command, cwd=FILES, stdout=subprocess.DEVNULL) for command in commands]
    if any(process.wait() for process in processes):
        raise SystemExit(f"failed: {commands}")
    return time.monotonic() - start


def main():
    groups = {group.__name__: group for group in (plain, edit, downscaled, portrait, faded, rates, caption, first,
                                                   filters, slideshow, scale, takes, preview, captions, stickers,
                                                   scripts, doodles, retouching, side_by_side)}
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
