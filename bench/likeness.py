"""Checks that two movies show the same edit, so that nobody wins a comparison by leaving work out.

The tools round colours, scale pictures and outline text in their own ways, so each step of an edit is judged where it
shows, by a bar between what that costs and what the step's absence does.
"""
import array
import math
import re
import subprocess
from typing import NamedTuple, Sequence

FRAMES = 300
SAMPLE_RATE = 8000
MOST_LEVEL_DIFFERENCE = 1.0  # dB


class Probe(NamedTuple):
    step: str
    crop: str  # width:height:x:y
    frames: Sequence[int]
    least_psnr: float
    length: int = FRAMES  # of the whole movie


# The peers' text filter does not shape text, so our kerned letters stand a pixel or two from theirs (13.7 dB); the
# caption's absence gives 9.3 dB.
CAPTION = Probe("caption", "760:96:580:888", range(FRAMES), 12)
WHOLE = [Probe("picture", "1920:1080:0:0", range(FRAMES), 35)]
SIXTY_FRAMES = 600
SIXTY = [Probe("picture", "1920:1080:0:0", range(SIXTY_FRAMES), 35, SIXTY_FRAMES)]
# The caption shows from frame 60 to frame 239; the peer's text filter also shows it in frame 240.
SHOWN = range(60, 240)
SHOWN_BY_EITHER = range(SHOWN.start, SHOWN.stop + 1)
TIMED_CAPTION = [CAPTION._replace(frames=SHOWN),
                 Probe("picture", "1920:1080:0:0", [frame for frame in range(FRAMES) if frame not in SHOWN_BY_EITHER],
                       35),
                 Probe("picture above the caption", "1920:880:0:0", range(FRAMES), 35)]
# The slideshow's eight photos show for 90 frames each, fading into the next over the last 30. The peers' zoom moves
# the picture by whole pixels of the photo, which costs up to 30 dB on the held photos and 23.5 dB where two of them
# blend; without the zoom, either gives 13 dB.
SLIDESHOW_FRAMES = 510
FADES = [frame for frame in range(SLIDESHOW_FRAMES) if 1 <= frame // 60 < 8 and frame % 60 < 30]
SLIDESHOW = [Probe("held photos", "1920:1080:0:0", [frame for frame in range(SLIDESHOW_FRAMES) if frame not in FADES],
                   26, SLIDESHOW_FRAMES),
             Probe("cross-fades", "1920:1080:0:0", FADES, 20, SLIDESHOW_FRAMES)]
EDIT = [Probe("first clip", "1200:840:0:0", range(135), 37),
        Probe("cross-fade", "1200:840:0:0", range(135, 165), 30),
        Probe("grade", "1200:840:0:0", range(165, FRAMES), 31),
        Probe("inset", "640:360:1240:40", range(FRAMES), 33),
        CAPTION]


def decode(*arguments):
    return subprocess.run(["ffmpeg", "-nostdin", "-v", "error", *arguments, "-"], capture_output=True, check=True).stdout


def psnr_of_frames(movie, model, crop):
    """At a quarter of the size, which evens out the grain. The sources name no matrix, so neither result's counts."""
    part = f"crop={crop},scale=iw/4:ih/4:flags=area:in_color_matrix=bt601,format=gbrp"
    lines = decode("-i", movie, "-i", model, "-lavfi", f"[0]{part}[a];[1]{part}[b];[a][b]psnr=f=-:shortest=1", "-an",
                   "-f", "null").decode()
    return [float(value) for value in re.findall(r"psnr_avg:(\S+)", lines)]


def has_sound(movie):
    streams = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "a", "-show_entries", "stream=index", "-of",
                              "csv=p=0", movie], capture_output=True, check=True).stdout
    return bool(streams.strip())


def sound_levels(movie):
    """Of each half second, in dB; a movie without sound is silent."""
    if not has_sound(movie):
        return [0.0] * 20
    samples = array.array("h", decode("-i", movie, "-ac", "1", "-ar", str(SAMPLE_RATE), "-f", "s16le"))
    step = SAMPLE_RATE // 2
    return [10 * math.log10(1 + sum(x * x for x in samples[at:at + step]) / step)
            for at in range(0, 20 * step, step)]


def worst_psnr(movie, model, probe):
    values = psnr_of_frames(movie, model, probe.crop)
    return min(values[frame] for frame in probe.frames) if len(values) == probe.length else 0


def differences(movie, model, probes, slack=0):
    """What tells the two apart; empty when they show the same. `slack` lowers every bar by so many dB."""
    found = [f"{probe.step} ({psnr:.1f} dB)" for probe in probes
             if (psnr := worst_psnr(movie, model, probe)) < probe.least_psnr - slack]
    gap = max(abs(ours - theirs) for ours, theirs in zip(sound_levels(movie), sound_levels(model)))
    return found + ([f"sound ({gap:.1f} dB)"] if gap > MOST_LEVEL_DIFFERENCE else [])


def encoder_settings(movie):
    """As x264 writes them into its stream; None when it holds none."""
    found = re.search(rb"x264 - core[^\0]*", movie.read_bytes())
    return found[0] if found else None
