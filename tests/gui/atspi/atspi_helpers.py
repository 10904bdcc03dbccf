"""Helpers for the tests that read the window through AT-SPI (run under run_with_atspi.sh).

start(program) starts a window program that prints "ready" once shown; find() walks the
accessible tree for a role and name; wait_for() polls a condition, since the bus tells of
changes a little after the window makes them.
"""
import subprocess
import sys
import time

import pyatspi


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(condition, timeout=10.0, interval=0.05):
    """Polls condition() until it is true (returns its value) or the timeout passes (None)."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            return None
        time.sleep(interval)


def start(program, *arguments):
    """Starts program and waits for its "ready" line; returns (process, application)."""
    process = subprocess.Popen([program, *arguments], stdout=subprocess.PIPE, text=True)
    line = process.stdout.readline()
    check(line.strip() == "ready", "the program did not get ready: %r" % line)

    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.get_process_id() == process.pid:
                return app
        return None

    app = wait_for(application)
    check(app is not None, "the program's application is not on the accessibility bus")
    return process, app


def find(root, role, name=None):
    """The first accessible under root (depth first) with the role and, if given, the name."""
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        try:
            if node.getRole() == role and (name is None or node.name == name):
                return node
            stack.extend(node.getChildAtIndex(i) for i in range(node.childCount - 1, -1, -1))
        except Exception:  # a node gone while walking
            continue
    return None


def wait_find(root, role, name=None, timeout=10.0):
    node = wait_for(lambda: find(root, role, name), timeout)
    check(node is not None, "no %s named %r" % (pyatspi.Role(role) if False else role, name))
    return node


def table_headers(table):
    """The names of a table's column headers."""
    grid = table.queryTable()
    return [grid.getColumnHeader(c).name if grid.getColumnHeader(c) else ""
            for c in range(grid.nColumns)]


def table_cell(table, row, column):
    return table.queryTable().getAccessibleAt(row, column).name


def table_rows(table):
    return table.queryTable().nRows


def type_into(editable, text):
    """Puts text into an editable text field as typing does, through the bus."""
    field = editable.queryEditableText()
    field.setTextContents("")
    field.insertText(0, text, len(text.encode("utf-8")))


def run(test):
    """Runs test() and exits 0 when it passes, 1 with the reason when it fails."""
    try:
        test()
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        sys.exit(1)
    print("PASS")
    sys.exit(0)
