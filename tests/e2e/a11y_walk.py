#!/usr/bin/env python3
"""A screen reader's view of the running program, through AT-SPI.

Finds the application named by the first argument on the accessibility bus and its main window
(the frame whose name starts with the second argument), shows each of its tabs in turn and
walks the window's tree with that tab showing; then presses the button named "Edit" and walks
the editor window (named by the third argument) the same way. Fails, listing them, on controls
without a name, on two different controls with the same name, and on windows that do not read
as frames. Waits for the program by polling until the deadline (fourth argument, seconds).
"""
import sys
import time

import pyatspi

# Roles a user works with; anything focusable counts as well.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_LINK,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_DOCUMENT_TEXT,
}
# Their children are data (a list's rows, a list box's items), not controls of their own.
LEAF_ROLES = {
    pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE,
    pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_COMBO_BOX,
}
WINDOW_ROLES = {pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW}

# Controls that must be seen with their own page showing: proof that every tab was walked.
EXPECTED = [
    ("push button", "Quillop: pick a new tagline"),
    ("push button", "Select the file with taglines"),
    ("push button", "Select the source file"),
    ("push button", "Select the destination file"),
    ("combo box", "Time between switching, in minutes"),
    ("check box", "Start minimized"),
    ("push button", "Save"),
    ("push button", "Use the selected tagline"),
    ("push button", "Edit"),
]


def describe(path):
    """Where a control is: role, name and place among its siblings, from the window down."""
    return " > ".join(f"{a.getRoleName()} {a.name!r} #{i}" for a, i in path)


def place(path):
    """The control's place, the same whichever tab shows (names of tab lists change)."""
    return tuple((a.getRoleName(), i) for a, i in path)


def walk(root, showing_only):
    """Yields (accessible, path) for each control below root."""
    stack = [(root, [(root, 0)])]
    while stack:
        acc, path = stack.pop()
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            states = child.getState()
            if showing_only and not states.contains(pyatspi.STATE_SHOWING):
                continue
            role = child.getRole()
            child_path = path + [(child, i)]
            if role in CONTROL_ROLES or states.contains(pyatspi.STATE_FOCUSABLE):
                yield child, child_path
            if role not in LEAF_ROLES:
                stack.append((child, child_path))


def wait_for(what, find, deadline):
    while True:
        found = find()
        if found is not None:
            return found
        if time.monotonic() > deadline:
            sys.exit(f"FAIL: {what} did not appear")
        time.sleep(0.1)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def window(app_name, prefix):
    app = application(app_name)
    if app is None:
        return None
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if (w is not None and w.name.startswith(prefix)
                and w.getState().contains(pyatspi.STATE_SHOWING)):
            return w
    return None


def show_tab(tab_list, tab):
    """Presses the tab and waits until it is the current one; False when it does not become so.
    Qt names a tab list after its current tab and marks that tab selected."""
    tab.queryAction().doAction(0)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if tab.getState().contains(pyatspi.STATE_SELECTED) or tab_list.name == tab.name:
            return True
        time.sleep(0.1)
    return False


def page_tabs(win):
    """(tab list, tab) for each page tab of win."""
    tab_lists = [a for a, _ in walk(win, False) if a.getRole() == pyatspi.ROLE_PAGE_TAB_LIST]
    return [(tl, t) for tl in tab_lists
            for t in (tl.getChildAtIndex(i) for i in range(tl.childCount))
            if t is not None and t.getRole() == pyatspi.ROLE_PAGE_TAB]


def check_window(win, problems):
    """Names of every control of win, each tab of it shown in turn; the controls seen."""
    if win.getRole() not in WINDOW_ROLES:
        problems.append(f"window {win.name!r} reads as {win.getRoleName()}, not as a frame")
    tabs = page_tabs(win)
    seen = {}
    for tab_list, tab in tabs or [(None, None)]:
        if tab is not None and not show_tab(tab_list, tab):
            problems.append(f"tab {tab.name!r} could not be shown")
        for acc, path in walk(win, True):
            key = (acc.getRoleName(), acc.name)
            if not acc.name.strip():
                problems.append(f"no name: {describe(path)}")
            seen.setdefault(key, {})[place(path)] = describe(path)
    # The same control seen with two tabs showing has one path; two paths are two controls.
    for (role, name), paths in seen.items():
        if name.strip() and len(paths) > 1 and role != "page tab list":
            problems.append(f"{len(paths)} controls named {name!r}: "
                            + "; ".join(sorted(paths.values())))
    names = {}
    for role, name in seen:
        # Qt names a tab list after its current tab.
        if role != "page tab list":
            names.setdefault(name, set()).add(role)
    for name, roles in names.items():
        if name.strip() and len(roles) > 1:
            problems.append(f"controls of {len(roles)} kinds named {name!r}")
    print(f"{win.name}: {win.getRoleName()}, {len(tabs)} tabs, {len(seen)} controls")
    for role, name in sorted(seen):
        print(f"  {role}: {name}")
    return seen


def main():
    app_name, main_prefix, editor_name, seconds = sys.argv[1:5]
    deadline = time.monotonic() + float(seconds)
    problems = []

    main_window = wait_for("the main window", lambda: window(app_name, main_prefix), deadline)
    seen = check_window(main_window, problems)
    for key in EXPECTED:
        if key not in seen:
            problems.append(f"not found with its page showing: {key[1]!r}")

    # The editor opens from the Taglines tab's Edit button, as a user opens it.
    for tab_list, tab in page_tabs(main_window):
        if tab.name == "Taglines":
            show_tab(tab_list, tab)
    edit = next((a for a, _ in walk(main_window, True)
                 if a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "Edit"), None)
    if edit is None:
        problems.append("no button named 'Edit' to open the editor with")
    else:
        edit.queryAction().doAction(0)
        editor = wait_for("the editor", lambda: window(app_name, editor_name), deadline)
        check_window(editor, problems)

    for problem in problems:
        print(f"FAIL: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
