"""Finding the tool's window in the AT-SPI tree, for the accessibility tests beside this file."""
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
