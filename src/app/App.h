#pragma once
// The registry of the program: it owns one slot per window and hands each window the platform and
// the random generator. Each accessor is a window's "first reference": it creates the window and
// runs its load steps the first time. It is the windows' host: what a window asks of the others
// goes through here, never through globals. The only place that knows every window.

#include "exchange/BookExchange.h"
#include "shell/WindowHost.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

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

class App final : public WindowHost {
public:
    App(Platform& platform, Random& random);
    ~App() override;

    // Runs `hold` once, before the first window other than the welcome screen is created: what the
    // windows' data files need (the folder's lock) is taken after the welcome screen is on screen,
    // and always before any data file is opened. While `hold` waits (for a command at work on the
    // folder), it calls what it is handed: the event loop turns there, so the welcome screen stays
    // drawn and an end request is answered, and the answer says whether to go on waiting. Once the
    // program has ended no window loads, and nothing of the folder is opened.
    using KeepWaiting = std::function<bool()>;
    void HoldDataFolderWith(std::function<void(const KeepWaiting&)> hold) { holdDataFolder_ = std::move(hold); }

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
    cForm& window(WindowKind kind) override;

    // Whether a window exists now, without creating it.
    bool hasAddressBook() const { return bool(rizuzAzuz_); }
    bool hasPrint() const { return bool(print_); }
    bool hasLottery() const { return bool(lottery_); }
    bool hasAbout() const { return bool(about_); }

    // Close (unload): the window's controls go; the next reference creates it afresh.
    void unloadPrint();
    void unloadLottery();
    void unloadAbout();
    void Unload(WindowKind kind) override;

    // The lottery window's modes and walk count, which outlive its unload.
    LotteryState& lotteryState();

    // The calls between windows, each answered by the window that owns the controls involved.
    void ShowAlarmNotice(const QString& notice) override;
    AddressTexts ShownAddress() override;
    void PrintAddress(const AddressTexts& address) override;
    void ClearPrint() override;
    bool ShowPrinterDialog(QPrinter& printer) override;

    // vCard files for the address book from outside its window: those the program was started
    // with (the desktop's open-with) and those a terminal command handed over. They wait until the
    // book has loaded and come up, and while a box or a menu is on show; then the book imports
    // each in turn and shows its report.
    void ImportContacts(const ImportFiles& files);
    // Hands what waits to the book when it can take it; the book calls it each time it comes up.
    void DeliverContacts() override;

    void ShowHelp(const QString& title, const QStringList& paragraphs) override;

    // The welcome screen's Exit, an end signal and the session manager's save: stores the address
    // book's record, the planner and the clock, those of them whose data were loaded, each even
    // when one before it could not be stored; false when any could not.
    bool SaveWindows();

    // What the end stores, also asked for by a session manager before it logs out: files handed
    // over that still wait (behind a box) go into the book, then the windows are stored; false
    // when anything could not be stored (its box or report told why).
    bool StoreForEnd();

    // The welcome screen's Exit, also run when the system asks the program to end: everything is
    // stored (StoreForEnd), then the program ends; what could not be stored keeps the program
    // open, so that nothing typed is lost.
    void SaveAndEnd();

    void EndProgram() override;
    bool ended() const override { return ended_; }

    void DataFileFailed(const cRecordFile& file, const Failure& why) override;
    void DataFileRefused(const cRecordFile& file, const QString& why) override;
    void DataWriteFailed(const cRecordFile& file, const Failure& why) override;
    void DataReadFailed(const cRecordFile& file, const Failure& why) override;
    void TellJournalSetAside(const cRecordFile& file) override;

private:
    // Appends the files that wait for the book, without their report boxes; false when some could
    // not be added (a box told why), and those wait on.
    bool ImportWaitingContacts();
    // Tells the user why a data file stops the program, and ends it.
    void EndOverDataFile(const QString& text);
    template <class W, class... Extra> W& ensure(std::unique_ptr<W>& slot, Extra&... extra);
    template <class W> void unload(std::unique_ptr<W>& slot);

    std::function<void(const KeepWaiting&)> holdDataFolder_;
    bool ended_ = false;
    bool ending_ = false; // an end request is being answered (SaveAndEnd)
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
