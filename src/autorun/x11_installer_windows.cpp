/*
 * Finds a window that belongs to the given processes or to any process they started and whose
 * title matches, then asks the window manager to take it off the always-on-top layer and maps it.
 * showNotOnTop opens a Display on its first call only; Display holds the libxcb entry points
 * resolved at run time, the connection, the root window of the default screen and the interned
 * atoms. The root's _NET_CLIENT_LIST gives the windows, each window's _NET_WM_PID is checked
 * against the set from withDescendants, and only the first window that passes both tests is acted
 * on. withDescendants reads parent ids from /proc.
 */
#include "autorun/x11_installer_windows.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLibrary>
#include <QSet>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace AutorunWatch {

// The few libxcb calls the watch makes, resolved from the library at run time.
struct X11InstallerWindows::Display {
    // With version 1 QLibrary looks for libxcb.so.1, so only the runtime library is needed and no
    // development link.
    QLibrary library{QStringLiteral("xcb"), 1};
    // The pointer types are taken from the xcb declarations, so a signature mismatch fails to
    // compile; each pointer stays null until open resolves it.
    decltype(&xcb_connect) connect = nullptr;
    decltype(&xcb_disconnect) disconnect = nullptr;
    decltype(&xcb_connection_has_error) hasError = nullptr;
    decltype(&xcb_get_setup) getSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) rootsIterator = nullptr;
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_get_property) getProperty = nullptr;
    decltype(&xcb_get_property_reply) getPropertyReply = nullptr;
    decltype(&xcb_get_property_value) propertyValue = nullptr;
    decltype(&xcb_get_property_value_length) propertyLength = nullptr;
    decltype(&xcb_send_event) sendEvent = nullptr;
    decltype(&xcb_map_window) mapWindow = nullptr;
    decltype(&xcb_flush) flush = nullptr;

    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    // An atom that cannot be interned stays 0; open accepts 0 only for netWmName and utf8, because
    // title can fall back to WM_NAME.
    xcb_atom_t clientList = 0, wmPid = 0, netWmName = 0, utf8 = 0, wmState = 0, above = 0;

    template <typename F>
    bool resolve(F &function, const char *name)
    {
        // QLibrary::resolve gives nullptr for a missing symbol, which the caller turns into a
        // failed open.
        function = reinterpret_cast<F>(library.resolve(name));
        return function != nullptr;
    }

    bool open()
    {
        if (!library.load())
            return false;
        // A single missing symbol makes open fail before any connection is attempted, so connect
        // and disconnect are never called through a null pointer.
        if (!resolve(connect, "xcb_connect") || !resolve(disconnect, "xcb_disconnect")
            || !resolve(hasError, "xcb_connection_has_error") || !resolve(getSetup, "xcb_get_setup")
            || !resolve(rootsIterator, "xcb_setup_roots_iterator")
            || !resolve(internAtom, "xcb_intern_atom")
            || !resolve(internAtomReply, "xcb_intern_atom_reply")
            || !resolve(getProperty, "xcb_get_property")
            || !resolve(getPropertyReply, "xcb_get_property_reply")
            || !resolve(propertyValue, "xcb_get_property_value")
            || !resolve(propertyLength, "xcb_get_property_value_length")
            || !resolve(sendEvent, "xcb_send_event") || !resolve(mapWindow, "xcb_map_window")
            || !resolve(flush, "xcb_flush"))
            return false;
        int screen = 0;
        // A null display name makes xcb use the DISPLAY environment variable, and screen receives
        // the default screen's number from it.
        connection = connect(nullptr, &screen);
        // A connection in an error state is closed and cleared here, so the destructor never
        // disconnects it a second time.
        if (!connection || hasError(connection)) {
            if (connection)
                disconnect(connection);
            connection = nullptr;
            return false;
        }
        xcb_screen_iterator_t roots = rootsIterator(getSetup(connection));
        // Steps the iterator by hand to the screen'th root; for DISPLAY ":0.1" screen is 1 and the
        // loop advances once. When the server has fewer screens, rem reaches 0 and open fails.
        for (int k = 0; k < screen && roots.rem > 0; ++k) {
            --roots.rem;
            ++roots.data;
        }
        if (roots.rem <= 0)
            return false;
        root = roots.data->root;
        clientList = atom("_NET_CLIENT_LIST");
        wmPid = atom("_NET_WM_PID");
        netWmName = atom("_NET_WM_NAME");
        utf8 = atom("UTF8_STRING");
        wmState = atom("_NET_WM_STATE");
        above = atom("_NET_WM_STATE_ABOVE");
        return clientList && wmPid && wmState && above;
    }

    ~Display()
    {
        if (connection)
            disconnect(connection);
    }

    xcb_atom_t atom(const char *name)
    {
        // only_if_exists is 0, so the server creates any atom it lacks; each call is one blocking
        // round trip. The reply is malloc'd by xcb and freed here, and a failed request gives a
        // null reply and atom 0.
        xcb_intern_atom_reply_t *reply = internAtomReply(
            connection, internAtom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : 0;
        std::free(reply);
        return value;
    }

    // The value of a window's property as raw bytes.
    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
    {
        // long_length counts 32-bit units, so at most 1 << 16 units (256 KiB) are read and a
        // longer value is cut. A property of another type, or a missing one, yields an empty
        // value.
        xcb_get_property_reply_t *reply = getPropertyReply(
            connection, getProperty(connection, 0, window, name, type, 0, 1 << 16), nullptr);
        QByteArray value;
        if (reply) {
            // The value length counts units of the reply's format; a client list of 3 windows in
            // format 32 has length 3, giving 3 * 4 = 12 bytes.
            value = QByteArray(static_cast<const char *>(propertyValue(reply)),
                               propertyLength(reply) * (reply->format / 8));
            std::free(reply);
        }
        return value;
    }

    QString title(xcb_window_t window)
    {
        // The UTF-8 _NET_WM_NAME wins; when it is missing or empty the legacy WM_NAME is read as
        // Latin-1.
        const QByteArray name = property(window, netWmName, utf8);
        if (!name.isEmpty())
            return QString::fromUtf8(name);
        return QString::fromLatin1(property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
    }

    // Asks the window manager to take the window off the always-on-top layer, and shows it.
    void showNotOnTop(xcb_window_t window)
    {
        // Zero-initialised so the unused data words and the sequence field are 0.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = wmState;
        event.data.data32[0] = 0;  // remove
        event.data.data32[1] = above;
        event.data.data32[3] = 1;  // asked by an application
        // The state change goes to the root window with the substructure masks so the window
        // manager receives it rather than the client window.
        sendEvent(connection, 0, root,
                  XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                  reinterpret_cast<const char *>(&event));
        mapWindow(connection, window);
        // xcb buffers requests and nothing here waits for a reply, so without the flush both
        // requests could stay unsent.
        flush(connection);
    }
};

X11InstallerWindows::X11InstallerWindows() = default;
X11InstallerWindows::~X11InstallerWindows() = default;

bool X11InstallerWindows::showNotOnTop(const WatchedTitle &title, const QList<qint64> &processes)
{
    // tried is set before the attempt, so a machine with no libxcb or no display is probed only
    // once and later calls return false at once.
    if (!tried) {
        tried = true;
        auto opened = std::make_unique<Display>();
        if (opened->open())
            display = std::move(opened);
    }
    if (!display || processes.isEmpty())
        return false;
    const QList<qint64> owners = withDescendants(processes);
    const QSet<qint64> own(owners.begin(), owners.end());
    const QByteArray list = display->property(display->root, display->clientList, XCB_ATOM_WINDOW);
    // The property bytes are read as window ids; the count is size / 4 and a partial trailing id
    // is ignored. A missing list gives no iterations.
    const auto *windows = reinterpret_cast<const xcb_window_t *>(list.constData());
    for (qsizetype k = 0; k < list.size() / qsizetype(sizeof(xcb_window_t)); ++k) {
        const QByteArray pid = display->property(windows[k], display->wmPid, XCB_ATOM_CARDINAL);
        // Windows that do not publish _NET_WM_PID are skipped.
        if (pid.size() < qsizetype(sizeof(quint32)))
            continue;
        quint32 owner = 0;
        // Copies the first 32-bit value in host order, as xcb delivers format-32 data; it widens
        // to qint64 for the set lookup.
        std::memcpy(&owner, pid.constData(), sizeof owner);
        if (!own.contains(owner) || !title.matches(display->title(windows[k])))
            continue;
        display->showNotOnTop(windows[k]);
        return true;
    }
    return false;
}

QList<qint64> withDescendants(const QList<qint64> &processes)
{
    // Every process's parent, from the fourth field of /proc/<pid>/stat.
    QHash<qint64, qint64> parents;
    // Non-numeric entries such as "self" fail toLongLong and are skipped below.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process that exited between the listing and this open is skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The stat line is "pid (comm) state ppid ...", and comm can hold spaces or ')', so the
        // last ')' is used. For "1234 (my prog) S 1000 ..." the text after ") " splits into "S",
        // "1000", so the parent is 1000.
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (close >= 0 && fields.size() > 1)
            parents.insert(pid, fields[1].toLongLong());
    }
    QList<qint64> all = processes;
    // all grows while it is scanned, so every appended child is later searched for its own
    // children, giving descendants at any depth; contains keeps each pid once.
    for (qsizetype k = 0; k < all.size(); ++k) {
        for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
            if (it.value() == all[k] && !all.contains(it.key()))
                all.append(it.key());
        }
    }
    return all;
}

} // namespace AutorunWatch
