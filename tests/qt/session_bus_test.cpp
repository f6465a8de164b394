// The window's session bus: a bus the environment names, or one at $XDG_RUNTIME_DIR/bus, is
// the one used (screen readers reach the window there); with neither, the bus is named as
// one that cannot be reached, so that libdbus starts none of its own. Run on real folders,
// with a real socket at the bus's place.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "application_setup.h"
#include "missing_prerequisite.h"
#include "named_rows.h"
#include "qt_test_support.h"

namespace xolrc::test {
namespace {

using xolrc::test::PrintTo;

// An environment variable as it was, put back when the test ends.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) {
            value_ = qgetenv(name);
        }
    }
    ~SavedVariable() {
        if (value_) {
            qputenv(name_, *value_);
        } else {
            qunsetenv(name_);
        }
    }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> value_;
};

// A listening socket bound at path, closed with the object.
class ListeningSocket {
public:
    explicit ListeningSocket(const QByteArray& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(),
                    std::min(sizeof(address.sun_path) - 1, static_cast<std::size_t>(path.size())));
        bound_ = fd_ >= 0 &&
                 ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                 ::listen(fd_, 1) == 0;
    }
    ~ListeningSocket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

enum class AtBusPlace { nothing, ownSocket, otherUsersSocket, plainFile };

struct BusRow {
    const char* name;
    const char* address;  // DBUS_SESSION_BUS_ADDRESS; nullptr: unset
    bool runtimeFolder;   // XDG_RUNTIME_DIR set to a folder of the test's
    AtBusPlace atBusPlace;
    const char* addressAfter;  // nullptr: still unset
};

class SessionBusTest : public testing::TestWithParam<BusRow> {};

TEST_P(SessionBusTest, IsTheOneThereOrNone) {
    const BusRow& row = GetParam();
    const SavedVariable savedAddress("DBUS_SESSION_BUS_ADDRESS");
    const SavedVariable savedRuntime("XDG_RUNTIME_DIR");
    const QtTempDir runtime;
    const QByteArray busPath = QFile::encodeName(runtime.filePath(QStringLiteral("bus")));
    std::optional<ListeningSocket> socket;
    if (row.atBusPlace == AtBusPlace::ownSocket || row.atBusPlace == AtBusPlace::otherUsersSocket) {
        socket.emplace(busPath);
        ASSERT_TRUE(socket->bound());
    }
    if (row.atBusPlace == AtBusPlace::otherUsersSocket) {
        if (::geteuid() != 0) {
            XOLRC_MISSING_PREREQUISITE("root, to give the socket to another user");
        }
        ASSERT_EQ(::chown(busPath.constData(), 65534, 65534), 0);
    }
    if (row.atBusPlace == AtBusPlace::plainFile) {
        QFile file(QFile::decodeName(busPath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    if (row.address != nullptr) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", row.address);
    } else {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    if (row.runtimeFolder) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    } else {
        qunsetenv("XDG_RUNTIME_DIR");
    }

    useOnlyAnExistingSessionBus();

    if (row.addressAfter == nullptr) {
        EXPECT_FALSE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
            << qgetenv("DBUS_SESSION_BUS_ADDRESS").toStdString();
    } else {
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS").toStdString(), row.addressAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SessionBusTest,
    testing::Values(BusRow{"NamedBusIsKept", "unix:path=/run/user/1000/bus", true,
                           AtBusPlace::nothing, "unix:path=/run/user/1000/bus"},
                    BusRow{"UserBusSocketIsUsed", nullptr, true, AtBusPlace::ownSocket, nullptr},
                    BusRow{"NoBusStartsNone", nullptr, true, AtBusPlace::nothing, "disabled:"},
                    BusRow{"EmptyAddressIsNoBus", "", true, AtBusPlace::nothing, "disabled:"},
                    BusRow{"NoRuntimeFolderIsNoBus", nullptr, false, AtBusPlace::nothing,
                           "disabled:"},
                    BusRow{"PlainFileIsNoBus", nullptr, true, AtBusPlace::plainFile, "disabled:"},
                    BusRow{"OtherUsersSocketIsNoBusOfOurs", nullptr, true,
                           AtBusPlace::otherUsersSocket, "disabled:"}),
    RowName{});

}  // namespace
}  // namespace xolrc::test
