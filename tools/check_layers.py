#!/usr/bin/env python3
"""Fails when the game's libraries depend on each other in a circle.

Two graphs are checked, each between the folders (libraries) of game/:
  - includes: game/A/x.cpp including "game/B/y.h" is an edge A -> B;
  - links:    a CMake graph (cmake --graphviz) edge from one game library to another, the game
              libraries being those added by a CMakeLists.txt under game/.
Any cycle in either graph is printed, one per line, and the exit status is 1.

  check_layers.py [--source DIR] [--dot FILE]
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^/"]+)/', re.M)
ADD_LIBRARY = re.compile(r'add_library\(\s*([\w-]+)')
DOT_NODE = re.compile(r'"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"')
DOT_EDGE = re.compile(r'"(node\d+)"\s*->\s*"(node\d+)"')


def include_graph(game: pathlib.Path):
    graph = {}
    for path in sorted(game.rglob('*')):
        if path.suffix not in ('.h', '.cpp') or not path.is_file():
            continue
        folder = path.relative_to(game).parts[0]
        for other in INCLUDE.findall(path.read_text(errors='replace')):
            if other != folder:
                graph.setdefault(folder, set()).add(other)
    return graph


def link_graph(game: pathlib.Path, dot: pathlib.Path):
    libraries = set()
    for cmake in game.rglob('CMakeLists.txt'):
        libraries.update(ADD_LIBRARY.findall(cmake.read_text()))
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--source', default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    parser.add_argument('--dot', type=pathlib.Path, help='the graph written by cmake --graphviz')
    args = parser.parse_args()
    game = args.source / 'game'
    failures = []
    for cycle in cycles(include_graph(game)):
        failures.append('game folders include each other: ' + ' -> '.join(cycle + (cycle[0],)))
    if args.dot:
        for cycle in cycles(link_graph(game, args.dot)):
            failures.append('game libraries link each other: ' + ' -> '.join(cycle + (cycle[0],)))
    for line in failures:
        print(line, file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
