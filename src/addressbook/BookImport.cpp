// vCard files into the address book: dropped on its window, or given from outside through the
// registry (the files the program was started with, those a terminal command handed over). Each
// import is one journaled append to the book's Records.Dat (ImportVCards, as the terminal's
// import), its report a box of the book's, and the book then shows the first new record.
#include "FrmRizuzAzuz.h"

#include "shell/WindowHost.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <cstdio>

namespace {
bool IsVCardFile(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
    return suffix == QStringLiteral("vcf") || suffix == QStringLiteral("vcard");
}

// The files a drag carries when every one of them is a vCard file on this computer; none otherwise.
QStringList VCardFiles(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        if (!IsVCardFile(url))
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

// Takes drags of vCard files anywhere on the book, over its text boxes too, and refuses drags of
// other files; a drag of text stays the text boxes' own, as it always was. Only a copy is taken:
// the file manager must never delete a file because the book read it.
class cVCardDrops final : public QObject {
public:
    explicit cVCardDrops(FrmRizuzAzuz& book) : QObject(&book), book_(book) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* drag = static_cast<QDropEvent*>(event);
        if (!drag->mimeData() || !drag->mimeData()->hasUrls())
            return false;
        const QStringList files = VCardFiles(*drag->mimeData());
        if (files.isEmpty() || !(drag->possibleActions() & Qt::CopyAction)) {
            drag->ignore();
            return true;
        }
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        if (type == QEvent::Drop) {
            // The drag ends first: the import's box runs an event loop of its own.
            QTimer::singleShot(0, &book_, [book = &book_, files] { book->ImportContacts(ReadImportFiles(files)); });
        }
        return true;
    }

private:
    FrmRizuzAzuz& book_;
};
} // namespace

void FrmRizuzAzuz::AcceptVCardDrops()
{
    // The window takes what its controls let through; the text boxes take drags of their own, and
    // the watch stands before them.
    setAcceptDrops(true);
    auto* drops = new cVCardDrops(*this);
    installEventFilter(drops);
    for (QWidget* control : findChildren<QWidget*>())
        if (control->acceptDrops())
            control->installEventFilter(drops);
}

void FrmRizuzAzuz::showEvent(QShowEvent* event)
{
    cForm::showEvent(event);
    cameUp_ = true;
    // Files that wait for the book go in once it is on show, after whatever brought it up.
    QTimer::singleShot(0, this, [this] { host.DeliverContacts(); });
}

bool FrmRizuzAzuz::StoreBeforeImport()
{
    // The cards go after the records the file holds; a record typed into an empty book is not in
    // it yet, and would later be stored over the first card.
    if (StoredRecords(recordFile) == 0 && ShownRecord().Encode() == AddressRecord().Encode())
        return true;
    return SaveCurrentRecord();
}

ImportReport FrmRizuzAzuz::AppendContacts(const ImportFiles& files)
{
    ImportReport report;
    if (!files) {
        report.written = files.failure();
    } else if (!StoreBeforeImport()) {
        report.written = Failure{QStringLiteral("the record on screen could not be stored first")};
    } else {
        report = ImportVCards(recordFile, StoredRecords(recordFile), *files);
        records.Resize(recordFile.sizeInBytes());
        TxtRecord->setText(records.NumberText());
    }
    return report;
}

void FrmRizuzAzuz::TellImport(const ImportReport& report)
{
    const MsgIcon icon = !report.written                                                       ? MsgIcon::Critical
                         : report.damaged > 0 || report.noRoom > 0 || !report.problems.isEmpty() ? MsgIcon::Exclamation
                                                                                                 : MsgIcon::Information;
    host.platform.messageBox({.title = QStringLiteral("vCard Import!"), .text = report.Text(), .icon = icon, .owner = this});
}

void FrmRizuzAzuz::ShowFirstNew(const ImportReport& report)
{
    if (report.firstNew == 0)
        return;
    // The record on screen was stored before the import.
    records.MoveTo(report.firstNew);
    ShowCurrentRecord();
    FocusAfterMove();
}

void FrmRizuzAzuz::ImportContacts(const ImportFiles& files)
{
    if (!isVisible())
        BringUp();
    const ImportReport report = AppendContacts(files);
    TellImport(report);
    if (!host.ended())
        ShowFirstNew(report);
}

bool FrmRizuzAzuz::ImportContactsAtEnd(const ImportFiles& files)
{
    const ImportReport report = AppendContacts(files);
    if (!report.written) {
        TellImport(report);
        return false;
    }
    // No box holds the end back; a terminal the program was started from still reads the report.
    std::fprintf(stderr, "tolva: %s\n", report.Text().toLocal8Bit().constData());
    // What the end stores next is the record on show: the first card, as after any import.
    ShowFirstNew(report);
    return true;
}
