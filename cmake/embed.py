"""embed.py STEM FILE...: writes STEM.h and STEM.cpp with the text of each file as a constant.

gauss_blur.frag.glsl becomes tervyn::embedded::kGaussBlurFrag.
"""
import re
import sys
from pathlib import Path


def constant_name(path):
    return "k" + "".join(word[0].upper() + word[1:] for word in re.findall(r"[A-Za-z0-9]+", path.stem))


def write_if_changed(path, lines):
    text = "\n".join(["#include <string_view>", "namespace tervyn::embedded {", *lines, "}", ""])
    if path.suffix == ".h":
        text = "#pragma once\n" + text
    if not path.exists() or path.read_text("utf-8") != text:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, "utf-8")


stem, *files = map(Path, sys.argv[1:])
declarations = {file: f"extern const std::string_view {constant_name(file)}" for file in files}
write_if_changed(stem.with_suffix(".h"), [f"{declaration};" for declaration in declarations.values()])
write_if_changed(stem.with_suffix(".cpp"), [f'{declaration} = R"embedded({file.read_text("utf-8")})embedded";'
                                            for file, declaration in declarations.items()])
