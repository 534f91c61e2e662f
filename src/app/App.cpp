#include "App.h"

#include <QApplication>
#include <QDir>
#include <QScopedValueRollback>
#include <QTimer>
#include <type_traits>
#include <utility>

#include "FrmAbout.h"
#include "FrmHelp.h"
#include "FrmWellcome.h"
#include "addressbook/FrmRizuzAzuz.h"
#include "clock/FrmClock.h"
#include "finance/FrmFinance.h"
#include "game/FrmGame.h"
#include "lottery/FrmLottery.h"
#include "lottery/LotteryState.h"
#include "planner/FrmPlanner.h"
#include "print/FrmPrint.h"
#include "shell/Platform.h"
#include "shell/RecordFile.h"

App::App(Platform& platform, Random& random) : WindowHost(platform, random) {}

App::~App() = default;

template <class W, class... Extra> W& App::ensure(std::unique_ptr<W>& slot, Extra&... extra)
{
    if (!slot) {
        if constexpr (!std::is_same_v<W, FrmWellcome>)
            if (holdDataFolder_)
                std::exchange(holdDataFolder_, {})([this] {
                    // What the user does waits: a window asked for now would load without the folder.
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                    return !ended_;
                });
        // The slot is filled before the load steps run, so a load step that refers back to its
        // own window finds it instead of creating a second one.
        slot = std::make_unique<W>(*this, extra...);
        // Every other window belongs to the welcome screen, so that it stays above the backdrop.
        if constexpr (!std::is_same_v<W, FrmWellcome>)
            if (wellcome_)
                slot->BelongTo(*wellcome_);
        slot->NameControlsAndTabOrder();
        // After the end (it may come while the folder is awaited) a window reads nothing.
        if (!ended_)
            slot->Form_Load();
        if (!ended_)
            slot->MarkLoaded();
    }
    return *slot;
}

template <class W> void App::unload(std::unique_ptr<W>& slot)
{
    if (!slot)
        return;
    // The close usually comes from one of the window's own handlers, which is still running:
    // the widgets go once control is back in the event loop.
    W* window = slot.release();
    window->hide();
    window->deleteLater();
}

FrmWellcome& App::wellcome() { return ensure(wellcome_); }
FrmRizuzAzuz& App::rizuzAzuz() { return ensure(rizuzAzuz_); }
FrmClock& App::clock() { return ensure(clock_); }
FrmPlanner& App::planner() { return ensure(planner_); }
FrmFinance& App::finance() { return ensure(finance_); }
FrmLottery& App::lottery() { return ensure(lottery_, lotteryState()); }
FrmPrint& App::print() { return ensure(print_); }
FrmGame& App::game() { return ensure(game_); }
FrmHelp& App::help() { return ensure(help_); }
FrmAbout& App::about() { return ensure(about_); }

cForm& App::window(WindowKind kind)
{
    switch (kind) {
    case WindowKind::Wellcome: return wellcome();
    case WindowKind::RizuzAzuz: return rizuzAzuz();
    case WindowKind::Clock: return clock();
    case WindowKind::Planner: return planner();
    case WindowKind::Finance: return finance();
    case WindowKind::Lottery: return lottery();
    case WindowKind::Print: return print();
    case WindowKind::Game: return game();
    case WindowKind::Help: return help();
    case WindowKind::About: return about();
    }
    Q_UNREACHABLE();
}

void App::unloadPrint() { unload(print_); }
void App::unloadLottery() { unload(lottery_); }
void App::unloadAbout() { unload(about_); }

void App::Unload(WindowKind kind)
{
    switch (kind) {
    case WindowKind::Print: unload(print_); break;
    case WindowKind::Lottery: unload(lottery_); break;
    case WindowKind::About: unload(about_); break;
    default: break; // the other windows are only ever hidden
    }
}

LotteryState& App::lotteryState()
{
    if (!lotteryState_)
        lotteryState_ = std::make_unique<LotteryState>();
    return *lotteryState_;
}

void App::Start()
{
    FrmWellcome& screen = wellcome();
    if (ended_)
        return;
    screen.Start();
}

void App::ShowAlarmNotice(const QString& notice) { wellcome().ShowAlarmNotice(notice); }

AddressTexts App::ShownAddress() { return rizuzAzuz().ShownAddress(); }

void App::PrintAddress(const AddressTexts& address) { print().WriteAddress(address); }

void App::ClearPrint() { print().Cls(); }

bool App::ShowPrinterDialog(QPrinter& printer) { return print().ShowPrinterDialog(printer); }

void App::ImportContacts(const ImportFiles& files)
{
    waitingContacts_.append(files);
    DeliverContacts();
}

void App::DeliverContacts()
{
    if (deliveringContacts_ || ended_ || waitingContacts_.isEmpty() || !rizuzAzuz_ || !rizuzAzuz_->loaded() ||
        !rizuzAzuz_->cameUp())
        return; // the book's coming up delivers them
    // A box stands for something the user is doing (a Delete asks about the record on show); the
    // import would move the book under it. A menu would close under the import's box.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        if (!contactsRetry_) {
            contactsRetry_ = true;
            QTimer::singleShot(250, rizuzAzuz_.get(), [this] {
                contactsRetry_ = false;
                DeliverContacts();
            });
        }
        return;
    }
    // The import's box runs an event loop: files that come meanwhile wait for it in the list.
    deliveringContacts_ = true;
    while (!waitingContacts_.isEmpty() && !ended_)
        rizuzAzuz_->ImportContacts(waitingContacts_.takeFirst());
    deliveringContacts_ = false;
}

void App::ShowHelp(const QString& title, const QStringList& paragraphs)
{
    FrmHelp& window = help();
    window.SetText(title, paragraphs);
    window.BringUp();
}

namespace {
// Whether a window has data of its own to store: it exists and its load ran to its end.
template <class W> bool Loaded(const std::unique_ptr<W>& slot) { return slot && slot->loaded(); }
} // namespace

bool App::SaveWindows()
{
    // A window that never loaded holds no data of its file, whatever the moment: creating one
    // here would only run its load steps to store what it just read, and one whose load stands
    // behind a box (a journal set aside, say) would write its empty controls over the record.
    const bool book = !Loaded(rizuzAzuz_) || rizuzAzuz_->SaveCurrentRecord();
    const bool planner = !Loaded(planner_) || planner_->SavePlanner();
    const bool clock = !Loaded(clock_) || clock_->SaveClock();
    return book && planner && clock;
}

void App::SaveAndEnd()
{
    // A request that comes while one is answered (under the box of a store that failed) is that
    // same request: a second store under the box would only stack a second box over it.
    if (ending_)
        return;
    const QScopedValueRollback<bool> answering(ending_, true);
    if (StoreForEnd())
        EndProgram();
}

bool App::StoreForEnd() { return ImportWaitingContacts() && SaveWindows(); }

bool App::ImportWaitingContacts()
{
    // The command that handed the files over told the user that the book takes them; only a book
    // that loaded has cards to go after.
    while (!waitingContacts_.isEmpty() && Loaded(rizuzAzuz_)) {
        if (!rizuzAzuz_->ImportContactsAtEnd(waitingContacts_.first()))
            return false;
        waitingContacts_.removeFirst();
    }
    return true;
}

void App::EndProgram()
{
    if (ended_)
        return;
    ended_ = true;
    platform.endProgram();
}

void App::DataFileFailed(const cRecordFile& file, const Failure& why)
{
    EndOverDataFile(QStringLiteral("The data file %1 cannot be opened in the folder %2: %3.")
                        .arg(file.name(), QDir::currentPath(), why.text));
}

void App::DataFileRefused(const cRecordFile& file, const QString& why)
{
    EndOverDataFile(QStringLiteral("The data file %1 in the folder %2 is not used: %3.\nIt is left exactly as it is.")
                        .arg(file.name(), QDir::currentPath(), why));
}

void App::EndOverDataFile(const QString& text)
{
    platform.messageBox({.title = QStringLiteral("File Problem!"),
                         .text = text + QStringLiteral("\nThe program will end so that no data is lost."),
                         .icon = MsgIcon::Critical});
    EndProgram();
}

void App::TellJournalSetAside(const cRecordFile& file)
{
    if (file.journalSetAside().isEmpty())
        return;
    platform.messageBox({.title = QStringLiteral("File Problem!"),
                         .text = QStringLiteral("A journal of an unfinished save lay beside %1 but does not belong to "
                                                "the file as it is now, so it was not played back.\n"
                                                "%1 is kept exactly as it was. The journal was set aside as %2 in "
                                                "the folder %3.")
                                     .arg(file.name(), file.journalSetAside(), QDir::currentPath()),
                         .icon = MsgIcon::Exclamation});
}

void App::DataReadFailed(const cRecordFile& file, const Failure& why)
{
    platform.messageBox({.title = QStringLiteral("File Problem!"),
                         .text = QStringLiteral("The data file %1 could not be read: %2.\n"
                                                "What could not be read is shown blank, and it is not written back: "
                                                "the file keeps it as it is.")
                                     .arg(file.name(), why.text),
                         .icon = MsgIcon::Critical});
}

void App::DataWriteFailed(const cRecordFile& file, const Failure& why)
{
    platform.messageBox({.title = QStringLiteral("File Problem!"),
                         .text = QStringLiteral("The data file %1 could not be written: %2.\n"
                                                "What it held before is kept.")
                                     .arg(file.name(), why.text),
                         .icon = MsgIcon::Critical});
}
