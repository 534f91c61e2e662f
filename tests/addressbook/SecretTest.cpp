// The private page: choosing a password, the three tries, the page opening and closing, what
// Hidden.Dat holds (a verifier, never the password), and older files with a plain password.
#include "BookFixture.h"

#include "addressbook/HiddenPassword.h"

#include <QFile>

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
        FrmRizuzAzuz& b = book();
        return !b.TxtSecret->isHidden() && b.TxtComments->isHidden() && !addressBoxesShown() &&
               b.CmdDeleteAlarm->text() == "Finished" && b.Label1->text() == "Finished!";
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
        book().MnuSecret_Click();
        return takeShown();
    }
};

TEST(HiddenPassword, AVerifierChecksThePasswordExactlyAndHidesIt)
{
    const QString password = QStringLiteral(" Pass word é€ with more than twenty-five characters ");
    const QString v = MakeVerifier(password);
    ASSERT_EQ(v.size(), 25);
    EXPECT_TRUE(v.startsWith(QStringLiteral("~1")));
    EXPECT_TRUE(IsVerifier(v));
    for (QChar c : v)
        EXPECT_TRUE(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('~')) << int(c.unicode());
    EXPECT_NE(MakeVerifier(password), v); // a new salt each time

    EXPECT_TRUE(PasswordMatches(v, password));
    EXPECT_FALSE(PasswordMatches(v, password.trimmed()));
    EXPECT_FALSE(PasswordMatches(v, password.left(25)));
    EXPECT_FALSE(PasswordMatches(v, password.toUpper()));
    EXPECT_FALSE(PasswordMatches(v, v)); // the stored string is no password
    EXPECT_FALSE(PasswordMatches(QString(), QString()));

    // Not verifiers: older plain passwords, compared as they stand.
    for (const QString& plain : {QStringLiteral("secret"), QString(v).replace(5, 1, QLatin1Char('*')), v.left(24),
                                 QStringLiteral("~1") + QString(23, QLatin1Char('A')).replace(22, 1, QLatin1Char('B'))}) {
        EXPECT_FALSE(IsVerifier(plain)) << plain.toStdString();
        EXPECT_TRUE(PasswordMatches(plain, plain)) << plain.toStdString();
        EXPECT_FALSE(PasswordMatches(plain, plain + QLatin1Char(' '))) << plain.toStdString();
    }
}

TEST_F(SecretTest, FirstUseChoosesAPasswordThenAsksForItAndOpensAnEmptyPage)
{
    FrmRizuzAzuz& b = book();
    EXPECT_EQ(readFile(QStringLiteral("Hidden.Dat")).size(), 0);
    EXPECT_EQ(QFile::permissions(path(QStringLiteral("Hidden.Dat"))),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    platform.answerMessage(MsgResult::Cancel); // the reminder: Cancel goes on too
    platform.answerInput(QStringLiteral("Open Sesame"));
    platform.answerMessage(MsgResult::Ok);
    platform.answerInput(QStringLiteral("Open Sesame"));
    b.MnuSecret_Click();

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
    EXPECT_TRUE(b.TxtSecret->toPlainText().isEmpty());
    EXPECT_EQ(focused(), b.TxtSecret);
    // Neither the file nor the invisible label holds the password.
    const QByteArray file = readFile(QStringLiteral("Hidden.Dat"));
    ASSERT_EQ(file.size(), 5025);
    EXPECT_FALSE(file.contains("Sesame"));
    EXPECT_TRUE(IsVerifier(storedPassword()));
    EXPECT_EQ(b.LblSecret->text(), storedPassword());
    EXPECT_TRUE(b.LblSecret->isHidden());
}

TEST_F(SecretTest, NoPasswordChosenSavesNothing)
{
    FrmRizuzAzuz& b = book();
    platform.answerMessage(MsgResult::Ok);
    platform.answerInput(QString()); // Cancel
    platform.answerMessage(MsgResult::Ok);
    b.MnuSecret_Click();
    EXPECT_THAT(takeShown(), ElementsAre(_, _, IsBox({.title = "Password",
                                                      .text = "You Must Use A Password!",
                                                      .icon = MsgIcon::Information})));
    EXPECT_EQ(readFile(QStringLiteral("Hidden.Dat")).size(), 0);
    EXPECT_TRUE(b.LblSecret->text().isEmpty());
    EXPECT_TRUE(b.TxtSecret->isHidden());
}

TEST_F(SecretTest, ThreeWrongTriesKeepThePageClosedAndTheNextSecretStartsAgain)
{
    writeFile(QStringLiteral("Hidden.Dat"), HiddenRecord(MakeVerifier(QStringLiteral("right")).toLatin1(), "notes"));
    FrmRizuzAzuz& b = book();
    const auto sorry = IsBox({.title = "Three Times, Limit On Password!",
                              .text = "Sorry That Is Not The Password.",
                              .icon = MsgIcon::Information});
    EXPECT_THAT(secret({QStringLiteral("wrong"), QString(), QStringLiteral("RIGHT")}, false),
                ElementsAre(_, sorry, _, sorry, _, sorry));
    EXPECT_TRUE(b.TxtSecret->isHidden());
    EXPECT_EQ(b.CmdDeleteAlarm->text(), "De&lete Alarm");

    EXPECT_EQ(secret({QStringLiteral("wrong"), QStringLiteral("right")}).size(), 3u);
    EXPECT_TRUE(pageOpen());
    EXPECT_EQ(b.TxtSecret->toPlainText(), "notes");
}

TEST_F(SecretTest, FinishedSavesThePrivateNotesAndLeavesTheAlarmAlone)
{
    AddressRecord r;
    r.LastName = QStringLiteral("A");
    r.AlarmDate = ShortDate("01/01/2030");
    writeRecords({r});
    writeFile(QStringLiteral("Hidden.Dat"), HiddenRecord(MakeVerifier(QStringLiteral("pw")).toLatin1(), ""));
    FrmRizuzAzuz& b = book();
    secret({QStringLiteral("pw")});
    ASSERT_TRUE(pageOpen());
    b.TxtSecret->setPlainText(QStringLiteral("bank details\nsecond line") + QString(6000, QLatin1Char('x')));
    b.CmdDeleteAlarm_Click();

    EXPECT_TRUE(b.TxtSecret->isHidden());
    EXPECT_TRUE(addressBoxesShown());
    EXPECT_EQ(b.CmdDeleteAlarm->text(), "De&lete Alarm");
    EXPECT_EQ(b.Label1->text(), "Notes!");
    EXPECT_EQ(focused(), b.TxtLastName);
    EXPECT_EQ(b.LblDateRecord->text(), ShortDate("01/01/2030"));
    EXPECT_EQ(stored(1).AlarmDate.trimmed(), ShortDate("01/01/2030"));
    // Cut to 5000 bytes, line breaks as CR LF.
    const QByteArray notes = storedNotes();
    EXPECT_EQ(notes.size(), 5000);
    EXPECT_TRUE(notes.startsWith("bank details\r\nsecond linexxx"));

    // The private page comes back with the notes at the next start.
    restart();
    secret({QStringLiteral("pw")});
    EXPECT_TRUE(book().TxtSecret->toPlainText().startsWith(QStringLiteral("bank details\nsecond linex")));
}

TEST_F(SecretTest, APlainPasswordOfAnOlderFileStillOpensAndIsReplacedByAVerifier)
{
    writeFile(QStringLiteral("Hidden.Dat"), HiddenRecord("  Secret  ", "old notes"));
    FrmRizuzAzuz& b = book();
    EXPECT_EQ(b.LblSecret->text(), "Secret"); // read back trimmed
    EXPECT_EQ(secret({QStringLiteral("secret"), QStringLiteral("Secret")}).size(), 3u);
    EXPECT_TRUE(pageOpen());
    EXPECT_EQ(b.TxtSecret->toPlainText(), "old notes");
    EXPECT_TRUE(IsVerifier(storedPassword()));
    EXPECT_FALSE(readFile(QStringLiteral("Hidden.Dat")).contains("Secret"));
    EXPECT_TRUE(readFile(QStringLiteral("Hidden.Dat")).contains("old notes"));

    // From now on the verifier answers: the same password opens, its stored string does not.
    restart();
    const QString verifier = storedPassword();
    EXPECT_EQ(secret({verifier, QStringLiteral("Secret")}).size(), 3u);
    EXPECT_TRUE(pageOpen());
    EXPECT_EQ(storedPassword(), verifier);
}

TEST_F(SecretTest, APasswordIsTypedAsChosenBlanksAndLengthIncluded)
{
    const QString chosen = QStringLiteral(" a rather long password of forty characters ");
    FrmRizuzAzuz& b = book();
    platform.answerMessage(MsgResult::Ok);
    platform.answerInput(chosen);
    platform.answerMessage(MsgResult::Ok);
    platform.answerInput(chosen);
    b.MnuSecret_Click();
    takeShown();
    ASSERT_TRUE(pageOpen());
    b.CmdDeleteAlarm_Click();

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
        FrmRizuzAzuz& b = book();
        EXPECT_TRUE(b.TxtSecret->isHidden());
        EXPECT_FALSE(IsVerifier(b.LblSecret->text()));
    }
    // An all-zero file holds no password: Secret offers to choose one.
    writeFile(QStringLiteral("Hidden.Dat"), QByteArray(5025, '\0'));
    restart();
    EXPECT_TRUE(book().LblSecret->text().isEmpty());
}

TEST_F(SecretTest, HiddenDatThatCannotBeOpenedOrWrittenIsReported)
{
    FileFaults::hook = [](FileOp op, const QString& p) { return op == FileOp::Open && p == QLatin1String("Hidden.Dat"); };
    platform.answerMessage(MsgResult::Ok);
    book();
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.textHas = {"Hidden.Dat"}})));
    EXPECT_TRUE(platform.ended);

    // A private page that cannot be saved is not offered: the user is told, no password is asked.
    FileFaults::hook = [](FileOp op, const QString& p) { return op == FileOp::Write && p == QLatin1String("Hidden.Dat"); };
    writeFile(QStringLiteral("Hidden.Dat"), HiddenRecord("plain", "notes"));
    restart();
    platform.answerMessage(MsgResult::Ok);
    book().MnuSecret_Click();
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "File Problem!", .textHas = {"Hidden.Dat"}})));
    EXPECT_TRUE(book().TxtSecret->isHidden());
    EXPECT_EQ(readFile(QStringLiteral("Hidden.Dat")), HiddenRecord("plain", "notes"));
}
