// The SHA-1 of the vCard UIDs, in plain code and with the processor's SHA instructions, against
// Qt's own: every length around the block and padding edges, one long input, inputs added in
// uneven pieces, and a hash used again after Finish.

#include "exchange/Sha1.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>
#include <random>

namespace {
QByteArray Expected(QByteArrayView bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1); }

QByteArray AsBytes(const cSha1::Digest& digest)
{
    return QByteArray(reinterpret_cast<const char*>(digest.data()), qsizetype(digest.size()));
}

QByteArray RandomBytes(qsizetype size)
{
    std::mt19937 random(7);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

std::vector<cSha1::Engine> Engines()
{
    std::vector<cSha1::Engine> engines = {cSha1::Engine::Plain};
    if (cSha1::HasInstructions())
        engines.push_back(cSha1::Engine::Best);
    return engines;
}
} // namespace

TEST(Sha1, EveryEngineGivesTheStandardDigest)
{
    const QByteArray bytes = RandomBytes(100'000);
    for (cSha1::Engine engine : Engines()) {
        SCOPED_TRACE(engine == cSha1::Engine::Plain ? "plain" : "instructions");
        cSha1 sha1(engine);
        // Each length up to three blocks crosses the 55- and 64-byte edges of the padding.
        for (qsizetype size = 0; size <= 192; ++size) {
            sha1.Add(QByteArrayView(bytes).first(size));
            ASSERT_EQ(AsBytes(sha1.Finish()), Expected(QByteArrayView(bytes).first(size))) << size << " bytes";
        }
        sha1.Add(bytes);
        EXPECT_EQ(AsBytes(sha1.Finish()), Expected(bytes));
        // Pieces of every size from 1 to 99 bytes, so that the buffered bytes meet each block edge.
        for (qsizetype at = 0, piece = 1; at < bytes.size(); at += piece, piece = piece % 99 + 1)
            sha1.Add(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        EXPECT_EQ(AsBytes(sha1.Finish()), Expected(bytes));
        sha1.Add("abc");
        EXPECT_EQ(AsBytes(sha1.Finish()).toHex(), "a9993e364706816aba3e25717850c26c9cd0d89d");
    }
}
