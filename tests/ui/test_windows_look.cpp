// The window and its boxes on Windows' own platform rather than offscreen:
// where the frame's corner stands, the system's stop and information signs
// in the boxes, and a sans-serif font in the boxes and menus. What is
// expected is read from Windows itself (the window's rectangle, its icons
// drawn by its own GDI, its font settings and fonts), not from the
// program. Run by scripts/ci-windows.sh under Wine, on an X server of its
// own (tests/ui/run_native_windows.sh).
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>

#include "AccessibleInterfaces.h"
#include "MessageDialog.h"
#include "Runtime.h"
#include "TApplication.h"
#include "Unit1.h"
#include "WrappedTextView.h"

namespace {

constexpr int kWaitMs = 60000;

// The picture Windows' own boxes show, drawn by Windows on a background.
QImage SystemIcon(LPCWSTR name, int side, QColor background) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(background);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = -side;  // top row first, as QImage
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        DeleteDC(dc);
        return {};
    }
    const auto bytes = static_cast<size_t>(image.sizeInBytes());
    memcpy(bits, image.constBits(), bytes);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    DrawIconEx(dc, 0, 0, LoadIconW(nullptr, name), side, side, 0, nullptr, DI_NORMAL);
    GdiFlush();
    memcpy(image.bits(), bits, bytes);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return image;
}

// How many pixels differ by more than a rounding of the blend.
int DifferentPixels(const QImage& a, const QImage& b) {
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > 24 || std::abs(p.green() - q.green()) > 24 ||
                std::abs(p.blue() - q.blue()) > 24)
                ++different;
        }
    return different;
}

// Whether this Windows has a font family of that name.
bool WindowsHasFamily(const wchar_t* family) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, family, LF_FACESIZE - 1);
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM seen) -> int {
            *reinterpret_cast<bool*>(seen) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

NONCLIENTMETRICSW SystemFonts() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    return metrics;
}

}  // namespace

class TestWindowsLook : public QObject {
    Q_OBJECT

private slots:
    // The design's corner is the window's outer one, as Windows places and
    // reports a window: its rectangle, frame included, at 198,114.
    void frameCornerAtTheDesignedPlace() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, kWaitMs));
        const auto handle = reinterpret_cast<HWND>(form.winId());
        RECT outer{};
        POINT client{0, 0};
        QVERIFY(GetWindowRect(handle, &outer));
        QVERIFY(ClientToScreen(handle, &client));
        QCOMPARE(QPoint(outer.left, outer.top), QPoint(198, 114));
        // A frame around the client area, a title bar above it.
        QVERIFY2(client.x > outer.left && client.y > outer.top + 10,
                 qPrintable(QStringLiteral("client area at %1,%2").arg(client.x).arg(client.y)));
    }

    void boxIconsAreTheSystems_data() {
        QTest::addColumn<int>("icon");
        QTest::addColumn<quintptr>("systemIcon");
        QTest::newRow("error box: stop sign") << int(QMessageBox::Critical) << quintptr(32513);      // IDI_ERROR
        QTest::newRow("about box: information sign") << int(QMessageBox::Information) << quintptr(32516);  // IDI_INFORMATION
    }
    // The icon on screen is the one Windows draws in its own boxes, pixel
    // for pixel but for the rounding of its blend with the background.
    void boxIconsAreTheSystems() {
        QFETCH(int, icon);
        QFETCH(quintptr, systemIcon);
        MessageDialog box(QStringLiteral("Un programme de Zelvor"), QStringLiteral("Calc"),
                          static_cast<QMessageBox::Icon>(icon), nullptr);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box, kWaitMs));
        QLabel* picture = nullptr;
        for (QLabel* label : box.findChildren<QLabel*>())
            if (!label->pixmap().isNull()) picture = label;
        QVERIFY(picture != nullptr);
        const QImage shot = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int side = picture->pixmap().deviceIndependentSize().toSize().width();
        const qreal ratio = shot.devicePixelRatio();
        const QPoint corner = picture->mapTo(&box, QPoint(0, 0)) * ratio;
        const int pixels = qRound(side * ratio);
        const QImage shown = shot.copy(corner.x(), corner.y(), pixels, pixels);
        const QImage expected = SystemIcon(MAKEINTRESOURCEW(systemIcon), pixels, shot.pixelColor(1, 1));
        QVERIFY(!expected.isNull());
        const int different = DifferentPixels(shown, expected);
        if (different > pixels * pixels / 20) {
            shown.save(QStringLiteral("windows-look-shown-%1.png").arg(icon));
            expected.save(QStringLiteral("windows-look-expected-%1.png").arg(icon));
            QFAIL(qPrintable(QStringLiteral("%1 of %2 pixels differ from Windows' own icon (pictures saved)")
                                 .arg(different)
                                 .arg(pixels * pixels)));
        }
    }

    void fontsAreTheSystemsOrTheShippedOne_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("error and about box: text") << QStringLiteral("text");
        QTest::newRow("error and about box: OK") << QStringLiteral("ok");
        QTest::newRow("right-click menu") << QStringLiteral("menu");
        QTest::newRow("display's editing menu") << QStringLiteral("edit menu");
    }
    // Each takes the system's font where Windows has that family (on a real
    // Windows, Segoe UI), else the shipped DejaVu Sans, as the window does:
    // never a serif fallback.
    void fontsAreTheSystemsOrTheShippedOne() {
        QFETCH(QString, what);
        const NONCLIENTMETRICSW system = SystemFonts();
        const bool isMenu = what.contains(QLatin1String("menu"));
        const wchar_t* family = isMenu ? system.lfMenuFont.lfFaceName : system.lfMessageFont.lfFaceName;

        MessageDialog box(QStringLiteral("Division par zéro en virgule flottante."), QStringLiteral("Calc"),
                          QMessageBox::Critical, nullptr);
        QMenu menu;
        menu.addAction(QStringLiteral("à propos de..."));
        QLineEdit display;
        const std::unique_ptr<QMenu> editMenu(display.createStandardContextMenu());
        QWidget* widget = what == QLatin1String("text") ? static_cast<QWidget*>(box.View())
                          : what == QLatin1String("ok") ? static_cast<QWidget*>(box.OkButton())
                          : what == QLatin1String("menu") ? static_cast<QWidget*>(&menu)
                                                          : static_cast<QWidget*>(editMenu.get());
        const QString shown = QFontInfo(widget->font()).family();
        if (WindowsHasFamily(family))
            QCOMPARE(shown, QString::fromWCharArray(family));
        else
            QVERIFY2(shown.startsWith(QLatin1String("DejaVu Sans")),
                     qPrintable(QStringLiteral("Windows has no «%1»; shown in «%2»")
                                    .arg(QString::fromWCharArray(family), shown)));
    }
};

int main(int argc, char** argv) {
    InitializeRuntime();
    TApplication application(argc, argv);
    InstallAccessibility();
    TestWindowsLook test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_windows_look.moc"
