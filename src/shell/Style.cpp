/*
 * Makes the application's style a proxy of the desktop style that changes only the toolbar
 * extension picture. When that picture is asked for without a style option, it comes back as a
 * cIconLater engine. The engine runs its stored maker on the first call that needs the picture,
 * caches the QIcon and forwards every later call to it.
 */
#include "Style.h"

#include <QApplication>
#include <QIconEngine>
#include <QIcon>
#include <QProxyStyle>
#include <functional>
#include <utility>

namespace {
// An icon whose pictures are made the first time one of them is needed.
class cIconLater final : public QIconEngine {
public:
    explicit cIconLater(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("tolva-later"); }
    QIconEngine* clone() const override { return new cIconLater(*this); }

private:
    QIcon& icon()
    {
        // std::exchange empties make_ before the maker runs, so each engine runs it at most once.
        // A clone made before that carries its own copy and makes its own icon.
        if (make_)
            icon_ = std::exchange(make_, {})();
        return icon_;
    }

    std::function<QIcon()> make_;
    QIcon icon_;
};

class cStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        // Any other picture, or any call with an option, goes straight to the base style.
        if (which != SP_ToolBarHorizontalExtensionButton || option)
            return QProxyStyle::standardIcon(which, option, widget);
        // The lambda keeps this, so the style must outlive the icon. The qualified call skips this
        // override, which would otherwise return yet another deferred icon.
        return QIcon(new cIconLater([this, which] { return QProxyStyle::standardIcon(which, nullptr, nullptr); }));
    }
};
} // namespace

void InstallStyle() { QApplication::setStyle(new cStyle); }
