#!/usr/bin/env python3
"""Checks that every include of the program's sources points to its own folder
or to a folder on a floor below it. Exit status 1 and one line per include
that points up or sideways; 0 when the tree keeps its floors.

    tests/build/include_floors.py [SOURCE_ROOT]
"""
import pathlib
import re
import sys

# Bottom to top. A folder may include its own files and those of the folders
# listed before it on its own line of descent; the CAN updater stands beside
# the configurator on the platform layer.
FLOORS = {
    "platform": 0,
    "platform/ui": 1,
    "core": 2,
    "profibus": 3,
    "gateway": 4,
    "export": 5,
    "image": 5,  # beside export: neither includes the other
    "app": 6,
    "can_updater": 2,
}
# Folders a folder may include although they are not below it in FLOORS.
NOT_BELOW = {
    "can_updater": {"core", "profibus", "gateway", "export", "image", "app"},
    "core": {"platform/ui"},  # the foundation is Qt-free
    "export": {"platform/ui", "image"},
    "image": {"platform/ui", "export"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE = re.compile(r"\.(c|cc|cpp|h|hpp|inc|in)$")


def folder_of(path: str) -> str:
    return path.rsplit("/", 1)[0] if "/" in path else ""


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    faults = []
    checked = 0
    for name in sorted(FLOORS):
        for file in sorted((root / name).glob("*")):
            if not file.is_file() or not SOURCE.search(file.name):
                continue
            checked += 1
            for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match or "/" not in match.group(1):
                    continue  # generated headers and the folder's own
                target = folder_of(match.group(1))
                if target == name:
                    continue
                rel = file.relative_to(root)
                if target not in FLOORS:
                    faults.append(f"{rel}:{number}: includes \"{match.group(1)}\" from a folder outside the floors")
                elif target in NOT_BELOW.get(name, set()) or FLOORS[target] >= FLOORS[name]:
                    faults.append(f"{rel}:{number}: {name}/ includes \"{match.group(1)}\", not on a floor below it")
    for fault in faults:
        print(fault)
    if checked == 0:
        print(f"no sources found under {root}")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
