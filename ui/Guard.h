// The one place where the window's events meet their handlers. Every binding
// goes through ConnectGuarded (or UnderGuard, for the display's change), which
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

template <typename Handler>
void RunGuarded(Handler&& handler) noexcept {
    try {
        handler();
    } catch (const calc::Exception& error) {
        calc::RecoverAfter(error);
        Application->ReportError(error);
    } catch (const std::exception& error) {
        Application->ReportError(calc::Exception(error.what()));
    } catch (...) {
        Application->ReportError(calc::Exception("Erreur inconnue"));
    }
}

// The handler as a call that runs it under the guard, given the emitter as
// its sender: for an event that is not a signal, such as the display
// field's change, which the field runs itself.
template <typename Sender, typename Form>
auto UnderGuard(Sender* sender, Form* form, void (Form::*handler)(QObject*)) {
    return [sender, form, handler] { RunGuarded([&] { (form->*handler)(sender); }); };
}

// Binds sender's signal to the handler; the handler is given the emitter
// as its sender, whatever the signal carries.
template <typename Sender, typename Signal, typename Form>
void ConnectGuarded(Sender* sender, Signal signal, Form* form,
               void (Form::*handler)(QObject*)) {
    QObject::connect(sender, signal, form, UnderGuard(sender, form, handler));
}
