#!/usr/bin/python3
"""Starts the window and reads it as a screen reader does, through at-spi: the line-width box
by its name and text, and each file button by its name and the path label that it is related
to; then once more, started with a file named relative to its folder, which the source button
reads as a full path. Runs on an X server and a D-Bus session bus of its own (check-accessibility
gives both).
   read-window.py PROGRAM"""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

TIMEOUT = 30  # seconds for the window to appear on the accessibility bus


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == name:
            return application
    return None


def descendants(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, role, name=None):
    for accessible in descendants(root):
        if accessible.getRole() == role and (name is None or accessible.name == name):
            return accessible
    return None


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def related(accessible, relation_type):
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == relation_type:
            return [relation.getTarget(i) for i in range(relation.getNTargets())]
    return []


def main():
    program = sys.argv[1]
    failures = read_window([program], {"Select source file": "(None)", "Set save file": "(None)"})
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(os.path.realpath(folder), "notes.txt")
        failures += read_window([program, "notes.txt", "other.txt"],
                                {"Select source file": source, "Set save file": "(None)"},
                                folder)
    for failure in failures:
        print(f"read-window: {failure}", file=sys.stderr)
    return 1 if failures else 0


def read_window(command, paths, folder=None):
    """Starts the window and reads it; `paths` gives the path each file button should read."""
    window = subprocess.Popen(command, cwd=folder)
    failures = []
    try:
        deadline = time.monotonic() + TIMEOUT
        frame = None
        while frame is None and time.monotonic() < deadline:
            frame = find_application("Foldwright")
            if frame is None or find(frame, pyatspi.ROLE_PUSH_BUTTON) is None:
                frame = None
                time.sleep(0.2)
        if frame is None:
            return ["the window did not appear on the accessibility bus"]

        box = find(frame, pyatspi.ROLE_TEXT)
        if box is None:
            failures.append("no text box")
        else:
            reading = f"{box.name} {text_of(box)}"
            print(f"line-width box: {reading!r}")
            if reading != "Line width (in characters): 70":
                failures.append(f"the line-width box reads {reading!r}")

        for button_name, path in paths.items():
            button = find(frame, pyatspi.ROLE_PUSH_BUTTON, button_name)
            if button is None:
                failures.append(f"no button {button_name!r}")
                continue
            reading = f"{button.name}, {button.description}"
            print(f"button: {reading!r}")
            if reading != f"{button_name}, {path}":
                failures.append(f"the button reads {reading!r}")
            labels = related(button, pyatspi.RELATION_CONTROLLER_FOR)
            names = [label.name for label in labels if label.getRole() == pyatspi.ROLE_LABEL]
            print(f"  controls: {names!r}")
            if names != [path]:
                failures.append(f"{button_name!r} controls {names!r}, not its path label")
    finally:
        window.terminate()
        try:
            window.wait(timeout=10)
        except subprocess.TimeoutExpired:
            window.kill()
            window.wait()
    return failures


if __name__ == "__main__":
    sys.exit(main())
