// The one place where the window's events meet their handlers. Every binding
// goes through ConnectGuarded, and the display's change through the guard the
// form gives the engine with it, which runs the handler under the guard: an
// error escaping the handler is caught here (CaughtError.h), before control
// returns into Qt (whose widgets are not built to be unwound through), shown
// by the application's error display and discarded; the event then ends as
// if the handler had returned. Nothing is rolled back.
#pragma once

#include <QObject>
#include <functional>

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

// The guard the form gives the engine with its display (Calculatrice::Guard):
// the display check, which the field runs inside its own writes and edits,
// runs under the guard like every event.
inline void RunCheckGuarded(const std::function<void()>& check) noexcept { RunGuarded(check); }
