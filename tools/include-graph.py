#!/usr/bin/env python3
"""The include graph of the source tree between folders, and its circles.

    tools/include-graph.py [--depth N] [--edges] [ROOT]

Reads every #include "folder/..." of the .h/.cpp files under the game folders, engine/ and
platform/, groups files by their folder (the top folder, or the first N levels with --depth),
prints each folder's includes with --edges, then every include circle between folders (a
strongly connected group of two or more folders) with one file include per edge that makes it.
Exits 1 when a circle is found.
"""
import argparse
import os
import re
import sys

FOLDERS = ["engine", "platform", "Models", "state", "Networking", "shell", "gameplay", "menu", "shop",
           "festival", "scenes", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path, depth):
    parts = path.split("/")[:-1]
    return "/".join(parts[:depth]) if parts else path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--depth", type=int, default=1)
    parser.add_argument("--edges", action="store_true")
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    edges = {}  # folder -> {folder: example "file -> include"}
    for top in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                source = folder_of(path, args.depth)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if not m or m.group(1).split("/")[0] not in FOLDERS:
                            continue
                        target = folder_of(m.group(1), args.depth)
                        if target != source:
                            edges.setdefault(source, {}).setdefault(target, f"{path} -> {m.group(1)}")
                        edges.setdefault(source, {})

    if args.edges:
        for source in sorted(edges):
            print(f"{source}: {' '.join(sorted(edges[source]))}")

    # Tarjan's strongly connected components.
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in edges.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)

    if not groups:
        print(f"No include circle between {len(edges)} folders (depth {args.depth}).")
        return 0
    for group in groups:
        print(f"Include circle between {', '.join(group)}:")
        for source in group:
            for target in sorted(edges[source]):
                if target in group:
                    print(f"  {edges[source][target]}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
