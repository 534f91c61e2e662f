#pragma once
// Windows metafiles (.wmf), which Qt has no reader for. A player of ours (MetafilePlayer.cpp, a
// program beside this one) plays the metafile's records into SVG with libwmf in a process of its
// own, with limits on its memory and processor time and a deadline: whatever a hostile metafile
// does to libwmf, the program only sees no picture. The SVG that comes back is rebuilt from a
// short list of drawing elements before Qt's SVG module draws it onto an image, so that nothing
// outside the metafile (a file, a pipe, a web address) can be drawn. Bytes that are no metafile,
// or a metafile that is damaged, give no image, never a crash or a hang.

#include "MetafileCheck.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The metafile's picture on a transparent ground, in the metafile's own proportions, its longer
// side kMetafileSide pixels; a null image when the bytes cannot be played as a metafile in time.
// It blocks the calling thread for kMetafileSeconds at most while the player waits on something,
// and for kMetafileLongestSeconds at most while a busy machine gives it too little time to finish.
constexpr int kMetafileSide = 1024;
QImage MetafileImage(const QByteArray& bytes);

// What the player may take: its time from start to end, its processor time and its address space.
// A player still at work at the deadline (running, or waiting for the disk) is let go on until its
// processor time runs out or the longest time has passed: on a loaded machine a small metafile can
// take more than the deadline to play, and its picture should not go missing for that.
// Under AddressSanitizer the player reserves terabytes of address space for its bookkeeping, so
// there the memory is held to libwmf's own budget (256 MiB) alone.
constexpr int kMetafileSeconds = 5;
constexpr int kMetafileLongestSeconds = 30;
constexpr int kMetafileProcessorSeconds = 4;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMetafileMemoryLimited = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMetafileMemoryLimited = false;
#else
constexpr bool kMetafileMemoryLimited = true;
#endif
#else
constexpr bool kMetafileMemoryLimited = true;
#endif
constexpr qint64 kMetafileMemoryBytes = qint64(768) * 1024 * 1024;

// One play of a metafile by the player.
struct MetafilePlay {
    enum class Outcome {
        Played,      // the SVG the player wrote
        NotPlayable, // the player found the bytes damaged or no metafile
        TimedOut,    // killed at the deadline or at its processor limit
        Failed,      // the player is missing, crashed or said something it should not
    };
    Outcome outcome = Outcome::Failed;
    QByteArray svg;
    QByteArray errors; // what the player wrote on its error output, for the fuzz run's reports
};
MetafilePlay PlayMetafile(const QByteArray& bytes);

// The player program: beside the running program's binary unless set (the tests, the fuzz run and
// the benchmarks run from other folders).
QString MetafilePlayer();
void SetMetafilePlayer(const QString& path);

// The picture of an SVG the player returned, drawn as MetafileImage draws it (made safe first); a
// null image when SafeSvg refuses it or Qt cannot draw it.
QImage SvgPicture(const QByteArray& svg);

// The SVG rebuilt from the elements and attributes that draw shapes, text and inline PNG images
// only: an empty result when it holds anything else that could reach outside it (another element,
// a reference that is not an inline PNG, a url() in a style, an entity) or is no well-formed XML.
QByteArray SafeSvg(const QByteArray& svg);
