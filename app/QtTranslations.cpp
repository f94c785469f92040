#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void ChargerTraductionsQt() {
    static bool chargees = false;
    if (chargees || QCoreApplication::instance() == nullptr) return;
    chargees = true;
    auto* traducteur = new QTranslator(QCoreApplication::instance());
    if (traducteur->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traducteur);
    else
        delete traducteur;
}
