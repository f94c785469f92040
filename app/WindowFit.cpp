#include "WindowFit.h"

#include <emscripten.h>
#include <emscripten/val.h>

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QMarginsF>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Qt never takes a screen's factor from its DPI below 1: a window could not
// be drawn smaller than its design, which a phone turned sideways needs. A
// global factor of one half under it lets the screen's factor, twice the
// window's scale, reach down to a half of the design.
constexpr double kGlobalFactor = 0.5;
constexpr double kBaseDpi = 96;
constexpr double kSmallest = 0.5;
// Past four times its design the window only grows emptier.
constexpr double kLargest = 4;

void SetScaleForQt(double scale) {
    // Read by Qt's WebAssembly screen as its logical DPI (its loader's
    // "fontDpi"), against a base of 96.
    EM_ASM({ Module['qtFontDpi'] = $0; }, kBaseDpi * scale / kGlobalFactor);
}

bool PageMatches(const char* query) {
    const emscripten::val ask = emscripten::val::global("window")["matchMedia"];
    if (ask.isUndefined()) return false;
    return emscripten::val::global("window").call<emscripten::val>("matchMedia", std::string(query))["matches"]
        .as<bool>();
}

// The page's element that Qt draws the screen in, in CSS pixels.
QSizeF PageSize() {
    const emscripten::val elements = emscripten::val::module_property("qtContainerElements");
    if (elements.isUndefined() || elements.isNull() || elements["length"].as<int>() == 0) return {};
    const emscripten::val box = elements[0].call<emscripten::val>("getBoundingClientRect");
    return {box["width"].as<double>(), box["height"].as<double>()};
}

class Fit final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type what = event->type();
        if (what != QEvent::Show && what != QEvent::Move && what != QEvent::WindowStateChange) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || !widget->isWindow()) return false;
        // The design has no maximize button, but Qt's title bar maximizes
        // its window at a double click: the window keeps its design.
        if (what == QEvent::WindowStateChange) {
            if (widget == window_ && (widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                QTimer::singleShot(0, this, [this] {
                    if (window_ == nullptr) return;
                    window_->showNormal();
                    Refit();
                });
            return false;
        }
        const Qt::WindowType type = widget->windowType();
        if (type != Qt::Window && type != Qt::Dialog) return false;
        if (event->type() == QEvent::Show && window_ == nullptr && type == Qt::Window) Adopt(widget);
        else if (event->type() == QEvent::Move && !fitting_) KeepOnPage(widget);
        return false;
    }

private:
    void Adopt(QWidget* window) {
        window_ = window;
        // Asked for before it is shown: the designed place of its frame.
        designedCorner_ = window->pos();
        designedSize_ = window->size();
        // The installed app's window has the system's title bar: a second
        // one, Qt's, would only take room.
        if (PageMatches("(display-mode: standalone)") && window->windowHandle() != nullptr)
            window->windowHandle()->setFlags(window->windowHandle()->flags() | Qt::FramelessWindowHint);
        if (QScreen* screen = window->screen()) {
            connect(screen, &QScreen::geometryChanged, this, &Fit::Refit);
        }
        // After the show that placed it, at its designed place as far as
        // the page lets.
        QTimer::singleShot(0, this, &Fit::Refit);
    }

    // Where the designed place has room and a mouse points, the design;
    // elsewhere as large as the page allows.
    void Refit() {
        QWidget* window = window_;
        if (window == nullptr || fitting_ || window->windowHandle() == nullptr || window->screen() == nullptr) return;
        const QSizeF page = PageSize();
        if (page.isEmpty()) return;
        fitting_ = true;
        QWindow* handle = window->windowHandle();
        // Qt's frame (its title bar and borders) keeps its size in CSS
        // pixels whatever the scale: it is measured once, at the design's
        // scale, where the program's pixels are CSS pixels.
        if (!framed_) {
            frame_ = QMarginsF(handle->frameMargins());
            framed_ = true;
        }
        const QSizeF designed(designedSize_);
        const double frameWidth = frame_.left() + frame_.right();
        const double frameHeight = frame_.top() + frame_.bottom();
        const bool atDesign = !PageMatches("(display-mode: standalone)") && !PageMatches("(pointer: coarse)") &&
                              designedCorner_.x() + designed.width() + frameWidth <= page.width() &&
                              designedCorner_.y() + designed.height() + frameHeight <= page.height();
        // A CSS pixel and one of the program's on each side spare: its
        // places are whole pixels of its own, rounded to whole CSS ones.
        double scale = atDesign ? 1.0
                                : std::min((page.width() - frameWidth - 1) / (designed.width() + 2),
                                           (page.height() - frameHeight - 1) / (designed.height() + 2));
        scale = std::clamp(std::floor(scale * 256) / 256, kSmallest, kLargest);
        if (scale != scale_) {
            scale_ = scale;
            SetScaleForQt(scale);
            emscripten::val update = emscripten::val::module_property("qtUpdateDpi");
            if (!update.isUndefined()) update();
        }
        const QPoint origin = window->screen()->geometry().topLeft();
        QPoint inside = designedCorner_ + QPoint(qRound(frame_.left()), qRound(frame_.top()));
        if (!atDesign) {
            const double left = (page.width() - designed.width() * scale - frameWidth) / 2 + frame_.left();
            const double top = (page.height() - designed.height() * scale - frameHeight) / 2 + frame_.top();
            inside = origin + QPoint(qRound(left / scale), qRound(top / scale));
        }
        // The window keeps its designed size in the program's pixels, which
        // the new scale makes larger or smaller on the page.
        handle->setGeometry(QRect(inside, designedSize_));
        fitting_ = false;
        KeepOnPage(window);
        RefreshAccessiblePlaces(window);
    }

    // The places of a window's inside, in the program's pixels, that keep
    // its frame (frame, in CSS pixels) whole on the page, its corner first
    // where it is larger. The program's pixels are rounded to CSS ones:
    // the bounds are taken inwards.
    QRect Bounds(const QSize& inside, const QMarginsF& frame) const {
        const QSizeF page = PageSize();
        const double z = scale_;
        const int left = static_cast<int>(std::ceil(frame.left() / z));
        const int top = static_cast<int>(std::ceil(frame.top() / z));
        const int right = static_cast<int>(
            std::floor((page.width() - frame.right() - std::ceil(inside.width() * z)) / z));
        const int bottom = static_cast<int>(
            std::floor((page.height() - frame.bottom() - std::ceil(inside.height() * z)) / z));
        return {QPoint(left, top), QPoint(std::max(left, right), std::max(top, bottom))};
    }

    // Moved by its title bar, by the program or by a change of the page's
    // size: its frame goes back inside the page.
    void KeepOnPage(QWidget* window) const {
        QWindow* handle = window->windowHandle();
        if (handle == nullptr || window->screen() == nullptr || !window->isVisible()) return;
        // A box's frame is Qt's too, known here in the program's pixels
        // only: a CSS pixel more on each side covers their rounding.
        const QMarginsF frame = window == window_ && framed_
                                    ? frame_
                                    : QMarginsF(handle->frameMargins()) * scale_ + QMarginsF(1, 1, 1, 1);
        const QRect bounds = Bounds(window->size(), frame).translated(window->screen()->geometry().topLeft());
        const QPoint now = window->geometry().topLeft();
        const QPoint kept(std::clamp(now.x(), bounds.left(), bounds.right()),
                          std::clamp(now.y(), bounds.top(), bounds.bottom()));
        if (kept != now) handle->setPosition(kept);
    }

    // The page's copies of the window's parts, which a screen reader and a
    // touch exploration find by their place, are placed again at the new
    // scale: Qt's page does so when a part is shown.
    static void RefreshAccessiblePlaces(QWidget* window) {
        const auto parts = window->findChildren<QWidget*>();
        for (QWidget* part : parts) {
            if (!part->isVisible() || part->isWindow()) continue;
            QAccessibleEvent shown(part, QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&shown);
        }
    }

    QPointer<QWidget> window_;
    QPoint designedCorner_;
    QSize designedSize_;
    QMarginsF frame_;
    bool framed_ = false;
    double scale_ = 1;
    bool fitting_ = false;
};

}  // namespace

void PrepareWindowFit() {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(kGlobalFactor));
    SetScaleForQt(1);
}

void FitWindowToPage() {
    auto* fit = new Fit;
    fit->setParent(qApp);
    qApp->installEventFilter(fit);
}
