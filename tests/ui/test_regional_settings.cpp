// Windows: the separator follows the regional settings while the program
// runs. The decimal symbol is changed as the control panel changes it
// (SetLocaleInfo), then the settings-change broadcast arrives; only then,
// from the next key, does the calculator use the new symbol. The user's
// setting is put back at the end.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <QAbstractEventDispatcher>
#include <QTest>

#include "Runtime.h"
#include "read_separator.h"
#include "UiTestMain.h"
#include "Unit1.h"

namespace {

// The user's decimal symbol, as the control panel writes it.
bool SetDecimalSymbol(const wchar_t* symbol) {
    return SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol) != FALSE;
}

// What Windows sends every top-level window after a change of the regional
// settings. It cannot be posted (it carries a pointer), and the offscreen
// platform has no native window to send it to: it is handed to the native
// event filters as Qt's Windows platform hands them each window message.
void BroadcastSettingsChange() {
    static wchar_t area[] = L"intl";
    MSG message = {};
    message.message = WM_SETTINGCHANGE;
    message.lParam = reinterpret_cast<LPARAM>(area);
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("windows_generic_MSG"), &message,
                                                            &result);
}

}  // namespace

class TestRegionalSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, saved_, LOCALE_NAME_MAX_LENGTH) > 0);
    }
    void cleanupTestCase() {
        SetDecimalSymbol(saved_);
        BroadcastSettingsChange();
        WAIT_UNTIL_EQUAL(SeparateurDecimal, calc::ReadDecimalSeparator());
    }
    void init() { QVERIFY(NewForm()); }
    void cleanup() { QVERIFY(Observer::Instance().Take().isEmpty()); }

    void separatorFollowsTheBroadcast() {
        QVERIFY(SetDecimalSymbol(L","));
        BroadcastSettingsChange();
        WAIT_UNTIL_EQUAL(SeparateurDecimal, ',');

        QVERIFY(SetDecimalSymbol(L"."));
        QCoreApplication::processEvents();
        QCOMPARE(SeparateurDecimal, ',');  // nothing told the program yet
        BroadcastSettingsChange();
        WAIT_UNTIL_EQUAL(SeparateurDecimal, '.');
        PressKeys("[1][,]");
        QCOMPARE(BoxTexts(),
                 QStringList{QStringLiteral("'1,' n'est pas une valeur en virgule flottante correcte.")});

        QVERIFY(SetDecimalSymbol(L","));
        BroadcastSettingsChange();
        WAIT_UNTIL_EQUAL(SeparateurDecimal, ',');
        PressKeys("[Clear][1][,][5][+][2][=]");
        QCOMPARE(ShownText(), QStringLiteral("3,5"));
    }

    // A symbol of two characters is no separator the display can hold.
    void aLongerSymbolGivesTheFullStop() {
        QVERIFY(SetDecimalSymbol(L",,"));
        BroadcastSettingsChange();
        WAIT_UNTIL_EQUAL(SeparateurDecimal, '.');
    }

private:
    wchar_t saved_[LOCALE_NAME_MAX_LENGTH] = {};
};

CALC_UI_TEST_MAIN(TestRegionalSettings)
#include "test_regional_settings.moc"
