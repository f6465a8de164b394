#!/usr/bin/python3
"""What a screen reader hears of a refusal in the Qt window, read from the real AT-SPI events:
each refused character or paste is announced once, by a notification that shows with the
hint as its name (Orca speaks a notification when it shows), and no text-changed:insert event
names text that did not go in. Typing goes through the X server as a keyboard's would
(xdotool), pastes and dictation through the field's editable-text interface.
Usage: refusal_announcement_test.py XOLRC (inside a session bus, an X display and a window
manager; see under_accessibility_bus.sh)."""
import os
import subprocess
import sys
import tempfile
import unittest

import pyatspi
from gi.repository import GLib

from atspi_tree import application_of, descendants, poll

XOLRC = sys.argv[1] if len(sys.argv) > 1 else ""
TIME_LIMIT = 60.0  # far above a loaded machine's; each wait ends once its condition holds
TYPED_HINT = 'A run program cannot hold the character "\u03a9" (U+03A9).'
PASTED_HINT = 'Nothing was pasted: a run program cannot hold the character "\u03a9" (U+03A9).'


class EventLog:
    """The events of one process, as a screen reader receives them."""

    KINDS = ("object:state-changed:showing", "object:text-changed:insert")

    def __init__(self):
        self.events = []
        pyatspi.Registry.registerEventListener(self._record, *self.KINDS)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._record, *self.KINDS)

    def _record(self, event):
        try:
            self.events.append((event.type, event.source.getRole(), event.source.name,
                                event.detail1, str(event.any_data)))
        except Exception:  # an object that went away before it was read
            pass

    @staticmethod
    def pump():
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def wait_for(self, condition, what):
        value = poll(condition, TIME_LIMIT, 0.02, each_time=self.pump)
        if not value:
            raise AssertionError("timed out waiting for " + what + "; events: " + repr(self.events))
        return value

    def announcements(self, hint):
        """The notifications that showed with the hint as their name."""
        return [e for e in self.events if e[0] == "object:state-changed:showing" and e[3] == 1
                and e[1] == pyatspi.ROLE_NOTIFICATION and e[2] == hint]

    def inserted(self):
        return "".join(e[4] for e in self.events if e[0] == "object:text-changed:insert")


def spare_keycodes():
    """The key codes the X server's keyboard map leaves without a symbol."""
    listing = subprocess.run(["xmodmap", "-pke"], check=True, capture_output=True, text=True)
    return [int(line.split()[1]) for line in listing.stdout.splitlines()
            if line.startswith("keycode") and line.rstrip().endswith("=")]


def text_of(field):
    return field.queryText().getText(0, -1)


class RefusalAnnouncement(unittest.TestCase):
    def setUp(self):
        self.log = EventLog()
        self.addCleanup(self.log.close)
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        environment = dict(os.environ, XDG_CONFIG_HOME=self.folder.name)
        self.process = subprocess.Popen([XOLRC], env=environment)
        self.addCleanup(self.stop)
        application = self.log.wait_for(lambda: application_of(self.process), "the window")
        fields = self.log.wait_for(
            lambda: [o for o in descendants(application) if o.getRole() == pyatspi.ROLE_TEXT],
            "the fields")
        self.assertEqual([field.name for field in fields], ["Program", "Command Line"])
        self.program = fields[0]

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=TIME_LIMIT)

    def type(self, text):
        # A character the keyboard map lacks is first given a key of its own for good: xdotool
        # would map one only for the moment of the press, and a busy window that reads the
        # press after the map is restored gets no character at all.
        missing = sorted({c for c in text if ord(c) > 0x7E})
        spare = spare_keycodes()
        if len(spare) < len(missing):
            raise AssertionError("the X server's keyboard has no spare key for " + repr(missing))
        for keycode, character in zip(spare, missing):
            subprocess.run(["xmodmap", "-e", "keycode %d = U%04X" % (keycode, ord(character))],
                           check=True)
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)

    def test_a_typed_refusal_is_heard_once_and_no_insert_names_it(self):
        self.log.wait_for(lambda: self.program.getState().contains(pyatspi.STATE_FOCUSED),
                          "the focus in Program")
        self.type("ab")
        self.log.wait_for(lambda: text_of(self.program) == "ab", "ab in Program")
        self.type("\u03a9")
        self.log.wait_for(lambda: self.log.announcements(TYPED_HINT), "the refusal's announcement")
        self.type("c")
        self.log.wait_for(lambda: text_of(self.program) == "abc", "abc in Program")
        self.log.wait_for(lambda: "c" in self.log.inserted(), "the insertion of c")
        self.assertEqual(len(self.log.announcements(TYPED_HINT)), 1, self.log.events)
        self.assertEqual(self.log.inserted(), "abc")

    def test_refused_text_through_the_interface_is_heard_and_never_goes_in(self):
        editable = self.program.queryEditableText()
        editable.insertText(0, "cd\u03a9", 3)
        self.log.wait_for(lambda: self.log.announcements(PASTED_HINT), "the paste's announcement")
        # Each refusal is told anew, the same text included.
        editable.setTextContents("\u03a9mega\u20ac")
        self.log.wait_for(lambda: len(self.log.announcements(PASTED_HINT)) == 2,
                          "the second announcement")
        editable.insertText(0, "e\u0301", 2)
        self.log.wait_for(lambda: text_of(self.program) == "\u00e9", "the composed letter")
        self.log.wait_for(lambda: self.log.inserted(), "the insertion")
        self.assertEqual(len(self.log.announcements(PASTED_HINT)), 2, self.log.events)
        self.assertEqual(self.log.inserted(), "\u00e9")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
