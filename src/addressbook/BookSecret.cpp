// The private page of notes behind a password, kept in Hidden.Dat.
#include "FrmRizuzAzuz.h"

#include "AddressRecord.h"
#include "shell/Codepage.h"
#include "shell/Convert.h"
#include "shell/Platform.h"
#include "shell/Ui.h"
#include "shell/WindowHost.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString kHiddenFile = QStringLiteral("Hidden.Dat");

// Decrypted notes as stored text; a byte that is no text of the code page (the file was
// damaged) shows as "?". Sets `damaged` when there was one.
QString SealedNotesText(QByteArray field, bool& damaged)
{
    for (char& c : field) {
        const auto b = static_cast<unsigned char>(c);
        const bool text = b >= 0x20 ? b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D
                                    : b == '\r' || b == '\n' || b == '\t';
        if (!text) {
            c = '?';
            damaged = true;
        }
    }
    return TrimBlanks(FromCp1252(field));
}

void TellCannotSeal(Platform& platform)
{
    platform.messageBox({.title = QStringLiteral("Password"),
                         .text = QStringLiteral("The password cannot be kept safely just now (not enough "
                                                "memory). Nothing was saved; please try again."),
                         .icon = MsgIcon::Critical});
}
} // namespace

void FrmRizuzAzuz::BuildSecretControls()
{
    TxtSecret = Named(NewNotesBox(FrmBook, 0, 2400, 5775, 3015, kHiddenNotesWidth), "TxtSecret");
    ::SetBackColour(TxtSecret, 0x00FFFF);
    ::SetForeColour(TxtSecret, 0x000000);
    TxtSecret->setFont(MakeFont(QStringLiteral("Times New Roman"), 9.75));
    TxtSecret->hide();
    TxtSecret->setAccessibleName(QStringLiteral("Private Notes")); // no label stands beside it

    LblSecret = Named(NewLabel(FrmBook, QString(), 0, 5640, 720, 255), "LblSecret");
    LblSecret->setAlignment(Qt::AlignCenter);
    LblSecret->setWordWrap(true);
    LblSecret->setFont(MakeFont(QStringLiteral("MS Sans Serif"), 8.25));
    LblSecret->hide();
}

bool FrmRizuzAzuz::OpenHidden()
{
    if (!host.OpenDataFile(hiddenFile, kHiddenFile, hiddenRecordLength))
        return false;
    ShowHidden();
    return true;
}

bool FrmRizuzAzuz::SaveHidden()
{
    // Without the password there is nothing new to write: the page, and with it any change to the
    // notes, is open only with it. The file keeps what it holds: sealed notes, or an older file's
    // clear form, which is sealed once its page opens and never written again in the clear.
    if (!secret.SaveWanted())
        return true;
    // Notes that could not be read are not written over.
    if (!hiddenFile.wasRead(1))
        return true;
    if (!WriteHidden())
        return false;
    if (secret.ReleaseAfterSave())
        ReleaseHidden();
    return true;
}

bool FrmRizuzAzuz::WriteHidden()
{
    const QByteArray notes =
        EncodeRecord({NotesForFile(TxtSecret->toPlainText(), secretRead_)}, FieldWidths(kHiddenWidths).last(1));
    const Result<QByteArray> sealed = secret.Seal(notes);
    if (!sealed) {
        TellCannotSeal(host.platform);
        return false;
    }
    const QByteArray& record = *sealed;
    // A sealed record is written in place; its journal keeps the sealed record before it. The
    // older, clear forms are never written in place: the journal would keep the clear notes and
    // password, and a power cut could bring it back and play them back into the file. The sealed
    // file takes their place whole instead.
    const Result<void> written =
        secret.Sealed() ? host.WriteRecords(hiddenFile, 1, record) : host.ReplaceWhole(hiddenFile, record);
    if (!written)
        return false;
    secret.Written(record);
    return true;
}

void FrmRizuzAzuz::ReleaseHidden()
{
    secret.Release();
    TxtSecret->clear();
    secretRead_ = {};
}

bool FrmRizuzAzuz::ShowHidden()
{
    const Result<QByteArray> stored = hiddenFile.read(1);
    if (!stored) {
        host.DataReadFailed(hiddenFile, stored.failure());
        return false;
    }
    const QByteArray& record = *stored;
    const QStringList fields = DecodeRecord(record, kHiddenWidths);
    secret.Read(TrimBlanks(fields[0]));
    if (!secret.Sealed()) {
        secretRead_ = ShowNotes(TxtSecret, TrimBlanks(fields[1]));
        return true;
    }
    // Sealed notes are read only with the password, while the page is open.
    if (!secret.HoldsPassword()) {
        TxtSecret->clear();
        secretRead_ = {};
        return true;
    }
    const Result<QByteArray> notes = secret.Unseal(record.mid(kHiddenPasswordWidth));
    if (!notes) {
        TellCannotSeal(host.platform);
        return false;
    }
    bool damaged = false;
    secretRead_ = ShowNotes(TxtSecret, SealedNotesText(*notes, damaged));
    if (damaged)
        host.platform.messageBox({.title = QStringLiteral("File Problem!"),
                                  .text = QStringLiteral("Part of the private notes in %1 cannot be read; it is shown "
                                                         "as \"?\".\nNothing is written to the file until you press "
                                                         "Finished.")
                                              .arg(kHiddenFile),
                                  .icon = MsgIcon::Exclamation});
    return true;
}

void FrmRizuzAzuz::MnuSecret_Click()
{
    Platform& platform = host.platform;
    // Notes that could not be read open no page (the password is read with them): one more try.
    if (!hiddenFile.wasRead(1) && !ShowHidden())
        return;
    if (!secret.HasPassword()) {
        platform.messageBox({.title = QStringLiteral("Password Reminder!"),
                             .text = QStringLiteral("It is A Good Idea To Note Your Password Down Where It Will Not Be "
                                                    "Forgotten\nFor Instance Use A Record To Note It Down If You "
                                                    "Forget Your Password The Data Is Lost!"),
                             .icon = MsgIcon::Information,
                             .buttons = MsgButtons::OkCancel});
        QString chosen = platform.inputBox({.prompt = QStringLiteral("Enter Your Password First"),
                                            .title = QStringLiteral("Write It Down First ?"),
                                            .hideTyping = true});
        if (chosen.isEmpty()) {
            platform.messageBox({.title = QStringLiteral("Password"),
                                 .text = QStringLiteral("You Must Use A Password!"),
                                 .icon = MsgIcon::Information});
            return;
        }
        platform.messageBox(
            {.title = QStringLiteral("Your Password Is."), .text = QStringLiteral("Your Password Is ") + chosen});
        // The notes the file held without a password (an older file's) are sealed under the new one
        // by the save below; only its verifier is kept.
        secret.Choose(chosen);
    }
    if (!SaveHidden()) {
        if (!secret.IsOpen())
            secret.Release();
        return;
    }

    bool right = false;
    for (int i = 1; i <= 3 && !right; ++i) {
        QString typed = platform.inputBox(
            {.prompt = QStringLiteral("Enter The Password"), .title = QStringLiteral("Password Time"), .hideTyping = true});
        right = secret.Try(typed);
        if (!right)
            platform.messageBox({.title = QStringLiteral("Three Times, Limit On Password!"),
                                 .text = QStringLiteral("Sorry That Is Not The Password."),
                                 .icon = MsgIcon::Information});
    }
    if (!right)
        return;
    // The notes are read before the page opens: notes that cannot be unsealed open no page, so
    // that nothing could overwrite them.
    const bool olderForm = !secret.Sealed();
    if (!ShowHidden()) {
        if (!secret.IsOpen())
            secret.Release();
        return;
    }
    // An older file keeps its notes (and maybe its password) in the clear: they are sealed before
    // the page opens, and a page that cannot be saved is not offered.
    if (olderForm && !WriteHidden()) {
        ReleaseHidden();
        return;
    }
    OpenPrivatePage();
}

void FrmRizuzAzuz::OpenPrivatePage()
{
    secret.Open();
    CmdDeleteAlarm->setText(QStringLiteral("Finished"));
    Label1->setText(QStringLiteral("Finished!"));
    TxtSecret->show();
    HideNotesBox(TxtComments);
    TxtSecret->setFocus();
    ShowAddressBoxes(false);
}

void FrmRizuzAzuz::ClosePrivatePage()
{
    secret.Close();
    HideNotesBox(TxtSecret);
}
