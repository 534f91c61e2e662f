// The private page: choosing a password, the three tries, the page opening and closing, what
// Hidden.Dat holds (a verifier, never the password), and older files with a plain password.
#include "BookFixture.h"

#include "addressbook/HiddenPassword.h"

#include <QDir>
#include <QFile>
#include <functional>

using ::testing::_;
using ::testing::ElementsAre;

namespace {
const QString kReminderText =
    QStringLiteral("It is A Good Idea To Note Your Password Down Where It Will Not Be Forgotten\n"
                   "For Instance Use A Record To Note It Down If You Forget Your Password The Data Is Lost!");

QByteArray HiddenRecord(const QByteArray& password, const QByteArray& notes)
{
    return EncodeRecord({QString::fromLatin1(password), QString::fromLatin1(notes)}, kHiddenWidths);
}
} // namespace

class SecretTest : public BookTest {
protected:
    QString storedPassword() { return QString::fromLatin1(readFile(QStringLiteral("Hidden.Dat")).left(25)).trimmed(); }
    QByteArray storedNotes() { return readFile(QStringLiteral("Hidden.Dat")).mid(25); }
    bool pageOpen()
    {
        return !notesBox("TxtSecret").isHidden() && notesBox("TxtComments").isHidden() && !addressBoxesShown() &&
               button("CmdDeleteAlarm").text() == "Finished" && label("Label1").text() == "Finished!";
    }
    // Secret with a password already chosen: the answers to the tries in turn, every one but the
    // last wrong (and the last too unless `opens`); returns the boxes shown.
    std::vector<ShownBox> secret(std::initializer_list<QString> answers, bool opens = true)
    {
        for (const QString& a : answers) {
            platform.answerInput(a);
            if (!opens || &a != answers.end() - 1)
                platform.answerMessage(MsgResult::Ok); // "Sorry That Is Not The Password."
        }
        choose("MnuSecret");
        return takeShown();
    }
};

TEST_F(SecretTest, FirstUseChoosesAPasswordThenAsksForItAndOpensAnEmptyPage)
{
    book();
    EXPECT_EQ(readFile(QStringLiteral("Hidden.Dat")).size(), 0);
    EXPECT_EQ(QFile::permissions(path(QStringLiteral("Hidden.Dat"))),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    platform.answerMessage(MsgResult::Cancel); // the reminder: Cancel goes on too
    platform.answerInput(QStringLiteral("Open Sesame"));
    platform.answerMessage(MsgResult::Ok);
    platform.answerInput(QStringLiteral("Open Sesame"));
    choose("MnuSecret");

    EXPECT_THAT(takeShown(),
                ElementsAre(IsBox({.title = "Password Reminder!",
                                   .text = kReminderText,
                                   .icon = MsgIcon::Information,
                                   .buttons = MsgButtons::OkCancel}),
                            IsBox({.kind = ShownBox::Kind::Input,
                                   .title = "Write It Down First ?",
                                   .text = "Enter Your Password First",
                                   .hideTyping = true}),
                            IsBox({.title = "Your Password Is.",
                                   .text = "Your Password Is Open Sesame",
                                   .icon = MsgIcon::None}),
                            IsBox({.title = "Password Time",
                                   .text = "Enter The Password",
                                   .hideTyping = true,
                                   .defaultText = ""})));

    EXPECT_TRUE(pageOpen());
    EXPECT_TRUE(notesBox("TxtSecret").toPlainText().isEmpty());
    EXPECT_EQ(focused(), &notesBox("TxtSecret"));
    // The file holds a verifier, never the password; the invisible label holds nothing at all.
    const QByteArray file = readFile(QStringLiteral("Hidden.Dat"));
    ASSERT_EQ(file.size(), 5025);
    EXPECT_FALSE(file.contains("Sesame"));
    EXPECT_TRUE(IsVerifier(storedPassword()));
    EXPECT_TRUE(label("LblSecret").text().isEmpty());
    EXPECT_TRUE(label("LblSecret").isHidden());
}

TEST_F(SecretTest, NoPasswordChosenSavesNothing)
{
    book();
    platform.answerMessage(MsgResult::Ok);
    platform.answerInput(QString()); // Cancel
    platform.answerMessage(MsgResult::Ok);
    choose("MnuSecret");
    EXPECT_THAT(takeShown(), ElementsAre(_, _, IsBox({.title = "Password",
                                                      .text = "You Must Use A Password!",
                                                      .icon = MsgIcon::Information})));
    EXPECT_EQ(readFile(QStringLiteral("Hidden.Dat")).size(), 0);
    EXPECT_TRUE(notesBox("TxtSecret").isHidden());
    // Still none chosen: the next Secret offers the choice again.
    platform.answerMessage(MsgResult::Ok);
    platform.answerInput(QString());
    platform.answerMessage(MsgResult::Ok);
    choose("MnuSecret");
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Password Reminder!"}), _, _));
}

TEST_F(SecretTest, ThreeWrongTriesKeepThePageClosedAndTheNextSecretStartsAgain)
{
    writeFile(QStringLiteral("Hidden.Dat"), HiddenRecord(MakeVerifier(QStringLiteral("right")).value().toLatin1(), "notes"));
    book();
    const auto sorry = IsBox({.title = "Three Times, Limit On Password!",
                              .text = "Sorry That Is Not The Password.",
                              .icon = MsgIcon::Information});
    EXPECT_THAT(secret({QStringLiteral("wrong"), QString(), QStringLiteral("RIGHT")}, false),
                ElementsAre(_, sorry, _, sorry, _, sorry));
    EXPECT_TRUE(notesBox("TxtSecret").isHidden());
    EXPECT_EQ(button("CmdDeleteAlarm").text(), "De&lete Alarm");

    EXPECT_EQ(secret({QStringLiteral("wrong"), QStringLiteral("right")}).size(), 3u);
    EXPECT_TRUE(pageOpen());
    EXPECT_EQ(notesBox("TxtSecret").toPlainText(), "notes");
}

TEST_F(SecretTest, FinishedSavesThePrivateNotesAndLeavesTheAlarmAlone)
{
    AddressRecord r;
    r.LastName = QStringLiteral("A");
    r.AlarmDate = ShortDate("01/01/2030");
    writeRecords({r});
    writeFile(QStringLiteral("Hidden.Dat"), HiddenRecord(MakeVerifier(QStringLiteral("pw")).value().toLatin1(), ""));
    book();
    secret({QStringLiteral("pw")});
    ASSERT_TRUE(pageOpen());
    notesBox("TxtSecret").setPlainText(QStringLiteral("bank details\nsecond line") + QString(6000, QLatin1Char('x')));
    click("CmdDeleteAlarm");

    EXPECT_TRUE(notesBox("TxtSecret").isHidden());
    EXPECT_TRUE(addressBoxesShown());
    EXPECT_EQ(button("CmdDeleteAlarm").text(), "De&lete Alarm");
    EXPECT_EQ(label("Label1").text(), "Notes!");
    EXPECT_EQ(focused(), &box("TxtLastName"));
    EXPECT_EQ(label("LblDateRecord").text(), ShortDate("01/01/2030"));
    EXPECT_EQ(stored(1).AlarmDate.trimmed(), ShortDate("01/01/2030"));
    // Sealed: the field keeps its 5000 bytes, and neither the notes nor the password stand in it.
    EXPECT_EQ(storedNotes().size(), 5000);
    EXPECT_TRUE(IsSealed(storedPassword()));
    EXPECT_FALSE(readFile(QStringLiteral("Hidden.Dat")).contains("bank details"));
    // Once the page is closed and saved, its password and notes are gone from memory: a further
    // press of the button has nothing to seal the notes with, and writes nothing.
    EXPECT_TRUE(notesBox("TxtSecret").toPlainText().isEmpty());
    const QByteArray saved = readFile(QStringLiteral("Hidden.Dat"));
    click("CmdDeleteAlarm");
    EXPECT_EQ(readFile(QStringLiteral("Hidden.Dat")), saved);

    // The private page comes back with the notes at the next start, cut to 5000 bytes, line breaks
    // as CR LF in the file.
    restart();
    secret({QStringLiteral("pw")});
    const QString text = notesBox("TxtSecret").toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("bank details\nsecond linex")));
    EXPECT_EQ(text.size(), 5000 - 1);
}

// "bank PIN 4711 and the safe code": anyone who can read Hidden.Dat must not read the notes or the
// password; each save seals anew, and only the right password reads them back.
TEST_F(SecretTest, TheNotesAndThePasswordNeverStandInTheFileInTheClear)
{
    book();
    platform.answerMessage(MsgResult::Ok);
    platform.answerInput(QStringLiteral("Open Sesame"));
    platform.answerMessage(MsgResult::Ok);
    platform.answerInput(QStringLiteral("Open Sesame"));
    choose("MnuSecret");
    takeShown();
    ASSERT_TRUE(pageOpen());
    notesBox("TxtSecret").setPlainText(QStringLiteral("bank PIN 4711 and the safe code"));
    // Secret on the open page saves it, asks for the password again and keeps the page open.
    EXPECT_EQ(secret({QStringLiteral("Open Sesame")}).size(), 1u);
    ASSERT_TRUE(pageOpen());
    EXPECT_EQ(notesBox("TxtSecret").toPlainText(), "bank PIN 4711 and the safe code");
    const QByteArray first = readFile(QStringLiteral("Hidden.Dat"));
    click("CmdDeleteAlarm");
    const QByteArray second = readFile(QStringLiteral("Hidden.Dat"));
    for (const QByteArray& file : {first, second}) {
        ASSERT_EQ(file.size(), 5025);
        for (const char* clear : {"4711", "bank PIN", "safe code", "Open Sesame", "Sesame"})
            EXPECT_FALSE(file.contains(clear)) << clear;
    }
    // A new salt at each save: the same notes never give the same bytes.
    EXPECT_NE(first.left(25), second.left(25));
    EXPECT_NE(first.mid(25), second.mid(25));

    restart();
    EXPECT_EQ(secret({QStringLiteral("open sesame"), QStringLiteral("Open Sesame "), QString()}, false).size(), 6u);
    EXPECT_TRUE(notesBox("TxtSecret").isHidden());
    click("CmdDeleteAlarm"); // no password held: nothing to write
    EXPECT_EQ(readFile(QStringLiteral("Hidden.Dat")), second);
    EXPECT_EQ(secret({QStringLiteral("Open Sesame")}).size(), 1u);
    EXPECT_EQ(notesBox("TxtSecret").toPlainText(), "bank PIN 4711 and the safe code");
    EXPECT_EQ(readFile(QStringLiteral("Hidden.Dat")), second); // opening writes nothing
}

// The three forms of the password field open the page with their password; the older two keep
// their notes in the clear, and both are sealed as soon as the page opens, with nothing lost.
TEST_F(SecretTest, EveryFormOfThePasswordFieldOpensThePageAndIsSealed)
{
    const QString password = QStringLiteral("Secret");
    const QByteArray notes = "old notes\r\nline two \xE9";
    const struct {
        const char* what;
        std::function<QByteArray()> field;
    } forms[] = {
        {"a password in the clear", [&] { return QByteArray("  Secret  "); }},
        {"a verifier beside notes in the clear", [&] { return MakeVerifier(password).value().toLatin1(); }},
        {"a sealed record",
         [&] {
             const HeldPassword held(password);
             return SealHidden(held, EncodeRecord({QString::fromLatin1(notes)}, FieldWidths(kHiddenWidths).last(1))).value()
                 .left(25);
         }},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        const QByteArray field = form.field();
        if (IsSealed(QString::fromLatin1(field))) {
            const HeldPassword held(password);
            writeFile(QStringLiteral("Hidden.Dat"),
                      SealHidden(held, EncodeRecord({QString::fromLatin1(notes)}, FieldWidths(kHiddenWidths).last(1))).value());
        } else {
            writeFile(QStringLiteral("Hidden.Dat"), HiddenRecord(field, notes));
        }
        const QByteArray before = readFile(QStringLiteral("Hidden.Dat"));
        restart();
        EXPECT_EQ(secret({QStringLiteral("secret"), password}).size(), 3u);
        ASSERT_TRUE(pageOpen());
        EXPECT_EQ(notesBox("TxtSecret").toPlainText(), QString::fromUtf8("old notes\nline two é"));
        EXPECT_TRUE(IsSealed(storedPassword()));
        const QByteArray after = readFile(QStringLiteral("Hidden.Dat"));
        EXPECT_FALSE(after.contains("old notes"));
        EXPECT_FALSE(after.contains("Secret"));
        // A sealed record is not written again just because the page opened.
        EXPECT_EQ(after == before, IsSealed(QString::fromLatin1(field)));

        // From now on the new form answers: the same password opens, its stored string does not.
        click("CmdDeleteAlarm");
        restart();
        const QString verifier = storedPassword();
        EXPECT_EQ(secret({verifier, password}).size(), 3u);
        EXPECT_EQ(notesBox("TxtSecret").toPlainText(), QString::fromUtf8("old notes\nline two é"));
    }
}

// An older Hidden.Dat keeps its notes, and maybe its password, in the clear. Its page seals it
// without writing them ever again: at no step of the saves does a journal, a scratch file or any
// other file of the folder hold them (a journal that did would bring them back after a power cut),
// and once the page is open Hidden.Dat holds them no more.
TEST_F(SecretTest, AnOlderFileIsSealedWithoutItsClearNotesEverLandingInAnotherFile)
{
    const QString password = QStringLiteral("Open Sesame");
    const QByteArray notes = "bank PIN 4711 and the safe code";
    const auto typePassword = [&] { platform.answerInput(password); };
    const struct {
        const char* what;
        QByteArray field;
        // Queues the answers that open the page.
        std::function<void()> answers;
        size_t boxes;
    } forms[] = {
        {"a password in the clear", password.toLatin1(), typePassword, 1},
        {"a verifier beside notes in the clear", MakeVerifier(password).value().toLatin1(), typePassword, 1},
        {"notes without a password, which the user then chooses", QByteArray(),
         [&] {
             platform.answerMessage(MsgResult::Ok); // the reminder
             platform.answerInput(password);
             platform.answerMessage(MsgResult::Ok); // "Your Password Is."
             platform.answerInput(password);
         },
         4},
    };
    const QDir folder(path(QString()));
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        writeFile(QStringLiteral("Hidden.Dat"), HiddenRecord(form.field, notes));
        restart();
        book();
        // Every file but Hidden.Dat, at every step the saves take.
        QStringList holding;
        faults.emplace(FileFaults::Plan{.fail = [&](FileOp, const QString&) {
            for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                const QByteArray bytes = readFile(name);
                if (name != QLatin1String("Hidden.Dat") && (bytes.contains("4711") || bytes.contains("Sesame")))
                    holding.append(name);
            }
            return false;
        }});
        form.answers();
        choose("MnuSecret");
        EXPECT_EQ(takeShown().size(), form.boxes);
        ASSERT_TRUE(pageOpen());
        EXPECT_EQ(notesBox("TxtSecret").toPlainText(), QString::fromLatin1(notes));
        const QByteArray sealed = readFile(QStringLiteral("Hidden.Dat"));
        notesBox("TxtSecret").appendPlainText(QStringLiteral("and more"));
        click("CmdDeleteAlarm"); // Finished: a save of the sealed file
        faults.reset();
        EXPECT_TRUE(holding.isEmpty()) << holding.join(QLatin1Char(' ')).toStdString();
        for (const QByteArray& file : {sealed, readFile(QStringLiteral("Hidden.Dat"))}) {
            ASSERT_EQ(file.size(), 5025);
            EXPECT_TRUE(IsSealed(QString::fromLatin1(file.left(25)).trimmed()));
            EXPECT_FALSE(file.contains("4711"));
            EXPECT_FALSE(file.contains("Sesame"));
        }
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden | QDir::System),
                  (QStringList{QStringLiteral("Hidden.Dat"), QStringLiteral("Records.Dat")}));
        restart();
        EXPECT_EQ(secret({password}).size(), 1u);
        EXPECT_EQ(notesBox("TxtSecret").toPlainText(), QString::fromLatin1(notes) + QStringLiteral("\nand more"));
    }
}

// Damaged sealed notes open the page with what can be shown, tell the user, and write nothing
// until Finished.
TEST_F(SecretTest, DamagedSealedNotesOpenWithWhatCanBeShown)
{
    {
        const HeldPassword held(QStringLiteral("pw"));
        QByteArray record =
            SealHidden(held, EncodeRecord({QStringLiteral("intact start")}, FieldWidths(kHiddenWidths).last(1))).value();
        for (int i = 30; i < 5025; i += 7)
            record[i] = char(record[i] ^ 0x21); // the notes, damaged past their first bytes
        writeFile(QStringLiteral("Hidden.Dat"), record);
    }
    const QByteArray before = readFile(QStringLiteral("Hidden.Dat"));
    platform.answerInput(QStringLiteral("pw"));
    platform.answerMessage(MsgResult::Ok);
    choose("MnuSecret");
    EXPECT_THAT(takeShown(), ElementsAre(_, IsBox({.title = "File Problem!",
                                                   .textHas = {"Hidden.Dat", "Finished"},
                                                   .icon = MsgIcon::Exclamation})));
    ASSERT_TRUE(pageOpen());
    const QString shown = notesBox("TxtSecret").toPlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("inta"))) << shown.left(20).toStdString();
    EXPECT_TRUE(shown.contains(QLatin1Char('?')));
    EXPECT_EQ(readFile(QStringLiteral("Hidden.Dat")), before);
    click("CmdDeleteAlarm");
    EXPECT_NE(readFile(QStringLiteral("Hidden.Dat")), before);
}

TEST_F(SecretTest, APasswordIsTypedAsChosenBlanksAndLengthIncluded)
{
    const QString chosen = QStringLiteral(" a rather long password of forty characters ");
    book();
    platform.answerMessage(MsgResult::Ok);
    platform.answerInput(chosen);
    platform.answerMessage(MsgResult::Ok);
    platform.answerInput(chosen);
    choose("MnuSecret");
    takeShown();
    ASSERT_TRUE(pageOpen());
    click("CmdDeleteAlarm");

    // At the next start neither the trimmed nor the cut password opens the page; the whole does.
    restart();
    EXPECT_EQ(secret({chosen.trimmed(), chosen.left(25), chosen}).size(), 5u);
    EXPECT_TRUE(pageOpen());
}

TEST_F(SecretTest, DamagedHiddenFilesOpenWithoutACrash)
{
    QByteArray junk;
    for (int i = 0; i < 7000; ++i)
        junk.append(char((i * 31 + 7) % 256));
    for (const QByteArray& bytes : {QByteArray(3, 'x'), QByteArray(5025, '\0'), junk}) {
        writeFile(QStringLiteral("Hidden.Dat"), bytes);
        restart();
        EXPECT_TRUE(notesBox("TxtSecret").isHidden());
        EXPECT_EQ(readFile(QStringLiteral("Hidden.Dat")), bytes);
    }
    // An all-zero file holds no password: Secret offers to choose one.
    writeFile(QStringLiteral("Hidden.Dat"), QByteArray(5025, '\0'));
    restart();
    platform.answerMessage(MsgResult::Ok);
    platform.answerInput(QString());
    platform.answerMessage(MsgResult::Ok);
    choose("MnuSecret");
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Password Reminder!"}), _, _));
}

TEST_F(SecretTest, HiddenDatThatCannotBeOpenedOrWrittenIsReported)
{
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString& p) { return op == FileOp::Open && p == QLatin1String("Hidden.Dat"); }});
    platform.answerMessage(MsgResult::Ok);
    book();
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.textHas = {"Hidden.Dat"}})));
    EXPECT_TRUE(platform.ended);

    // A private page that cannot be saved is not offered: an older file's is sealed once the
    // password is right, and when that fails the user is told and the page stays closed.
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString& p) { return op == FileOp::Write && p == QLatin1String("Hidden.Dat"); }});
    writeFile(QStringLiteral("Hidden.Dat"), HiddenRecord("plain", "notes"));
    restart();
    platform.answerInput(QStringLiteral("plain"));
    platform.answerMessage(MsgResult::Ok);
    choose("MnuSecret");
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Password Time"}),
                                         IsBox({.title = "File Problem!", .textHas = {"Hidden.Dat"}})));
    EXPECT_TRUE(notesBox("TxtSecret").isHidden());
    EXPECT_TRUE(notesBox("TxtSecret").toPlainText().isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("Hidden.Dat")), HiddenRecord("plain", "notes"));
    // Nor is the password kept: once the disk writes again, a press of the button has nothing to
    // seal the notes with, and the older file stays as it was.
    faults.reset();
    click("CmdDeleteAlarm");
    EXPECT_TRUE(takeShown().empty());
    EXPECT_EQ(readFile(QStringLiteral("Hidden.Dat")), HiddenRecord("plain", "notes"));
}
