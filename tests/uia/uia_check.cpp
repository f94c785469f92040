// The running calculator as a Windows screen reader meets it through UI
// Automation: the tree, the names, the focus, the boxes and the menu, asked
// for as Narrator or NVDA ask, while the keys are pressed with the system's
// own input. Written for what Wine 10's UI Automation client answers (the
// tree, the current properties, focus-changed events); patterns and
// property-changed or notification handlers it does not have, so what the
// program raises is read from its own calls as Wine traces them
// (WINEDEBUG=trace+uiautomation, the program's log given as argument).
//
//   uia_check.exe LOG
//
// Prints the tree and the events, one check a line; exits with 0 when every
// check passed, 1 otherwise, 2 when no UI Automation client could be made.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <initguid.h>
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <uiautomation.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Wine starts slowly on a loaded machine: each wait is for an event, and
// this only bounds it.
constexpr auto kWaitLimit = std::chrono::seconds(60);

int failures = 0;

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok:  " : "FAIL:", what.c_str());
    std::fflush(stdout);
    if (!ok) ++failures;
}

bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + kWaitLimit;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// A COM pointer released with its holder.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(const Ref& other) : p_(other.p_) {
        if (p_ != nullptr) p_->AddRef();
    }
    Ref& operator=(Ref other) {
        std::swap(p_, other.p_);
        return *this;
    }
    ~Ref() {
        if (p_ != nullptr) p_->Release();
    }
    T** Out() {
        *this = Ref();
        return &p_;
    }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

IUIAutomation* automation = nullptr;

// What a reader reads of an element, read once.
struct Element {
    Ref<IUIAutomationElement> element;
    long type = 0;
    std::wstring name, className, description;
    bool focusable = false, focused = false, enabled = false, dialog = false;
    RECT box{};
    int depth = 0;
};

VARIANT Property(IUIAutomationElement* e, PROPERTYID id) {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(e->GetCurrentPropertyValueEx(id, TRUE, &v))) VariantInit(&v);
    return v;
}
std::wstring StringProperty(IUIAutomationElement* e, PROPERTYID id) {
    VARIANT v = Property(e, id);
    std::wstring s = v.vt == VT_BSTR && v.bstrVal != nullptr ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : L"";
    VariantClear(&v);
    return s;
}
bool BoolProperty(IUIAutomationElement* e, PROPERTYID id) {
    VARIANT v = Property(e, id);
    const bool b = v.vt == VT_BOOL && v.boolVal != VARIANT_FALSE;
    VariantClear(&v);
    return b;
}
long LongProperty(IUIAutomationElement* e, PROPERTYID id) {
    VARIANT v = Property(e, id);
    const long l = v.vt == VT_I4 ? v.lVal : 0;
    VariantClear(&v);
    return l;
}

Element Read(const Ref<IUIAutomationElement>& e, int depth) {
    Element r;
    r.element = e;
    r.depth = depth;
    r.type = LongProperty(e.Get(), UIA_ControlTypePropertyId);
    r.name = StringProperty(e.Get(), UIA_NamePropertyId);
    r.className = StringProperty(e.Get(), UIA_ClassNamePropertyId);
    r.description = StringProperty(e.Get(), UIA_FullDescriptionPropertyId);
    r.focusable = BoolProperty(e.Get(), UIA_IsKeyboardFocusablePropertyId);
    r.focused = BoolProperty(e.Get(), UIA_HasKeyboardFocusPropertyId);
    r.enabled = BoolProperty(e.Get(), UIA_IsEnabledPropertyId);
    r.dialog = BoolProperty(e.Get(), UIA_IsDialogPropertyId);
    e->get_CurrentBoundingRectangle(&r.box);
    return r;
}

const char* TypeName(long type) {
    switch (type) {
        case UIA_WindowControlTypeId: return "Window";
        case UIA_PaneControlTypeId: return "Pane";
        case UIA_TextControlTypeId: return "Text";
        case UIA_EditControlTypeId: return "Edit";
        case UIA_ButtonControlTypeId: return "Button";
        case UIA_MenuControlTypeId: return "Menu";
        case UIA_MenuItemControlTypeId: return "MenuItem";
        case UIA_MenuBarControlTypeId: return "MenuBar";
        case UIA_GroupControlTypeId: return "Group";
        case UIA_CustomControlTypeId: return "Custom";
        case UIA_TitleBarControlTypeId: return "TitleBar";
        case UIA_ScrollBarControlTypeId: return "ScrollBar";
        case UIA_ImageControlTypeId: return "Image";
        default: return "other";
    }
}

std::string Describe(const Element& e) {
    std::string s = std::string(TypeName(e.type)) + " \"" + Utf8(e.name) + "\"";
    if (!e.className.empty()) s += " class " + Utf8(e.className);
    if (e.focusable) s += " focusable";
    if (e.focused) s += " focused";
    if (!e.enabled) s += " disabled";
    if (e.dialog) s += " dialog";
    if (!e.description.empty()) s += " description \"" + Utf8(e.description) + "\"";
    return s;
}

// The element and everything under it, in the tree's order, as the raw
// view's walker gives it.
std::vector<Element> Tree(const Ref<IUIAutomationElement>& root) {
    std::vector<Element> out;
    Ref<IUIAutomationCondition> all;
    Ref<IUIAutomationTreeWalker> walker;
    if (FAILED(automation->CreateTrueCondition(all.Out())) ||
        FAILED(automation->CreateTreeWalker(all.Get(), walker.Out())))
        return out;
    std::function<void(const Ref<IUIAutomationElement>&, int)> visit = [&](const Ref<IUIAutomationElement>& e,
                                                                          int depth) {
        out.push_back(Read(e, depth));
        if (depth > 8) return;  // a loop in the tree would be a fault, not a hang
        Ref<IUIAutomationElement> child;
        if (FAILED(walker->GetFirstChildElement(e.Get(), child.Out()))) return;
        while (child) {
            visit(child, depth + 1);
            Ref<IUIAutomationElement> next;
            if (FAILED(walker->GetNextSiblingElement(child.Get(), next.Out()))) break;
            child = next;
        }
    };
    visit(root, 0);
    return out;
}

void PrintTree(const std::vector<Element>& tree) {
    for (const Element& e : tree) std::printf("  %*s%s\n", 2 * e.depth, "", Describe(e).c_str());
    std::fflush(stdout);
}

const Element* Find(const std::vector<Element>& tree, long type, const std::wstring& name) {
    for (const Element& e : tree)
        if (e.type == type && e.name == name) return &e;
    return nullptr;
}
const Element* Focused(const std::vector<Element>& tree) {
    for (const Element& e : tree)
        if (e.focused && e.depth > 0) return &e;
    return nullptr;
}

// What a reader's event handler is given, kept as "Type "name"" of each
// sender until the check takes them. The handlers live as long as the
// program, so their count is only for the interface's rules.
template <class Handler>
class SeenEvents : public Handler {
public:
    explicit SeenEvents(const IID& iid) : iid_(iid) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == iid_) {
            *out = static_cast<Handler*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
    ULONG STDMETHODCALLTYPE Release() override { return --count_; }  // static lifetime
    // The events since the last call.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        out.swap(seen_);
        return out;
    }

protected:
    HRESULT Keep(IUIAutomationElement* sender) {
        const std::wstring name = StringProperty(sender, UIA_NamePropertyId);
        const long type = LongProperty(sender, UIA_ControlTypePropertyId);
        std::lock_guard lock(mutex_);
        seen_.push_back(std::string(TypeName(type)) + " \"" + Utf8(name) + "\"");
        return S_OK;
    }

private:
    const IID& iid_;
    std::atomic<ULONG> count_{1};
    std::mutex mutex_;
    std::vector<std::string> seen_;
};

// Focus-changed events, as a reader receives them.
class FocusEvents final : public SeenEvents<IUIAutomationFocusChangedEventHandler> {
public:
    FocusEvents() : SeenEvents(IID_IUIAutomationFocusChangedEventHandler) {}
    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement* sender) override { return Keep(sender); }
};
FocusEvents focusEvents;

// Window-opened events, as a reader receives them to read a new window.
class OpenedEvents final : public SeenEvents<IUIAutomationEventHandler> {
public:
    OpenedEvents() : SeenEvents(IID_IUIAutomationEventHandler) {}
    HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUIAutomationElement* sender, EVENTID) override {
        return Keep(sender);
    }
};
OpenedEvents openedEvents;

void PrintOpened(const std::string& when) {
    std::string list;
    for (const std::string& e : openedEvents.Take()) list += (list.empty() ? "" : ", ") + e;
    std::printf("  window-opened events %s: %s\n", when.c_str(), list.empty() ? "none" : list.c_str());
}

// Waits for a focus-changed event naming the element, and prints those seen
// since the last call.
bool FocusEventReaches(const std::string& expected, const std::string& when = "") {
    std::vector<std::string> seen;
    const bool reached = WaitUntil([&] {
        for (std::string& e : focusEvents.Take()) seen.push_back(std::move(e));
        for (const std::string& e : seen)
            if (e == expected) return true;
        return false;
    });
    std::string list;
    for (const std::string& e : seen) list += (list.empty() ? "" : ", ") + e;
    std::printf("  focus events%s: %s\n", when.c_str(), list.empty() ? "none" : list.c_str());
    return reached;
}

// Input as the user gives it, through the system's queue.
void Key(WORD key) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = key;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}
void Click(const RECT& r, bool right = false) {
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
}

// The program's visible top-level windows other than the main one.
std::vector<HWND> OtherWindows(HWND main) {
    struct Search {
        HWND main;
        DWORD process;
        std::vector<HWND> found;
    } search{main, 0, {}};
    GetWindowThreadProcessId(main, &search.process);
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD process = 0;
            GetWindowThreadProcessId(w, &process);
            if (w != s->main && process == s->process && IsWindowVisible(w)) s->found.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

Ref<IUIAutomationElement> FromWindow(HWND w) {
    Ref<IUIAutomationElement> e;
    if (FAILED(automation->ElementFromHandle(w, e.Out()))) return {};
    return e;
}

const wchar_t* const kKeyNames[] = {L"Un",      L"Deux",          L"Trois",      L"Quatre",        L"Cinq",
                                     L"Six",     L"Sept",          L"Huit",       L"Neuf",          L"Zéro",
                                     L"Virgule", L"Égal",          L"Divisé par", L"Multiplié par", L"Moins",
                                     L"Plus",    L"Effacer",       L"Effacer l'entrée"};

struct Window {
    HWND hwnd = nullptr;
    Ref<IUIAutomationElement> root;
    std::vector<Element> tree;
    void Reread() { tree = Tree(root); }
    const Element* Key(const wchar_t* name) const { return Find(tree, UIA_ButtonControlTypeId, name); }
};

// Presses the keys named, with the mouse, as the user clicks them.
void Press(const Window& w, const std::vector<const wchar_t*>& keys) {
    for (const wchar_t* name : keys) {
        const Element* key = w.Key(name);
        Check(key != nullptr, "key \"" + Utf8(name) + "\" found to click");
        if (key == nullptr) continue;
        Click(key->box);
        // The click is over once the key holds the focus the press gave it.
        WaitUntil([&] { return BoolProperty(key->element.Get(), UIA_HasKeyboardFocusPropertyId); });
    }
}

// A box the program opened, once it holds the focus: a dialog, its OK
// focused with the message as its description, the message a text in it,
// the main window disabled meanwhile; Return closes it and every element of
// the main window is enabled again.
void CheckBox(Window& main, const std::string& what, const std::wstring& message) {
    // The box among the program's other windows (a menu may still be
    // closing): the one whose element is a dialog.
    Window box;
    const bool opened = WaitUntil([&] {
        for (HWND w : OtherWindows(main.hwnd)) {
            Ref<IUIAutomationElement> e = FromWindow(w);
            if (e && BoolProperty(e.Get(), UIA_IsDialogPropertyId)) {
                box = Window{w, e, {}};
                return true;
            }
        }
        return false;
    });
    Check(opened, what + ": a box opens, its element a dialog");
    if (!opened) return;
    const bool focusedOk = WaitUntil([&] {
        box.Reread();
        const Element* f = Focused(box.tree);
        return f != nullptr && f->type == UIA_ButtonControlTypeId && f->name == L"OK";
    });
    std::printf("%s, the tree:\n", what.c_str());
    PrintTree(box.tree);
    Check(focusedOk, what + ": OK has the focus");
    Check(FocusEventReaches("Button \"OK\""), what + ": a focus-changed event names OK");
    PrintOpened("as it opened");
    const Element& top = box.tree.front();
    Check(top.type == UIA_WindowControlTypeId && top.dialog, what + ": the box is a Window and a dialog");
    const Element* ok = Find(box.tree, UIA_ButtonControlTypeId, L"OK");
    const bool known = message.empty();
    bool textHeld = false;
    for (const Element& e : box.tree)
        if (e.type == UIA_TextControlTypeId && !e.name.empty() && (known || e.name == message) && ok != nullptr &&
            ok->description == e.name)
            textHeld = true;
    Check(textHeld, what + ": the message is a Text of the box and OK's description" +
                        (known ? "" : " (\"" + Utf8(message) + "\")"));
    main.Reread();
    Check(!main.tree.front().enabled, what + ": the main window is disabled while the box is open");
    Check(!main.tree.front().dialog, what + ": the main window is no dialog");

    Key(VK_RETURN);
    Check(WaitUntil([&] { return OtherWindows(main.hwnd).empty(); }), what + ": Return closes the box");
    bool allEnabled = WaitUntil([&] {
        main.Reread();
        for (const Element& e : main.tree)
            if (!e.enabled) return false;
        return true;
    });
    std::string disabled;
    for (const Element& e : main.tree)
        if (!e.enabled) disabled += " " + Describe(e);
    Check(allEnabled, what + ": every element is enabled again" + (disabled.empty() ? "" : ", not:" + disabled));
    Check(FocusEventReaches("Button \"Égal\"", " as it closed"),
          what + ": a focus-changed event names the key that had the focus before");
    PrintOpened("as it closed");
}

// The program's own UI Automation calls of one kind, from Wine's trace: the
// lines naming FUNCTION, each as its provider and the text of its first
// wide string (L"..."), or "" for none.
struct Call {
    std::string provider, text, line;
};
std::string Unescape(const std::string& s) {
    // Wine writes characters outside ASCII as \xHHHH and a few as \n, \\ ...
    std::wstring w;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            if (s[i + 1] == 'x' && i + 5 < s.size()) {
                w += static_cast<wchar_t>(std::stoi(s.substr(i + 2, 4), nullptr, 16));
                i += 5;
                continue;
            }
            w += static_cast<wchar_t>(s[i + 1]);
            ++i;
            continue;
        }
        w += static_cast<wchar_t>(static_cast<unsigned char>(s[i]));
    }
    return Utf8(w);
}
std::vector<Call> Calls(const std::wstring& log, const std::string& function, const std::string& also = "") {
    std::vector<Call> out;
    std::ifstream in(log.c_str());
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t at = line.find(function + " ");
        if (at == std::string::npos || line.find(":" + function) == std::string::npos) continue;
        if (!also.empty() && line.find(also) == std::string::npos) continue;
        Call c;
        c.line = line;
        const size_t open = line.find('(', at);
        if (open != std::string::npos) c.provider = line.substr(open + 1, line.find_first_of(",)", open) - open - 1);
        const size_t quote = line.find("L\"", at);
        if (quote != std::string::npos) {
            size_t end = quote + 2;
            while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2u : 1u;
            c.text = Unescape(line.substr(quote + 2, end - quote - 2));
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: uia_check.exe LOG\n");
        return 2;
    }
    const std::wstring log = argv[1];
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(CoCreateInstance(CLSID_CUIAutomation8, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation,
                                reinterpret_cast<void**>(&automation)))) {
        std::printf("FAIL: no UI Automation client (CUIAutomation8)\n");
        return 2;
    }

    Window main;
    Check(WaitUntil([&] { return (main.hwnd = FindWindowW(nullptr, L"Calculatrice V2.2")) != nullptr; }),
          "the window \"Calculatrice V2.2\" is there");
    if (main.hwnd == nullptr) return 1;
    main.root = FromWindow(main.hwnd);
    Check(static_cast<bool>(main.root), "ElementFromHandle gives the window's element");
    if (!main.root) return 1;
    automation->AddFocusChangedEventHandler(nullptr, &focusEvents);
    // On the desktop: a box is a top-level window of its own.
    Ref<IUIAutomationElement> desktop;
    if (!FAILED(automation->GetRootElement(desktop.Out())))
        automation->AddAutomationEventHandler(UIA_Window_WindowOpenedEventId, desktop.Get(), TreeScope_Subtree,
                                              nullptr, &openedEvents);
    SetForegroundWindow(main.hwnd);

    // 1. The tree at start.
    const bool complete = WaitUntil([&] {
        main.Reread();
        int buttons = 0;
        for (const Element& e : main.tree) buttons += e.type == UIA_ButtonControlTypeId;
        return buttons >= 18 && Focused(main.tree) != nullptr;
    });
    std::printf("the window, the tree:\n");
    PrintTree(main.tree);
    Check(complete, "the tree holds the keys and a focused element");
    const Element& top = main.tree.front();
    Check(top.type == UIA_WindowControlTypeId && top.name == L"Calculatrice V2.2" && top.className == L"TForm1" &&
              !top.dialog,
          "the top is Window \"Calculatrice V2.2\" of class TForm1, no dialog");
    int texts = 0, edits = 0, buttons = 0, others = 0;
    for (const Element& e : main.tree) {
        if (e.depth == 0) continue;
        switch (e.type) {
            case UIA_TextControlTypeId: ++texts; break;
            case UIA_EditControlTypeId: ++edits; break;
            case UIA_ButtonControlTypeId: ++buttons; break;
            default: ++others; break;
        }
    }
    Check(texts == 3 && edits == 1 && buttons == 18 && others == 0,
          "3 Text, 1 Edit, 18 Button and nothing else (" + std::to_string(texts) + ", " + std::to_string(edits) +
              ", " + std::to_string(buttons) + ", " + std::to_string(others) + ")");
    const Element* display = Find(main.tree, UIA_EditControlTypeId, L"Affichage");
    Check(display != nullptr && display->focusable && display->focused, "Edit \"Affichage\" focusable and focused");
    for (const wchar_t* name : kKeyNames) {
        const Element* key = main.Key(name);
        Check(key != nullptr && key->focusable && key->enabled && !key->dialog,
              "Button \"" + Utf8(name) + "\" focusable and enabled");
    }
    focusEvents.Take();

    // 2. The focus order by Tab: the keys in their order, then back to the
    // display.
    std::vector<std::wstring> order(std::begin(kKeyNames), std::end(kKeyNames));
    order.emplace_back(L"Affichage");
    for (const std::wstring& name : order) {
        Key(VK_TAB);
        const long type = name == L"Affichage" ? UIA_EditControlTypeId : UIA_ButtonControlTypeId;
        const Element* expected = Find(main.tree, type, name);
        const bool there = expected != nullptr &&
                           WaitUntil([&] { return BoolProperty(expected->element.Get(), UIA_HasKeyboardFocusPropertyId); });
        Check(there, "Tab: " + std::string(TypeName(type)) + " \"" + Utf8(name) + "\" has the focus");
        Check(FocusEventReaches(std::string(TypeName(type)) + " \"" + Utf8(name) + "\""),
              "Tab: a focus-changed event names it");
    }

    // 3. The result and the announcements: 7 + 5 =, then 1 2 = (= again
    // adds the last operand), 3 and CE. The digit after a result empties the
    // display and writes it: one announcement.
    const std::vector<std::string> told{"7", "vide", "5", "12", "1", "12", "24", "3", "vide"};
    Press(main, {L"Sept", L"Plus", L"Cinq", L"Égal", L"Un", L"Deux", L"Égal", L"Trois", L"Effacer l'entrée"});
    focusEvents.Take();

    // 4. The error box: 5 / 0 0 =.
    Press(main, {L"Cinq", L"Divisé par", L"Zéro", L"Zéro"});
    const Element* equal = main.Key(L"Égal");
    if (equal != nullptr) Click(equal->box);
    CheckBox(main, "the error box", L"Division par zéro en virgule flottante.");

    // 5. The menu, from a right click on the window's text, and the about box
    // from its item.
    const Element* label = Find(main.tree, UIA_TextControlTypeId, L"Cliquer sur");
    Check(label != nullptr, "Text \"Cliquer sur\" found to right-click");
    if (label != nullptr) {
        Click(label->box, true);
        std::vector<HWND> menus;
        Check(WaitUntil([&] { return !(menus = OtherWindows(main.hwnd)).empty(); }), "a right click opens the menu");
        if (!menus.empty()) {
            Window menu{menus.front(), FromWindow(menus.front()), {}};
            const Element* item = nullptr;
            WaitUntil([&] {
                if (menu.root) menu.Reread();
                return (item = Find(menu.tree, UIA_MenuItemControlTypeId, L"à propos de...")) != nullptr;
            });
            std::printf("the menu, the tree:\n");
            PrintTree(menu.tree);
            if (menu.root)
                std::printf("  its providers: %s\n",
                            Utf8(StringProperty(menu.root.Get(), UIA_ProviderDescriptionPropertyId)).c_str());
            Check(!menu.tree.empty() && menu.tree.front().type == UIA_MenuControlTypeId && !menu.tree.front().dialog,
                  "the menu is a Menu, no dialog");
            Check(item != nullptr, "its item is MenuItem \"à propos de...\"");
            if (item != nullptr) {
                Click(item->box);
                CheckBox(main, "the about box", L"");
            }
        }
    }

    // 6. What the program told the display's readers, from its own calls:
    // after each key that changed the display, one notification with the
    // display's text, politely, from the display; each change of the text
    // raised as a change of the display's Value, with that text, the last
    // one before each notification being what it tells.
    std::vector<Call> notifications;
    const size_t expectedCount = told.size() + 4;
    WaitUntil([&] { return (notifications = Calls(log, "UiaRaiseNotificationEvent")).size() >= expectedCount; });
    const std::vector<Call> values = Calls(log, "UiaRaiseAutomationPropertyChangedEvent", "30045");
    // Every event the program raised, in order, for the record.
    std::printf("the program's UI Automation events, in order:\n");
    {
        std::ifstream in(log.c_str());
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find(":UiaRaise");
            if (at != std::string::npos) std::printf("  %s\n", line.substr(at + 1).c_str());
        }
    }
    // The error box's run: its [=] opens the box, which takes the focus
    // before the announcement would go out; the box tells the message.
    std::vector<std::string> expected = told;
    for (const char* s : {"5", "vide", "0", "00"}) expected.emplace_back(s);
    std::vector<std::string> said;
    for (const Call& c : notifications) said.push_back(c.text);
    std::string saidList;
    for (const std::string& s : said) saidList += " \"" + s + "\"";
    Check(said == expected, "one notification a key that changed the display, with its text:" + saidList);
    bool oneProvider = !notifications.empty();
    for (const Call& c : notifications) oneProvider = oneProvider && c.provider == notifications.front().provider;
    Check(oneProvider, "every notification comes from one element, the display");
    std::string valueList;
    for (const Call& c : values) valueList += " \"" + c.text + "\"";
    bool routeAgrees = !values.empty();
    for (const Call& c : values) routeAgrees = routeAgrees && c.provider == notifications.front().provider;
    Check(routeAgrees, "the display's Value changes come from the display:" + valueList);
    // Each notification's text was the display's last Value before it.
    std::vector<std::string> lastValues;
    {
        std::ifstream in(log.c_str());
        std::string last;
        for (std::string line; std::getline(in, line);) {
            if (line.find(":UiaRaiseAutomationPropertyChangedEvent") != std::string::npos &&
                line.find("30045") != std::string::npos) {
                const size_t q = line.rfind("L\"");
                last = q == std::string::npos ? "" : Unescape(line.substr(q + 2, line.rfind('"') - q - 2));
            } else if (line.find(":UiaRaiseNotificationEvent") != std::string::npos) {
                lastValues.push_back(last.empty() ? "vide" : last);
            }
        }
    }
    Check(lastValues == said, "each notification tells the display's Value as it was last raised");

    automation->RemoveAllEventHandlers();
    automation->Release();
    CoUninitialize();
    std::printf("uia-check: %s (%d failed)\n", failures == 0 ? "passed" : "FAILED", failures);
    return failures == 0 ? 0 : 1;
}
