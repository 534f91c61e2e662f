// The private page of notes behind a password, kept in Hidden.Dat.
#include "FrmRizuzAzuz.h"

#include "AddressRecord.h"
#include "HiddenPassword.h"
#include "app/App.h"
#include "shell/Convert.h"
#include "shell/Platform.h"
#include "shell/Ui.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString kHiddenFile = QStringLiteral("Hidden.Dat");
}

void FrmRizuzAzuz::BuildSecretControls()
{
    TxtSecret = NewNotesBox(FrmBook, 0, 2400, 5775, 3015);
    ::SetBackColour(TxtSecret, 0x00FFFF);
    ::SetForeColour(TxtSecret, 0x000000);
    TxtSecret->setFont(MakeFont(QStringLiteral("Times New Roman"), 9.75));
    TxtSecret->hide();

    LblSecret = NewLabel(FrmBook, QString(), 0, 5640, 720, 255);
    LblSecret->setAlignment(Qt::AlignCenter);
    LblSecret->setWordWrap(true);
    LblSecret->setFont(MakeFont(QStringLiteral("MS Sans Serif"), 8.25));
    LblSecret->hide();
}

bool FrmRizuzAzuz::OpenHidden()
{
    if (!hiddenFile.open(kHiddenFile, hiddenRecordLength, cRecordFile::Access::OwnerOnly)) {
        app.DataFileFailed(hiddenFile);
        return false;
    }
    ShowHidden();
    return true;
}

bool FrmRizuzAzuz::SaveHidden()
{
    const QByteArray record = EncodeRecord({LblSecret->text(), NotesForFile(TxtSecret->toPlainText())}, kHiddenWidths);
    if (!hiddenFile.write(1, record)) {
        app.DataWriteFailed(hiddenFile);
        return false;
    }
    return true;
}

void FrmRizuzAzuz::ShowHidden()
{
    const QStringList fields = DecodeRecord(hiddenFile.read(1), kHiddenWidths);
    TxtSecret->setPlainText(NotesForBox(TrimBlanks(fields[1])));
    LblSecret->setText(TrimBlanks(fields[0]));
}

void FrmRizuzAzuz::MnuSecret_Click()
{
    Platform& platform = app.platform;
    if (LblSecret->text().isEmpty()) {
        platform.messageBox({.title = QStringLiteral("Password Reminder!"),
                             .text = QStringLiteral("It is A Good Idea To Note Your Password Down Where It Will Not Be "
                                                    "Forgotten\nFor Instance Use A Record To Note It Down If You "
                                                    "Forget Your Password The Data Is Lost!"),
                             .icon = MsgIcon::Information,
                             .buttons = MsgButtons::OkCancel});
        const QString chosen = platform.inputBox({.prompt = QStringLiteral("Enter Your Password First"),
                                                  .title = QStringLiteral("Write It Down First ?"),
                                                  .hideTyping = true});
        if (chosen.isEmpty()) {
            platform.messageBox({.title = QStringLiteral("Password"),
                                 .text = QStringLiteral("You Must Use A Password!"),
                                 .icon = MsgIcon::Information});
            return;
        }
        // Only the verifier is kept, on screen and in the file.
        const QString verifier = MakeVerifier(chosen);
        if (verifier.isEmpty()) {
            platform.messageBox({.title = QStringLiteral("Password"),
                                 .text = QStringLiteral("The password cannot be kept safely just now (not enough "
                                                        "memory). Nothing was saved; please try again."),
                                 .icon = MsgIcon::Critical});
            return;
        }
        LblSecret->setText(verifier);
        platform.messageBox(
            {.title = QStringLiteral("Your Password Is."), .text = QStringLiteral("Your Password Is ") + chosen});
    }
    if (!SaveHidden())
        return;

    QString typed;
    bool right = false;
    for (int i = 1; i <= 3 && !right; ++i) {
        typed = platform.inputBox(
            {.prompt = QStringLiteral("Enter The Password"), .title = QStringLiteral("Password Time"), .hideTyping = true});
        right = PasswordMatches(LblSecret->text(), typed);
        if (!right)
            platform.messageBox({.title = QStringLiteral("Three Times, Limit On Password!"),
                                 .text = QStringLiteral("Sorry That Is Not The Password."),
                                 .icon = MsgIcon::Information});
    }
    if (!right)
        return;

    // A password an older file kept in the clear is replaced by a verifier at once.
    if (!IsVerifier(LblSecret->text())) {
        if (const QString verifier = MakeVerifier(typed); !verifier.isEmpty()) {
            LblSecret->setText(verifier);
            SaveHidden();
        }
    }

    CmdDeleteAlarm->setText(QStringLiteral("Finished"));
    Label1->setText(QStringLiteral("Finished!"));
    TxtSecret->show();
    HideNotesBox(TxtComments);
    TxtSecret->setFocus();
    ShowAddressBoxes(false);
    ShowHidden();
}
