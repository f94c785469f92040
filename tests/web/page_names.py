"""The names the program and its page share (the live regions, the closing
event), read from their one definition, app/WebPageNames.h."""

import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def _read():
    with open(os.path.join(ROOT, 'app', 'WebPageNames.h'), encoding='utf-8') as f:
        text = f.read()
    names = dict(re.findall(r'constexpr char (k\w+)\[\] = "([^"]+)";', text))
    missing = {'kPoliteRegion', 'kAlertRegion', 'kClosedEvent'} - set(names)
    if missing:
        raise RuntimeError('app/WebPageNames.h does not define %s' % ', '.join(sorted(missing)))
    return names


_NAMES = _read()
POLITE = _NAMES['kPoliteRegion']
ALERT = _NAMES['kAlertRegion']
CLOSED_EVENT = _NAMES['kClosedEvent']
