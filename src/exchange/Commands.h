#pragma once
// The terminal commands, which need no display: `tolva import FILE...`, `tolva export vcard FILE` and
// `tolva export ical FILE`, on the data folder that --folder names or the working folder. An import
// into a folder whose windows are open hands the files to them (Handoff.h); an export from one is
// refused. Messages go to standard error; the status is 0 when all went well, 1 when cards were not
// added (damaged, or the book full), 2 on a usage or file error.

#include "exchange/BookExchange.h"
#include "shell/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>

struct CommandStreams {
    FILE* in;
    FILE* out;
    FILE* err;
};

// What a command is given: the data folder (absolute), the operands after its words (file names
// relative to where the command was typed, "-" for standard input or output) and the streams.
struct CommandContext {
    QString folder;
    QStringList operands;
    CommandStreams io;
};

struct CommandEntry {
    QStringList words;  // "export", "vcard"
    QString operands;   // as the usage shows them
    QString summary;
    std::function<int(const CommandContext&)> run;
};

// The commands the program knows, in the order --help lists them. A new one is one more entry.
const QList<CommandEntry>& CommandTable();

// True when the arguments (without the program's name) ask for a command or for --help rather
// than for the windows.
bool IsCommandLine(const QStringList& arguments);
int RunCommandLine(const QStringList& arguments, const CommandStreams& io);

// The run of an export command: takes the folder, has `make` build the file's bytes from the data
// files in context.folder, handing them to its `write` as they are made, lets the folder go and
// puts the bytes out as the operand, the one file name it takes. A failure of either is told and
// exports nothing.
int RunExport(const CommandContext& context, const std::function<Result<void>(const ExportPieces& write)>& make);
