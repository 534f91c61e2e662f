// The export of a book of many runs of records, whose cards are written side by side: the same
// bytes as the cards written one after the other, whatever threads the system gives, and what a
// failed read or write in the middle leaves.

#include "exchange/BookExchange.h"
#include "support/AppFixture.h"
#include "support/Faults.h"
#include "support/TalkingChild.h"

#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {
const QString kBook = QStringLiteral("Records.Dat");
constexpr int kRecords = 1500;

// Records over many runs: escapes, line breaks and letters of the code page, blank records padded
// with blanks or zero bytes (the same card), and records equal to records far before them.
QByteArray ManyRecords()
{
    QByteArray book;
    for (int i = 0; i < kRecords; ++i) {
        if (i % 50 == 7) {
            book += QByteArray(kAddressRecordLength, i % 100 == 7 ? '\0' : ' ');
            continue;
        }
        AddressRecord r;
        r.LastName = QStringLiteral("Name%1").arg(i % 300); // records 300 on are the ones 300 before
        r.FirstName = QStringLiteral("Ré;né");
        r.Address1 = QStringLiteral("%1, High St\\").arg(i % 300);
        r.Comments = QStringLiteral("line one\r\nline two ").repeated(1 + i % 300 % 40);
        book += r.Encode();
    }
    return book;
}

QStringList UidsOf(const QByteArray& cards)
{
    static const QRegularExpression uid(QStringLiteral("UID:urn:uuid:([0-9a-f-]{36})\r\n"));
    QStringList uids;
    for (auto m = uid.globalMatch(QString::fromUtf8(cards)); m.hasNext();)
        uids.append(m.next().captured(1));
    return uids;
}

class Export : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        writeFile(kBook, records_);
        ASSERT_TRUE(book_.open(kBook, kAddressRecordLength));
        ASSERT_EQ(StoredRecords(book_), kRecords);
    }

    // The pieces the export hands on, each appended to `cards`.
    Result<void> ExportInto(QByteArray& cards)
    {
        return ExportVCards(book_, kRecords, [&](QByteArrayView piece) -> Result<void> {
            cards.append(piece);
            return {};
        });
    }

    const QByteArray records_ = ManyRecords();
    const QByteArray whole_ = WriteVCards(records_); // the cards written one after the other
    cRecordFile book_;
};
} // namespace

TEST_F(Export, GivesTheCardsWrittenOneAfterTheOther)
{
    const Result<QByteArray> cards = ExportVCards(book_, kRecords);
    ASSERT_TRUE(cards);
    EXPECT_EQ(*cards, whole_);
    const QStringList uids = UidsOf(*cards);
    ASSERT_EQ(uids.size(), kRecords);
    EXPECT_EQ(QSet<QString>(uids.begin(), uids.end()).size(), kRecords) << "equal records still get UIDs of their own";
}

// Where the system gives no thread (here: no process more for the user), the calling thread
// writes the cards itself, and they are the same.
TEST_F(Export, AProcessThatGetsNoThreadExportsTheSame)
{
    const TalkingChild child = ForkTalkingChild([&](int tell) {
        // Root is let have any number of processes: the limit holds for another user.
        const rlimit one{1, 1};
        if ((::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) || ::setrlimit(RLIMIT_NPROC, &one) != 0)
            _exit(3);
        try {
            std::thread([] {}).join();
            _exit(3); // the system still gives threads: nothing to show
        } catch (const std::system_error&) {
        }
        const Result<void> done = ExportVCards(book_, kRecords, [&](QByteArrayView piece) -> Result<void> {
            return ::write(tell, piece.data(), size_t(piece.size())) == piece.size() ? Result<void>() : Failure{};
        });
        _exit(done ? 0 : 1);
    });
    ASSERT_GE(child.pid, 0);
    QByteArray cards;
    char buffer[65536];
    for (ssize_t n; (n = ::read(child.said, buffer, sizeof buffer)) > 0;)
        cards.append(buffer, n);
    ::close(child.said);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "the system could not be made to refuse a thread";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(cards, whole_);
}

// A read that fails in the middle (the book's last run) ends the export with its failure: what
// was handed on before it is the start of the export, and nothing comes after it.
TEST_F(Export, AReadFailingInTheMiddleEndsIt)
{
    int reads = 0;
    int failAt = 0; // none: a first export counts the reads
    const FileFaults faults({.fail = [&](FileOp op, const QString& path) {
        return op == FileOp::Read && path == kBook && ++reads == failAt;
    }});
    QByteArray cards;
    ASSERT_TRUE(ExportInto(cards));
    ASSERT_GT(reads, 2);
    failAt = std::exchange(reads, 0);
    cards.clear();
    const Result<void> exported = ExportInto(cards);
    ASSERT_FALSE(exported);
    EXPECT_EQ(exported.failure().text, QStringLiteral("Records.Dat cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(EIO))));
    EXPECT_EQ(reads, failAt);
    EXPECT_LT(cards.size(), whole_.size());
    EXPECT_TRUE(whole_.startsWith(cards));
}

// A write that fails (a full disk) ends the export with its own failure, and nothing more is
// handed on.
TEST_F(Export, AWriteFailingInTheMiddleEndsIt)
{
    int writes = 0;
    QByteArray cards;
    const Result<void> exported = ExportVCards(book_, kRecords, [&](QByteArrayView piece) -> Result<void> {
        if (++writes == 3)
            return Failure{QStringLiteral("the disk is full")};
        cards.append(piece);
        return {};
    });
    ASSERT_FALSE(exported);
    EXPECT_EQ(exported.failure().text, QStringLiteral("the disk is full"));
    EXPECT_EQ(writes, 3);
    EXPECT_TRUE(whole_.startsWith(cards));
    EXPECT_FALSE(cards.isEmpty());
}

// A write that fails before a read that fails ends the export with the write's failure, which
// came first in the order of the file, even when the read failed first: here the first run's
// write fails only once the second run's read has failed.
TEST_F(Export, AWriteFailingBeforeAFailedReadIsTheFailure)
{
    constexpr int kTwoRuns = 512;
    std::atomic<int> reads = 0;
    const FileFaults faults({.fail = [&](FileOp op, const QString& path) {
        return op == FileOp::Read && path == kBook && ++reads == 2;
    }});
    const Result<void> exported = ExportVCards(book_, kTwoRuns, [&](QByteArrayView) -> Result<void> {
        for (int waited = 0; reads < 2 && waited < 10000; ++waited) // a book of one run reads once
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Failure{QStringLiteral("the disk is full")};
    });
    ASSERT_FALSE(exported);
    EXPECT_EQ(exported.failure().text, QStringLiteral("the disk is full"));
    EXPECT_EQ(reads, 2);
}
