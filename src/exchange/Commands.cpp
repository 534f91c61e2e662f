#include "Commands.h"

#include "exchange/BookExchange.h"
#include "exchange/ICalendar.h"
#include "shell/FolderLock.h"
#include "shell/Handoff.h"
#include "shell/PosixFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>

namespace {
const QString kRecords = QStringLiteral("Records.Dat");

void Say(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fprintf(stream, "%s\n", bytes.constData());
}

int UsageError(const CommandStreams& io, const QString& why)
{
    Say(io.err, QStringLiteral("tolva: %1\nTry 'tolva --help'.").arg(why));
    return 2;
}

QString HelpText()
{
    QStringList lines = {QStringLiteral("Usage: tolva [--folder DIR] COMMAND OPERANDS"), QString()};
    for (const CommandEntry& c : CommandTable())
        lines.append(QStringLiteral("  tolva %1 %2").arg(c.words.join(QLatin1Char(' ')), c.operands).leftJustified(32) +
                     c.summary);
    lines += {QString(),
              QStringLiteral("Without a command, tolva opens its windows: `tolva FILE.vcf...` then imports the files"),
              QStringLiteral("into its address book, or hands them to the copy already running on the folder."),
              QString(),
              QStringLiteral("  --folder DIR   the data folder to work on (without it, the working folder)"),
              QStringLiteral("  --help         show this text"),
              QString(),
              QStringLiteral("A FILE of - is standard input or output. An import into a data folder the program's"),
              QStringLiteral("windows have open hands the files to them, and their address book shows the report;"),
              QStringLiteral("an export from such a folder is refused. Exit status: 0 when all went well, 1 when"),
              QStringLiteral("cards were not added (damaged, or no room in the book), 2 on a usage or file error.")};
    return lines.join(QLatin1Char('\n'));
}

// Whether the command got the folder for itself, and why not.
Result<void> Taken(cFolderLock::Take take, const cFolderLock& lock, const QString& folder)
{
    switch (take) {
    case cFolderLock::Take::Taken:
        return {};
    case cFolderLock::Take::WindowsRunning:
        return Failure{QStringLiteral("Tolva PIM is running on the data folder %1; close it and try again").arg(folder)};
    case cFolderLock::Take::CommandRunning:
        return Failure{QStringLiteral("another tolva command is working on the data folder %1; try again when it is done")
                           .arg(folder)};
    case cFolderLock::Take::NoLockPlace:
        return *lock.noPlace();
    case cFolderLock::Take::NoFolder:
        break;
    }
    return Failure{QStringLiteral("%1 is not a folder").arg(folder)};
}

// Opens the folder's Records.Dat, saying so on failure.
Result<void> OpenBook(cRecordFile& book, const CommandContext& context)
{
    const QString path = QDir(context.folder).filePath(kRecords);
    if (Result<void> opened = book.open(path, kAddressRecordLength); !opened)
        return Failure{QStringLiteral("cannot open %1: %2").arg(path, opened.failure().text)};
    // As the windows do: the file is left as it is.
    if (const Result<void> fits = FitsABook(book.sizeInBytes()); !fits)
        return Failure{QStringLiteral("%1 is not used: %2").arg(path, fits.failure().text)};
    if (!book.journalSetAside().isEmpty())
        Say(context.io.err, QStringLiteral("tolva: a journal that did not belong to %1 was set aside as %2")
                                .arg(path, book.journalSetAside()));
    return {};
}

// The windows that hold the folder import the files themselves, and their book shows the report.
int HandOverToWindows(const CommandContext& context, const QList<ImportSource>& files)
{
    if (const Result<void> handed = HandOver(context.folder, files); !handed) {
        Say(context.io.err, QStringLiteral("tolva: Tolva PIM is running on the data folder %1, and the files could not be "
                                           "handed to it: %2; nothing was imported")
                                .arg(context.folder, handed.failure().text));
        return 2;
    }
    Say(context.io.err, QStringLiteral("tolva: handed to Tolva PIM, which is running on the data folder %1; its address "
                                       "book shows what was imported")
                            .arg(context.folder));
    return 0;
}

int RunImport(const CommandContext& context)
{
    if (context.operands.isEmpty())
        return UsageError(context.io, QStringLiteral("import needs at least one vCard file"));
    const ImportFiles files = ReadImportFiles(context.operands, context.io.in);
    if (!files) {
        Say(context.io.err, QStringLiteral("tolva: %1; nothing was imported").arg(files.failure().text));
        return 2;
    }
    cFolderLock lock(context.folder);
    const cFolderLock::Take take = lock.TakeForCommand();
    if (take == cFolderLock::Take::WindowsRunning)
        return HandOverToWindows(context, *files);
    if (const Result<void> taken = Taken(take, lock, context.folder); !taken) {
        Say(context.io.err, QStringLiteral("tolva: %1; nothing was imported").arg(taken.failure().text));
        return 2;
    }
    cRecordFile book;
    if (const Result<void> opened = OpenBook(book, context); !opened) {
        Say(context.io.err, QStringLiteral("tolva: %1; nothing was imported").arg(opened.failure().text));
        return 2;
    }
    const ImportReport report = ImportVCards(book, StoredRecords(book), *files);
    Say(context.io.err, report.Text());
    if (!report.written)
        return 2;
    return report.damaged > 0 || report.noRoom > 0 ? 1 : 0;
}

// Where an export's bytes go as they are made. Standard output takes them at the end, once the
// folder is let go: a pipe may wait on its reader. A file takes them as they come, beside its
// name, and is put in its place whole at the end: a failure leaves what was there.
class cExportTarget {
public:
    cExportTarget(const QString& name, FILE* out) : name_(name), out_(out) {}

    Result<void> Add(QByteArrayView piece)
    {
        if (name_ == QStringLiteral("-")) {
            held_.append(piece);
            return {};
        }
        if (!opened_)
            if (Result<void> opened = Open(); !opened)
                return opened;
        // A write cut short (the disk filled) is tried again for the rest, whose failure says why.
        for (qsizetype done = 0; done < piece.size();) {
            const qint64 written = device_->write(piece.data() + done, piece.size() - done);
            if (written <= 0)
                return Failed();
            done += written;
        }
        return {};
    }

    Result<void> Finish()
    {
        if (name_ == QStringLiteral("-")) {
            if (std::fwrite(held_.constData(), 1, size_t(held_.size()), out_) != size_t(held_.size()) ||
                std::fflush(out_) != 0)
                return Failure{QStringLiteral("cannot write to standard output")};
            return {};
        }
        if (!opened_) // an export of nothing is an empty file
            if (Result<void> opened = Open(); !opened)
                return opened;
        if (device_ == &file_ ? !file_.commit() : !stream_.flush())
            return Failed();
        return {};
    }

private:
    Result<void> Open()
    {
        // A name that holds something already is followed as a data file's is: through the user's
        // own links only, and a file of several names is not split from its others.
        struct stat st {};
        const Result<QString> place = ::lstat(QFile::encodeName(name_).constData(), &st) == 0
                                          ? cRecordFile::placeOf(name_)
                                          : Result<QString>(name_);
        if (!place)
            return Failure{QStringLiteral("cannot write %1: %2").arg(name_, place.failure().text)};
        opened_ = true;
        // A pipe or a device (/dev/null, a terminal) of the user's or the system's takes the cards
        // as they come, as it would from any program: a file put in its place would take its name
        // from it (and, for root, the machine's /dev/null from everyone). Anything else that is no
        // ordinary file (a socket, a disk, another user's pipe) is neither written through nor
        // replaced: a file in its place would part it from whoever uses it.
        const bool there = ::stat(QFile::encodeName(*place).constData(), &st) == 0;
        const bool stream = there && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
        if (stream && st.st_uid != ::geteuid() && st.st_uid != 0)
            return Failure{QStringLiteral("cannot write %1: the %2 belongs to another user (number %3)")
                               .arg(name_, S_ISFIFO(st.st_mode) ? QStringLiteral("pipe") : QStringLiteral("device"))
                               .arg(st.st_uid)};
        if (there && !stream && !S_ISREG(st.st_mode))
            return Failure{QStringLiteral("cannot write %1: %2").arg(name_, posix::NotOrdinary(st.st_mode))};
        if (stream) {
            stream_.setFileName(*place);
            device_ = &stream_;
        } else
            file_.setFileName(*place);
        if (!device_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return Failed();
        return {};
    }

    Failure Failed() const { return Failure{QStringLiteral("cannot write %1: %2").arg(name_, device_->errorString())}; }

    QString name_;
    FILE* out_;
    QByteArray held_; // for standard output
    // Made with the target, on the calling thread, and named when the first piece comes, which
    // may be on a thread of the export's own: a file device takes no events, and so it is written
    // from there.
    QSaveFile file_;
    QFile stream_; // a pipe or a device under the name, written straight
    QFileDevice* device_ = &file_;
    bool opened_ = false;
};

int RunExportVCard(const CommandContext& context)
{
    return RunExport(context, [&](const ExportPieces& write) -> Result<void> {
        const QString path = QDir(context.folder).filePath(kRecords);
        if (!QFileInfo::exists(path))
            return Failure{QStringLiteral("%1 holds no address book (%2)").arg(context.folder, kRecords)};
        cRecordFile book;
        if (Result<void> opened = OpenBook(book, context); !opened)
            return opened.failure();
        return ExportVCards(book, StoredRecords(book), write);
    });
}

int RunExportICal(const CommandContext& context)
{
    return RunExport(context, [&](const ExportPieces& write) -> Result<void> {
        // Times in the user's own zone, as the windows show them.
        const CalendarExport calendar = ExportCalendar(context.folder, QTimeZone::systemTimeZone());
        if (!calendar) {
            Failure failure = calendar.failure();
            if (failure.text.endsWith(QLatin1Char('.')))
                failure.text.chop(1); // the sentence goes on with what became of the export
            return failure;
        }
        for (const QString& note : calendar->notes)
            Say(context.io.err, QStringLiteral("tolva: %1").arg(note));
        return write(calendar->bytes);
    });
}
} // namespace

const QList<CommandEntry>& CommandTable()
{
    static const QList<CommandEntry> table = {
        {{QStringLiteral("import")}, QStringLiteral("FILE..."),
         QStringLiteral("add the cards of vCard files (2.1, 3.0, 4.0) to the address book"), RunImport},
        {{QStringLiteral("export"), QStringLiteral("vcard")}, QStringLiteral("FILE"),
         QStringLiteral("write every address record as vCard 4.0"), RunExportVCard},
        {{QStringLiteral("export"), QStringLiteral("ical")}, QStringLiteral("FILE"),
         QStringLiteral("write the alarms and the planner's days as iCalendar"), RunExportICal},
    };
    return table;
}

int RunExport(const CommandContext& context, const std::function<Result<void>(const ExportPieces&)>& make)
{
    if (context.operands.size() != 1)
        return UsageError(context.io, QStringLiteral("export writes one file (- for standard output)"));
    cExportTarget target(context.operands[0], context.io.out);
    // The folder is held while the bytes are made, and let go before they are put out whole.
    const Result<void> made = [&]() -> Result<void> {
        cFolderLock lock(context.folder);
        if (Result<void> taken = Taken(lock.TakeForCommand(), lock, context.folder); !taken)
            return taken.failure();
        return make([&](QByteArrayView piece) { return target.Add(piece); });
    }();
    const Result<void> exported = made ? target.Finish() : made;
    if (!exported) {
        Say(context.io.err, QStringLiteral("tolva: %1; nothing was exported").arg(exported.failure().text));
        return 2;
    }
    return 0;
}

bool IsCommandLine(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return false;
    const QString& first = arguments[0];
    if (first == QStringLiteral("--help") || first == QStringLiteral("-h") || first == QStringLiteral("--folder") ||
        first.startsWith(QStringLiteral("--folder=")))
        return true;
    for (const CommandEntry& c : CommandTable())
        if (c.words[0] == first)
            return true;
    return false;
}

int RunCommandLine(const QStringList& arguments, const CommandStreams& io)
{
    QString folder = QStringLiteral(".");
    QStringList words;
    bool help = false;
    bool options = true;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (options && a == QStringLiteral("--")) {
            options = false;
        } else if (options && (a == QStringLiteral("--help") || a == QStringLiteral("-h"))) {
            help = true;
        } else if (options && a == QStringLiteral("--folder")) {
            if (++i == arguments.size())
                return UsageError(io, QStringLiteral("--folder needs a folder"));
            folder = arguments[i];
        } else if (options && a.startsWith(QStringLiteral("--folder="))) {
            folder = a.mid(9);
        } else if (options && a.startsWith(QLatin1Char('-')) && a != QStringLiteral("-")) {
            return UsageError(io, QStringLiteral("unknown option %1").arg(a));
        } else {
            words.append(a);
        }
    }
    if (help) {
        Say(io.out, HelpText());
        return 0;
    }
    const CommandEntry* command = nullptr;
    for (const CommandEntry& c : CommandTable())
        if (words.mid(0, c.words.size()) == c.words && (!command || c.words.size() > command->words.size()))
            command = &c;
    if (!command)
        return UsageError(io, words.isEmpty() ? QStringLiteral("no command given")
                                              : QStringLiteral("unknown command %1").arg(words.join(QLatin1Char(' '))));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return UsageError(io, QStringLiteral("%1 is not a folder").arg(folder));
    return command->run({QFileInfo(folder).absoluteFilePath(), words.mid(command->words.size()), io});
}
