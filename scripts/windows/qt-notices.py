#!/usr/bin/env python3
"""Writes the notices of the third-party code that our Qt build compiles into the DLLs the Windows
packages carry (Qt Core, Gui, Widgets, the windows platform plugin and the native style), read
from Qt's own attribution files in its source tree, each with its licence text.
   qt-notices.py QT_SOURCE_DIR OUTPUT_FILE"""
import json
import pathlib
import sys

# Qt's attribution ids of what these DLLs hold in our configuration (scripts/windows/build-qt.sh):
# bundled zlib, PCRE2, FreeType, HarfBuzz and libpng; no OpenGL, Vulkan, JPEG plugin, network or
# D-Bus. forkfd and the macOS event dispatcher are not built for Windows.
WANTED = [
    # Qt Core
    "doubleconversion", "pcre2", "pcre2-sljit", "zlib", "tinycbor", "easing", "siphash",
    "blake2", "md4", "md5", "sha1", "rfc6234", "sha3_endian", "sha3_keccak",
    "unicode-character-database", "unicode-cldr",
    # Qt Gui
    "freetype", "freetype-zlib", "freetype-bdf", "freetype-pcf", "grayraster", "harfbuzz-ng",
    "libpng", "md4c", "icc-sRGB-color-profile", "aglfn", "smooth-scaling-algorithm", "xserverhelper",
]


def attributions(source):
    found = {}
    for path in sorted(source.glob("src/**/qt_attribution.json")):
        entries = json.loads(path.read_text(encoding="utf-8"), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            found[entry["Id"]] = (path.parent, entry)
    return found


def main():
    source, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    found = attributions(source)
    missing = [name for name in WANTED if name not in found]
    if missing:
        sys.exit("qt-notices: no attribution for " + ", ".join(missing))
    parts = ["Third-party code in the Qt libraries of morsevib for Windows\n"
             "(Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms\\qwindows.dll, styles\\qwindowsvistastyle.dll),\n"
             "as Qt's own attribution files list it.\n"]
    for name in WANTED:
        folder, entry = found[name]
        lines = ["=" * 78, entry["Name"]]
        for key in ("QtUsage", "Version", "Homepage", "License", "Copyright"):
            if entry.get(key):
                lines.append(f"{key}: {entry[key].strip()}")
        licence = entry.get("LicenseFile")
        if licence:
            lines += ["", (folder / licence).read_text(encoding="utf-8", errors="replace").strip()]
        parts.append("\n".join(lines) + "\n")
    output.write_text("\n".join(parts), encoding="utf-8", newline="\r\n")


if __name__ == "__main__":
    main()
