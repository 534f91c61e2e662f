// The terminal commands: their statuses and messages, the data folder they work on, their refusal
// of a folder whose windows are open, and the real binary run without a display.

#include "exchange/BookExchange.h"
#include "exchange/Commands.h"
#include "exchange/ICalendar.h"
#include "shell/FolderLock.h"
#include "shell/Handoff.h"
#include "support/AppFixture.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <chrono>
#include <functional>
#include <future>
#include <iostream>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QByteArray kGood = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Good;A;;;\r\nEND:VCARD\r\n";
const QByteArray kDamaged = "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:1\r\nEND:VCARD\r\n";

QByteArray ReadBack(FILE* stream)
{
    std::fflush(stream);
    std::rewind(stream);
    QByteArray bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
        bytes.append(buffer, qsizetype(n));
    return bytes;
}

struct Ran {
    int status;
    QString out;
    QString err;
};

class Commands : public AppFixture {
protected:
    Ran Run(const QStringList& arguments)
    {
        FILE* out = std::tmpfile();
        FILE* err = std::tmpfile();
        const int status = RunCommandLine(arguments, {stdin, out, err});
        Ran ran{status, QString::fromLocal8Bit(ReadBack(out)), QString::fromLocal8Bit(ReadBack(err))};
        std::fclose(out);
        std::fclose(err);
        return ran;
    }
};
} // namespace

TEST_F(Commands, StatusesAndMessages)
{
    writeFile(QStringLiteral("good.vcf"), kGood);
    writeFile(QStringLiteral("damaged.vcf"), kGood + kDamaged);
    QDir().mkdir(QStringLiteral("data"));
    const struct {
        QStringList arguments;
        int status;
        QString says;
    } cases[] = {
        {{"import"}, 2, "import needs at least one vCard file"},
        {{"import", "missing.vcf"}, 2, "cannot read missing.vcf"},
        {{"import", "good.vcf", "missing.vcf"}, 2, "nothing was imported"},
        {{"export", "vcard"}, 2, "export writes one file"},
        {{"export", "vcard", "a", "b"}, 2, "export writes one file"},
        {{"export", "pdf", "x"}, 2, "unknown command export pdf x"},
        {{"--folder"}, 2, "--folder needs a folder"},
        {{"--bogus", "import", "good.vcf"}, 2, "unknown option --bogus"},
        {{"--folder", "nowhere", "import", "good.vcf"}, 2, "nowhere is not a folder"},
        {{"--folder", "data", "export", "vcard", "out.vcf"}, 2, "holds no address book (Records.Dat)"},
        {{"import", "good.vcf"}, 0, "1 card read: 1 added, 0 already in the book."},
        {{"import", "damaged.vcf"}, 1, "2 cards read: 0 added, 1 already in the book.\n1 card skipped as damaged."},
        {{"--folder=data", "import", "--", "good.vcf"}, 0, "1 card read: 1 added"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Ran ran = Run(c.arguments);
        EXPECT_EQ(ran.status, c.status) << ran.err.toStdString();
        EXPECT_TRUE(ran.err.contains(c.says)) << ran.err.toStdString();
    }
    EXPECT_EQ(cRecordFile::length(QStringLiteral("Records.Dat")), kAddressRecordLength);
    EXPECT_EQ(cRecordFile::length(QStringLiteral("data/Records.Dat")), kAddressRecordLength);

    const Ran help = Run({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("tolva import FILE...")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("tolva export vcard FILE")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("tolva export ical FILE")));

    const Ran exported = Run({QStringLiteral("--folder"), QStringLiteral("data"), QStringLiteral("export"),
                              QStringLiteral("vcard"), QStringLiteral("out.vcf")});
    EXPECT_EQ(exported.status, 0) << exported.err.toStdString();
    cRecordFile book;
    ASSERT_TRUE(book.open(QStringLiteral("data/Records.Dat"), kAddressRecordLength));
    EXPECT_EQ(readFile(QStringLiteral("out.vcf")), ExportVCards(book, 1));
}

// What stands under an import file's name is outside input: only an ordinary file is read. A pipe
// is not waited on (it would hold a drop or a start on the windows for good), a device is not read
// without end, and a file too large to hold in memory is not tried; the book is not touched.
TEST_F(Commands, AnImportReadsOnlyOrdinaryFilesOfAReasonableSize)
{
    writeFile(QStringLiteral("good.vcf"), kGood);
    ASSERT_EQ(::mkfifo("pipe.vcf", 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), QStringLiteral("device.vcf")));
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("folder.vcf")));
    {
        QFile huge(QStringLiteral("huge.vcf")); // sparse: it takes no room on the disk
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 40));
    }
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"pipe.vcf", "cannot read pipe.vcf: it is a pipe, not an ordinary file"},
        {"device.vcf", "cannot read device.vcf: it is a device, not an ordinary file"},
        {"folder.vcf", "cannot read folder.vcf: it is a folder, not an ordinary file"},
        {"huge.vcf", "cannot read huge.vcf: it is larger than 1024 MiB, more than the program reads of a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto command = std::async(std::launch::async, [&] {
            return Run({QStringLiteral("import"), QStringLiteral("good.vcf"), QString::fromLatin1(c.name)});
        });
        if (command.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            QFile writer(QStringLiteral("pipe.vcf")); // lets a reader waiting on the pipe go
            static_cast<void>(writer.open(QIODevice::WriteOnly));
            writer.close();
            ADD_FAILURE() << "the import waited on what stands under the name";
        }
        const Ran ran = command.get();
        EXPECT_EQ(ran.status, 2);
        EXPECT_TRUE(ran.err.contains(QString::fromLatin1(c.says))) << ran.err.toStdString();
        EXPECT_TRUE(ran.err.contains(QStringLiteral("nothing was imported"))) << ran.err.toStdString();
        EXPECT_FALSE(fileExists(QStringLiteral("Records.Dat")));
    }
}

// The export's target, as a data file, is followed only through the user's own links: a link that
// someone else placed under the name (in a folder others can write to) would have the export
// overwrite whatever file of the user's it leads to. A file of two names is not split either.
TEST_F(Commands, AnExportIsNotWrittenThroughALinkOfAnotherUser)
{
    writeFile(QStringLiteral("good.vcf"), kGood);
    ASSERT_EQ(Run({QStringLiteral("import"), QStringLiteral("good.vcf")}).status, 0);
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("profile"));
    const QByteArray kept = "the user's own file\n";
    const auto makeVictim = [&] {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(kept) == kept.size());
    };

    makeVictim();
    ASSERT_TRUE(QFile::link(victim, QStringLiteral("theirs.vcf")));
    if (::geteuid() != 0 || ::lchown("theirs.vcf", 65534, 65534) != 0)
        std::cout << "skipped another user's link: only root can make it\n";
    else {
        const Ran ran = Run({QStringLiteral("export"), QStringLiteral("vcard"), QStringLiteral("theirs.vcf")});
        EXPECT_EQ(ran.status, 2);
        EXPECT_TRUE(ran.err.contains(QStringLiteral("cannot write theirs.vcf: the link theirs.vcf belongs to another user")))
            << ran.err.toStdString();
        EXPECT_TRUE(QFileInfo(QStringLiteral("theirs.vcf")).isSymLink());
    }
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), kept);
    }

    ASSERT_TRUE(::link(QFile::encodeName(victim).constData(), "twice.vcf") == 0);
    const Ran twice = Run({QStringLiteral("export"), QStringLiteral("vcard"), QStringLiteral("twice.vcf")});
    EXPECT_EQ(twice.status, 2);
    EXPECT_TRUE(twice.err.contains(QStringLiteral("has 2 names (hard links)"))) << twice.err.toStdString();
    EXPECT_EQ(readFile(QStringLiteral("twice.vcf")), kept);

    // The user's own link is followed: the file it leads to takes the export, and the link stays.
    ASSERT_TRUE(QFile::remove(QStringLiteral("twice.vcf")));
    ASSERT_TRUE(QFile::link(victim, QStringLiteral("mine.vcf")));
    const Ran mine = Run({QStringLiteral("export"), QStringLiteral("vcard"), QStringLiteral("mine.vcf")});
    EXPECT_EQ(mine.status, 0) << mine.err.toStdString();
    EXPECT_TRUE(QFileInfo(QStringLiteral("mine.vcf")).isSymLink());
    EXPECT_TRUE(readFile(QStringLiteral("mine.vcf")).startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
}

// A Records.Dat of more records than a book can have is no book of the program's: the windows
// refuse it at the start, and so do the commands, rather than read (or export) it all.
TEST_F(Commands, ABookLargerThanAnyBookIsRefusedAndLeftAsItIs)
{
    writeFile(QStringLiteral("good.vcf"), kGood);
    const qint64 size = qint64(kMostRecords + 1) * kAddressRecordLength;
    {
        QFile book(QStringLiteral("Records.Dat")); // sparse: it takes no room on the disk
        ASSERT_TRUE(book.open(QIODevice::WriteOnly) && book.resize(size));
    }
    for (const QStringList& arguments : {QStringList{"import", "good.vcf"}, QStringList{"export", "vcard", "out.vcf"}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const Ran ran = Run(arguments);
        EXPECT_EQ(ran.status, 2);
        EXPECT_TRUE(ran.err.contains(QStringLiteral("it holds %1 bytes, more than the 32767 records of %2 bytes that an "
                                                    "address book can have")
                                         .arg(size)
                                         .arg(kAddressRecordLength)))
            << ran.err.toStdString();
        EXPECT_EQ(cRecordFile::length(QStringLiteral("Records.Dat")), size);
    }
    EXPECT_FALSE(fileExists(QStringLiteral("out.vcf")));
}

// A book of many runs of records goes out in pieces from the export's own thread: the file (over
// the one there) and standard output get the bytes of the export all the same, and nothing is
// left beside the file.
TEST_F(Commands, AnExportOfManyRunsWritesEveryCard)
{
    QByteArray records;
    for (int i = 0; i < 1000; ++i) {
        AddressRecord record;
        record.LastName = QStringLiteral("Smith%1").arg(i % 400); // records 400 on equal earlier ones
        record.Comments = QStringLiteral("a note; of some length\r\n").repeated(1 + i % 30);
        records += record.Encode();
    }
    writeFile(QStringLiteral("Records.Dat"), records);
    writeFile(QStringLiteral("out.vcf"), "the old export\n");
    cRecordFile book;
    ASSERT_TRUE(book.open(QStringLiteral("Records.Dat"), kAddressRecordLength));
    const Result<QByteArray> expected = ExportVCards(book, 1000);
    ASSERT_TRUE(expected);
    book.close();

    const Ran ran = Run({QStringLiteral("export"), QStringLiteral("vcard"), QStringLiteral("out.vcf")});
    EXPECT_EQ(ran.status, 0) << ran.err.toStdString();
    EXPECT_EQ(readFile(QStringLiteral("out.vcf")), *expected);
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("out.vcf"), QStringLiteral("Records.Dat")}));

    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    EXPECT_EQ(RunCommandLine({QStringLiteral("export"), QStringLiteral("vcard"), QStringLiteral("-")}, {stdin, out, err}), 0);
    EXPECT_EQ(ReadBack(out), *expected);
    std::fclose(out);
    std::fclose(err);
}

// A pipe or a device under the export's name takes the cards as any program's output, and stays
// what it is: a file put in its place would have taken the name from it (for root, /dev/null
// from the whole machine).
TEST_F(Commands, AnExportIntoAPipeOrADeviceWritesThroughIt)
{
    writeFile(QStringLiteral("good.vcf"), kGood);
    ASSERT_EQ(Run({QStringLiteral("import"), QStringLiteral("good.vcf")}).status, 0);
    cRecordFile book;
    ASSERT_TRUE(book.open(QStringLiteral("Records.Dat"), kAddressRecordLength));
    const Result<QByteArray> expected = ExportVCards(book, 1);
    ASSERT_TRUE(expected);
    book.close();

    // The reading end is open before the export (one card fits the pipe's buffer): a pipe that the
    // export replaced would give it nothing rather than hold the test.
    ASSERT_EQ(::mkfifo("pipe.vcf", 0600), 0);
    const int reader = ::open("pipe.vcf", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const Ran piped = Run({QStringLiteral("export"), QStringLiteral("vcard"), QStringLiteral("pipe.vcf")});
    EXPECT_EQ(piped.status, 0) << piped.err.toStdString();
    QByteArray came;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
        came.append(buffer, n);
    ::close(reader);
    EXPECT_EQ(came, *expected);
    struct stat st {};
    ASSERT_EQ(::lstat("pipe.vcf", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // A node like /dev/null's, made here so that a fault cannot take the machine's own.
    if (::mknod("null.vcf", S_IFCHR | 0666, makedev(1, 3)) != 0 || !QFile(QStringLiteral("null.vcf")).open(QIODevice::WriteOnly)) {
        std::cout << "skipped the device: this user or file system cannot make or open one\n";
        return;
    }
    const Ran nulled = Run({QStringLiteral("export"), QStringLiteral("vcard"), QStringLiteral("null.vcf")});
    EXPECT_EQ(nulled.status, 0) << nulled.err.toStdString();
    ASSERT_EQ(::lstat("null.vcf", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 4) << "nothing left beside the names";
}

// A folder under the export's name is said to be one, and is left as it was.
TEST_F(Commands, AnExportIntoAFolderIsRefusedWithTheReason)
{
    writeFile(QStringLiteral("good.vcf"), kGood);
    ASSERT_EQ(Run({QStringLiteral("import"), QStringLiteral("good.vcf")}).status, 0);
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("out")));
    for (const char* kind : {"vcard", "ical"}) {
        SCOPED_TRACE(kind);
        const Ran ran = Run({QStringLiteral("export"), QString::fromLatin1(kind), QStringLiteral("out")});
        EXPECT_EQ(ran.status, 2);
        EXPECT_TRUE(ran.err.contains(QStringLiteral("cannot write out: it is a folder, not an ordinary file; nothing was exported")))
            << ran.err.toStdString();
        EXPECT_TRUE(QDir(QStringLiteral("out")).isEmpty());
    }
}

// What cannot take the cards as a stream and is no ordinary file (a socket, a block device, another
// user's pipe) is refused with what it is: a file put in its place would have parted a service
// from its socket, or the machine from a disk, and taken on the node's modes.
TEST_F(Commands, AnExportRefusesWhatItCanNeitherWriteThroughNorReplace)
{
    writeFile(QStringLiteral("good.vcf"), kGood);
    ASSERT_EQ(Run({QStringLiteral("import"), QStringLiteral("good.vcf")}).status, 0);
    const struct {
        const char* name;
        std::function<bool()> make; // false when it cannot be made here
        const char* says;
    } cases[] = {
        {"socket.vcf",
         [] {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strcpy(address.sun_path, "socket.vcf");
             const bool bound = ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
             ::close(s);
             return bound;
         },
         "cannot write socket.vcf: it is a socket, not an ordinary file"},
        {"disk.vcf", [] { return ::mknod("disk.vcf", S_IFBLK | 0600, makedev(7, 200)) == 0; },
         "cannot write disk.vcf: it is a device, not an ordinary file"},
        {"theirs.vcf",
         [] { return ::geteuid() == 0 && ::mkfifo("theirs.vcf", 0666) == 0 && ::chown("theirs.vcf", 65534, 65534) == 0; },
         "cannot write theirs.vcf: the pipe belongs to another user (number 65534)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.make()) {
            std::cout << "skipped " << c.name << ": this user or file system cannot make it\n";
            continue;
        }
        struct stat before {};
        ASSERT_EQ(::lstat(c.name, &before), 0);
        const Ran ran = Run({QStringLiteral("export"), QStringLiteral("vcard"), QString::fromLatin1(c.name)});
        EXPECT_EQ(ran.status, 2);
        EXPECT_TRUE(ran.err.contains(QString::fromLatin1(c.says))) << ran.err.toStdString();
        struct stat after {};
        ASSERT_EQ(::lstat(c.name, &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}

// The export's file is written as it is made, beside its name, and takes the name only whole: a
// disk that fills in the middle leaves the file that was there, and nothing beside it.
TEST_F(Commands, AnExportThatFillsTheDiskLeavesTheOldFile)
{
    QDir().mkdir(QStringLiteral("small"));
    AddressRecord record;
    record.LastName = QStringLiteral("Smith");
    record.Comments = QStringLiteral("a note of some length ").repeated(20);
    QByteArray records;
    for (int i = 0; i < 1000; ++i) // far more cards than the disk holds
        records += record.Encode();
    writeFile(QStringLiteral("Records.Dat"), records);
    const QString folder = QDir::currentPath();
    SmallDisk disk(QDir(folder).filePath(QStringLiteral("small")));
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    writeFile(QStringLiteral("small/out.vcf"), "the old export\n");

    const Ran ran = Run({QStringLiteral("--folder"), folder, QStringLiteral("export"), QStringLiteral("vcard"), QStringLiteral("out.vcf")});
    EXPECT_EQ(ran.status, 2);
    // The reason in Qt's words for a file's errors, which are English for a full disk whatever the
    // settings (the C library's own text is German under German settings).
    EXPECT_TRUE(ran.err.contains(QStringLiteral("tolva: cannot write out.vcf: %1; nothing was exported").arg(qt_error_string(ENOSPC))))
        << ran.err.toStdString();
    EXPECT_EQ(readFile(QStringLiteral("small/out.vcf")), "the old export\n");
    EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("out.vcf")});
}

// The calendar export reads the folder's files as the windows open them: a file or a link of
// another user's under a data file's name is refused, so that a planted link cannot carry a file
// of the user's into the calendar (the planner's days are exported as their text).
TEST_F(Commands, TheCalendarExportReadsOnlyTheUsersOwnFiles)
{
    if (::geteuid() != 0) {
        std::cout << "skipped: only root can make a file or link of another user's\n";
        return;
    }
    QTemporaryDir elsewhere;
    const QString secret = elsewhere.filePath(QStringLiteral("secret"));
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("private words of the user's own");
    }
    ASSERT_TRUE(QFile::link(secret, QStringLiteral("Planner.Dat")));
    ASSERT_EQ(::lchown("Planner.Dat", 65534, 65534), 0);
    Ran ran = Run({QStringLiteral("export"), QStringLiteral("ical"), QStringLiteral("out.ics")});
    EXPECT_EQ(ran.status, 2);
    EXPECT_TRUE(ran.err.contains(QStringLiteral("Planner.Dat is not used: the link ")) &&
                ran.err.contains(QStringLiteral("Planner.Dat belongs to another user (number 65534)")))
        << ran.err.toStdString();
    EXPECT_FALSE(fileExists(QStringLiteral("out.ics")));

    ASSERT_TRUE(QFile::remove(QStringLiteral("Planner.Dat")));
    writeFile(QStringLiteral("Clock.Dat"), QByteArray(100, ' '));
    ASSERT_EQ(::chown("Clock.Dat", 65534, 65534), 0);
    ran = Run({QStringLiteral("export"), QStringLiteral("ical"), QStringLiteral("out.ics")});
    EXPECT_EQ(ran.status, 2);
    EXPECT_TRUE(ran.err.contains(QStringLiteral("Clock.Dat is not used: the file belongs to another user")))
        << ran.err.toStdString();
    EXPECT_FALSE(fileExists(QStringLiteral("out.ics")));

    // The user's own link is read.
    ASSERT_TRUE(QFile::remove(QStringLiteral("Clock.Dat")));
    ASSERT_TRUE(QFile::link(secret, QStringLiteral("Planner.Dat")));
    ran = Run({QStringLiteral("export"), QStringLiteral("ical"), QStringLiteral("out.ics")});
    EXPECT_EQ(ran.status, 0) << ran.err.toStdString();
}

TEST_F(Commands, OnlyCommandsAndHelpLeaveTheWindowsOut)
{
    EXPECT_FALSE(IsCommandLine({}));
    EXPECT_FALSE(IsCommandLine({QStringLiteral("-platform"), QStringLiteral("xcb")}));
    EXPECT_TRUE(IsCommandLine({QStringLiteral("import"), QStringLiteral("a.vcf")}));
    EXPECT_TRUE(IsCommandLine({QStringLiteral("export")}));
    EXPECT_TRUE(IsCommandLine({QStringLiteral("--help")}));
    EXPECT_TRUE(IsCommandLine({QStringLiteral("--folder"), QStringLiteral("x"), QStringLiteral("import")}));
}

TEST_F(Commands, AFolderWhoseWindowsAreOpenIsRefused)
{
    writeFile(QStringLiteral("good.vcf"), kGood);
    writeFile(QStringLiteral("Records.Dat"), QByteArray());
    {
        cFolderLock windows(QDir::currentPath());
        windows.HoldForWindows();
        for (const QStringList& arguments : {QStringList{"import", "good.vcf"}, QStringList{"export", "vcard", "out.vcf"},
                                             QStringList{"export", "ical", "out.ics"}}) {
            const Ran ran = Run(arguments);
            EXPECT_EQ(ran.status, 2);
            EXPECT_TRUE(ran.err.contains(QStringLiteral("Tolva PIM is running on the data folder"))) << ran.err.toStdString();
        }
        // The windows take no files here: the import says it could not hand them over.
        EXPECT_TRUE(Run({QStringLiteral("import"), QStringLiteral("good.vcf")}).err.contains(
            QStringLiteral("the files could not be handed to it: it does not answer")));
        // The folder by another name is the same folder.
        QDir().mkdir(QStringLiteral("sub"));
        EXPECT_EQ(Run({QStringLiteral("--folder"), QStringLiteral("sub/.."), QStringLiteral("import"), QStringLiteral("good.vcf")}).status, 2);
        // Another folder is free.
        EXPECT_EQ(Run({QStringLiteral("--folder"), QStringLiteral("sub"), QStringLiteral("import"), QStringLiteral("good.vcf")}).status, 0);
    }
    EXPECT_EQ(cRecordFile::length(QStringLiteral("Records.Dat")), 0);
    EXPECT_FALSE(fileExists(QStringLiteral("out.vcf")));
    EXPECT_FALSE(fileExists(QStringLiteral("out.ics")));
    EXPECT_EQ(Run({QStringLiteral("import"), QStringLiteral("good.vcf")}).status, 0) << "the windows let the folder go";

    // A command at work keeps another out.
    cFolderLock command(QDir::currentPath());
    ASSERT_EQ(command.TakeForCommand(), cFolderLock::Take::Taken);
    const Ran ran = Run({QStringLiteral("import"), QStringLiteral("good.vcf")});
    EXPECT_EQ(ran.status, 2);
    EXPECT_TRUE(ran.err.contains(QStringLiteral("another tolva command"))) << ran.err.toStdString();
}

// An import into a folder whose windows are open goes to them: the command hands the files over
// and leaves the book to the windows, the one writer of the folder.
TEST_F(Commands, AnImportIntoAFolderWhoseWindowsAreOpenHandsTheFilesToThem)
{
    writeFile(QStringLiteral("good.vcf"), kGood);
    cFolderLock windows(QDir::currentPath());
    ASSERT_TRUE(windows.HoldForWindows());
    QList<ImportSource> received;
    cHandoffServer server(QDir::currentPath(), [&](const QList<ImportSource>& files) { received += files; });
    const Result<void> listening = server.Listen();
    ASSERT_TRUE(listening) << listening.failure().text.toStdString();

    auto command = std::async(std::launch::async, [this] { return Run({QStringLiteral("import"), QStringLiteral("good.vcf")}); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 30000));
    const Ran ran = command.get();
    EXPECT_EQ(ran.status, 0) << ran.err.toStdString();
    EXPECT_TRUE(ran.err.contains(QStringLiteral("handed to Tolva PIM, which is running on the data folder"))) << ran.err.toStdString();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].name, QStringLiteral("good.vcf"));
    EXPECT_EQ(received[0].bytes, kGood);
    EXPECT_FALSE(fileExists(QStringLiteral("Records.Dat"))) << "the command wrote the book beside the windows";
}

// The calendar export writes what ExportCalendar makes of the folder in the user's own zone, tells
// what it left out, and writes nothing when the folder cannot be read whole.
TEST_F(Commands, ExportICalWritesTheFoldersAlarms)
{
    const QDate day(2024, 5, 20);
    AddressRecord record;
    record.LastName = QStringLiteral("Pane");
    record.AlarmDate = QLocale().toString(day, QLocale::ShortFormat);
    AddressRecord odd;
    odd.LastName = QStringLiteral("Odd");
    odd.AlarmDate = QStringLiteral("no day");
    writeFile(QStringLiteral("Records.Dat"), record.Encode() + odd.Encode());

    const Ran ran = Run({QStringLiteral("export"), QStringLiteral("ical"), QStringLiteral("alarms.ics")});
    EXPECT_EQ(ran.status, 0) << ran.err.toStdString();
    EXPECT_TRUE(ran.err.contains(QStringLiteral("tolva: Record 2 (Odd): the alarm date \"no day\""))) << ran.err.toStdString();
    // DTSTAMP follows the moment of the export; the rest is the folder's.
    const auto withoutStamps = [](const QByteArray& bytes) {
        QList<QByteArray> lines = bytes.split('\n');
        lines.removeIf([](const QByteArray& line) { return line.startsWith("DTSTAMP"); });
        return lines;
    };
    const CalendarExport expected = ExportCalendar(QDir::currentPath(), QTimeZone::systemTimeZone());
    ASSERT_TRUE(expected.ok());
    EXPECT_EQ(withoutStamps(readFile(QStringLiteral("alarms.ics"))), withoutStamps(expected->bytes));
    EXPECT_TRUE(expected->bytes.contains("DTSTART;VALUE=DATE:20240520\r\n"));

    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    EXPECT_EQ(RunCommandLine({QStringLiteral("export"), QStringLiteral("ical"), QStringLiteral("-")}, {stdin, out, err}), 0);
    EXPECT_EQ(withoutStamps(ReadBack(out)), withoutStamps(expected->bytes));
    std::fclose(out);
    std::fclose(err);

    // A save under way: the file it would give is not the book's; nothing is written.
    writeFile(QStringLiteral("Records.Dat-journal"), QByteArray("x"));
    const Ran refused = Run({QStringLiteral("export"), QStringLiteral("ical"), QStringLiteral("later.ics")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("was interrupted or is under way"))) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("and export again; nothing was exported"))) << refused.err.toStdString();
    EXPECT_FALSE(fileExists(QStringLiteral("later.ics")));
}

TEST_F(Commands, TheProgramRunsThemWithoutADisplay)
{
    QProcess tolva;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    tolva.setProcessEnvironment(env);
    tolva.start(QStringLiteral(TOLVA_BINARY), {QStringLiteral("import"), QStringLiteral("-")});
    ASSERT_TRUE(tolva.waitForStarted());
    tolva.write(kGood);
    tolva.closeWriteChannel();
    ASSERT_TRUE(tolva.waitForFinished(60000));
    EXPECT_EQ(tolva.exitCode(), 0) << tolva.readAllStandardError().constData();
    EXPECT_TRUE(tolva.readAllStandardError().contains("1 card read: 1 added"));

    tolva.start(QStringLiteral(TOLVA_BINARY), {QStringLiteral("export"), QStringLiteral("vcard"), QStringLiteral("-")});
    ASSERT_TRUE(tolva.waitForFinished(60000));
    EXPECT_EQ(tolva.exitCode(), 0) << tolva.readAllStandardError().constData();
    const QByteArray out = tolva.readAllStandardOutput();
    EXPECT_TRUE(out.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n")) << out.constData();
    EXPECT_TRUE(out.contains("\r\nN:Good;A;;;\r\n"));
}
