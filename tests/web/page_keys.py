"""The calculator's keys as the page shows them, in any browser: their
accessible names, the Tab order from the display, and 7 + 5 = typed
along that order with the keyboard alone."""

from live_regions import wait_said

# Tab order after the display, and the keys' accessible names.
TAB_ORDER = ['Un', 'Deux', 'Trois', 'Quatre', 'Cinq', 'Six', 'Sept', 'Huit', 'Neuf', 'Zéro', 'Virgule', 'Égal',
             'Divisé par', 'Multiplié par', 'Moins', 'Plus', 'Effacer', "Effacer l'entrée"]
CAPTIONS = {'0': 'Zéro', '1': 'Un', '2': 'Deux', '3': 'Trois', '4': 'Quatre', '5': 'Cinq', '6': 'Six', '7': 'Sept',
            '8': 'Huit', '9': 'Neuf', ',': 'Virgule', '=': 'Égal', '/': 'Divisé par', 'x': 'Multiplié par',
            '-': 'Moins', '+': 'Plus', 'C': 'Effacer'}


def sum_by_keyboard(browser):
    """7 + 5 = with Tab, the arrows, Space and Enter, from a window just
    started, whose display has the focus; each step is read where a screen
    reader hears it."""
    # Tab reaches "1" first.
    for _ in range(TAB_ORDER.index('Sept') + 1):
        browser.press('Tab')
    browser.press('Space')
    wait_said(browser, '7')
    for _ in range(TAB_ORDER.index('Plus') - TAB_ORDER.index('Sept')):
        browser.press('ArrowRight')
    browser.press('Enter')
    for _ in range(TAB_ORDER.index('Plus') - TAB_ORDER.index('Cinq')):
        browser.press('ArrowLeft')
    browser.press('Space')
    wait_said(browser, '5')
    for _ in range(TAB_ORDER.index('Égal') - TAB_ORDER.index('Cinq')):
        browser.press('ArrowDown')
    browser.press('Enter')
    wait_said(browser, '12')
