// The one place where the window's events meet their handlers. Every binding
// goes through ConnectGuarded, which runs the handler under the guard; a
// failure of the display check, which the engine runs itself on each change
// of the field, comes to ReportToErrorDisplay. An error escaping a handler
// is caught here (CaughtError.h), before control returns into Qt (whose
// widgets are not built to be unwound through), shown by the application's
// error display and discarded; the event then ends as if the handler had
// returned. Nothing is rolled back.
#pragma once

#include <QObject>
#include <exception>

#include "CaughtError.h"
#include "TApplication.h"

template <typename Handler>
void RunGuarded(Handler&& handler) noexcept {
    if (const auto error = Catching(handler)) Application->ReportError(*error);
}

// Binds sender's signal to the handler; the handler is given the emitter
// as its sender, whatever the signal carries.
template <typename Sender, typename Signal, typename Form>
void ConnectGuarded(Sender* sender, Signal signal, Form* form, void (Form::*handler)(QObject*)) {
    QObject::connect(sender, signal, form, [sender, form, handler] {
        RunGuarded([&] { (form->*handler)(sender); });
    });
}

// The error sink the form gives the engine with its display
// (Calculatrice::ErrorSink): a failure of the display check, which the field
// runs inside its own writes and edits, is shown like any event's.
inline void ReportToErrorDisplay(std::exception_ptr error) noexcept {
    RunGuarded([&] { std::rethrow_exception(error); });
}
