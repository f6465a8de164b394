"""Finding the tool's window in the AT-SPI tree, for the accessibility tests beside this file
and the clean roots' window check."""
import time

import pyatspi

APPLICATION_NAME = "XOL Run Create"


def descendants(accessible):
    yield accessible
    for child in accessible:
        if child is not None:
            yield from descendants(child)


def application_of(process):
    """The AT-SPI application of the process, once its window is in the tree."""
    for application in pyatspi.Registry.getDesktop(0):
        if application is None or application.get_process_id() != process.pid:
            continue
        if application.name == APPLICATION_NAME and application.childCount > 0:
            return application
    return None


def poll(condition, time_limit, interval, each_time=None):
    """The condition's first true value, polled until the time limit; None if none came. A
    condition that raises counts as false: an object may go away while it is read. each_time,
    if given, runs before every look (to take in pending events)."""
    deadline = time.monotonic() + time_limit
    while time.monotonic() < deadline:
        if each_time is not None:
            each_time()
        try:
            value = condition()
        except Exception:  # an object that went away while it was read
            value = None
        if value:
            return value
        time.sleep(interval)
    return None
