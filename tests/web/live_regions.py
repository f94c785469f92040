"""What the page's live regions say, read where a screen reader hears it,
in any browser the checks drive (its client's wait_until)."""

import json

import page_names


def region(name):
    return "document.getElementById('%s').textContent.replace(/\\u00a0/g, '').trim()" % name


def wait_said(browser, text, live=page_names.POLITE):
    browser.wait_until('%s === %s' % (region(live), json.dumps(text)), 60, '« %s » in #%s' % (text, live))
