#include "Metafile.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace {
constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableHeaderBytes = 22;
constexpr int kPlainHeaderBytes = 18;

template <class T> T At(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

// Where the plain header starts: after the placeable header when there is one.
qsizetype PlainHeaderAt(const QByteArray& bytes)
{
    return bytes.size() >= 4 && At<quint32>(bytes, 0) == kPlaceableKey ? kPlaceableHeaderBytes : 0;
}

bool HasPlainHeader(const QByteArray& bytes, qsizetype at)
{
    if (bytes.size() < at + kPlainHeaderBytes)
        return false;
    const quint16 type = At<quint16>(bytes, at);          // 1 in memory, 2 on disk
    const quint16 headerWords = At<quint16>(bytes, at + 2); // always 9
    const quint16 version = At<quint16>(bytes, at + 4);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

// libwmf takes all its memory from here. A metafile declares the sizes of its records and its
// bitmaps itself, so a damaged one could ask for gigabytes; past the budget the allocation
// fails, and libwmf reports that as an error instead of taking the memory.
class cBudget {
public:
    static constexpr size_t kBytes = 256 * 1024 * 1024;

    static void* Malloc(void* context, size_t size) { return static_cast<cBudget*>(context)->take(nullptr, size); }
    static void* Realloc(void* context, void* block, size_t size)
    {
        return static_cast<cBudget*>(context)->take(block, size);
    }
    static void Free(void* context, void* block) { static_cast<cBudget*>(context)->give(block); }

private:
    // Each block carries its size in front of it, so that a realloc or free can give it back.
    static constexpr size_t kFront = alignof(std::max_align_t);

    void* take(void* block, size_t size)
    {
        const size_t old = block ? sizeOf(block) : 0;
        if (size > kBytes || used_ - old + size > kBytes)
            return nullptr;
        void* front = std::realloc(block ? static_cast<char*>(block) - kFront : nullptr, kFront + size);
        if (!front)
            return nullptr;
        used_ = used_ - old + size;
        std::memcpy(front, &size, sizeof size);
        return static_cast<char*>(front) + kFront;
    }
    void give(void* block)
    {
        if (!block)
            return;
        used_ -= sizeOf(block);
        std::free(static_cast<char*>(block) - kFront);
    }
    static size_t sizeOf(void* block)
    {
        size_t size = 0;
        std::memcpy(&size, static_cast<char*>(block) - kFront, sizeof size);
        return size;
    }

    size_t used_ = 0;
};

struct ApiDeleter {
    void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};
using Api = std::unique_ptr<wmfAPI, ApiDeleter>;

// The metafile played into SVG text; empty when libwmf finds it damaged.
QByteArray PlayToSvg(QByteArray bytes, cBudget& budget)
{
    wmfAPI_Options options{};
    options.context = &budget;
    options.malloc = &cBudget::Malloc;
    options.realloc = &cBudget::Realloc;
    options.free = &cBudget::Free;
    options.function = wmf_svg_function;
    // Errors come back as results; nothing is written to the terminal.
    const unsigned long flags = WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    wmfAPI* created = nullptr;
    const wmf_error_t madeApi = wmf_api_create(&created, flags, &options);
    Api api(created); // destroyed also when creating it failed half way
    if (madeApi != wmf_E_None)
        return {};

    if (wmf_mem_open(api.get(), reinterpret_cast<unsigned char*>(bytes.data()), long(bytes.size())) != wmf_E_None)
        return {};
    // The picture is what the records draw, in points.
    wmfD_Rect box{};
    if (wmf_scan(api.get(), 0, &box) != wmf_E_None)
        return {};
    const double points = std::min(double(box.BR.x) - box.TL.x, double(box.BR.y) - box.TL.y);
    if (!(points > 0)) // also when not a number
        return {};
    const auto pixels = [](double extent) { return unsigned(std::clamp(extent * 96 / 72, 1.0, 1e6)); };
    const unsigned width = pixels(double(box.BR.x) - box.TL.x);
    const unsigned height = pixels(double(box.BR.y) - box.TL.y);

    wmf_svg_t* svg = WMF_SVG_GetData(api.get());
    svg->out = wmf_stream_create(api.get(), nullptr); // into memory
    if (!svg->out)
        return {};
    svg->bbox = box;
    svg->width = width;
    svg->height = height;
    svg->flags |= WMF_SVG_INLINE_IMAGES;
    const wmf_error_t played = wmf_play(api.get(), 0, &box);
    char* text = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api.get(), svg->out, &text, &length);
    if (played != wmf_E_None || !text)
        return {};
    return QByteArray(text, qsizetype(length)); // a copy: the text goes with the API
}
} // namespace

bool IsMetafile(const QByteArray& head) { return HasPlainHeader(head, PlainHeaderAt(head)); }

QImage MetafileImage(const QByteArray& bytes)
{
    if (bytes.size() > kLargestMetafile || !IsMetafile(bytes))
        return {};
    // The longest record, as the header gives it in words, must fit in the file.
    const qsizetype at = PlainHeaderAt(bytes);
    const quint32 longestRecordWords = At<quint32>(bytes, at + 12);
    if (longestRecordWords < 3 || qint64(longestRecordWords) * 2 > bytes.size() - at)
        return {};

    cBudget budget;
    const QByteArray svg = PlayToSvg(bytes, budget);
    if (svg.isEmpty())
        return {};
    QSvgRenderer renderer(svg);
    const QSizeF size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty())
        return {};
    const double scale = kMetafileSide / std::max(size.width(), size.height());
    QImage image(QSize(std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}
