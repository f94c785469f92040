// The launcher icons (desktop/icons, made by scripts/gen_icons.py) against
// the window's own 32 x 32 icon: every PNG is its nearest-neighbour scaling,
// pixel for pixel, and the SVG's rectangles cover exactly its opaque pixels
// in their colours.
#include <QFile>
#include <QImage>
#include <QTest>
#include <QXmlStreamReader>

#include "calculatrice.xpm"

namespace {

// Compares the icon files on disk with the XPM image compiled into the test. theSource checks the
// size and colour count of that reference, png recomputes the source pixel behind each pixel of a
// scaled file, and svg paints the file's rectangles into a blank image by hand, with no SVG
// renderer involved. Both comparisons go through SamePixel on ARGB32 images and stop at the first
// difference, giving its position and colours.
const QString kFolder = QStringLiteral(CALC_ICONS_DIR "/hicolor/");

QImage WindowIconImage() {
    return QImage(calculatrice_xpm).convertToFormat(QImage::Format_ARGB32);
}

// Transparent pixels compare by their transparency alone.
bool SamePixel(QRgb a, QRgb b) {
    // 0x00FFFFFF equals 0x00000000, as both are invisible; otherwise alpha and colour must match
    // exactly.
    return qAlpha(a) == 0 ? qAlpha(b) == 0 : a == b;
}

QString Pixel(QRgb c) {
    // Eight hexadecimal digits, alpha first: opaque red reads #ffff0000.
    return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0'));
}

}  // namespace

class TestIcons : public QObject {
    Q_OBJECT

private slots:
    void theSource() {
        const QImage source = WindowIconImage();
        QCOMPARE(source.size(), QSize(32, 32));
        QSet<QRgb> colours;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (qAlpha(source.pixel(x, y)) != 0) colours.insert(source.pixel(x, y));
        // Transparent pixels are left out, so transparency does not count among the 16 colours.
        QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
    }

    void png_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%dx%d", size, size) << size;
    }

    // Pixel i of the icon of size n is source pixel floor(i * 32 / n).
    void png() {
        QFETCH(int, size);
        const QString path =
            kFolder + QStringLiteral("%1x%1/apps/calculatrice.png").arg(size);
        QImage icon(path, "PNG");
        QVERIFY2(!icon.isNull(), qPrintable(path));
        QCOMPARE(icon.size(), QSize(size, size));
        icon = icon.convertToFormat(QImage::Format_ARGB32);
        const QImage source = WindowIconImage();
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Integer division does the floor. At size 24, x = 23 gives 736 / 24 = 30; at size
                // 64, x = 63 gives 31. As x stays below size, the result stays below 32.
                const QRgb expected = source.pixel(x * 32 / size, y * 32 / size);
                const QRgb readBack = icon.pixel(x, y);
                if (!SamePixel(expected, readBack))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                         .arg(x).arg(y).arg(Pixel(readBack), Pixel(expected))));
            }
        }
    }

    void svg() {
        QFile file(kFolder + QStringLiteral("scalable/apps/calculatrice.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QImage drawing(32, 32, QImage::Format_ARGB32);
        drawing.fill(Qt::transparent);
        int rectangles = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("svg")) {
                QCOMPARE(a.value("viewBox").toString(), QStringLiteral("0 0 32 32"));
            } else if (xml.name() == QLatin1String("rect")) {
                ++rectangles;
                // toInt gives 0 for a missing or unreadable value: a rectangle without a width or
                // height is then refused below, while a missing x or y means 0, as in SVG.
                const int x0 = a.value("x").toInt(), y0 = a.value("y").toInt();
                const int l = a.value("width").toInt(), h = a.value("height").toInt();
                const QColor colour(a.value("fill").toString());
                QVERIFY(colour.isValid());
                // Has to precede the loops, which read and write pixels without checking bounds.
                QVERIFY(l > 0 && h > 0 && x0 >= 0 && y0 >= 0 && x0 + l <= 32 && y0 + h <= 32);
                for (int y = y0; y < y0 + h; ++y) {
                    for (int x = x0; x < x0 + l; ++x) {
                        // An overlap could still leave the right final picture, so it is caught
                        // while painting: a pixel must be transparent before it is filled.
                        QVERIFY2(qAlpha(drawing.pixel(x, y)) == 0,
                                 qPrintable(QStringLiteral("pixel %1,%2 drawn twice").arg(x).arg(y)));
                        drawing.setPixel(x, y, colour.rgba());
                    }
                }
            }
        }
        // The loop also ends on malformed or truncated XML, and only hasError tells that from a
        // normal end.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(rectangles > 0);
        const QImage source = WindowIconImage();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (!SamePixel(source.pixel(x, y), drawing.pixel(x, y)))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                         .arg(x).arg(y)
                                         .arg(Pixel(drawing.pixel(x, y)), Pixel(source.pixel(x, y)))));
    }
};

QTEST_MAIN(TestIcons)
#include "test_icons.moc"
