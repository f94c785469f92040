// A long stream of random user actions on the real window: clicks on the
// keys, right clicks everywhere and whatever menu they open, the about box,
// typing and pasting any character into the display, Tab, Shift+Tab, the
// arrows, Enter and Space. Every box that opens is closed. After each action
// the window must be usable again and the calculator exactly where the
// engine says that action leaves it; at the end [Clear][1][+][1][=] shows 2.
//
// The stream is fixed by its seed, printed at the start; CALC_MONKEY_SEED
// and CALC_MONKEY_ACTIONS replay another one or a longer one.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "AuthorUrl.h"
#include "Watchdog.h"
#include "DisplayEdit.h"
#include "EngineState.h"
#include "KeyButton.h"
#include "MessageDialog.h"
#include "UserInput.h"
#include "UiTestMain.h"
#include "Unit1.h"
#include "Windows1252Text.h"
#include "fpu.h"
#include "windows1252.h"

namespace {

constexpr std::uint64_t kGraineParDefaut = 20240605;
constexpr long kActionsParDefaut = 5000;

std::uint64_t NombreDeLEnvironnement(const char* nom, std::uint64_t parDefaut) {
    const QByteArray valeur = qgetenv(nom);
    if (valeur.isEmpty()) return parDefaut;
    bool ok = false;
    const qulonglong n = valeur.toULongLong(&ok, 0);
    if (!ok) qFatal("%s=%s is not a number", nom, valeur.constData());
    return n;
}

// The pieces random texts are made of: what a number is made of, what
// comes near it, and what no number holds.
const QStringList kChiffres = {"0", "1", "7", "42", "00", "1,5", "0,1", "3", "25", "9999999999999999999",
                               ","};
const QStringList kMorceaux = {
    // Number syntax, and its neighbours.
    "0", "1", "7", "42", "00", "1,5", "0,1", "-3", "+2", ",", ",,", ".", "E", "e", "E+", "E-", "1E300",
    "1E30", "1E400", "1E4933", "1E-400", "1E-5000", "9999999999999999999", "-", "+",
    // Blanks.
    " ", "  ", "\t", QString(QChar(0xA0)),
    // Letters, and the display check's texts.
    "A", "z", "x", "abc", "A..Z", "a..z", "A.", "..", "Z", "Math. error", "Text error", "NaN", "INF",
    // Accented and other Windows-1252 characters.
    "é", "à", "À", "ç", "€", "œ", "Ÿ", "ÿ", "½", "«", "»",
    // Characters Windows-1252 lacks.
    "Ā", "中", "ж", "\u2028", "\uFFFD", QString::fromUcs4(U"\U0001F600"), QString(QChar(0xD800)),
    // Control characters, NUL and the five bytes Windows-1252 leaves undefined.
    QString(QChar(0)), "\x01", "\x08", "\n", "\r", "\x1B", "\x7F", QString(QChar(0x81)), QString(QChar(0x8D)),
    QString(QChar(0x8F)), QString(QChar(0x90)), QString(QChar(0x9D)), QString(QChar(0x85))};

struct BoiteAttendue {
    QString titre;
    QString texte;
    QMessageBox::Icon icone;
};

// What an action should leave. Unset parts are not checked (the keys'
// focus, an undo's text); the invariants always are.
struct Attente {
    std::optional<EtatMoteur> etat;                  // exactly this
    bool valeursGardees = false;                     // the four values as before
    std::optional<QStringList> affichagesPossibles;  // the display as shown
    QList<BoiteAttendue> boites;
    QWidget* focus = nullptr;
};

// What one box looked like while it was open.
struct PendantLaBoite {
    bool fenetreDesactivee;
    bool environnementParDefaut;
    EtatMoteur etat;
};

class Singe {
public:
    Singe(std::uint64_t graine, ChienDeGarde& chien) : graine_(graine), hasard_(graine), chien_(chien) {
        ordre_ = {Form1->EditChiffres,   Form1->Button1,      Form1->Button2,    Form1->Button3,
                  Form1->Button4,        Form1->Button5,      Form1->Button6,    Form1->Button7,
                  Form1->Button8,        Form1->Button9,      Form1->Button0,    Form1->ButtonVirgule,
                  Form1->ButtonResultat, Form1->ButtonDiv,    Form1->ButtonMult, Form1->ButtonMoins,
                  Form1->ButtonPlus,     Form1->ButtonEfface, Form1->CE};
        Observateur::Instance().pendantLaBoite = [this](MessageDialog&) {
            pendant_.append({!Form1->isEnabled(), calc::EnvironnementFlottantParDefaut(), EtatActuel()});
        };
    }
    ~Singe() { Observateur::Instance().pendantLaBoite = nullptr; }

    // One random action, then its checks. Empty when all held.
    QString UneAction(long numero) {
        numero_ = numero;
        avant_ = EtatActuel();
        focusAvant_ = QApplication::focusWidget();
        pendant_.clear();
        Observateur::Instance().Prendre();

        echec_.clear();

        const int tirage = Entier(100);
        Attente attente;
        if (tirage < 44)
            attente = CliquerUneTouche();
        else if (tirage < 52)
            attente = EntreeOuEspace();
        else if (tirage < 62)
            attente = TabulationOuFleche();
        else if (tirage < 72)
            attente = TaperDansLAffichage();
        else if (tirage < 79)
            attente = CollerDansLAffichage();
        else if (tirage < 82)
            attente = EffacerDansLAffichage();
        else if (tirage < 91)
            attente = MenuDeLaFenetre();
        else
            attente = MenuDeLAffichage();
        const QString probleme = Verifier(attente);
        chien_.Fin();
        return probleme.isEmpty() ? QString() : probleme + QStringLiteral("\n") + Contexte();
    }

    QString Contexte() const {
        QString texte = QStringLiteral("seed %1 (CALC_MONKEY_SEED), action %2; the last actions:")
                            .arg(graine_)
                            .arg(numero_);
        for (const QString& d : dernieres_) texte += QStringLiteral("\n  ") + d;
        return texte;
    }

    void Bilan() const {
        QString texte = QStringLiteral("monkey: actions by kind:");
        for (const auto& [genre, n] : parGenre_) texte += QStringLiteral(" %1 %2;").arg(genre).arg(n);
        qInfo("%s", qPrintable(texte));
        qInfo("monkey: %ld conversion error boxes, %ld floating-point error boxes, %ld about boxes",
              boitesConversion_, boitesFlottantes_, boitesAPropos_);
        qInfo("monkey: %ld results shown, %ld times \"Math. error\", %ld times \"Text error\"", resultats_,
              mathError_, textError_);
    }

private:
    int Entier(int n) { return static_cast<int>(hasard_() % static_cast<std::uint64_t>(n)); }
    bool PileOuFace(int pourcent) { return Entier(100) < pourcent; }

    template <class T>
    const T& UnParmi(const QList<T>& liste) {
        return liste.at(Entier(static_cast<int>(liste.size())));
    }

    QPoint PointDans(const QWidget* w) {
        return {1 + Entier(std::max(1, w->width() - 2)), 1 + Entier(std::max(1, w->height() - 2))};
    }

    QPoint PointDuFond() {
        for (;;) {
            const QPoint p(Entier(Form1->width()), Entier(Form1->height()));
            if (Form1->childAt(p) == nullptr) return p;
        }
    }

    // Half of them numbers, so that the keys after them have something to
    // work with; the rest anything.
    QString TexteAuHasard() {
        QString texte;
        if (PileOuFace(50)) {
            if (PileOuFace(20)) texte += u'-';
            texte += UnParmi(kChiffres);
            if (PileOuFace(20)) texte += QStringLiteral("E%1").arg(Entier(700) - 350);
            return texte;
        }
        const int morceaux = 1 + Entier(6);
        for (int i = 0; i < morceaux; ++i) texte += UnParmi(kMorceaux);
        // Now and then a long one.
        if (PileOuFace(2)) texte += QString(1 + Entier(3000), QChar(u'0' + Entier(10)));
        return texte;
    }

    // Names the action to the watchdog and to the history.
    void Commencer(const QString& genre, const QString& description) {
        ++parGenre_[genre];
        const QString ligne =
            QStringLiteral("#%1 %2, from %3").arg(numero_).arg(description, avant_.Decrire());
        dernieres_.push_back(ligne);
        if (dernieres_.size() > 12) dernieres_.pop_front();
        chien_.Debut(ligne.toStdString(), Contexte().toStdString());
    }

    QWidget* Suivant(QWidget* w, int pas) const {
        const auto i = ordre_.indexOf(w);
        const auto n = ordre_.size();
        return ordre_.at(((i + pas) % n + n) % n);
    }

    // What the display's field does with a text entered at its caret: it
    // shows what the engine reads, a character outside Windows-1252 as '?'.
    static QString Insere(const QString& entree) {
        const DisplayEdit* champ = Form1->EditChiffres;
        const QString texte = champ->text();
        qsizetype debut = champ->cursorPosition();
        qsizetype fin = debut;
        if (champ->hasSelectedText()) {
            debut = champ->selectionStart();
            fin = champ->selectionEnd();
        }
        const QString tel = texte.left(debut) + entree + texte.mid(fin);
        return DepuisWindows1252(calc::Utf8VersWindows1252(tel.toStdString()));
    }

    Attente PourUneTouche(KeyButton* touche, QWidget* focus) {
        const Prevision p = Prevoir(avant_, touche->text());
        Attente a;
        a.etat = p.apres;
        if (p.boite) {
            a.boites.append({Application->Title(), *p.boite, QMessageBox::Critical});
            ++(p.boite->startsWith(u'\'') ? boitesConversion_ : boitesFlottantes_);
        }
        a.focus = focus;
        return a;
    }

    Attente Inchange(QWidget* focus) {
        Attente a;
        a.etat = avant_;
        a.focus = focus;
        return a;
    }

    Attente CliquerUneTouche() {
        // Users clear after a mistake more often than chance would.
        QWidget* choisie = PileOuFace(12) ? UnParmi(QList<QWidget*>{Form1->CE, Form1->ButtonEfface})
                                          : ordre_.at(1 + Entier(static_cast<int>(ordre_.size()) - 1));
        auto* touche = static_cast<KeyButton*>(choisie);
        const QPoint p = PointDans(touche);
        Commencer("left click",
                  QStringLiteral("left click on [%1] at (%2,%3)").arg(touche->text()).arg(p.x()).arg(p.y()));
        const Attente a = PourUneTouche(touche, touche);
        CliquerEn(touche, p);
        return a;
    }

    Attente EntreeOuEspace() {
        const QList<Qt::Key> touches = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};
        const Qt::Key k = UnParmi(touches);
        const QString nom = k == Qt::Key_Space ? "Space" : k == Qt::Key_Enter ? "keypad Enter" : "Enter";
        Commencer("Enter/Space", QStringLiteral("%1 on %2").arg(nom, focusAvant_->objectName()));
        Attente a;
        if (auto* touche = qobject_cast<KeyButton*>(focusAvant_)) {
            a = PourUneTouche(touche, touche);
        } else if (k == Qt::Key_Space) {
            a.valeursGardees = true;
            a.affichagesPossibles = QStringList{ApresVerification(Insere(" "))};
            a.focus = focusAvant_;
        } else {
            a = Inchange(focusAvant_);
        }
        Appuyer(k);
        return a;
    }

    Attente TabulationOuFleche() {
        struct Deplacement {
            Qt::Key touche;
            Qt::KeyboardModifiers modificateurs;
            const char* nom;
            int pas;  // along the tab order
        };
        const QList<Deplacement> deplacements = {{Qt::Key_Tab, Qt::NoModifier, "Tab", 1},
                                                 {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab", -1},
                                                 {Qt::Key_Right, Qt::NoModifier, "Right", 1},
                                                 {Qt::Key_Down, Qt::NoModifier, "Down", 1},
                                                 {Qt::Key_Left, Qt::NoModifier, "Left", -1},
                                                 {Qt::Key_Up, Qt::NoModifier, "Up", -1}};
        const Deplacement d = UnParmi(deplacements);
        const bool fleche = d.touche != Qt::Key_Tab && d.touche != Qt::Key_Backtab;
        Commencer(fleche ? "arrow" : "Tab",
                  QStringLiteral("%1 on %2").arg(QLatin1String(d.nom), focusAvant_->objectName()));
        // In the display the arrows move the caret, not the focus.
        QWidget* attendu =
            fleche && focusAvant_ == Form1->EditChiffres ? focusAvant_ : Suivant(focusAvant_, d.pas);
        Appuyer(d.touche, d.modificateurs);
        return Inchange(attendu);
    }

    // A left click into the display puts the caret where it falls.
    void EntrerDansLAffichage() {
        const QPoint p = PointDans(Form1->EditChiffres);
        CliquerEn(Form1->EditChiffres, p);
    }

    Attente TaperDansLAffichage() {
        const QString texte = TexteAuHasard().left(40);
        Commencer("typing", QStringLiteral("typing \"%1\" into the display").arg(Lisible(texte)));
        EntrerDansLAffichage();
        if (PileOuFace(50)) Appuyer(Qt::Key_A, Qt::ControlModifier);
        for (const QString& c : Caracteres(texte)) {
            // What a keyboard cannot print may be refused by the field, but
            // then as a whole: nothing else of the text may change.
            QStringList possibles{ApresVerification(Insere(c))};
            const char32_t point = c.size() == 2 ? QChar::surrogateToUcs4(c[0], c[1]) : c[0].unicode();
            const bool imprimable = QChar::isPrint(point);
            if (!imprimable) possibles.append(Form1->EditChiffres->text());
            TaperCaracteres(c);
            if (!possibles.contains(Form1->EditChiffres->text())) {
                echec_ = QStringLiteral("typing \"%1\": the display shows \"%2\", expected \"%3\"")
                             .arg(Lisible(c), Lisible(Form1->EditChiffres->text()),
                                  Lisible(possibles.join("\" or \"")));
                break;
            }
        }
        Attente a;
        a.valeursGardees = true;
        a.focus = Form1->EditChiffres;
        return a;
    }

    Attente CollerDansLAffichage() {
        const QString texte = TexteAuHasard();
        const bool dansLAffichage = !PileOuFace(15);
        const bool toutRemplacer = PileOuFace(40);
        const bool parShiftInser = PileOuFace(25);
        Commencer("paste",
                  QStringLiteral("pasting \"%1\"%2%3%4")
                      .arg(Lisible(texte), dansLAffichage ? " into the display" : " where the focus is",
                           toutRemplacer ? " over all of it" : "",
                           parShiftInser ? " with Shift+Insert" : " with Ctrl+V"));
        if (dansLAffichage) EntrerDansLAffichage();
        if (toutRemplacer) Appuyer(Qt::Key_A, Qt::ControlModifier);
        Attente a;
        if (QApplication::focusWidget() == Form1->EditChiffres) {
            a.valeursGardees = true;
            a.affichagesPossibles = QStringList{ApresVerification(Insere(texte))};
            a.focus = Form1->EditChiffres;
        } else {
            a = Inchange(focusAvant_);
        }
        QGuiApplication::clipboard()->setText(texte);
        if (parShiftInser)
            Appuyer(Qt::Key_Insert, Qt::ShiftModifier);
        else
            Appuyer(Qt::Key_V, Qt::ControlModifier);
        return a;
    }

    Attente EffacerDansLAffichage() {
        const bool arriere = PileOuFace(50);
        Commencer("erase", arriere ? "Backspace in the display" : "Delete in the display");
        EntrerDansLAffichage();
        Appuyer(arriere ? Qt::Key_Backspace : Qt::Key_Delete);
        Attente a;
        a.valeursGardees = true;
        a.focus = Form1->EditChiffres;
        return a;
    }

    // A right click on the background, a label or a key opens the window's
    // menu at the pointer; then the about item, Escape or a click elsewhere.
    Attente MenuDeLaFenetre() {
        QWidget* cible = nullptr;
        QPoint p;
        switch (Entier(3)) {
            case 0:
                cible = Form1;
                p = PointDuFond();
                break;
            case 1:
                cible = UnParmi(QList<QWidget*>{Form1->Label1, Form1->Label2, Form1->Label3});
                p = PointDans(cible);
                break;
            default:
                cible = ordre_.at(1 + Entier(static_cast<int>(ordre_.size()) - 1));
                p = PointDans(cible);
                break;
        }
        // From a focused key, Shift+F10 asks for the same menu, at the
        // client area's corner.
        const bool auClavier = qobject_cast<KeyButton*>(focusAvant_) != nullptr && PileOuFace(20);
        const QStringList fins = {"Escape", "a left click on the background", "the about item, left button",
                                  "the about item, right button", "the about item from the keyboard"};
        const int fin = Entier(static_cast<int>(fins.size()));
        const QString ouverture =
            auClavier ? QStringLiteral("Shift+F10 on %1").arg(focusAvant_->objectName())
                      : QStringLiteral("right click on %1 at (%2,%3)").arg(cible->objectName()).arg(p.x()).arg(p.y());
        Commencer(fin >= 2 ? "about" : "window menu", QStringLiteral("%1, then %2").arg(ouverture, fins.at(fin)));
        Attente a = Inchange(focusAvant_);
        if (auClavier) Appuyer(Qt::Key_F10, Qt::ShiftModifier);
        else CliquerEn(cible, p, Qt::RightButton);
        QMenu* menu = Form1->PopupMenu1;
        const QPoint coin = auClavier ? Form1->mapToGlobal(QPoint(0, 0)) : cible->mapToGlobal(p);
        if (!menu->isVisible() || menu->pos() != coin) {
            echec_ = QStringLiteral("the window's menu did not open where it should");
            return a;
        }
        switch (fin) {
            case 0:
                Appuyer(Qt::Key_Escape);
                break;
            case 1: {
                QPoint fond = PointDuFond();
                while (menu->geometry().contains(Form1->mapToGlobal(fond))) fond = PointDuFond();
                CliquerEn(Form1, fond);
                break;
            }
            case 4:
                Appuyer(Qt::Key_Down);
                Appuyer(Qt::Key_Return);
                break;
            default:
                QTest::mouseClick(menu->windowHandle(), fin == 2 ? Qt::LeftButton : Qt::RightButton, {},
                                  menu->actionGeometry(Form1->proposde1).center());
                break;
        }
        if (fin >= 2) {
            a.boites.append({QStringLiteral("À propos de..."),
                             QStringLiteral("Un programme de Zelvor    ") +
                                 QString::fromUtf8(kAdresseAuteur) + QStringLiteral(" "),
                             QMessageBox::Information});
            ++boitesAPropos_;
        }
        return a;
    }

    // A right click on the display gives it the focus and opens its own
    // editing menu; then one of its entries, or Escape.
    Attente MenuDeLAffichage() {
        const QPoint p = PointDans(Form1->EditChiffres);
        const QStringList entrees = {"edit-undo",  "edit-redo",   "edit-cut",   "edit-copy",
                                     "edit-paste", "edit-delete", "select-all", "Escape"};
        const QString entree = UnParmi(entrees);
        const QString colle = TexteAuHasard();
        Commencer("display menu",
                  QStringLiteral("right click on the display at (%1,%2), then %3%4")
                      .arg(p.x())
                      .arg(p.y())
                      .arg(entree, entree == "edit-paste" ? " of \"" + Lisible(colle) + "\"" : ""));
        QGuiApplication::clipboard()->setText(colle);
        Attente a;
        a.valeursGardees = true;
        a.focus = Form1->EditChiffres;
        CliquerEn(Form1->EditChiffres, p, Qt::RightButton);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || menu->objectName() != QLatin1String("qt_edit_menu")) {
            echec_ = QStringLiteral("the display's own menu did not open");
            return a;
        }
        const QString texte = Form1->EditChiffres->text();
        QAction* action = menu->findChild<QAction*>(entree);
        if (action == nullptr || !action->isEnabled()) {
            Appuyer(Qt::Key_Escape);
            a.affichagesPossibles = QStringList{texte};
            return a;
        }
        if (entree == "edit-cut" || entree == "edit-delete")
            a.affichagesPossibles = QStringList{Insere("")};
        else if (entree == "edit-paste")
            a.affichagesPossibles = QStringList{ApresVerification(Insere(colle))};
        else if (entree == "edit-copy" || entree == "select-all")
            a.affichagesPossibles = QStringList{texte};
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return a;
    }

    QString Verifier(const Attente& a) {
        QStringList problemes;
        if (!echec_.isEmpty()) problemes << echec_;
        // Every box that opened was closed, and no menu stays open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w) != nullptr && w->isVisible())
                problemes << QStringLiteral("a box is still open: %1").arg(w->windowTitle());
        if (QWidget* menu = QApplication::activePopupWidget()) {
            problemes << QStringLiteral("a menu is still open: %1").arg(menu->objectName());
            FermerLesMenus();
        }

        const QList<BoiteVue> vues = Observateur::Instance().Prendre();
        if (vues.size() != a.boites.size()) {
            QStringList textes;
            for (const BoiteVue& v : vues) textes << Lisible(v.texte);
            problemes << QStringLiteral("%1 boxes opened (%2), expected %3")
                             .arg(vues.size())
                             .arg(textes.join(" | "))
                             .arg(a.boites.size());
        } else {
            for (qsizetype i = 0; i < vues.size(); ++i) {
                const BoiteVue& v = vues[i];
                const BoiteAttendue& b = a.boites[i];
                if (v.classe != QLatin1String("MessageDialog") || v.titre != b.titre ||
                    v.texte != b.texte || v.icone != b.icone || v.boutons.size() != 1 ||
                    v.boitesOuvertes != 1)
                    problemes << QStringLiteral(
                                     "box \"%1\" captioned \"%2\" (%3, icon %4, %5 buttons), expected \"%6\" "
                                     "captioned \"%7\"")
                                     .arg(Lisible(v.texte), v.titre, v.classe)
                                     .arg(int(v.icone))
                                     .arg(v.boutons.size())
                                     .arg(Lisible(b.texte), b.titre);
            }
        }
        const EtatMoteur apres = EtatActuel();
        if (apres.affichage == "Text error" && avant_.affichage != "Text error") ++textError_;
        if (apres.affichage == "Math. error" && avant_.affichage != "Math. error") ++mathError_;
        if (apres.resultatAffiche == 1 && apres.affichage != avant_.affichage &&
            apres.affichage != "Math. error")
            ++resultats_;
        for (const PendantLaBoite& p : pendant_) {
            if (!p.fenetreDesactivee)
                problemes << QStringLiteral("the window was not disabled while a box was open");
            if (!p.environnementParDefaut)
                problemes << QStringLiteral("the floating-point environment was not reset before the box");
            if (!(p.etat == apres))
                problemes << QStringLiteral("the state changed after the box: %1 then %2")
                                 .arg(p.etat.Decrire(), apres.Decrire());
        }

        if (!Form1->isEnabled()) problemes << QStringLiteral("the window stays disabled");
        if (QApplication::activeWindow() != Form1) problemes << QStringLiteral("the window is not active");
        QWidget* focus = QApplication::focusWidget();
        if (!ordre_.contains(focus))
            problemes << QStringLiteral("the focus is on %1")
                             .arg(focus != nullptr ? focus->objectName() : "nothing");
        else if (a.focus != nullptr && focus != a.focus)
            problemes << QStringLiteral("the focus is on %1, expected %2")
                             .arg(focus->objectName(), a.focus->objectName());

        if (a.etat && !(apres == *a.etat))
            problemes << QStringLiteral("the calculator is at %1, expected %2")
                             .arg(apres.Decrire(), a.etat->Decrire());
        if (a.valeursGardees && !apres.MemesValeurs(avant_))
            problemes << QStringLiteral("the engine's values changed: %1 then %2")
                             .arg(avant_.Decrire(), apres.Decrire());
        if (a.affichagesPossibles && !a.affichagesPossibles->contains(Form1->EditChiffres->text()))
            problemes << QStringLiteral("the display shows \"%1\", expected \"%2\"")
                             .arg(Lisible(Form1->EditChiffres->text()),
                                  Lisible(a.affichagesPossibles->join("\" or \"")));
        if (const QString invariants = InvariantsNonTenus(); !invariants.isEmpty()) problemes << invariants;
        return problemes.join(QStringLiteral("\n"));
    }

    const std::uint64_t graine_;
    std::mt19937_64 hasard_;
    ChienDeGarde& chien_;
    QList<QWidget*> ordre_;  // the tab stops, in tab order

    long numero_ = 0;
    EtatMoteur avant_;
    QWidget* focusAvant_ = nullptr;
    QList<PendantLaBoite> pendant_;
    QString echec_;  // what went wrong in the middle of an action
    std::deque<QString> dernieres_;

    std::map<QString, long> parGenre_;
    long boitesConversion_ = 0;
    long boitesFlottantes_ = 0;
    long resultats_ = 0;
    long mathError_ = 0;
    long boitesAPropos_ = 0;
    long textError_ = 0;
};

}  // namespace

class TestSinge : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TaireLesAvertissementsDeLaPlateforme();
        QVERIFY(NouvelleFiche());
    }

    void gestesAuHasard() {
        const std::uint64_t graine = NombreDeLEnvironnement("CALC_MONKEY_SEED", kGraineParDefaut);
        const auto actions =
            static_cast<long>(NombreDeLEnvironnement("CALC_MONKEY_ACTIONS", kActionsParDefaut));
        qInfo("monkey: seed %llu, %ld actions (CALC_MONKEY_SEED, CALC_MONKEY_ACTIONS to change them)",
              static_cast<unsigned long long>(graine), actions);
        Singe singe(graine, chien_);
        for (long i = 1; i <= actions; ++i) {
            const QString probleme = singe.UneAction(i);
            if (!probleme.isEmpty()) QFAIL(qPrintable(probleme));
        }
        singe.Bilan();

        // Whatever the stream left, the calculator still calculates.
        EtapeSurveillee etape(chien_, "[Clear][1][+][1][=] after the stream", singe.Contexte().toStdString());
        Touches("[Clear][1][+][1][=]");
        QCOMPARE(Affichage(), QStringLiteral("2"));
        QCOMPARE(TextesDesBoites(), QStringList());
        QVERIFY(calc::EnvironnementFlottantParDefaut());
    }

private:
    ChienDeGarde chien_{std::chrono::seconds(30)};
};

CALC_UI_TEST_MAIN(TestSinge)
#include "test_monkey.moc"
