#include "UiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "DisplayEdit.h"
#include "KeyButton.h"
#include "MessageDialog.h"
#include "TApplication.h"
#include "Unit1.h"

void PreparerEnvironnementDeTest() {
    static QTemporaryDir home;
    static QTemporaryDir runtime;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("LC_ALL", "fr_FR.UTF-8");
}

namespace {
Observateur* gObservateur = nullptr;
}

Observateur& Observateur::Instance() { return *gObservateur; }

Observateur::~Observateur() { gObservateur = nullptr; }

Observateur::Observateur() {
    gObservateur = this;
    minuterie_.setInterval(5);
    connect(&minuterie_, &QTimer::timeout, this, &Observateur::Inspecter);
    minuterie_.start();
}

QList<BoiteVue> Observateur::Prendre() {
    QList<BoiteVue> vues;
    vues.swap(vues_);
    return vues;
}

void Observateur::Inspecter() {
    if (occupe_) return;
    occupe_ = true;
    QList<QDialog*> ouvertes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d != nullptr && d->isVisible()) ouvertes.append(d);
    for (QDialog* d : ouvertes) {
        BoiteVue vue;
        vue.classe = QString::fromLatin1(d->metaObject()->className());
        vue.titre = d->windowTitle();
        vue.boitesOuvertes = static_cast<int>(ouvertes.size());
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) vue.boutons.append(b->text());
        if (auto* boite = qobject_cast<MessageDialog*>(d)) {
            vue.texte = boite->Texte();
            vue.icone = boite->Icone();
            if (pendantLaBoite) pendantLaBoite(*boite);
            // Closed as a user would: a click on its OK button.
            QPushButton* ok = boite->BoutonOK();
            QTest::mouseClick(boite->windowHandle(), Qt::LeftButton, {},
                              ok->mapTo(boite, ok->rect().center()));
            if (boite->isVisible()) boite->reject();
        } else {
            d->reject();
        }
        vues_.append(vue);
    }
    occupe_ = false;
}

bool NouvelleFiche() {
    delete Form1;
    Form1 = nullptr;
    Moteur.Nombre1 = 0;
    Moteur.Nombre2 = 0;
    Moteur.Operateur.clear();
    Moteur.ResultatAffiche = 0;
    Application->CreateForm(Form1);
    Form1->show();
    Form1->activateWindow();
    return QTest::qWaitForWindowActive(Form1, kAttenteMs);
}

void CliquerEn(QWidget* cible, QPoint pos, Qt::MouseButton bouton) {
    QWidget* fenetre = cible->window();
    QTest::mouseClick(fenetre->windowHandle(), bouton, {}, cible->mapTo(fenetre, pos));
}

void Cliquer(QWidget* cible, Qt::MouseButton bouton) {
    CliquerEn(cible, cible->rect().center(), bouton);
}

KeyButton* Touche(const QString& legende) {
    for (KeyButton* t : Form1->findChildren<KeyButton*>())
        if (t->text() == legende) return t;
    qFatal("no key captioned %s", qPrintable(legende));
}

void Touches(const QString& suite) {
    static const QRegularExpression touche(QStringLiteral("\\[([^\\]]+)\\]"));
    for (const QRegularExpressionMatch& m : touche.globalMatch(suite)) Cliquer(Touche(m.captured(1)));
}

QString Affichage() { return Form1->EditChiffres->text(); }

QStringList TextesDesBoites() {
    QStringList textes;
    for (const BoiteVue& v : Observateur::Instance().Prendre()) textes.append(v.texte);
    return textes;
}
