// The display field's focus rules (KeptSelection, without Qt) carried out on
// the field: each Qt event the field gets becomes one of the rules' events,
// and every action the rules return is done on the field, before and after
// Qt's own handling of the event. The field owns one and hands it its focus
// and mouse events; the rest (another control focused, a selection changed)
// it learns by itself.
#pragma once

#include <functional>

#include "KeptSelection.h"

class QFocusEvent;
class QLineEdit;
class QMouseEvent;

class FocusRules {
public:
    // `showSelection` shows the field's selection (true) or hides it.
    FocusRules(QLineEdit& field, std::function<void(bool visible)> showSelection);
    FocusRules(const FocusRules&) = delete;
    FocusRules& operator=(const FocusRules&) = delete;

    // Each runs the rules' `before`, then `qtHandling` (Qt's own handling of
    // the event), then their `after`.
    void FocusIn(const QFocusEvent& event, const std::function<void()>& qtHandling);
    void FocusOut(const QFocusEvent& event, const std::function<void()>& qtHandling);
    void MousePress(const QMouseEvent& event, const std::function<void()>& qtHandling);

    // The text changed: a kept selection means nothing any more.
    void TextChanged() { rules_.Forget(); }

    // Whether the selection is the one the field made, or brought back, when
    // the focus came in, rather than one the user made since.
    bool IsEntrySelection() const { return rules_.IsEntrySelection(); }

private:
    void Around(KeptSelection::Event event, const std::function<void()>& qtHandling);
    // An event Qt has no handling of: `before`, then `after`.
    void Carry(KeptSelection::Event event);
    void Apply(unsigned actions);

    QLineEdit& field_;
    std::function<void(bool)> showSelection_;
    // When the focus is a new entry or a return, whose the selection is,
    // whether it shows and the one kept without the focus.
    KeptSelection rules_;
};
