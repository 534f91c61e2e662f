#pragma once
// The registry of the program: it owns the platform, the random generator and one slot per
// window. Each accessor is a window's "first reference": it creates the window and runs its load
// steps the first time. Cross-window calls go through here, never through globals.

#include "exchange/BookExchange.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Platform;
class Random;
class cForm;
class cRecordFile;
class FrmWellcome;
class FrmRizuzAzuz;
class FrmClock;
class FrmPlanner;
class FrmFinance;
class FrmLottery;
class FrmPrint;
class FrmGame;
class FrmHelp;
class FrmAbout;
struct LotteryState;
struct AddressTexts;
class QPrinter;

// The program's windows, so that a window can bring up another without knowing its class.
enum class WindowKind { Wellcome, RizuzAzuz, Clock, Planner, Finance, Lottery, Print, Game, Help, About };

class App {
public:
    App(Platform& platform, Random& random);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Platform& platform;
    Random& random;

    // Start-up: the welcome screen loads (and with it the address book), is shown maximised, and
    // its one-shot timer brings the address book up.
    void Start();

    FrmWellcome& wellcome();
    FrmRizuzAzuz& rizuzAzuz();
    FrmClock& clock();
    FrmPlanner& planner();
    FrmFinance& finance();
    FrmLottery& lottery();
    FrmPrint& print();
    FrmGame& game();
    FrmHelp& help();
    FrmAbout& about();
    // The same first reference, by kind: what a window uses to bring up another.
    cForm& window(WindowKind kind);

    // Whether a window exists now, without creating it.
    bool hasAddressBook() const { return bool(rizuzAzuz_); }
    bool hasPrint() const { return bool(print_); }
    bool hasLottery() const { return bool(lottery_); }
    bool hasAbout() const { return bool(about_); }

    // Close (unload): the window's controls go; the next reference creates it afresh.
    void unloadPrint();
    void unloadLottery();
    void unloadAbout();

    // The lottery window's modes and walk count, which outlive its unload.
    LotteryState& lotteryState();

    // The calls between windows, each answered by the window that owns the controls involved.
    // The address book's alarm search leaves its red notice on the welcome screen; returns it.
    QString ShowAlarmNotice();
    // The address the book shows, as the print window reads it.
    AddressTexts ShownAddress();
    // The book writes its address onto the print window, below what it shows; or clears it first.
    void PrintShownAddress();
    void ClearPrint();
    // The print window's printer dialog, which the lottery window borrows.
    bool ShowPrinterDialog(QPrinter& printer);

    // vCard files for the address book from outside its window: those the program was started
    // with (the desktop's open-with) and those a terminal command handed over. They wait until the
    // book has loaded and come up, and while a box or a menu is on show; then the book imports
    // each in turn and shows its report.
    void ImportContacts(const ImportFiles& files);
    // Hands what waits to the book when it can take it; the book calls it each time it comes up.
    void DeliverContacts();

    // Fills the help window's header with the title and its body with the paragraphs, and shows it.
    void ShowHelp(const QString& title, const QStringList& paragraphs);

    // The welcome screen's Exit, an end signal and the session manager's save: stores the address
    // book's record, the planner and the clock, those of them whose data were loaded, each even
    // when one before it could not be stored; false when any could not.
    bool SaveWindows();

    // The welcome screen's Exit, also run when the system asks the program to end: every window
    // is stored, then the program ends; one that could not be stored (its box told why) keeps the
    // program open, so that nothing typed is lost.
    void SaveAndEnd();

    // Ends the program at once: no window's closing steps run, only what was saved survives.
    void EndProgram();
    bool ended() const { return ended_; }

    // A data file that cannot be created or opened: the user is told which and why, and the
    // program ends.
    void DataFileFailed(const cRecordFile& file, const Failure& why);
    // A data file that opened but cannot be what it claims (why says what is wrong with it): the
    // user is told, and the program ends without touching it.
    void DataFileRefused(const cRecordFile& file, const QString& why);
    // A write that failed: the user is told which file and why; the program goes on.
    void DataWriteFailed(const cRecordFile& file, const Failure& why);
    // A read that failed: the user is told which file and why, and that what could not be read is
    // shown blank and not written back; the program goes on.
    void DataReadFailed(const cRecordFile& file, const Failure& why);
    // Tells the user, after a data file was opened, of a journal found beside it that did not fit
    // it and was set aside instead of played back; nothing when there was none.
    void TellJournalSetAside(const cRecordFile& file);

private:
    // Tells the user why a data file stops the program, and ends it.
    void EndOverDataFile(const QString& text);
    template <class W> W& ensure(std::unique_ptr<W>& slot);
    template <class W> void unload(std::unique_ptr<W>& slot);

    bool ended_ = false;
    QList<ImportFiles> waitingContacts_;
    bool deliveringContacts_ = false;
    bool contactsRetry_ = false; // a look for the end of a box is on its way
    // First, so that it goes last: the other windows belong to it.
    std::unique_ptr<FrmWellcome> wellcome_;
    std::unique_ptr<FrmRizuzAzuz> rizuzAzuz_;
    std::unique_ptr<FrmClock> clock_;
    std::unique_ptr<FrmPlanner> planner_;
    std::unique_ptr<FrmFinance> finance_;
    std::unique_ptr<FrmLottery> lottery_;
    std::unique_ptr<FrmPrint> print_;
    std::unique_ptr<FrmGame> game_;
    std::unique_ptr<FrmHelp> help_;
    std::unique_ptr<FrmAbout> about_;
    std::unique_ptr<LotteryState> lotteryState_;
};
