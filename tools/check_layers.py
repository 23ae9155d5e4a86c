#!/usr/bin/env python3
"""Fails when a folder of engine/, game/ or services/ depends on one its layer may not use.

The allowed dependencies are the table under "Allowed dependencies" in docs/architecture.md:
one row per folder, naming the folders whose headers it may include (its own always). The check
reads the table from there, so the notes and the check cannot drift apart. Three things fail:
  - includes: engine/A/x.cpp including "game/B/y.h" (or any folder its row does not name);
  - links:    a CMake graph (cmake --graphviz) edge from one of our libraries to another whose
              folder its row does not name, the libraries being those a CMakeLists.txt under
              engine/, game/ or services/ adds;
  - a folder with sources that has no row, and a row that names a folder with no row;
and, as before, any cycle between game folders or game libraries. Each failure is one line on
standard error; the exit status is then 1.

  check_layers.py [--source DIR] [--dot FILE]
"""
import argparse
import pathlib
import re
import sys

TOPS = ('engine', 'game', 'services')
OURS = ('engine', 'game', 'services', 'app')
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:' + '|'.join(OURS) + r')/[^/"]+)/', re.M)
ADD_LIBRARY = re.compile(r'add_library\(\s*([\w-]+)')
DOT_NODE = re.compile(r'"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"')
DOT_EDGE = re.compile(r'"(node\d+)"\s*->\s*"(node\d+)"')
TABLE_HEADING = re.compile(r'^#+\s*Allowed dependencies\s*$', re.M)
TABLE_ROW = re.compile(r'^\|\s*`([^`]+)`\s*\|([^|]*)\|', re.M)
FOLDER_NAME = re.compile(r'`([^`]+)`')


def allowed_table(notes: pathlib.Path):
    """{folder: set of folders it may use} from the table under "Allowed dependencies"."""
    text = notes.read_text()
    heading = TABLE_HEADING.search(text)
    if not heading:
        raise ValueError(f'{notes}: no "Allowed dependencies" heading with the table of layers')
    rest = text[heading.end():]
    following = re.search(r'^#', rest, re.M)
    section = rest[:following.start()] if following else rest
    table = {}
    for folder, uses in TABLE_ROW.findall(section):
        if folder in table:
            raise ValueError(f'{notes}: the table of layers has two rows for {folder}')
        table[folder] = set(FOLDER_NAME.findall(uses))
    if not table:
        raise ValueError(f'{notes}: the "Allowed dependencies" section has no table rows')
    return table


def folder_of(relative: pathlib.PurePath):
    return '/'.join(relative.parts[:2]) if len(relative.parts) > 2 else None


def source_folders(source: pathlib.Path):
    folders = set()
    for top in TOPS:
        for path in (source / top).rglob('*'):
            if path.suffix in ('.h', '.cpp') and path.is_file():
                folder = folder_of(path.relative_to(source))
                if folder:
                    folders.add(folder)
    return folders


def include_graph(source: pathlib.Path):
    graph = {}
    for top in TOPS:
        for path in sorted((source / top).rglob('*')):
            if path.suffix not in ('.h', '.cpp') or not path.is_file():
                continue
            relative = path.relative_to(source)
            folder = folder_of(relative)
            for other in INCLUDE.findall(path.read_text(errors='replace')):
                if folder and other != folder:
                    graph.setdefault(folder, {}).setdefault(other, str(relative))
    return graph


def our_libraries(source: pathlib.Path):
    """{library: folder} for every library a CMakeLists.txt under engine/, game/ or services/ adds."""
    libraries = {}
    for top in TOPS:
        for cmake in (source / top).rglob('CMakeLists.txt'):
            folder = folder_of(cmake.relative_to(source)) or '/'.join(cmake.relative_to(source).parts[:1])
            for name in ADD_LIBRARY.findall(cmake.read_text()):
                libraries[name] = folder
    return libraries


def link_graph(libraries, dot: pathlib.Path):
    text = dot.read_text()
    names = dict(DOT_NODE.findall(text))
    graph = {}
    for a, b in DOT_EDGE.findall(text):
        a, b = names.get(a), names.get(b)
        if a in libraries and b in libraries and a != b:
            graph.setdefault(a, set()).add(b)
    return graph


def cycles(graph):
    """Every elementary cycle found by a depth-first walk, each once, from its smallest node."""
    found = set()

    def walk(start, node, path, on_path):
        for nxt in sorted(graph.get(node, ())):
            if nxt == start:
                found.add(tuple(path))
            elif nxt > start and nxt not in on_path:
                on_path.add(nxt)
                walk(start, nxt, path + [nxt], on_path)
                on_path.discard(nxt)

    for start in sorted(graph):
        walk(start, start, [start], {start})
    return sorted(found)


def check(source: pathlib.Path, dot):
    failures = []
    notes = source / 'docs' / 'architecture.md'
    try:
        table = allowed_table(notes)
    except (OSError, ValueError) as e:
        return [str(e)]
    for folder in sorted(source_folders(source) - table.keys()):
        failures.append(f'{folder} has no row in the table of layers (docs/architecture.md)')
    for folder, uses in sorted(table.items()):
        for other in sorted(uses - table.keys()):
            failures.append(f'the row of {folder} names {other}, which has no row of its own')

    includes = include_graph(source)
    for folder, others in sorted(includes.items()):
        for other, example in sorted(others.items()):
            if folder in table and other not in table[folder]:
                failures.append(f'{folder} may not include {other} ({example}); its row allows: '
                                + (', '.join(sorted(table[folder])) or 'nothing of ours'))
    game_includes = {a: set(b) for a, b in includes.items() if a.startswith('game/')}
    for cycle in cycles({a: {b for b in bs if b.startswith('game/')} for a, bs in game_includes.items()}):
        failures.append('game folders include each other: ' + ' -> '.join(c.split('/', 1)[1] for c in cycle + (cycle[0],)))

    if dot:
        libraries = our_libraries(source)
        links = link_graph(libraries, dot)
        for a, bs in sorted(links.items()):
            for b in sorted(bs):
                fa, fb = libraries[a], libraries[b]
                if fa != fb and fa in table and fb not in table[fa]:
                    failures.append(f'{a} ({fa}) may not link {b} ({fb})')
        game_links = {a: {b for b in bs if libraries[b].startswith('game')}
                      for a, bs in links.items() if libraries[a].startswith('game')}
        for cycle in cycles(game_links):
            failures.append('game libraries link each other: ' + ' -> '.join(cycle + (cycle[0],)))
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--source', default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    parser.add_argument('--dot', type=pathlib.Path, help='the graph written by cmake --graphviz')
    args = parser.parse_args()
    failures = check(args.source, args.dot)
    for line in failures:
        print(line, file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
