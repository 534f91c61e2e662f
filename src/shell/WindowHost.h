#pragma once
// What a window may ask of the program around it: the platform and the random source, bringing up
// another window by its kind, help, ending the program, the boxes for a data file that fails, and
// the few services one window gives another. The registry at the top implements it; a window
// knows only this, never another window's class nor the registry, so that each window builds and
// reads on its own. A window that has data another needs hands them over as arguments when it
// asks, rather than being asked for them back through here.

#include "Palette.h"
#include "Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class Platform;
class Random;
class cForm;
class cRecordFile;
class QPrinter;
struct AddressTexts;

// The program's windows, so that a window can bring up another without knowing its class.
enum class WindowKind { Wellcome, RizuzAzuz, Clock, Planner, Finance, Lottery, Print, Game, Help, About };

class WindowHost {
public:
    WindowHost(Platform& platform, Random& random) : platform(platform), random(random) {}
    virtual ~WindowHost() = default;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // The process-wide services: everything that waits for a person or touches the outside
    // world, and the random numbers.
    Platform& platform;
    Random& random;

    // ---- windows
    // The window of that kind: the first reference creates it and runs its load steps.
    virtual cForm& window(WindowKind kind) = 0;
    // Closes (unloads) a window that can be closed (the about, print and lottery windows): its
    // controls go once control is back in the event loop, and the next reference creates it
    // afresh. Others are only ever hidden.
    virtual void Unload(WindowKind kind) = 0;
    // Fills the help window's header with the title and its body with the paragraphs, and shows it.
    virtual void ShowHelp(const QString& title, const QStringList& paragraphs) = 0;

    // ---- ending
    // Ends the program at once: no window's closing steps run, only what was saved survives.
    virtual void EndProgram() = 0;
    virtual bool ended() const = 0;

    // ---- data-file problems
    // A data file that cannot be created or opened: the user is told which and why, and the
    // program ends.
    virtual void DataFileFailed(const cRecordFile& file, const Failure& why) = 0;
    // A data file that opened but cannot be what it claims (why says what is wrong with it): the
    // user is told, and the program ends without touching it.
    virtual void DataFileRefused(const cRecordFile& file, const QString& why) = 0;
    // A write that failed: the user is told which file and why; the program goes on.
    virtual void DataWriteFailed(const cRecordFile& file, const Failure& why) = 0;
    // A read that failed: the user is told which file and why, and that what could not be read is
    // shown blank and not written back; the program goes on.
    virtual void DataReadFailed(const cRecordFile& file, const Failure& why) = 0;
    // Tells the user, after a data file was opened, of a journal found beside it that did not fit
    // it and was set aside instead of played back; nothing when there was none.
    virtual void TellJournalSetAside(const cRecordFile& file) = 0;

    // ---- between windows
    // The address book's alarm search found today's alarm: the welcome screen shows the notice
    // in red.
    virtual void ShowAlarmNotice(const QString& notice) = 0;
    // The address the book shows, as the print window's layouts read it.
    virtual AddressTexts ShownAddress() = 0;
    // Writes the book's address onto the print window in the record's staircase, below what it
    // shows; ClearPrint erases the print window's text first.
    virtual void PrintAddress(const AddressTexts& address) = 0;
    virtual void ClearPrint() = 0;
    // The print window's printer dialog for the printer given, which the lottery window borrows
    // (the print window is created hidden for it); false when the user cancels.
    virtual bool ShowPrinterDialog(QPrinter& printer) = 0;
    // The address book has come up: vCard files that wait for it are imported now.
    virtual void DeliverContacts() = 0;

    // ---- the plumbing every window with a data file shares, built on the above
    // Each hands back the file's result after telling the user of a failure, so that the caller
    // only decides what to do next.
    // Opens the data file; a failure is told and ends the program, and a journal set aside is
    // told.
    Result<void> OpenDataFile(cRecordFile& file, const QString& name, int recordLength);
    // Writes record n (or the records from n on); a failure is told, and the file holds the old
    // records. Once the program has ended, nothing is written and nothing told.
    Result<void> WriteRecords(cRecordFile& file, qint64 n, const QByteArray& records);
    // Puts the records in place of the whole file; a failure is told, and the file is as it was.
    // Once the program has ended, nothing is written and nothing told.
    Result<void> ReplaceWhole(cRecordFile& file, const QByteArray& records);
    // Palette colour n, n = 15 x u rounded half to even, u the next random number: what the
    // windows' Colours commands pick.
    Bgr RandomPaletteColour();
};
