// Every text the application object and the window show in their boxes and
// on standard error, in one place for a translator or a reviewer, with the
// one rule that finishes an error's message for its box. The engine's own
// messages are in calc/messages.h.
#pragma once

#include <string>

// The error object of anything thrown that is no exception of the program's
// or the standard library's. An error message, so Windows-1252 (plain ASCII).
inline constexpr char kUnknownError[] = "Erreur inconnue";

// The caption of the box of a start-up that failed (UTF-8).
inline constexpr char kStartupErrorCaption[] = "Erreur d'application";

// The one line on standard error where no window can be opened (UTF-8).
inline constexpr char kNoDisplayLine[] =
    "Calculatrice : impossible d'ouvrir la fenêtre, aucun affichage graphique n'est disponible "
    "(voir DISPLAY, WAYLAND_DISPLAY et QT_QPA_PLATFORM).\n";

// The about box (UTF-8): its caption, and its text before the author's web
// address, which is followed by one blank.
inline constexpr char kAboutCaption[] = "À propos de...";
inline constexpr char kAboutTextBeforeAddress[] = "Un programme de Zelvor    ";
inline constexpr char kAboutTextAfterAddress[] = " ";

// The text an error box shows for an error's message: the message alone,
// with a '.' added when it is not empty and its last byte lies above '.'
// (0x2E, compared unsigned): letters, accented letters and digits get one;
// '.', '!', ')', a space or a control character do not.
std::string TextWithPeriod(std::string message);
