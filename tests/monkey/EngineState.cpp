#include "EngineState.h"

#include <bit>
#include <cmath>

#include "DisplayEdit.h"
#include "ErrorText.h"
#include "Runtime.h"
#include "Unit1.h"
#include "Windows1252Text.h"
#include "calculatrice.h"
#include "fpu.h"
#include "session.h"

bool EtatMoteur::MemesValeurs(const EtatMoteur& autre) const {
    return std::bit_cast<std::uint64_t>(nombre1) == std::bit_cast<std::uint64_t>(autre.nombre1) &&
           std::bit_cast<std::uint64_t>(nombre2) == std::bit_cast<std::uint64_t>(autre.nombre2) &&
           operateur == autre.operateur && resultatAffiche == autre.resultatAffiche;
}

bool EtatMoteur::operator==(const EtatMoteur& autre) const {
    return MemesValeurs(autre) && affichage == autre.affichage;
}

QString Lisible(const QString& texte) {
    QString vu;
    for (const QChar c : texte.left(60))
        vu += c.isPrint() && c != u'\\' ? QString(c)
                                        : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    return texte.size() > 60 ? vu + QStringLiteral("...(%1 characters)").arg(texte.size()) : vu;
}

QString EtatMoteur::Decrire() const {
    const QString texte = Lisible(DepuisWindows1252(affichage));
    return QStringLiteral("{Nombre1 %1, Nombre2 %2, Operateur \"%3\", ResultatAffiche %4, display \"%5\"}")
        .arg(nombre1, 0, 'g', 17)
        .arg(nombre2, 0, 'g', 17)
        .arg(QString::fromStdString(operateur))
        .arg(resultatAffiche)
        .arg(texte);
}

EtatMoteur EtatActuel() {
    return {Moteur.Nombre1, Moteur.Nombre2, Moteur.Operateur, Moteur.ResultatAffiche,
            Form1->EditChiffres->Read()};
}

QString TexteDeBoite(const std::string& message) { return DepuisWindows1252(TexteAvecPoint(message)); }

QString ApresVerification(const QString& affichage) {
    if (affichage == QLatin1String("A..Z") || affichage == QLatin1String("a..z"))
        return QStringLiteral("Text error");
    return affichage;
}

Prevision Prevoir(const EtatMoteur& avant, const QString& legende) {
    calc::Session session(SeparateurDecimal);
    session.Type(avant.affichage);
    calc::Calculatrice& moteur = session.Engine();
    moteur.Nombre1 = avant.nombre1;
    moteur.Nombre2 = avant.nombre2;
    moteur.Operateur = avant.operateur;
    moteur.ResultatAffiche = avant.resultatAffiche;

    Prevision prevision;
    const calc::KeyOutcome issue = session.Press(legende.toStdString());
    if (!issue.kind.empty()) prevision.boite = TexteDeBoite(issue.message);
    prevision.apres = {moteur.Nombre1, moteur.Nombre2, moteur.Operateur, moteur.ResultatAffiche,
                       session.Display()};
    return prevision;
}

QString InvariantsNonTenus() {
    QStringList problemes;
    if (Moteur.ResultatAffiche > 1)
        problemes << QStringLiteral("ResultatAffiche is %1").arg(Moteur.ResultatAffiche);
    const std::string& o = Moteur.Operateur;
    if (!(o.empty() || o == "+" || o == "-" || o == "x" || o == "/"))
        problemes << QStringLiteral("Operateur is \"%1\"").arg(QString::fromStdString(o));
    if (!std::isfinite(Moteur.Nombre1)) problemes << QStringLiteral("Nombre1 is not finite");
    if (!std::isfinite(Moteur.Nombre2)) problemes << QStringLiteral("Nombre2 is not finite");
    if (!calc::EnvironnementFlottantParDefaut())
        problemes << QStringLiteral("the floating-point environment is not the program's default");
    const QString affichage = Form1->EditChiffres->text();
    if (ApresVerification(affichage) != affichage)
        problemes << QStringLiteral("the display was left at \"%1\"").arg(affichage);
    return problemes.join(QStringLiteral("; "));
}
