// Files handed to the program running on a data folder: a server in this process, as the running
// program has it, and senders on a thread of their own, as a terminal command is a process of its
// own. What the server takes goes to the registry, whose book imports it and shows the report.
#include "addressbook/AddressRecord.h"
#include "addressbook/FrmRizuzAzuz.h"
#include "app/FrmWellcome.h"
#include "shell/FolderLock.h"
#include "shell/Handoff.h"
#include "support/AppFixture.h"
#include "support/Controls.h"
#include "support/Boxes.h"
#include "support/Controls.h"

#include <QDir>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <QtEndian>
#include <future>

namespace {
const QByteArray kCard = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann Ash\r\nN:Ash;Ann;;;\r\nEND:VCARD\r\n";

// Runs `send` on a thread of its own while this thread's event loop turns for the server.
template <class Send> auto WhileServing(Send send)
{
    auto result = std::async(std::launch::async, send);
    const bool done = QTest::qWaitFor(
        [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000);
    EXPECT_TRUE(done) << "the sender did not finish";
    return result.get();
}

// A message as a sender of ours writes it, or made up to be wrong.
QByteArray Message(const QByteArray& magic, quint64 size, const QByteArray& payload)
{
    QByteArray message = magic;
    message.resize(magic.size() + 8);
    qToBigEndian(size, message.data() + magic.size());
    return message + payload;
}

// Writes the bytes to the folder's socket and reads what comes back until the server closes.
QByteArray Exchange(const QString& folder, const QByteArray& bytes)
{
    QLocalSocket socket;
    socket.connectToServer(HandoffSocketName(folder));
    if (!socket.waitForConnected(5000))
        return "no connection";
    socket.write(bytes);
    socket.waitForBytesWritten(5000);
    QByteArray answer;
    while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

class Handoff : public AppFixture {
protected:
    QString folder() const { return QDir::currentPath(); }
};
} // namespace

TEST_F(Handoff, TheRunningProgramTakesTheFilesAndItsBookReportsThem)
{
    startUp();
    Tick(Control<QTimer>(app().wellcome(), "Timer1"));
    cHandoffServer server(folder(), [this](const QList<ImportSource>& files) { app().ImportContacts(files); });
    const Result<void> listening = server.Listen();
    ASSERT_TRUE(listening) << listening.failure().text.toStdString();

    platform.answerMessage(MsgResult::Ok);
    const QList<ImportSource> files = {{QStringLiteral("standard input"), kCard}};
    // Another name of the same folder finds the same program.
    QDir().mkdir(QStringLiteral("sub"));
    const QString otherName = QDir(folder()).filePath(QStringLiteral("sub/.."));
    const Result<void> handed = WhileServing([&] { return HandOver(otherName, files); });
    EXPECT_TRUE(handed) << handed.failure().text.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !platform.shown.empty(); }, 5000));
    EXPECT_THAT(takeShown(), ::testing::ElementsAre(IsBox({.title = QStringLiteral("vCard Import!"),
                                                           .text = QStringLiteral("1 card read: 1 added, 0 already in the book."),
                                                           .owner = &app().rizuzAzuz()})));
    EXPECT_EQ(Control<QLineEdit>(app().rizuzAzuz(), "TxtLastName").text(), QStringLiteral("Ash"));
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")).size(), kAddressRecordLength);
}

TEST_F(Handoff, MessagesThatAreNotFilesAreRefusedAndNothingArrives)
{
    int received = 0;
    cHandoffServer server(folder(), [&](const QList<ImportSource>&) { ++received; }, 500);
    const Result<void> listening = server.Listen();
    ASSERT_TRUE(listening) << listening.failure().text.toStdString();
    const QByteArray magic = "TOLVA-HANDOFF-1\n";
    const struct {
        const char* what;
        QByteArray bytes;
        QByteArray answer;
    } cases[] = {
        {"another program's bytes", "GET / HTTP/1.0\r\n\r\n", "refused: not a hand-over of this program\n"},
        {"a message larger than the program takes", Message(magic, quint64(kHandoffMostBytes) + 1, {}),
         "refused: the files come to more than 64 MiB\n"},
        {"a payload that is no list of files", Message(magic, 6, "damage"), "refused: the message is damaged\n"},
        {"more than the message said", Message(magic, 0, "x"), "refused: the message is damaged\n"},
        {"a file count far beyond the bytes", Message(magic, 4, QByteArray::fromHex("7fffffff")),
         "refused: the message is damaged\n"},
        // A sender that stops halfway is let go after the time allowed, without an answer.
        {"half a message", Message(magic, 100, "BEGIN"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WhileServing([&] { return Exchange(folder(), c.bytes); }), c.answer);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);

    // The sender says why, in words.
    const Result<void> tooBig = WhileServing([&] {
        return HandOver(folder(), {{QStringLiteral("big.vcf"), QByteArray(kHandoffMostBytes, 'x')}});
    });
    ASSERT_FALSE(tooBig);
    EXPECT_EQ(tooBig.failure().text,
              QStringLiteral("the files come to more than 64 MiB, more than the running program takes at once"));
}

TEST_F(Handoff, ASenderWithoutAProgramToTakeTheFilesSaysSo)
{
    const auto failureOf = [](const Result<void>& handed) { return handed ? QString() : handed.failure().text; };
    const QString unanswered = failureOf(HandOver(folder(), {{QStringLiteral("a.vcf"), kCard}}, 2000));
    EXPECT_TRUE(unanswered.startsWith(QStringLiteral("it does not answer"))) << unanswered.toStdString();
    EXPECT_EQ(failureOf(HandOver(QStringLiteral("no such folder"), {})), QStringLiteral("no such folder is not a folder"));

    // A program that listens but never answers is given up on in the time allowed.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(HandoffSocketName(folder())));
    const QString silence = failureOf(HandOver(folder(), {{QStringLiteral("a.vcf"), kCard}}, 300));
    EXPECT_TRUE(silence.startsWith(QStringLiteral("it gave no answer in time"))) << silence.toStdString();
}

// Only the holder of the folder's lock listens, so a socket left by a run that was killed is taken
// over, and a server that goes takes its socket with it.
TEST_F(Handoff, ALeftOverSocketIsTakenOverAndAServerRemovesItsOwn)
{
    const QString name = HandoffSocketName(folder());
    ASSERT_FALSE(name.isEmpty());
    writeFile(QStringLiteral("stale"), {});
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("stale")), name));
    {
        cHandoffServer server(folder(), [](const QList<ImportSource>&) {});
        const Result<void> listening = server.Listen();
        EXPECT_TRUE(listening) << listening.failure().text.toStdString();
        EXPECT_TRUE(QFileInfo(name).exists());
    }
    EXPECT_FALSE(QFileInfo::exists(name));
    EXPECT_TRUE(name.startsWith(FolderKey(folder())));
}
