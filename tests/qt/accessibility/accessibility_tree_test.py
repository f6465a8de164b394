#!/usr/bin/python3
"""The Qt window and the plain message box as a screen reader finds them in the AT-SPI
tree: each field named by its label, the button by its caption, the box's text readable.
Usage: accessibility_tree_test.py XOLRC SHOW_PLAIN_MESSAGE (inside a session bus and an
X display; see under_accessibility_bus.sh)."""
import os
import subprocess
import sys
import tempfile
import unittest

import pyatspi

from atspi_tree import APPLICATION_NAME, application_of, descendants, poll

XOLRC = sys.argv[1] if len(sys.argv) > 1 else ""
SHOW_PLAIN_MESSAGE = sys.argv[2] if len(sys.argv) > 2 else ""
TIME_LIMIT = 60.0  # far above a loaded machine's; each wait ends once its condition holds


def wait_for(condition, what):
    """The condition's first true value, polled until the time limit."""
    value = poll(condition, TIME_LIMIT, 0.05)
    if not value:
        raise AssertionError("timed out waiting for " + what)
    return value


def objects_with_role(root, role):
    return [accessible for accessible in descendants(root) if accessible.getRole() == role]


def labelled_by(accessible):
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


class Subject:
    """A program of the tool, started on its own and ended with the test."""

    def __init__(self, *command):
        self.folder = tempfile.TemporaryDirectory()
        environment = dict(os.environ, XDG_CONFIG_HOME=self.folder.name)
        self.process = subprocess.Popen(command, env=environment)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=TIME_LIMIT)
        self.folder.cleanup()


class WindowTree(unittest.TestCase):
    def setUp(self):
        self.subject = Subject(XOLRC)
        self.addCleanup(self.subject.close)
        self.application = wait_for(lambda: application_of(self.subject.process),
                                    "the window in the accessibility tree")

    def test_fields_carry_their_labels_names(self):
        fields = wait_for(lambda: objects_with_role(self.application, pyatspi.ROLE_TEXT),
                          "the fields")
        self.assertEqual([field.name for field in fields], ["Program", "Command Line"])
        self.assertEqual([labelled_by(field) for field in fields],
                         [["Program"], ["Command Line"]])

    def test_window_is_a_frame_named_by_its_caption(self):
        windows = wait_for(lambda: [child for child in self.application if child is not None],
                           "the window")
        self.assertEqual([(window.getRole(), window.name) for window in windows],
                         [(pyatspi.ROLE_FRAME, "XOL Run Create - by Yastrel")])

    def test_button_carries_its_caption(self):
        buttons = objects_with_role(self.application, pyatspi.ROLE_PUSH_BUTTON)
        self.assertEqual([button.name for button in buttons], ["Create VEQ Program"])


class PlainMessageTree(unittest.TestCase):
    TEXT = "ERROR - Program is corrupted.  Placeholder not found. (P)"

    def setUp(self):
        self.subject = Subject(SHOW_PLAIN_MESSAGE, self.TEXT)
        self.addCleanup(self.subject.close)
        self.application = wait_for(lambda: application_of(self.subject.process),
                                    "the box in the accessibility tree")

    def test_text_is_readable_and_ok_ends_the_box(self):
        dialogs = wait_for(lambda: objects_with_role(self.application, pyatspi.ROLE_DIALOG),
                           "the box")
        self.assertEqual([dialog.name for dialog in dialogs], [APPLICATION_NAME])
        labels = objects_with_role(dialogs[0], pyatspi.ROLE_LABEL)
        self.assertEqual([label.name for label in labels], [self.TEXT])
        buttons = objects_with_role(dialogs[0], pyatspi.ROLE_PUSH_BUTTON)
        self.assertEqual([button.name for button in buttons], ["OK"])

        # A screen reader's user presses OK through the tree.
        action = buttons[0].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        self.assertIn("Press", names)
        action.doAction(names.index("Press"))
        self.assertEqual(self.subject.process.wait(timeout=TIME_LIMIT), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
