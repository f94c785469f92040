"""The page checks' list and their run, the same in every file of checks:
each check prints one line, "ok" or "FAILED" with why (and the error's
trace), and the last line counts them."""

import traceback


class Checks(list):
    """A file's checks, (name, function), in the order they are written:
    the decorator add(name) puts one in."""

    def add(self, name):
        def add(function):
            self.append((name, function))
            return function
        return add


class Tally:
    """Runs checks one at a time and counts those that passed and failed;
    a failure is printed and the run goes on."""

    def __init__(self):
        self.passed = self.failed = 0

    def run(self, name, function, *args):
        try:
            function(*args)
            print('ok      %s' % name, flush=True)
            self.passed += 1
        except Exception as error:
            print('FAILED  %s: %s' % (name, error), flush=True)
            traceback.print_exc()
            self.failed += 1

    def report(self, what):
        """Prints "what: N passed, N failed"; returns the exit code."""
        print('%s: %d passed, %d failed' % (what, self.passed, self.failed))
        return 1 if self.failed else 0
