// The single-instance lock, the activation message and its listener, within one process.

#include "singleinstance.h"

#include "silentclient.h"
#include "tempfolder.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QtTest>

#include <poll.h>
#include <sys/resource.h>

using namespace corvane;

namespace {

// A socket file as a crashed instance leaves it: bound, then closed without being removed.
bool leaveStaleSocket(const QString& path)
{
    const sockaddr_un address = socketAddress(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound && QFileInfo::exists(path);
}

// Writes raw bytes to the listener, as any local program could.
void writeRaw(const QString& path, const QByteArray& bytes)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    QVERIFY(socket.waitForConnected(5000));
    socket.write(bytes);
    QVERIFY(socket.waitForBytesWritten(5000));
    socket.disconnectFromServer();
}

// Whether the listener has closed its end of a client's connection.
bool droppedByListener(int fd)
{
    pollfd entry { fd, POLLIN, 0 };
    if (::poll(&entry, 1, 0) <= 0)
        return false;
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

// The descriptors this process holds open.
int openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size();
}

// A listener for the message 0xC001 on a socket of its own, with a spy on what it receives.
struct Listening
{
    explicit Listening(int clientTimeoutMs)
        : path(instanceSocketPath(folder.path()))
        , listener(0xC001)
        , received(&listener, &ActivationListener::activationMessage)
    {
        listener.setClientTimeout(clientTimeoutMs);
        listening = listener.listen(path);
    }

    TempFolder folder;
    QString path;
    ActivationListener listener;
    QSignalSpy received;
    bool listening = false;
};

class EnvironmentGuard
{
public:
    explicit EnvironmentGuard(const QList<QByteArray>& names)
    {
        for (const QByteArray& name : names)
            m_saved.append({ name, qgetenv(name), qEnvironmentVariableIsSet(name) });
    }
    ~EnvironmentGuard()
    {
        for (const Saved& s : m_saved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    struct Saved
    {
        QByteArray name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void lockIsHeldByOneHolderAtATime()
    {
        TempFolder folder;
        const QString path = instanceLockPath(folder.path());
        std::unique_ptr<InstanceLock> first = std::make_unique<InstanceLock>();
        QCOMPARE(first->acquire(path), InstanceLock::Result::Acquired);
        QVERIFY(first->isHeld());

        InstanceLock second;
        QCOMPARE(second.acquire(path), InstanceLock::Result::HeldElsewhere);
        QVERIFY(!second.isHeld());

        first.reset(); // the holder ends: its lock goes with it
        QCOMPARE(second.acquire(path), InstanceLock::Result::Acquired);
    }

    void lockThatCannotBeMadeIsUnavailable_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing folder") << "missing/lock";
        QTest::newRow("folder is a file") << "file/lock";
        QTest::newRow("lock is a folder") << "folder";
    }

    void lockThatCannotBeMadeIsUnavailable()
    {
        QFETCH(QString, relative);
        TempFolder folder;
        QVERIFY(!folder.write("file", "x").isEmpty());
        QVERIFY(QDir(folder.path()).mkdir("folder"));
        InstanceLock lock;
        QCOMPARE(lock.acquire(folder.filePath(relative)), InstanceLock::Result::Unavailable);
        QVERIFY(!lock.isHeld());
        QCOMPARE(lock.acquire(QString()), InstanceLock::Result::Unavailable);
    }

    void activationMessageReachesTheListener()
    {
        TempFolder folder;
        const QString path = instanceSocketPath(folder.path());
        const uint32_t id = registerActivationMessage(L"VORTANE ZUR Zidodive");
        ActivationListener listener(id);
        QSignalSpy received(&listener, &ActivationListener::activationMessage);
        QVERIFY(listener.listen(path));

        QVERIFY(postActivationMessage(path, id, 0, 1));
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).value<quint32>(), id);
        QCOMPARE(received.at(0).at(1).value<quint64>(), quint64(0));
        QCOMPARE(received.at(0).at(2).value<qint64>(), qint64(1));
    }

    void staleSocketIsReplaced()
    {
        TempFolder folder;
        const QString path = instanceSocketPath(folder.path());
        QVERIFY(leaveStaleSocket(path));
        QVERIFY(!postActivationMessage(path, 0xC001, 0, 1)); // nobody listens behind it

        ActivationListener listener(0xC001);
        QSignalSpy received(&listener, &ActivationListener::activationMessage);
        QVERIFY(listener.listen(path));
        QVERIFY(postActivationMessage(path, 0xC001, 0, 1));
        QTRY_COMPARE(received.count(), 1);
    }

    void socketGoesWithTheListener()
    {
        TempFolder folder;
        const QString path = instanceSocketPath(folder.path());
        {
            ActivationListener listener(0xC001);
            QVERIFY(listener.listen(path));
            QVERIFY(QFileInfo::exists(path));
        }
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!postActivationMessage(path, 0xC001, 0, 1));
    }

    void postWithoutListenerFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no file") << "/nonexistent-corvane-folder/socket";
        QTest::newRow("empty") << QString();
        QTest::newRow("too long for a socket") << QString("/tmp/") + QString(200, 'a');
    }

    void postWithoutListenerFails()
    {
        QFETCH(QString, path);
        QVERIFY(!postActivationMessage(path, 0xC001, 0, 1));
    }

    void malformedMessagesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("other message") << QByteArray("49154 0 1\n");
        QTest::newRow("two fields") << QByteArray("49153 0\n");
        QTest::newRow("four fields") << QByteArray("49153 0 1 2\n");
        QTest::newRow("not numbers") << QByteArray("abc 0 1\n");
        QTest::newRow("no line end") << QByteArray("49153 0 1");
        QTest::newRow("overlong line") << QByteArray(500, '1') + '\n';
        QTest::newRow("overlong without line end") << QByteArray(500, '1');
        QTest::newRow("binary") << QByteArray("\0\xff\x01 \x80\n", 6);
    }

    void malformedMessagesAreDropped()
    {
        QFETCH(QByteArray, bytes);
        TempFolder folder;
        const QString path = instanceSocketPath(folder.path());
        ActivationListener listener(49153);
        QSignalSpy received(&listener, &ActivationListener::activationMessage);
        QVERIFY(listener.listen(path));

        writeRaw(path, bytes);
        // A good message after the bad one arrives alone: the bad one was dropped, not kept.
        QVERIFY(postActivationMessage(path, 49153, 0, 1));
        QTRY_COMPARE(received.count(), 1);
        QTest::qWait(50);
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(2).value<qint64>(), qint64(1));
    }

    // Clients that say nothing are dropped after a short time; only a few are served at once, the
    // others wait their turn; and a real message still comes through.
    void silentClientsAreDroppedAndCapped()
    {
        Listening l(100);
        QVERIFY(l.listening);

        const int before = openDescriptors();
        constexpr int Clients = 3 * ActivationListener::MaxClients + 5;
        QList<int> clients;
        for (int i = 0; i < Clients; ++i) {
            clients << silentClient(l.path);
            QVERIFY(clients.last() >= 0);
        }
        // While they wait, the listener holds no more than its cap of them.
        for (int round = 0; round < 10; ++round) {
            QTest::qWait(20);
            QVERIFY(l.listener.clientCount() <= ActivationListener::MaxClients);
            QVERIFY2(openDescriptors() <= before + Clients + ActivationListener::MaxClients,
                     qPrintable(QString::number(openDescriptors() - before - Clients)));
        }
        // Every one of them is dropped in the end, the last ones after the first.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(clients.cbegin(), clients.cend(), droppedByListener), 10000);
        for (int fd : qAsConst(clients))
            ::close(fd);
        QTRY_COMPARE(l.listener.clientCount(), 0);

        QVERIFY(postActivationMessage(l.path, 0xC001, 0, 1));
        QTRY_COMPARE(l.received.count(), 1);
    }

    // A message sent while silent clients fill every place is served once they have gone.
    void messageWaitsBehindSilentClients()
    {
        Listening l(2000);
        QVERIFY(l.listening);
        QList<int> clients;
        for (int i = 0; i < ActivationListener::MaxClients; ++i)
            clients << silentClient(l.path);
        QTRY_COMPARE(l.listener.clientCount(), ActivationListener::MaxClients);

        QVERIFY(postActivationMessage(l.path, 0xC001, 0, 1));
        QTest::qWait(50);
        QCOMPARE(l.received.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(l.received.count(), 1, 5000);
        for (int fd : qAsConst(clients))
            ::close(fd);
    }

    // With every descriptor of the process in use the listener cannot accept; it waits instead of
    // closing (and removing its socket), and takes messages again once descriptors are free.
    void listenerOutlivesRunningOutOfDescriptors()
    {
        Listening l(60000);
        QVERIFY(l.listening);

        QSignalSpy paused(&l.listener, &ActivationListener::acceptingPaused);
        rlimit saved {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = rlim_t(openDescriptors() + 8);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &small), 0);
        QList<int> clients;
        for (int fd = silentClient(l.path); fd >= 0; fd = silentClient(l.path))
            clients << fd;
        const int held = clients.size();
        // The listener meets the limit, and meets it again when its pause is over.
        const bool metTheLimit = QTest::qWaitFor([&paused] { return paused.count() >= 2; }, 60000);
        const int served = l.listener.clientCount();
        for (int fd : qAsConst(clients))
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &saved);

        QVERIFY(held > 0);
        QVERIFY(metTheLimit);
        QCOMPARE(served, 0); // every descriptor was taken by the clients
        QVERIFY(l.listener.isListening());
        QVERIFY(QFileInfo::exists(l.path));
        QVERIFY(postActivationMessage(l.path, 0xC001, 0, 1));
        QTRY_COMPARE_WITH_TIMEOUT(l.received.count(), 1, 5000);
    }

    void messageIdIsARegisteredOne()
    {
        const uint32_t id = registerActivationMessage(L"VORTANE ZUR Zidodive");
        QVERIFY(id >= 0xC000 && id <= 0xFFFF);
        QCOMPARE(registerActivationMessage(L"VORTANE ZUR Zidodive"), id);
        QCOMPARE(registerActivationMessage(L""), 0u);
        QCOMPARE(registerActivationMessage(nullptr), 0u);
    }

    void folderIsTheRuntimeFolderOrTheCache_data()
    {
        QTest::addColumn<QString>("runtime"); // "-" unset, "dir" a folder, "file" a file
        QTest::addColumn<bool>("usesRuntime");
        QTest::newRow("runtime folder") << "dir" << true;
        QTest::newRow("unset") << "-" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("names a file") << "file" << false;
        QTest::newRow("names nothing") << "missing" << false;
    }

    void folderIsTheRuntimeFolderOrTheCache()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, usesRuntime);
        EnvironmentGuard guard({ "XDG_RUNTIME_DIR", "XDG_CACHE_HOME" });
        TempFolder folder;
        QVERIFY(!folder.write("file", "x").isEmpty());
        QVERIFY(QDir(folder.path()).mkdir("dir"));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.filePath("cache")));
        if (runtime == "-")
            qunsetenv("XDG_RUNTIME_DIR");
        else if (runtime.isEmpty())
            qputenv("XDG_RUNTIME_DIR", QByteArray());
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.filePath(runtime)));

        const QString found = instanceFolder();
        if (usesRuntime) {
            QCOMPARE(found, folder.filePath("dir"));
        } else {
            QVERIFY2(found.startsWith(folder.filePath("cache") + "/"), qPrintable(found));
            QVERIFY(QFileInfo(found).isDir()); // made on the way
        }
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
