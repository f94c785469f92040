// main() for a window test: the environment is pinned and the application
// object built exactly as the program builds it, before the test runs.
#pragma once

#include <QTest>

#include "AccessibleInterfaces.h"
#include "Runtime.h"
#include "TApplication.h"
#include "UiTestSupport.h"

#define CALC_UI_TEST_MAIN(TestClass)                  \
    int main(int argc, char** argv) {              \
        PrepareTestEnvironment();             \
        InitializeRuntime();                      \
        TApplication application(argc, argv);      \
        InstallAccessibility();                  \
        Observer observer;                   \
        TestClass test;                               \
        return QTest::qExec(&test, argc, argv);    \
    }
