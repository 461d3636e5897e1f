#!/usr/bin/env python3
"""The project's folders in layers, bottom first. A source file may include from its own folder and from
folders of lower layers only; folders of one layer never include each other. The engine's own folders
are layered the same way among themselves, and name no game. The build runs this as a test, so an
include that climbs a layer (or a new folder missing from the list, or the game's name in the engine)
fails it.

Usage: check-layers.py REPO. Prints every include that breaks the order; exit 1 when there is one."""
import os
import re
import sys

LAYERS = [
    ['engine'],
    ['util'],
    ['localisation', 'input'],
    ['feedback', 'data'],
    # The leaderboard and cloud-save server: a program of its own that takes only the record's format.
    ['services'],
    ['progression'],
    ['pieces'],
    ['board'],
    ['content'],
    ['powers'],
    ['screens'],
    ['store', 'options', 'tutorial'],
    ['game'],
    ['scene'],
    ['devtools'],
    ['app'],
]
# The engine's folders, bottom first. The files at the engine's root (the frame loop, the waits, the
# deferred runner, the scene singletons) join the folders together: any folder may include them.
ENGINE_LAYERS = [
    ['core'],
    ['routine', 'input'],
    ['scene'],
    ['tween'],
    ['render', 'audio'],
    ['ui'],
    # The page build's side of the platform: the browser's APIs the platform services reach.
    ['web'],
    ['platform'],
    ['app'],
]
# Not part of the program: checked by their own builds, free to include anything.
OUTSIDE = {'tests', 'bench', 'scripts', 'assets', 'build', 'fuzz', 'sanitizer', 'web'}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc')


def rank_of_folders(layers=LAYERS):
    ranks = {}
    for rank, folders in enumerate(layers):
        for folder in folders:
            ranks[folder] = rank
    return ranks


def includes(path):
    with open(path, errors='replace') as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match and '/' in match.group(1):
                yield number, match.group(1)


def check_engine(root):
    ranks = rank_of_folders(ENGINE_LAYERS)
    engine = os.path.join(root, 'engine')
    problems = []
    if not os.path.isdir(engine):
        return problems
    for top in sorted(os.listdir(engine)):
        if not os.path.isdir(os.path.join(engine, top)):
            continue
        sources = []
        for folder, _, files in os.walk(os.path.join(engine, top)):
            sources += [os.path.join(folder, f) for f in files if f.endswith(SOURCE_SUFFIXES)]
        if not sources:
            continue
        if top not in ranks:
            problems.append(f'engine/{top}/ holds sources but has no layer: add it to ENGINE_LAYERS in '
                            'scripts/check-layers.py')
            continue
        for path in sorted(sources):
            for number, included in includes(path):
                parts = included.split('/')
                if parts[0] != 'engine' or len(parts) < 3 or parts[1] == top:
                    continue
                target = parts[1]
                where = f'{os.path.relpath(path, root)}:{number}: includes {included}'
                if target not in ranks:
                    problems.append(f'{where}, and engine/{target}/ has no layer')
                elif ranks[target] >= ranks[top]:
                    problems.append(f'{where}, but engine/{target}/ is not below engine/{top}/')
    return problems


def is_outside(folder):
    return folder in OUTSIDE or folder.startswith(('.', 'build'))


def check(root):
    ranks = rank_of_folders()
    problems = []
    for top in sorted(os.listdir(root)):
        if is_outside(top) or not os.path.isdir(os.path.join(root, top)):
            continue
        sources = []
        for folder, _, files in os.walk(os.path.join(root, top)):
            sources += [os.path.join(folder, f) for f in files if f.endswith(SOURCE_SUFFIXES)]
        if not sources:
            continue
        if top not in ranks:
            problems.append(f'{top}/ holds sources but has no layer: add it to LAYERS in scripts/check-layers.py')
            continue
        for path in sorted(sources):
            for number, included in includes(path):
                target = included.split('/')[0]
                if target == top or not os.path.isdir(os.path.join(root, target)) or is_outside(target):
                    continue
                where = f'{os.path.relpath(path, root)}:{number}: includes {included}'
                if target not in ranks:
                    problems.append(f'{where}, and {target}/ has no layer')
                elif ranks[target] >= ranks[top]:
                    problems.append(f'{where}, but {target}/ is not below {top}/')
    return problems + check_engine(root) + check_engine_names(root)


# The engine serves any game: the game's name reaches it only as what the game passes in (its folders,
# its saved-game magic), never written in the engine's own sources.
GAME_NAME = re.compile(r'quarrion', re.IGNORECASE)


def check_engine_names(root):
    problems = []
    for folder, _, files in os.walk(os.path.join(root, 'engine')):
        for name in sorted(files):
            path = os.path.join(folder, name)
            with open(path, errors='replace') as source:
                for number, line in enumerate(source, 1):
                    if GAME_NAME.search(line):
                        problems.append(f'{os.path.relpath(path, root)}:{number}: the engine names the game')
    return problems


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1])
        return 2
    problems = check(sys.argv[1])
    for problem in problems:
        print(problem)
    print(f'layers: {len(problems)} problem(s): includes out of order, or the engine naming the game')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
