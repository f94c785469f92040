// The one place where the window's events meet their handlers. Every binding
// goes through Connecter (or SousLaGarde, for the display's change), which
// runs the handler under the guard: an error escaping the handler is caught
// here, before control returns into Qt (whose widgets are not built to be
// unwound through), shown by the application's error display and discarded;
// the event then ends as if the handler had returned. Nothing is rolled back.
#pragma once

#include <QObject>
#include <exception>

#include "TApplication.h"
#include "exceptions.h"
#include "error_recovery.h"

template <typename Gestionnaire>
void Garder(Gestionnaire&& gestionnaire) noexcept {
    try {
        gestionnaire();
    } catch (const calc::Exception& erreur) {
        calc::RemettreEnEtatApres(erreur);
        Application->ReportError(erreur);
    } catch (const std::exception& erreur) {
        Application->ReportError(calc::Exception(erreur.what()));
    } catch (...) {
        Application->ReportError(calc::Exception("Erreur inconnue"));
    }
}

// The handler as a call that runs it under the guard, given the emitter as
// its sender: for an event that is not a signal, such as the display
// field's change, which the field runs itself.
template <typename Emetteur, typename Fiche>
auto SousLaGarde(Emetteur* emetteur, Fiche* fiche, void (Fiche::*gestionnaire)(QObject*)) {
    return [emetteur, fiche, gestionnaire] { Garder([&] { (fiche->*gestionnaire)(emetteur); }); };
}

// Binds emetteur's signal to the handler; the handler is given the emitter
// as its sender, whatever the signal carries.
template <typename Emetteur, typename Signal, typename Fiche>
void Connecter(Emetteur* emetteur, Signal signal, Fiche* fiche,
               void (Fiche::*gestionnaire)(QObject*)) {
    QObject::connect(emetteur, signal, fiche, SousLaGarde(emetteur, fiche, gestionnaire));
}
