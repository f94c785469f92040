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

const QString kDossier = QStringLiteral(CALC_ICONS_DIR "/hicolor/");

QImage IconeDeLaFenetre() {
    return QImage(calculatrice_xpm).convertToFormat(QImage::Format_ARGB32);
}

// Transparent pixels compare by their transparency alone.
bool MemePixel(QRgb a, QRgb b) {
    return qAlpha(a) == 0 ? qAlpha(b) == 0 : a == b;
}

QString Pixel(QRgb c) {
    return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0'));
}

}  // namespace

class TestIcones : public QObject {
    Q_OBJECT

private slots:
    void laSource() {
        const QImage source = IconeDeLaFenetre();
        QCOMPARE(source.size(), QSize(32, 32));
        QSet<QRgb> couleurs;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (qAlpha(source.pixel(x, y)) != 0) couleurs.insert(source.pixel(x, y));
        QVERIFY2(couleurs.size() <= 16, qPrintable(QString::number(couleurs.size())));
    }

    void png_data() {
        QTest::addColumn<int>("taille");
        for (int taille : {16, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%dx%d", taille, taille) << taille;
    }

    // Pixel i of the icon of size n is source pixel floor(i * 32 / n).
    void png() {
        QFETCH(int, taille);
        const QString chemin =
            kDossier + QStringLiteral("%1x%1/apps/calculatrice.png").arg(taille);
        QImage icone(chemin, "PNG");
        QVERIFY2(!icone.isNull(), qPrintable(chemin));
        QCOMPARE(icone.size(), QSize(taille, taille));
        icone = icone.convertToFormat(QImage::Format_ARGB32);
        const QImage source = IconeDeLaFenetre();
        for (int y = 0; y < taille; ++y) {
            for (int x = 0; x < taille; ++x) {
                const QRgb attendu = source.pixel(x * 32 / taille, y * 32 / taille);
                const QRgb lu = icone.pixel(x, y);
                if (!MemePixel(attendu, lu))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                         .arg(x).arg(y).arg(Pixel(lu), Pixel(attendu))));
            }
        }
    }

    void svg() {
        QFile fichier(kDossier + QStringLiteral("scalable/apps/calculatrice.svg"));
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&fichier);
        QImage dessin(32, 32, QImage::Format_ARGB32);
        dessin.fill(Qt::transparent);
        int rectangles = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("svg")) {
                QCOMPARE(a.value("viewBox").toString(), QStringLiteral("0 0 32 32"));
            } else if (xml.name() == QLatin1String("rect")) {
                ++rectangles;
                const int x0 = a.value("x").toInt(), y0 = a.value("y").toInt();
                const int l = a.value("width").toInt(), h = a.value("height").toInt();
                const QColor couleur(a.value("fill").toString());
                QVERIFY(couleur.isValid());
                QVERIFY(l > 0 && h > 0 && x0 >= 0 && y0 >= 0 && x0 + l <= 32 && y0 + h <= 32);
                for (int y = y0; y < y0 + h; ++y) {
                    for (int x = x0; x < x0 + l; ++x) {
                        QVERIFY2(qAlpha(dessin.pixel(x, y)) == 0,
                                 qPrintable(QStringLiteral("pixel %1,%2 drawn twice").arg(x).arg(y)));
                        dessin.setPixel(x, y, couleur.rgba());
                    }
                }
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(rectangles > 0);
        const QImage source = IconeDeLaFenetre();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (!MemePixel(source.pixel(x, y), dessin.pixel(x, y)))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                         .arg(x).arg(y)
                                         .arg(Pixel(dessin.pixel(x, y)), Pixel(source.pixel(x, y)))));
    }
};

QTEST_MAIN(TestIcones)
#include "test_icons.moc"
